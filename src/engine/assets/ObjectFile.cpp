/*
 * Turns parsed JSON into detached GameObject trees and data assets, and writes live trees and
 * scenes back to JSON. Reading has two phases: TreeBuilder first builds the nodes from a work
 * stack, with their transforms and components, then reads the component fields it queued, so a
 * field may refer to an object that stands later in the file. BuildTree runs both phases for one
 * tree, while SceneFileBuilder steps the same builder through a list of roots. Queued work points
 * into the JSON and into the caller's root slots, so both must stay in place until building ends.
 * Malformed input ends in an AssetError that names the file and, inside a tree, the object's path.
 */
#include "engine/assets/ObjectFile.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/FieldCodecs.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/ObjectFileParser.h"
#include "engine/assets/Resources.h"
#include "engine/core/Behaviour.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <sstream>

namespace Engine
{
namespace
{
using nlohmann::json;

// At("a.json", "Root/Arm") gives a.json, object "Root/Arm". An empty object path leaves just the
// file, which is what a faulty root node gets before its own path is known.
std::string At(const std::string& file, const std::string& object)
{
    return object.empty() ? file : file + ", object \"" + object + "\"";
}

// Being noreturn, it lets callers use a checked value straight after the check, with no else
// branch.
[[noreturn]] void Fail(const std::string& file, const std::string& object, const std::string& problem)
{
    throw AssetError(At(file, object) + ": " + problem);
}

// These reach their RectTransform at every layout and draw, and throw there without one; refused at
// load, the mistake is one message naming the file rather than an error every frame.
bool NeedsRectTransform(const TypeInfo& type)
{
    return type.IsA(Graphic::StaticType()) || type.IsA(LayoutGroup::StaticType()) ||
           type.IsA(Canvas::StaticType());
}

// A component whose fields are read once the whole tree exists.
struct PendingFields
{
    // Not owned: the component belongs to its object, so the tree must outlive the queue.
    Component* component;
    // Points at the component's entry in the caller's JSON document, which must neither change nor
    // go away before the fields are read.
    const json* values;
    // The object's path, kept as a copy for messages because the Work it came from is gone by the
    // time the fields are read.
    std::string object;
};

// Builds trees into slots owned by the caller and acts as the resolver for its own component
// fields, handing itself to their loaders. It keeps raw pointers to the roots, so the slots must
// keep their objects while fields are being read.
class TreeBuilder final : public RefResolver
{
public:
    // With rootsByName false, paths are looked up from the one root. With true, the first segment
    // of a path picks the root.
    TreeBuilder(std::string file, bool rootsByName) : m_file(std::move(file)), m_rootsByName(rootsByName) {}

    // Queues the trees; `out` must stay where it is until every node is built.
    void Begin(const json* const* nodes, std::unique_ptr<GameObject>* out, size_t count,
               const std::string& defaultName)
    {
        // The stack is popped from the back, so nodes go in last to first: of three, 2, 1, 0 are
        // pushed and 0 is built first. Testing before the decrement keeps the unsigned index from
        // wrapping when count is 0.
        for (size_t i = count; i-- > 0;)
            m_work.push_back({nodes[i], {}, nullptr, &out[i], defaultName, 0});
    }

    // One node of the trees made (children are queued, so building never recurses), then one
    // component's fields read at a time once every object exists; false when nothing is left.
    bool Step()
    {
        if (!m_work.empty())
        {
            // Moved out before the pop because BuildNode pushes the children onto m_work, and that
            // may reallocate the storage a reference would point into.
            Work work = std::move(m_work.back());
            m_work.pop_back();
            BuildNode(work);
            return true;
        }
        if (m_nextFields < m_pending.size())
        {
            // m_work is empty here, so m_pending no longer grows and the reference into it stays
            // valid. The index moves on before the read, so an entry that throws is not read a
            // second time.
            ReadFields(m_pending[m_nextFields++]);
            return true;
        }
        return false;
    }

    bool Done() const { return m_work.empty() && m_nextFields == m_pending.size(); }

