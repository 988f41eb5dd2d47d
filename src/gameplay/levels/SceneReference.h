#pragma once
#include "engine/core/Type.h"

#include <string>

namespace PXGameplay
{
// A scene named by the name the engine knows it by (assets/Scenes/<name>.scene.json). An empty name
// means no scene: loaders skip it.
struct SceneReference
{
    ENGINE_RECORD(PXGameplay::SceneReference)

public:
    const std::string& GetName() const { return m_name; }
    bool Exists() const { return !m_name.empty(); }

    std::string m_name; // designer-set
    ENGINE_FIELDS(m_name)
};
} // namespace PXGameplay
