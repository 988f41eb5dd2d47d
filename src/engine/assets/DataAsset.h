#pragma once
#include "engine/core/Object.h"

namespace Engine
{
// Designer data loaded from a *.asset.json file: {"type": "Full::Name", fields...}. Derive from it,
// declare ENGINE_TYPE and ENGINE_FIELDS, register the type, and load it with Resources::Load<T>.
class DataAsset : public Object
{
    ENGINE_TYPE(Engine::DataAsset, Engine::Object)

public:
    // Runs once, after the file's fields are set.
    void Internal_Loaded() { OnLoaded(); }

protected:
    virtual void OnLoaded() {}
};
} // namespace Engine
