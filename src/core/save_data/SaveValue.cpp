/*
 * Gives a SaveValue its shared containers, its kind-dependent queries and its comparison. The
 * constructors move a list or map into a shared const object, which the pointer getters expose
 * without giving up ownership. IsFinite and operator== use those getters to walk nested values
 * recursively.
 */
#include "core/save_data/SaveValue.h"

#include <cmath>

namespace PXCore::SaveData
{
SaveValue::SaveValue(SaveList list) : m_value(std::make_shared<const SaveList>(std::move(list))) {}

SaveValue::SaveValue(SaveMap map) : m_value(std::make_shared<const SaveMap>(std::move(map))) {}

bool SaveValue::IsNumber() const
{
    const Kind kind = GetKind();
    return kind == Kind::Int || kind == Kind::Float || kind == Kind::Long;
}

const SaveList* SaveValue::IfList() const
{
    const auto* held = std::get_if<std::shared_ptr<const SaveList>>(&m_value);
    return held ? held->get() : nullptr;
}

const SaveMap* SaveValue::IfMap() const
{
    const auto* held = std::get_if<std::shared_ptr<const SaveMap>>(&m_value);
    return held ? held->get() : nullptr;
}

bool SaveValue::IsFinite() const
{
    if (const float* number = IfFloat())
        return std::isfinite(*number);
    if (const SaveList* list = IfList())
    {
        // One bad float at any depth settles the answer; an empty list or map counts as finite.
        for (const SaveValue& item : *list)
            if (!item.IsFinite())
                return false;
    }
    else if (const SaveMap* map = IfMap())
    {
        for (const auto& [key, item] : *map)
            if (!item.IsFinite())
                return false;
    }
    return true;
}

const char* SaveValue::KindName(Kind kind)
{
    switch (kind)
    {
    case Kind::Null:
        return "null";
    case Kind::Int:
        return "int";
    case Kind::Float:
        return "float";
    case Kind::Long:
        return "long";
    case Kind::Bool:
        return "bool";
    case Kind::String:
        return "string";
    case Kind::List:
        return "list";
    case Kind::Map:
        return "object";
    }
    return "unknown";
}

bool operator==(const SaveValue& a, const SaveValue& b)
{
    // Kinds are compared before contents, so an int 1 and a long 1 are unequal.
    if (a.GetKind() != b.GetKind())
        return false;
    switch (a.GetKind())
    {
    case SaveValue::Kind::List:
        // Dereferencing compares the elements; the variant's own comparison would compare the
        // shared pointers, making two separately parsed equal lists differ.
        return *a.IfList() == *b.IfList();
    case SaveValue::Kind::Map:
        return *a.IfMap() == *b.IfMap();
    default:
        return a.m_value == b.m_value;
    }
}
} // namespace PXCore::SaveData
