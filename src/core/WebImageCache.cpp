/*
 * Keeps the request keys in one process-wide set, so adding a key twice leaves one entry, and
 * cancelling an unknown key does nothing.
 */
#include "core/WebImageCache.h"

namespace PXCore
{
std::unordered_set<std::string>& WebImageCache::Pending()
{
    static std::unordered_set<std::string> pending;
    return pending;
}

void WebImageCache::AddRequest(const std::string& key)
{
    Pending().insert(key);
}
void WebImageCache::CancelRequest(const std::string& key)
{
    Pending().erase(key);
}
bool WebImageCache::IsPending(const std::string& key)
{
    return Pending().count(key) != 0;
}
} // namespace PXCore