    // Stops between the two phases: objects, transforms and components exist, but the file's
    // component fields are still unread. BuildTree publishes the root at this point.
    void BuildObjects()
    {
        while (!m_work.empty())
            Step();
    }

    // Runs whatever is left of both phases. Once everything is built, the first Step returns false
    // and a further call does nothing.
    void Finish()
    {
        while (Step())
        {
        }
    }

    // Returns null when nothing matches. In a scene, "Player/Gun" picks a root named "Player" and
    // looks for "Gun" below it. In a single tree the same path is tried from the root as it
    // stands, then again without its head if the root itself is named "Player".
    GameObject* FindObject(std::string_view path) const override
    {
        if (m_roots.empty())
            return nullptr;
        // Without a slash, substr(0, npos) makes the whole path the head and rest stays empty,
        // which means the root itself.
        const size_t slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        const std::string_view rest =
            slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (!m_rootsByName)
        {
            GameObject* root = m_roots.front();
            if (path.empty() || path == ".")
                return root;
            // The search below the root comes first, so a match there wins over reading the head
            // as the root's own name.
            if (Transform* found = root->Transform().Find(path))
                return &found->GameObject();
            // A path may also start with the root's own name, as in a scene file.
            if (head == root->Name())
            {
                if (rest.empty())
                    return root;
                if (Transform* found = root->Transform().Find(rest))
                    return &found->GameObject();
            }
            return nullptr;
        }
        // Roots may share a name. If the first "Lamp" has no "Bulb", the search for "Lamp/Bulb"
        // goes on to the next "Lamp"; a bare "Lamp" gives the first one.
        for (GameObject* root : m_roots)
            if (root->Name() == head)
            {
                if (rest.empty())
                    return root;
                if (Transform* found = root->Transform().Find(rest))
                    return &found->GameObject();
            }
        return nullptr;
    }

private:
    // A node waiting to be built. Either parent or rootOut is set: a child is adopted by its
    // parent, a root is moved into the caller's slot.
    struct Work
    {
        const json* node;
        std::string parentPath;
        // Stays valid while the node waits, because handing over a unique_ptr moves the pointer
        // and not the object.
        Transform* parent;
        std::unique_ptr<GameObject>* rootOut;
        // Used when the node has no "name"; a template's own name comes before it.
        std::string defaultName;
        // 0 for a root and one more per level. A node at exactly MAX_DEPTH is still built; the
        // next level is refused.
        int depth;
    };

    // "type" and "enabled" were handled in AddComponents, so they are excused from the warning
    // about keys that no field asked for.
    void ReadFields(const PendingFields& pending)
    {
        const TypeInfo& type = pending.component->GetType();
        const FieldSite site{m_file, pending.object, type.Name()};
        FieldLoader loader(*pending.values, site, this);
        type.LoadFields(*pending.component, loader);
        loader.WarnUnused({"type", "enabled"});
    }

