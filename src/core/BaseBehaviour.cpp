/*
 * Pairs each web-image request with a later cancel: a key added twice is cancelled twice, and
 * teardown empties the list.
 */
#include "core/BaseBehaviour.h"

#include "core/WebImageCache.h"

namespace PXCore::Utils
{
void BaseBehaviour::AddImageRequest(const std::string& key)
{
    WebImageCache::AddRequest(key);
    m_imageRequests.push_back(key);
}

void BaseBehaviour::OnTeardown()
{
    for (const std::string& key : m_imageRequests)
        WebImageCache::CancelRequest(key);
    m_imageRequests.clear();
}
} // namespace PXCore::Utils
