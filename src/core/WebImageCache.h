#pragma once
#include <string>
#include <unordered_set>

namespace PXCore
{
// The register of outstanding web-image downloads, by request key. This build fetches no images, so
// a request only waits here until it is cancelled; behaviours cancel theirs when they are destroyed.
class WebImageCache
{
public:
    static void AddRequest(const std::string& key);
    static void CancelRequest(const std::string& key);
    static bool IsPending(const std::string& key);

private:
    static std::unordered_set<std::string>& Pending();
};
} // namespace PXCore