    // Creates or clones the object, hands it to its owner, then applies flags, transform and
    // components, and finally queues the children. As the object has its owner early, a later
    // failure leaves it to be freed with the rest of the tree.
    void BuildNode(const Work& work)
    {
        const json& node = *work.node;
        const std::string& parentPath = work.parentPath;
        // Copying and destroying a tree recurse once per level, so the depth stays bounded.
        if (work.depth > ObjectFile::MAX_DEPTH)
            Fail(m_file, parentPath,
                 "children are nested deeper than " + std::to_string(ObjectFile::MAX_DEPTH) +
                     " levels; the file is refused");
        if (!node.is_object())
            Fail(m_file, parentPath, "expected an object, got " + Detail::DescribeJson(node));
        // Read by hand ahead of the other keys, since creating the object and building its path
        // both need the name.
        std::string name = work.defaultName;
        const auto nameIt = node.find("name");
        if (nameIt != node.end())
        {
            if (!nameIt->is_string())
                Fail(m_file, parentPath, "\"name\" must be a string, got " + Detail::DescribeJson(*nameIt));
            name = nameIt->get<std::string>();
        }

        std::unique_ptr<GameObject> created;
        const auto templateIt = node.find("template");
        const bool fromTemplate = templateIt != node.end();
        if (fromTemplate)
        {
            if (!templateIt->is_string())
                Fail(m_file, parentPath,
                     "\"template\" must be a resource path, got " + Detail::DescribeJson(*templateIt));
            const std::string templatePath = templateIt->get<std::string>();
            const Ref<GameObject> prototype = Resources::Load<GameObject>(templatePath);
            if (!prototype)
                Fail(m_file, parentPath.empty() ? name : parentPath + "/" + name,
                     "template \"" + templatePath + "\" not found");
            FieldCopier copier;
            created = Detail::CloneDetached(*prototype, copier);
            // The node's own name wins, then the prototype's, so an unnamed copy of a template
            // called "Crate" is "Crate" and not the default "GameObject".
            if (nameIt == node.end())
                name = created->Name();
            created->SetName(name);
        }
        else
        {
            // The kind of transform is chosen at creation, so the key alone decides it here. A
            // template copy brings its own kind, which is checked further down.
            const bool rect = node.contains("rectTransform");
            if (rect && node.contains("transform"))
                Fail(m_file, parentPath.empty() ? name : parentPath + "/" + name,
                     "has both \"transform\" and \"rectTransform\"");
            created = GameObject::CreateDetached(name, rect ? GameObject::TransformKind::Rect
                                                            : GameObject::TransformKind::Plain);
        }
        // Built only now because a template may have changed the name. Parent path "Canvas" and
        // name "Button" give "Canvas/Button".
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;

        // Taken before created is moved away; the object keeps its address under its new owner.
        GameObject& object = *created;
        if (work.parent)
            work.parent->Internal_AdoptChild(std::move(created));
        else
        {
            *work.rootOut = std::move(created);
            m_roots.push_back(&object);
        }

        const FieldSite site{m_file, path, ""};
        FieldLoader keys(node, site, nullptr);
        // The locals start from the object's current values, so keys left out of the node keep
        // what the template copy or the new object had.
        bool active = object.ActiveSelf();
        std::string tag = object.Tag();
        int32_t layer = object.Layer();
        // The name is already set. It is asked for again so that the key counts as used, as the
        // list given to WarnUnused below does not hold it.
        keys("name", name);
        keys("active", active);
        keys("tag", tag);
        keys("layer", layer);
        object.SetActive(active); // detached: only the flag changes, no hook runs
        object.SetTag(tag);
        object.SetLayer(layer);

        if (const auto it = node.find("transform"); it != node.end())
            ApplyTransform(*it, object.Transform(), nullptr, path, "transform");
        if (const auto it = node.find("rectTransform"); it != node.end())
        {
            // The cast can fail only for a template copy: without a template, the "rectTransform"
            // key has already made the transform a RectTransform.
            auto* rect = dynamic_cast<RectTransform*>(&object.Transform());
            if (!rect)
                Fail(m_file, path, "the template has a plain transform; set it with \"transform\"");
            ApplyTransform(*it, *rect, rect, path, "rectTransform");
        }
        if (const auto it = node.find("components"); it != node.end())
            AddComponents(*it, object, fromTemplate, path);
        keys.WarnUnused({"template", "transform", "rectTransform", "components", "children"});
        // Children listed beside "template" are added to those the copy already has; they do not
        // replace them.
        if (const auto it = node.find("children"); it != node.end())
        {
            if (!it->is_array())
                Fail(m_file, path, "\"children\" must be a list, got " + Detail::DescribeJson(*it));
            // Last first, so the children are built in their order, each subtree before the next.
            for (size_t i = it->size(); i-- > 0;)
                m_work.push_back(
                    {&(*it)[i], path, &object.Transform(), nullptr, "GameObject", work.depth + 1});
        }
    }

