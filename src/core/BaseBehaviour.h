#pragma once
#include "engine/core/Behaviour.h"

#include <string>
#include <vector>

namespace PXCore::Utils
{
// The framework's base behaviour: remembers the web-image requests made on its behalf and cancels
// them when its object goes, so no download finishes into a destroyed object.
class BaseBehaviour : public Engine::Behaviour
{
    ENGINE_TYPE(PXCore::Utils::BaseBehaviour, Engine::Behaviour)

public:
    // Registers the request with the web-image cache and keeps its key for cancelling.
    void AddImageRequest(const std::string& key);
    const std::vector<std::string>& ImageRequests() const { return m_imageRequests; }

protected:
    // Requests can be made for an object that never becomes active, so they are cancelled on every
    // destruction path. Subclasses that override this call it too.
    void OnTeardown() override;

    std::vector<std::string> m_imageRequests;
};
} // namespace PXCore::Utils
