/*
 * Finds assets by resource path, loads each file through the loader for its extension and keeps
 * the result, so later requests get the same object. LoadAsset walks the loaders in order and, for
 * each one that could yield the wanted type, tries the cache, then the files being loaded, then
 * the search folders. LoadFile runs the loader and records the object, and Narrow picks the object
 * or component that has the wanted type. The functions share one State, reached through S(), which
 * owns the loaded assets until UnloadAll.
 */
#include "engine/assets/Resources.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/ObjectFile.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/DataFolder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Engine
{
namespace
{
namespace fs = std::filesystem;

// The extension has no leading dot and may contain one: the path "Cars/Red" with "prefab.json"
// becomes "Cars/Red.prefab.json".
struct LoaderEntry
{
    std::string extension;
    const TypeInfo* produces;
    Resources::Loader loader;
};

// Only `cache` owns objects; `paths` and `loading` hold plain addresses and must not outlast what
// they point to.
struct State
{
    std::vector<LoaderEntry> loaders;
    bool builtInsAdded = false;
    std::map<std::string, std::unique_ptr<Object>> cache; // by file, relative to Resources/
    std::unordered_map<const Object*, std::string> paths; // loaded asset -> its resource path
    std::map<std::string, Object*> loading;               // files being loaded -> the object published early
    std::optional<std::string> firstFailure;
    uint64_t bytesLoaded = 0;
    std::unordered_map<std::string, std::unordered_set<std::string>> listings; // folder -> its names
};

// A local static is built on first use, so loaders can be registered from static initialisers in
// other files whatever their order.
State& S()
{
    static State state;
    return state;
}

std::string LastSegment(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Both LoadAsset and RegisterLoader call this first, so the built-in entries lead the list and are
// tried before added extensions.
void AddBuiltInLoaders(State& s)
{
    if (s.builtInsAdded)
        return;
    s.builtInsAdded = true;
    s.loaders.push_back({"prefab.json", &GameObject::StaticType(),
                         [](const AssetRequest& request)
                         {
                             const nlohmann::json tree = ObjectFile::ParseFile(request.file, request.label);
                             // The root is published before its fields are read, so a field that
                             // refers back to this template gets the object under construction
                             // from `loading`.
                             std::unique_ptr<Object> root = ObjectFile::BuildTree(
                                 tree, request.label, LastSegment(request.path),
                                 [&](GameObject& built) { request.publishEarly(built); });
                             return root;
                         }});
    s.loaders.push_back({"asset.json", &DataAsset::StaticType(),
                         [](const AssetRequest& request)
                         {
                             const nlohmann::json values = ObjectFile::ParseFile(request.file, request.label);
                             return ObjectFile::BuildDataAsset(values, request.label);
                         }});
    s.loaders.push_back({"bytes", &TextAsset::StaticType(),
                         [](const AssetRequest& request)
                         {
                             const std::string bytes = ObjectFile::ReadFile(request.file, request.label);
                             return std::make_unique<TextAsset>(
                                 std::vector<uint8_t>(bytes.begin(), bytes.end()));
                         }});
}

// Whether a loader's objects can answer a request for `wanted`: the same type, a subclass (a
// data asset file holds some DataAsset subclass), or a template for a component type.
bool Compatible(const TypeInfo& produces, const TypeInfo& wanted)
{
    // This is only a filter on declared types, needed in both directions because the file's real
    // type is unknown before loading. Narrow checks the actual object afterwards.
    return produces.IsA(wanted) || wanted.IsA(produces) ||
           (&produces == &GameObject::StaticType() && wanted.IsA(Component::StaticType()));
}

// An object of the wanted type wins; otherwise a template answers with the first matching
// component on its root. Components on children are not searched.
Object* Narrow(Object* loaded, const TypeInfo& wanted)
{
    if (!loaded)
        return nullptr;
    if (loaded->GetType().IsA(wanted))
        return loaded;
    if (wanted.IsA(Component::StaticType()))
        if (auto* root = dynamic_cast<GameObject*>(loaded))
            for (const auto& component : root->Components())
                if (component->GetType().IsA(wanted))
                    return component.get();
    return nullptr;
}

// The names in a folder, read once and read again when a name is missing (a file written since).
const std::unordered_set<std::string>& Listing(const fs::path& folder, bool reread)
{
    // An empty set doubles as "not read yet", so an empty or unreadable folder is listed again on
    // each call.
    std::unordered_set<std::string>& names = S().listings[folder.string()];
    if (reread || names.empty())
    {
        names.clear();
        std::error_code error;
        // The error_code overloads keep a missing folder from throwing; an error just ends the
        // listing.
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
            names.insert(it->path().filename().string());
    }
    return names;
}

// The file exists with exactly this spelling, even on a file system that ignores case.
bool ExistsExactly(const fs::path& folder, const std::string& relative)
{
    // This cheap test turns away absent files before any folder is listed.
    std::error_code error;
    if (!fs::is_regular_file(folder / relative, error))
        return false;
    fs::path current = folder;
    size_t start = 0;
    // Checks one segment at a time: for "Cars/Red.bytes" first "Cars" in the folder, then
    // "Red.bytes" in Cars. Asking for "cars/Red.bytes" fails at the first segment even if the file
    // system would open it.
    while (start <= relative.size())
    {
        const size_t slash = relative.find('/', start);
        const std::string segment =
            relative.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!Listing(current, false).contains(segment) && !Listing(current, true).contains(segment))
            return false;
        current /= segment;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return true;
}

// Where resource paths are looked up, in order: the built-in assets, then the data folder's
// Resources/ (files the game wrote itself, such as recorded ghosts).
std::vector<fs::path> SearchFolders()
{
    // LoadAsset takes the first folder that has the file, so a built-in asset hides one of the
    // same path in the data folder.
    std::vector<fs::path> folders{Resources::Folder()};
    if (DataFolder::IsSet())
        folders.push_back(DataFolder::Get() / "Resources");
    return folders;
}

// Runs one loader and files the result under `relative`, which includes the extension, so
// "Red.bytes" and "Red.prefab.json" are separate assets. Throws AssetError on failure and leaves
// nothing in the cache.
Object* LoadFile(State& s, const LoaderEntry& entry, const fs::path& folder, const std::string& relative,
                 std::string_view path)
{
    AssetRequest request;
    request.file = folder / relative;
    request.path = std::string(path);
    request.label = (folder == Resources::Folder() ? "Resources/" : (folder / "").string()) + relative;
    request.publishEarly = [relative](Object& object) { S().loading[relative] = &object; };
    const Resources::Loader loader = entry.loader; // a loader may add loaders while it runs
    // Null means loading has begun but no object is published; LoadAsset reads it as a file that
    // includes itself.
    s.loading[relative] = nullptr;
    std::unique_ptr<Object> object;
    try
    {
        object = loader(request);
    }
    catch (const AssetError&)
    {
        // The mark must go on failure too, or a later request would be told that the file includes
        // itself instead of trying it again.
        s.loading.erase(relative);
        throw;
    }
    catch (const std::exception& e)
    {
        s.loading.erase(relative);
        throw AssetError(request.label + ": " + e.what());
    }
    s.loading.erase(relative);
    if (!object)
        throw AssetError(request.label + ": the loader gave no object");
    // The size only feeds a statistic, so failing to read it does not fail the load.
    std::error_code sizeError;
    if (const uintmax_t bytes = fs::file_size(request.file, sizeError); !sizeError)
        s.bytesLoaded += bytes;
    // A name set by the loader stays; only a nameless object is named after the last part of its
    // path.
    if (object->Name().empty())
        object->SetName(LastSegment(path));
    Object* raw = object.get();
    s.paths[raw] = request.path;
    s.cache[relative] = std::move(object);
    return raw;
}
} // namespace

fs::path Resources::Folder()
{
    return Application::AssetFolder() / "Resources";
}

// Refuses absolute paths, backslashes, colons and zero characters, then any segment that is empty,
// "." or "..". So "a//b", "a/" and "../b" all fail, the first two by an empty segment.
bool Resources::IsSafePath(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find(':') != std::string_view::npos || path.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    for (;;)
    {
        const size_t slash = path.find('/', start);
        const std::string_view segment =
            path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (segment.empty() || segment == "." || segment == "..")
            return false;
        if (slash == std::string_view::npos)
            return true;
        start = slash + 1;
    }
}

// A malformed path (with a warning) and an asset that is not found both give an empty Ref; a file
// that is found but cannot be loaded throws AssetError.
Ref<Object> Resources::LoadAsset(std::string_view path, const TypeInfo& type)
{
    if (!IsSafePath(path))
    {
        Log::Warning("Resources: \"" + std::string(path) +
                     "\" is not a resource path (relative, inside assets/Resources, '/' between folders); "
                     "nothing is loaded");
        return {};
    }
    State& s = S();
    AddBuiltInLoaders(s);
    // Most requests find their asset loaded already; the folders are listed only for one that does not.
    std::optional<std::vector<fs::path>> folders;
    // Goes by index and copies the entry because a loader may load other assets or register
    // loaders, which can reallocate the vector.
    for (size_t i = 0; i < s.loaders.size(); ++i)
    {
        const LoaderEntry entry = s.loaders[i];
        if (!Compatible(*entry.produces, type))
            continue;
        const std::string relative = std::string(path) + "." + entry.extension;
        if (auto cached = s.cache.find(relative); cached != s.cache.end())
        {
            if (Object* found = Narrow(cached->second.get(), type))
                return found;
            // A cached file of the wrong type does not end the search: another extension of the
            // same path may still match.
            continue;
        }
        if (auto loading = s.loading.find(relative); loading != s.loading.end())
        {
            // A request that arrives before publication cannot be answered, and starting the load
            // again would recurse without end. After publication the unfinished object is handed
            // out instead.
            if (!loading->second)
                throw AssetError("Resources/" + relative + ": the file includes itself while it loads");
            if (Object* found = Narrow(loading->second, type))
                return found;
            continue;
        }
        if (!folders)
            folders = SearchFolders();
        const auto folder = std::find_if(folders->begin(), folders->end(),
                                         [&](const fs::path& f) { return ExistsExactly(f, relative); });
        if (folder == folders->end())
            continue;
        Object* loaded = nullptr;
        try
        {
            // When assets load each other, the innermost failure passes through here first, so
            // firstFailure names the file that broke rather than the one that asked for it.
            loaded = LoadFile(s, entry, *folder, relative, path);
        }
        catch (const AssetError& e)
        {
            // Callers may catch and go on; the executable still learns that an asset was broken.
            if (!S().firstFailure)
                S().firstFailure = e.what();
            throw;
        }
        if (Object* found = Narrow(loaded, type))
            return found;
    }
    return {};
}

// Sums the file sizes of successful loads; cache hits add nothing, and UnloadAll does not reset
// it.
uint64_t Resources::Internal_BytesLoaded()
{
    return S().bytesLoaded;
}

std::optional<std::string> Resources::FirstFailure()
{
    return S().firstFailure;
}

// A known extension keeps its place in the order and only gets a new type and loader. Objects
// already cached stay as they are. The address of `produces` is stored, so the TypeInfo must
// outlive the entry.
void Resources::RegisterLoader(std::string extension, const TypeInfo& produces, Loader loader)
{
    State& s = S();
    // The built-ins must be in the list before the search, or replacing one of their extensions
    // would add a second entry instead.
    AddBuiltInLoaders(s);
    for (LoaderEntry& entry : s.loaders)
        if (entry.extension == extension)
        {
            entry.produces = &produces;
            entry.loader = std::move(loader);
            return;
        }
    s.loaders.push_back({std::move(extension), &produces, std::move(loader)});
}

// The path table goes first because its keys are addresses about to be freed, which new objects
// could reuse.
void Resources::UnloadAll()
{
    State& s = S();
    s.paths.clear();
    s.firstFailure.reset();
    // One at a time, so a destructor that asks for an asset finds a cache in a sound state.
    while (!s.cache.empty())
    {
        // extract takes the entry out of the map before its object is destroyed. An asset loaded
        // by that destructor lands in the cache and is unloaded by a later turn of the loop.
        auto node = s.cache.extract(s.cache.begin());
        node.mapped().reset();
    }
}

// Looks up by address, so only the loaded object itself has a path. A component that LoadAsset
// picked from a template gives nullopt. The path carries no extension.
std::optional<std::string> Resources::PathOf(const Object& asset)
{
    State& s = S();
    auto it = s.paths.find(&asset);
    if (it == s.paths.end())
        return std::nullopt;
    return it->second;
}
} // namespace Engine