    // A non-null rect selects the anchor and size keys in place of "position"; rotation and scale
    // are common to both kinds. A "position" inside "rectTransform" is therefore never asked for
    // and ends up in the unused-key warning.
    void ApplyTransform(const json& values, Transform& transform, RectTransform* rect,
                        const std::string& path, const char* key)
    {
        if (!values.is_object())
            Fail(m_file, path,
                 std::string("\"") + key + "\" must be an object, got " + Detail::DescribeJson(values));
        const FieldSite site{m_file, path, key};
        FieldLoader loader(values, site, nullptr);
        if (rect)
        {
            // All five values are fetched and loaded before the first setter runs, so no setter
            // can disturb a default that is still to be read.
            Vec2 anchorMin = rect->AnchorMin(), anchorMax = rect->AnchorMax(), pivot = rect->Pivot();
            Vec2 anchoredPosition = rect->AnchoredPosition(), sizeDelta = rect->SizeDelta();
            loader("anchorMin", anchorMin);
            loader("anchorMax", anchorMax);
            loader("pivot", pivot);
            loader("sizeDelta", sizeDelta);
            loader("anchoredPosition", anchoredPosition);
            rect->SetAnchorMin(anchorMin);
            rect->SetAnchorMax(anchorMax);
            rect->SetPivot(pivot);
            rect->SetSizeDelta(sizeDelta);
            rect->SetAnchoredPosition(anchoredPosition);
        }
        else
        {
            Vec3 position = transform.LocalPosition();
            loader("position", position);
            transform.SetLocalPosition(position);
        }
        Quat rotation = transform.LocalRotation();
        Vec3 scale = transform.LocalScale();
        loader("rotation", rotation);
        loader("scale", scale);
        transform.SetLocalRotation(rotation);
        transform.SetLocalScale(scale);
        loader.WarnUnused();
    }

    // Adds the listed components, or with a template finds those already on the copy, and queues
    // their fields for the second phase.
    void AddComponents(const json& list, GameObject& object, bool fromTemplate, const std::string& path)
    {
        if (!list.is_array())
            Fail(m_file, path, "\"components\" must be a list, got " + Detail::DescribeJson(list));
        for (size_t i = 0; i < list.size(); ++i)
        {
            const json& entry = list[i];
            const std::string where = "components[" + std::to_string(i) + "]";
            // For an entry that is no object, typeIt is just a placeholder; the is_object test
            // comes first in the condition, so it is not dereferenced.
            const auto typeIt = entry.is_object() ? entry.find("type") : entry.end();
            if (!entry.is_object() || typeIt == entry.end() || !typeIt->is_string())
                Fail(m_file, path,
                     where + " must be an object with a \"type\" name, got " + Detail::DescribeJson(entry));
            const std::string typeName = typeIt->get<std::string>();
            const TypeInfo* type = TypeInfo::Find(typeName);
            if (!type)
                Fail(m_file, path,
                     "unknown component type \"" + typeName + "\" (no type of that name is registered)");
            if (!type->IsA(Component::StaticType()))
                Fail(m_file, path, "\"" + typeName + "\" is not a component");
            // The object got its transform when it was created, and a second one must not be
            // added.
            if (type->IsA(Transform::StaticType()))
                Fail(m_file, path,
                     "the transform is set with \"transform\" or \"rectTransform\", not as a component");
            if (NeedsRectTransform(*type) && !dynamic_cast<RectTransform*>(&object.Transform()))
                Fail(m_file, path,
                     where + " " + typeName + " needs a \"rectTransform\"; the object has a plain transform");

            Component* component = nullptr;
            // On a template copy an entry overrides the first component of exactly that type, and
            // a derived type does not count as a match. Without a match the component is added.
            if (fromTemplate)
                for (const auto& existing : object.Components())
                    if (&existing->GetType() == type)
                    {
                        component = existing.get();
                        break;
                    }
            if (!component)
            {
                // Checked only when a component has to be created; one found on the template copy
                // needs no factory.
                if (!type->m_factory)
                    Fail(m_file, path,
                         "component type \"" + typeName + "\" cannot be created (it is abstract)");
                component = &object.AddComponent(*type);
            }
            if (const auto enabled = entry.find("enabled"); enabled != entry.end())
            {
                if (!enabled->is_boolean())
                    Fail(m_file, path,
                         typeName + " \"enabled\" must be true or false, got " +
                             Detail::DescribeJson(*enabled));
                // On a component that is not a Behaviour the flag is only warned about and loading
                // goes on, while a value that is not a boolean has already failed above.
                if (auto* behaviour = dynamic_cast<Behaviour*>(component))
                    behaviour->SetEnabled(enabled->get<bool>());
                else
                    Log::Warning(At(m_file, path) + ": " + typeName +
                                 " has no enabled flag; \"enabled\" is ignored");
            }
            // Queued instead of read, because a field may name an object whose node is still
            // waiting in m_work.
            m_pending.push_back({component, &entry, path});
        }
    }

