#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine
{
class GameObject;

// What a loader is asked to load. A loader may hand its object to publishEarly before it is finished,
// so that loads it starts itself find it (a template whose fields refer to the template).
struct AssetRequest
{
    std::filesystem::path file;
    std::string path;  // "Prefabs/Screens/StartScreen", as asked for
    std::string label; // "Resources/Prefabs/Screens/StartScreen.prefab.json", for messages
    std::function<void(Object&)> publishEarly;
};

// Assets loaded by a case-sensitive path relative to assets/Resources/, without extension, and after
// that relative to the data folder's Resources/ (files the game saved). Each file is loaded once and
// kept until UnloadAll. A missing path gives none and logs nothing; a file that
// exists but is broken throws AssetError.
class Resources
{
public:
    // A template (*.prefab.json) for T = GameObject (the prototype, which never wakes and is never
    // found), its root's T for a component type, a data asset (*.asset.json) or a TextAsset (*.bytes).
    template <class T> static Ref<T> Load(std::string_view path)
    {
        return LoadAsset(path, T::StaticType()).template As<T>();
    }
    // The asset at `path` that is of `type` (for a component type: that component on a template's
    // root); none when there is none. Paths with "..", a leading '/', '\\' or ':' are refused with a
    // warning, so a resource path never leaves the Resources folder.
    static Ref<Object> LoadAsset(std::string_view path, const TypeInfo& type);

    // Adds a file format: files named <path>.<extension> ("mat.json") load through `loader`, which
    // returns an object of type `produces` (or a subclass) or throws AssetError.
    using Loader = std::function<std::unique_ptr<Object>(const AssetRequest& request)>;
    static void RegisterLoader(std::string extension, const TypeInfo& produces, Loader loader);

    // Drops every loaded asset; refs to them read as none.
    static void UnloadAll();
    // The message of the first broken asset file met since the start (or the last UnloadAll), even
    // when the caller caught the error and went on.
    static std::optional<std::string> FirstFailure();
    // The resource path of a loaded asset; none for anything else.
    static std::optional<std::string> PathOf(const Object& asset);
    static bool IsSafePath(std::string_view path);
    static std::filesystem::path Folder();
    // Bytes of every asset file loaded so far: a scene load step that loads assets counts them.
    static uint64_t Internal_BytesLoaded();
};
} // namespace Engine
