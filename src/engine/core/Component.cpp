/*
 * Forwards transform and tag lookups to the owning game object, so m_gameObject must be set before
 * any call.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace Engine
{
Engine::Transform& Component::Transform() const { return m_gameObject->Transform(); }
const std::string& Component::Tag() const { return m_gameObject->Tag(); }
bool Component::CompareTag(std::string_view tag) const { return m_gameObject->CompareTag(tag); }
} // namespace Engine
