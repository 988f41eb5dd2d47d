#pragma once
#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class GameObject;
class Object;
class Scene;
class TypeInfo;

// The object-file format of templates and scenes:
//   {"name", "active", "tag", "layer", "transform": {"position", "rotation", "scale"} |
//    "rectTransform": {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta", "rotation",
//    "scale"}, "components": [{"type": "Full::Name", "enabled": true, fields...}], "children": [...]}
// A node with "template" is an instance of that template; its own keys override the template's
// (name, active, tag, layer, transform values, fields of components of the listed types) and add
// components and children. Building makes the whole detached tree first, then reads the fields (so
// refs find every object of the file); nothing wakes until the tree is placed in a scene.
class ObjectFile
{
public:
    // Deepest nesting of children a file may hold (the root is level 0); a deeper tree is an
    // AssetError. Real scenes and templates nest a dozen levels.
    static constexpr int MAX_DEPTH = 256;

    // One tree (a template file). `publish` sees the root once all objects exist, before the
    // fields are read. `file` names the file in messages.
    static std::unique_ptr<GameObject> BuildTree(const nlohmann::json& tree, const std::string& file,
                                                 const std::string& defaultName = "GameObject",
                                                 const std::function<void(GameObject&)>& publish = {});
    // The roots of a scene file; its refs start with the name of a root ("Camera/Child:Type").
    static std::vector<std::unique_ptr<GameObject>> BuildRoots(const nlohmann::json& objects,
                                                               const std::string& file);
    // {"type": "Full::Name", fields...} for a DataAsset subclass.
    static std::unique_ptr<Object> BuildDataAsset(const nlohmann::json& values, const std::string& file);

    // The tree in the same format (refs inside the tree as paths, assets by their resource path).
    static nlohmann::json Write(const GameObject& root);
    // A loaded scene as a scene file: {"name", "objects": [...]}, refs starting at a root's name.
    static nlohmann::json WriteScene(const Scene& scene);

    // The whole file; AssetError when it cannot be read or does not parse. JSON comments are allowed.
    static std::string ReadFile(const std::filesystem::path& path, const std::string& label);
    static nlohmann::json ParseFile(const std::filesystem::path& path, const std::string& label);
};

// A scene file's roots built a step at a time, so that a large scene can spread over frames: each step
// makes one object (a template instance with all its own objects), or, once every object exists, reads
// one component's fields. Nothing wakes; the roots are detached until placed in a scene. `objects` must
// outlive the builder. A broken node throws AssetError from the step that meets it.
class SceneFileBuilder
{
public:
    SceneFileBuilder(const nlohmann::json& objects, const std::string& file);
    ~SceneFileBuilder();
    SceneFileBuilder(const SceneFileBuilder&) = delete;
    SceneFileBuilder& operator=(const SceneFileBuilder&) = delete;

    // False once there is nothing left to do.
    bool Step();
    bool Done() const;
    // The steps the file's lists promise and those taken so far (for progress).
    size_t StepCount() const { return m_steps; }
    size_t StepsDone() const { return m_done; }
    // Whether a component of the type (or a subclass) is on an object built so far.
    bool HasComponentOf(const TypeInfo& type) const;
    // Finishes what is left and hands the roots over, in file order.
    std::vector<std::unique_ptr<GameObject>> TakeRoots();

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
    size_t m_steps = 0;
    size_t m_done = 0;
};
} // namespace Engine
