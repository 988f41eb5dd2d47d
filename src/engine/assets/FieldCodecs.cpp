/*
 * Converts object references and persistent event calls between JSON and live objects, and words
 * the messages for values that do not fit. Loading goes through a FieldLoader: Fail throws an
 * AssetError and ends the load, while Warn logs and lets it continue, both with the place that
 * Where builds. LoadReference turns a ref, asset or template entry into an object, and
 * FieldWriter::RefTo writes the same three forms back, so a change to the format on one side needs
 * the matching change on the other. LoadPersistentEvent reads a list of calls and checks their
 * methods against the targets already resolved.
 */
#include "engine/assets/FieldCodecs.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace Engine
{
FieldLoader::FieldLoader(const nlohmann::json& values, const FieldSite& site, const RefResolver* refs,
                         std::string prefix)
    : m_values(values), m_site(site), m_refs(refs), m_prefix(std::move(prefix))
{
}

// Builds the place from the parts that are known, as in: a.json, object "Door", component "Hinge",
// field "speed". Without an object the type belongs to a data file and is labelled asset instead.
// An empty field leaves out the last part.
std::string FieldLoader::Where(std::string_view field) const
{
    std::string out = m_site.file;
    if (!m_site.object.empty())
        out += ", object \"" + m_site.object + "\"";
    if (!m_site.component.empty())
        out += (m_site.object.empty() ? ", asset \"" : ", component \"") + m_site.component + "\"";
    if (!field.empty())
        out += ", field \"" + std::string(field) + "\"";
    return out;
}

// Does not return. Callers depend on that: they use values after a failed check without a return
// of their own, and LoadReference ends with this call.
void FieldLoader::Fail(std::string_view field, std::string_view problem) const
{
    throw AssetError(Where(field) + ": " + std::string(problem));
}

void FieldLoader::Warn(std::string_view field, std::string_view problem) const
{
    Log::Warning(Where(field) + ": " + std::string(problem));
}

// Null means the field has no declared range. If a name is listed twice, the first entry counts.
const FieldRange* FieldLoader::RangeOf(const char* name) const
{
    for (const FieldRange& range : m_ranges)
        if (std::strcmp(range.field, name) == 0)
            return &range;
    return nullptr;
}

// Meant to run after the fields are read, because a key missing from m_used counts as unknown. The
// reserved keys are those the caller handles itself. The prefix goes before the key in the message
// so that a key of a nested value can be told from one at the top.
void FieldLoader::WarnUnused(std::initializer_list<std::string_view> reserved) const
{
    if (!m_values.is_object())
        return;
    const char* what = m_site.component.empty() ? "key" : "field";
    for (const auto& item : m_values.items())
    {
        const std::string& key = item.key();
        if (std::find(m_used.begin(), m_used.end(), key) != m_used.end() ||
            std::find(reserved.begin(), reserved.end(), key) != reserved.end())
            continue;
        Log::Warning(Where({}) + ": unknown " + what + " \"" + m_prefix + key + "\"; it is ignored");
    }
}

namespace Detail
{
// Words a value so that it fits after "got" in a message. dump() keeps the quotes of a string, so
// the text "5" and the number 5 read differently.
std::string DescribeJson(const nlohmann::json& value)
{
    switch (value.type())
    {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::boolean:
        return value.get<bool>() ? "true" : "false";
    case nlohmann::json::value_t::string:
        return "the string " + value.dump();
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
        return "the number " + value.dump();
    case nlohmann::json::value_t::array:
        return "a list of " + std::to_string(value.size());
    case nlohmann::json::value_t::object:
        return "an object";
    default:
        return "a value of another kind";
    }
}

namespace
{
// A component of the object whose type is named by its full name, its name without namespaces, or
// a registered base type.
Component* FindComponentNamed(const GameObject& object, std::string_view type)
{
    // Null for a name that is not registered; the base type test is then left out and only the two
    // name tests apply.
    const TypeInfo* registered = TypeInfo::Find(type);
    // The order of the components decides, not how closely the name fits: a component derived from
    // the named type wins over an exact match that comes after it.
    for (const auto& component : object.Components())
    {
        const std::string& name = component->GetType().Name();
        // The last "::" is used, so Engine::Image is found as "Image", while for a deeper name
        // only the final part or the full name matches.
        const size_t colons = name.rfind("::");
        if (name == type ||
            (colons != std::string::npos && std::string_view(name).substr(colons + 2) == type) ||
            (registered && component->GetType().IsA(*registered)))
            return component.get();
    }
    return nullptr;
}

std::string Describe(const Object& object)
{
    return object.GetType().Name();
}
} // namespace

// Resolves one reference value to an object that passes accepts, or null for an empty field. A ref
// that cannot be resolved is an error, since its target belongs to the same file. An asset or
// template that is not found only warns and leaves the field empty, but one that is found and
// broken, or of the wrong type, is an error.
Object* LoadReference(const nlohmann::json& value, const FieldLoader& at, const std::string& field,
                      const TypeInfo& wanted, bool (*accepts)(const Object*))
{
    if (value.is_null())
        return nullptr;
    // The tests run in this order because begin() is only usable once the value is known to be an
    // object with one entry.
    if (!value.is_object() || value.size() != 1 || !value.begin().value().is_string())
        at.Fail(field,
                "expected {\"ref\": \"path:Type\"}, {\"asset\": \"path\"}, {\"template\": \"path\"} or null, "
                "got " +
                    DescribeJson(value));
    const std::string& kind = value.begin().key();
    const std::string text = value.begin().value().get<std::string>();

    if (kind == "ref")
    {
        if (!at.Refs())
            at.Fail(field, "a {\"ref\"} names an object of the same file, and this file has none");
        // Splits at the first colon, so a type with namespaces stays whole:
        // "Door/Hinge:Engine::Image" gives the path "Door/Hinge" and the type "Engine::Image".
        // Without a colon the whole text is the path.
        const size_t colon = text.find(':');
        const std::string path = text.substr(0, colon);
        const std::string type = colon == std::string::npos ? std::string() : text.substr(colon + 1);
        GameObject* object = at.Refs()->FindObject(path);
        if (!object)
            at.Fail(field, "\"" + text + "\" names no object of this file");
        Object* found = nullptr;
        if (!type.empty())
        {
            found = FindComponentNamed(*object, type);
            if (!found)
                at.Fail(field, "\"" + text + "\": the object has no " + type + " component");
        }
        else if (accepts(object))
            found = object;
        else
            for (const auto& component : object->Components())
                if (accepts(component.get()))
                {
                    found = component.get();
                    break;
                }
        if (!found)
            at.Fail(field, "\"" + text + "\" names an object without a " + wanted.Name());
        // Still needed for a ref with a type: the component was found by the name in the file,
        // which says nothing about what the field accepts.
        if (!accepts(found))
            at.Fail(field, "\"" + text + "\" is a " + Describe(*found) + ", not a " + wanted.Name());
        return found;
    }

    if (kind == "asset" || kind == "template")
    {
        Ref<Object> loaded;
        try
        {
            loaded = Resources::LoadAsset(text, kind == "template" ? GameObject::StaticType() : wanted);
        }
        catch (const AssetError& e)
        {
            // Thrown again with this field's place in front, so the message shows both who refers
            // to the asset and what is wrong inside it.
            at.Fail(field, std::string("the ") + kind + " it names is broken: " + e.what());
        }
        Object* target = loaded.Get();
        if (!target)
        {
            at.Warn(field,
                    kind + " \"" + text + "\" (" + wanted.Name() + ") not found; the field stays empty");
            return nullptr;
        }
        // A loaded object stands for its components too: a field that wants a component gets the
        // first fitting one on the root. If none fits, target still holds the root and the check
        // below reports its type.
        if (!accepts(target))
            if (auto* root = dynamic_cast<GameObject*>(target))
                for (const auto& component : root->Components())
                    if (accepts(component.get()))
                    {
                        target = component.get();
                        break;
                    }
        if (!accepts(target))
            at.Fail(field, kind + " \"" + text + "\" is a " + Describe(*target) + ", not a " + wanted.Name());
        return target;
    }

    at.Fail(field, "\"" + kind + "\" is not a kind of reference (ref, asset or template)");
}
// Replaces the event's calls with those of the list. A failed check throws partway, when the old
// calls are already gone and the entries before the bad one have been added.
void LoadPersistentEvent(const nlohmann::json& value, PersistentEvent& out, const FieldLoader& at,
                         const std::string& field)
{
    using Kind = MethodArgument::Kind;
    if (!value.is_array())
        at.Fail(field, "expected a list of calls, got " + DescribeJson(value));
    out.PersistentCalls().clear();
    for (size_t i = 0; i < value.size(); ++i)
    {
        // Adds the index to the field name, so a problem in the second entry of onClick is
        // reported at onClick[1], and its target at onClick[1].target.
        const std::string where = field + "[" + std::to_string(i) + "]";
        const nlohmann::json& entry = value[i];
        if (!entry.is_object())
            at.Fail(where, "expected {\"target\": ..., \"method\": ...}, got " + DescribeJson(entry));
        PersistentEvent::Call call;
        MethodArgument& argument = call.argument;
        // Kind::None doubles as the sign that no argument has been read yet, so a second argument
        // key of another kind fails, whatever order the keys come in. A call with none of the four
        // keys keeps None.
        auto setKind = [&](Kind kind)
        {
            if (argument.kind != Kind::None)
                at.Fail(where, "a call takes one argument (int, float, string or bool), not several");
            argument.kind = kind;
        };
        for (const auto& item : entry.items())
        {
            const std::string& key = item.key();
            if (key == "target")
                Codec::Load(item.value(), call.target, at, where + ".target");
            else if (key == "method")
                Codec::Load(item.value(), call.method, at, where + ".method");
            else if (key == "int")
            {
                setKind(Kind::Int);
                Codec::Load(item.value(), argument.intValue, at, where + ".int");
            }
            else if (key == "float")
            {
                setKind(Kind::Float);
                Codec::Load(item.value(), argument.floatValue, at, where + ".float");
            }
            else if (key == "string")
            {
                setKind(Kind::String);
                Codec::Load(item.value(), argument.stringValue, at, where + ".string");
            }
            else if (key == "bool")
            {
                setKind(Kind::Bool);
                Codec::Load(item.value(), argument.boolValue, at, where + ".bool");
            }
            else
                at.Warn(where, "unknown key \"" + key + "\"; it is ignored");
        }
        // Checked after the loop, because the method key may come after the others. A missing
        // target is allowed here, and the method check below is then skipped.
        if (call.method.empty())
            at.Fail(where, "the call names no \"method\"");
        // Every object of the file exists by now, so a call that cannot reach its method shows here,
        // not when a player first presses the button.
        if (Object* target = call.target.Get())
        {
            bool found = target->GetType().FindMethod(call.method) != nullptr;
            // For a GameObject target a method on one of its components counts as well. A method
            // that is not found only warns, and the call is still added.
            if (auto* object = dynamic_cast<GameObject*>(target))
                for (const auto& component : object->Components())
                    found = found || component->GetType().FindMethod(call.method) != nullptr;
            if (!found)
                at.Warn(where, "the target has no method \"" + call.method + "\" (is it in ENGINE_METHODS?)");
        }
        out.PersistentCalls().push_back(std::move(call));
    }
}
} // namespace Detail

// The reverse of LoadReference. It tries a path inside the file being written first, then the
// resource path of a loaded asset, and writes null when neither exists, so such a link is not
// saved.
nlohmann::json FieldWriter::RefTo(const Object* target) const
{
    if (!target)
        return nullptr;
    const auto* component = dynamic_cast<const Component*>(target);
    // A component is located through the object that holds it; a target that is neither leaves
    // this null and goes straight to the asset part.
    const GameObject* object = component ? &component->GameObject() : dynamic_cast<const GameObject*>(target);
    if (object && m_root)
    {
        // The path from the root (or, in a scene, from the object's own root, named first).
        std::vector<const GameObject*> chain;
        const GameObject* top = object;
        // Collects the names from the object upwards. In a file with one root the walk stops
        // before adding that root; with named roots it goes on to the topmost object and includes
        // it. For Wheel under Body under Car the path is "Body/Wheel" in the first case and
        // "Car/Body/Wheel" in the second.
        for (; top; top = top->ParentObject())
        {
            if (!m_rootsByName && top == m_root)
                break;
            chain.push_back(top);
            if (!top->ParentObject())
                break;
        }
        // A walk that ended at some other root means the object is not part of this file, and a
        // path to it could not be resolved on loading. With named roots, sharing the scene is the
        // test.
        const bool inside =
            m_rootsByName ? (top && top->GetScene() && top->GetScene() == m_root->GetScene()) : top == m_root;
        if (inside)
        {
            // The chain runs from the object up, so it is read backwards. For the root of a
            // single-root file it is empty and so is the path.
            std::string path;
            for (auto it = chain.rbegin(); it != chain.rend(); ++it)
                path += (path.empty() ? "" : "/") + (*it)->Name();
            // A Transform is written as its bare path, and on loading the field's own type picks
            // it out. Other components get their full type name after a colon, where LoadReference
            // splits.
            if (component && !dynamic_cast<const Transform*>(component))
                path += ":" + component->GetType().Name();
            return {{"ref", path}};
        }
    }
    // Resource paths are looked up for whole objects, so a component is written as the template
    // holding it. On loading, LoadReference takes the first component of that template's root that
    // fits the field.
    const Object* asset = component ? static_cast<const Object*>(&component->GameObject()) : target;
    if (const std::optional<std::string> path = Resources::PathOf(*asset))
        return {{dynamic_cast<const GameObject*>(asset) ? "template" : "asset", *path}};
    return nullptr;
}
} // namespace Engine