    std::string m_file;
    bool m_rootsByName;
    // In file order and not owned. Filled as the roots are built, so FindObject sees no roots
    // before the first one exists.
    std::vector<GameObject*> m_roots;
    std::vector<Work> m_work; // nodes still to build, the next one last
    std::vector<PendingFields> m_pending;
    // Index of the next entry to read. Entries stay in m_pending after use, so Done compares this
    // with the size.
    size_t m_nextFields = 0;
};

// The counterpart of BuildNode, recursing once per level. An active flag of true, the tag
// "Untagged", layer 0 and empty lists are left out. No "template" key is written, so an object
// that came from a template is written out in full.
json WriteNode(const GameObject& object, FieldWriter& writer)
{
    json node = json::object();
    node["name"] = object.Name();
    if (!object.ActiveSelf())
        node["active"] = false;
    if (object.Tag() != "Untagged")
        node["tag"] = object.Tag();
    if (object.Layer() != 0)
        node["layer"] = object.Layer();
    const Transform& transform = object.Transform();
    // The key written also records the kind of transform, since BuildNode picks the kind from it.
    if (auto* rect = dynamic_cast<const RectTransform*>(&transform))
        node["rectTransform"] = {{"anchorMin", Codec::Write(rect->AnchorMin(), writer)},
                                 {"anchorMax", Codec::Write(rect->AnchorMax(), writer)},
                                 {"pivot", Codec::Write(rect->Pivot(), writer)},
                                 {"anchoredPosition", Codec::Write(rect->AnchoredPosition(), writer)},
                                 {"sizeDelta", Codec::Write(rect->SizeDelta(), writer)},
                                 {"rotation", Codec::Write(rect->LocalRotation(), writer)},
                                 {"scale", Codec::Write(rect->LocalScale(), writer)}};
    else
        node["transform"] = {{"position", Codec::Write(transform.LocalPosition(), writer)},
                             {"rotation", Codec::Write(transform.LocalRotation(), writer)},
                             {"scale", Codec::Write(transform.LocalScale(), writer)}};
    json components = json::array();
    for (const auto& component : object.Components())
    {
        // The transform is one of the components but has its own key, and AddComponents would
        // refuse it in the list. Components no longer alive are dropped.
        if (component.get() == &transform || !component->IsAlive())
            continue;
        json entry = json::object();
        FieldWriter fields = writer.Nested(entry);
        component->GetType().WriteFields(*component, fields);
        // "type" and "enabled" are set after the fields, so they win over a component field with
        // the same key.
        entry["type"] = component->GetType().Name();
        if (auto* behaviour = dynamic_cast<const Behaviour*>(component.get()))
            entry["enabled"] = behaviour->Enabled();
        components.push_back(std::move(entry));
    }
    if (!components.empty())
        node["components"] = std::move(components);
    json children = json::array();
    // A child that is no longer alive is left out together with everything below it.
    for (const auto& child : transform.Internal_Children())
        if (child->IsAlive())
            children.push_back(WriteNode(*child, writer));
    if (!children.empty())
        node["children"] = std::move(children);
    return node;
}
} // namespace

// Publish, when given, receives the root after all objects exist and before component fields are
// read. If a field then throws, the root is destroyed on the way out, so the address passed to
// publish is valid only if this call succeeds.
std::unique_ptr<GameObject> ObjectFile::BuildTree(const json& tree, const std::string& file,
                                                  const std::string& defaultName,
                                                  const std::function<void(GameObject&)>& publish)
{
    // Must come before any node is built, since component types are looked up by their registered
    // name.
    RegisterEngineTypes();
    if (!tree.is_object())
        throw AssetError(file + ": expected an object tree, got " + Detail::DescribeJson(tree));
    TreeBuilder builder(file, false);
    std::unique_ptr<GameObject> root;
    const json* node = &tree;
    builder.Begin(&node, &root, 1, defaultName);
    builder.BuildObjects();
    if (publish)
        publish(*root);
    builder.Finish();
    return root;
}

std::vector<std::unique_ptr<GameObject>> ObjectFile::BuildRoots(const json& objects, const std::string& file)
{
    SceneFileBuilder builder(objects, file);
    while (builder.Step())
    {
    }
    return builder.TakeRoots();
}

// Holds the builder together with the slots it writes to. Defined here because TreeBuilder is
// local to this source file.
struct SceneFileBuilder::Parts
{
    explicit Parts(const std::string& file) : builder(file, true) {}
    TreeBuilder builder;
    std::vector<std::unique_ptr<GameObject>> roots;
};

// Only queues and counts; nothing is built until Step. The JSON list must outlive the stepping, as
// the queue points into it.
SceneFileBuilder::SceneFileBuilder(const json& objects, const std::string& file)
{
    RegisterEngineTypes();
    if (!objects.is_array())
        throw AssetError(file + ": \"objects\" must be a list, got " + Detail::DescribeJson(objects));
    m_parts = std::make_unique<Parts>(file);
    // Sized once, before Begin stores the address of each slot; resizing later would leave those
    // addresses dangling.
    m_parts->roots.resize(objects.size());
    std::vector<const json*> nodes;
    nodes.reserve(objects.size());
    for (const json& node : objects)
        nodes.push_back(&node);
    m_parts->builder.Begin(nodes.data(), m_parts->roots.data(), nodes.size(), "GameObject");

    // Every object is one step and so is every component's fields; a walk over the lists counts them
    // (a template's own objects come in the step that copies it).
    std::vector<const json*> walk(nodes.begin(), nodes.end());
    // A list of two roots, the first with three components and one bare child, comes to 1 + 3 + 1
    // + 1 = 6 steps.
    while (!walk.empty())
    {
        const json& node = *walk.back();
        walk.pop_back();
        ++m_steps;
        // A malformed node still counts as one step; its error is thrown when Step gets to it.
        if (!node.is_object())
            continue;
        if (const auto it = node.find("components"); it != node.end() && it->is_array())
            m_steps += it->size();
        if (const auto it = node.find("children"); it != node.end() && it->is_array())
            for (const json& child : *it)
                walk.push_back(&child);
    }
}

// Defined here because the unique_ptr needs the complete Parts to destroy it.
SceneFileBuilder::~SceneFileBuilder() = default;

// A step that throws is not added to m_done.
bool SceneFileBuilder::Step()
{
    if (!m_parts->builder.Step())
        return false;
    ++m_done;
    return true;
}

// The visitor returns false to stop at the first match, so a false result from VisitTree means
// found. Slots not yet built are null and skipped, so before building ends a false answer covers
// only the objects made so far.
bool SceneFileBuilder::HasComponentOf(const TypeInfo& type) const
{
    for (const std::unique_ptr<GameObject>& root : m_parts->roots)
        if (root && !root->VisitTree(true,
                                     [&](const GameObject& object)
                                     {
                                         for (const auto& component : object.Components())
                                             if (component->GetType().IsA(type))
                                                 return false;
                                         return true;
                                     }))
            return true;
    return false;
}

bool SceneFileBuilder::Done() const
{
    return m_parts->builder.Done();
}

// Completes any steps still left, so the trees come out whole even when called early; those steps
// do not move m_done. The roots are moved out, so this is meant to be called once, at the end.
std::vector<std::unique_ptr<GameObject>> SceneFileBuilder::TakeRoots()
{
    m_parts->builder.Finish();
    return std::move(m_parts->roots);
}

// Makes a single object instead of a tree, so the loader gets no resolver and the fields are read
// at once.
std::unique_ptr<Object> ObjectFile::BuildDataAsset(const json& values, const std::string& file)
{
    RegisterEngineTypes();
    const auto typeIt = values.is_object() ? values.find("type") : values.end();
    if (!values.is_object() || typeIt == values.end() || !typeIt->is_string())
        throw AssetError(file + ": expected {\"type\": \"Full::Name\", fields...}");
    const std::string typeName = typeIt->get<std::string>();
    const TypeInfo* type = TypeInfo::Find(typeName);
    if (!type)
        throw AssetError(file + ": unknown data asset type \"" + typeName +
                         "\" (no type of that name is registered)");
    if (!type->IsA(DataAsset::StaticType()) || !type->m_factory)
        throw AssetError(file + ": \"" + typeName + "\" is not a data asset type that can be created");
    // Owned from the start, so a field that throws while loading also frees the asset.
    std::unique_ptr<Object> asset(type->Create());
    const FieldSite site{file, "", type->Name()};
    FieldLoader loader(values, site, nullptr);
    type->LoadFields(*asset, loader);
    loader.WarnUnused({"type"});
    // Runs after all fields are in. The cast relies on the IsA check above.
    static_cast<DataAsset&>(*asset).Internal_Loaded();
    return asset;
}

// The writer's own target is discarded: the node comes back by value and component fields go
// through nested writers.
json ObjectFile::Write(const GameObject& root)
{
    json ignored;
    FieldWriter writer(ignored, &root, false);
    return WriteNode(root, writer);
}

json ObjectFile::WriteScene(const Scene& scene)
{
    // Starts as an explicit empty array, so a scene without roots is written as a list, which
    // SceneFileBuilder requires, and not as null.
    json objects = json::array();
    const std::vector<GameObject*> roots = scene.GetRootGameObjects();
    json ignored;
    for (GameObject* root : roots)
        if (root->IsAlive())
        {
            // roots.front() is reached only inside the loop, so an empty scene does not touch it.
            FieldWriter writer(ignored, roots.front(), true);
            objects.push_back(WriteNode(*root, writer));
        }
    return {{"name", scene.Name()}, {"objects", std::move(objects)}};
}

// Reads the bytes unchanged. Messages use label, not the path. An empty file gives an empty string
// and is no error here.
std::string ObjectFile::ReadFile(const std::filesystem::path& path, const std::string& label)
{
    // Straight into one string of the file's size: no stream buffer copies on the way.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        throw AssetError(label + ": the file cannot be read");
    // The stream was opened at its end, so the position is the size; it is -1 when the position
    // cannot be told.
    const std::streamoff size = in.tellg();
    std::string content;
    if (size > 0)
    {
        content.resize(static_cast<size_t>(size));
        in.seekg(0);
        in.read(content.data(), size);
        // Getting fewer bytes than announced is an error, so a cut-off file is not passed on as
        // complete.
        if (in.gcount() != size)
            throw AssetError(label + ": the file cannot be read");
    }
    else
    {
        // A file that reports no size (a pipe, a special file) is read as a stream.
        in.clear();
        in.seekg(0);
        content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Tests bad and not fail, because the seek on a pipe may set the fail flag although the
    // iterators, which read from the buffer directly, got the content.
    if (in.bad())
        throw AssetError(label + ": the file cannot be read");
    return content;
}

// Passes the whole size to a single Step, so the document is parsed in one go before it is taken.
json ObjectFile::ParseFile(const std::filesystem::path& path, const std::string& label)
{
    ObjectFileParser parser(ReadFile(path, label), label);
    parser.Step(parser.Size());
    return parser.TakeDocument();
}
} // namespace Engine
