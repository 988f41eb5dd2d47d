/*
 * Finds reflected types by name and runs the load, copy, write and create functions stored in
 * them. Registration fills a TypeInfo first and then passes it to AddToRegistry, after which Find
 * returns it. A type without its own load, copy or write function uses that of its nearest base
 * that has one.
 */
#include "engine/core/Type.h"

#include "engine/core/Errors.h"

#include <map>

namespace Engine
{
namespace
{
std::map<std::string, TypeInfo*, std::less<>>& Registry()
{
    // Built on first use, so a registration during static initialisation still finds a constructed
    // map.
    static std::map<std::string, TypeInfo*, std::less<>> registry;
    return registry;
}
} // namespace

bool TypeInfo::IsA(const TypeInfo& other) const
{
    for (const TypeInfo* t = this; t; t = t->m_base)
        if (t == &other)
            return true;
    return false;
}

Object* TypeInfo::Create() const
{
    if (!m_factory)
        throw InvalidOperationError("Type \"" + m_name + "\" cannot be created (abstract or not registered)");
    return m_factory();
}

void TypeInfo::LoadFields(Object& target, FieldLoader& loader) const
{
    // A registered type's function already loads the base's fields, so calling the base here as
    // well would load them twice.
    if (m_load)
        m_load(target, loader);
    else if (m_base)
        m_base->LoadFields(target, loader);
}

void TypeInfo::CopyFields(const Object& source, Object& target, FieldCopier& copier) const
{
    if (m_copy)
        m_copy(source, target, copier);
    else if (m_base)
        m_base->CopyFields(source, target, copier);
}

void TypeInfo::WriteFields(const Object& source, FieldWriter& writer) const
{
    if (m_write)
        m_write(source, writer);
    else if (m_base)
        m_base->WriteFields(source, writer);
}

const TypeInfo::Invoker* TypeInfo::FindMethod(std::string_view name) const
{
    for (const TypeInfo* t = this; t; t = t->m_base)
    {
        // The nearest class wins: a derived binding hides a base's binding of the same name.
        auto it = t->m_methods.find(std::string(name));
        if (it != t->m_methods.end())
            return &it->second;
    }
    return nullptr;
}

const TypeInfo* TypeInfo::Find(std::string_view name)
{
    auto& registry = Registry();
    auto it = registry.find(name);
    return it == registry.end() ? nullptr : it->second;
}

void TypeInfo::AddToRegistry(TypeInfo& info)
{
    info.m_registered = true;
    Registry()[info.m_name] = &info;
}
} // namespace Engine
