/*
 * Finds asset files below a root folder and turns them into assets. A path goes through IsSafePath
 * and Locate, then to a template, a registered loader or a record built from JSON. The typed Load
 * picks the route by the wanted type, the untyped one by which file exists and whether its JSON
 * has a "type" key. Loaders must be registered before assets of their types are asked for.
 */
#include "Engine/Resources/Resources.h"

#include "Engine/Core/Log.h"
#include "Engine/Resources/Template.h"
#include "Engine/Resources/TypeRegistry.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unordered_map>

#ifndef VARKOSS_ASSET_DIR
// Used when the build sets no folder; being relative, it depends on the working directory.
#define VARKOSS_ASSET_DIR "assets"
#endif

namespace Engine {
namespace {
struct LoaderEntry {
    std::type_index type;
    std::vector<std::string> extensions;
    Resources::Loader loader;
};
// Made on first use, so a loader can be registered while other static objects are still being set
// up.
std::vector<LoaderEntry>& Loaders() {
    static std::vector<LoaderEntry> loaders;
    return loaders;
}
std::optional<std::filesystem::path>& RootOverride() {
    static std::optional<std::filesystem::path> root;
    return root;
}
} // namespace

void Resources::SetRoot(const std::filesystem::path& root) {
    RootOverride() = root;
}

// Settled on the first call: a root from SetRoot wins, then a non-empty VARKOSS_ASSETS, then the
// built-in folder. The result is stored, so a later change of the environment has no effect.
const std::filesystem::path& Resources::Root() {
    auto& root = RootOverride();
    if (!root) {
        const char* env = std::getenv("VARKOSS_ASSETS");
        root = (env && *env) ? std::filesystem::path(env) : std::filesystem::path(VARKOSS_ASSET_DIR);
    }
    return *root;
}

// A leading slash matters because joining an absolute path to the root would drop the root. ".."
// is refused only as a whole part: "a/../b" fails, "a..b" passes.
bool Resources::IsSafePath(const std::string& path) {
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos)
        return false;
    std::filesystem::path p(path);
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}

std::optional<std::filesystem::path> Resources::Locate(const std::string& path,
                                                       const std::vector<std::string>& extensions) {
    if (!IsSafePath(path)) return std::nullopt;
    std::error_code ec;
    // The first extension with a file wins, so the order of the list is the order of preference.
    for (auto& ext : extensions) {
        std::filesystem::path file = Root() / (path + ext);
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    // A path that already names its extension.
    std::filesystem::path exact = Root() / path;
    if (exact.has_extension() && std::filesystem::is_regular_file(exact, ec)) return exact;
    return std::nullopt;
}

std::optional<Json> Resources::ReadJsonFile(const std::filesystem::path& file, const std::string& resPath) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream buffer;
    buffer << in.rdbuf();
    // The last two arguments turn exceptions off, so bad text gives a discarded value, and let the
    // file contain comments.
    Json json = Json::parse(buffer.str(), nullptr, false, true);
    if (json.is_discarded()) {
        Log::Error(resPath + ": not valid JSON (" + file.string() + ")");
        return std::nullopt;
    }
    return json;
}

std::shared_ptr<Asset> Resources::RecordFromJson(const Json& json, const std::string& resPath,
                                                 const TypeInfo* expected) {
    const TypeInfo* info = expected;
    if (json.is_object() && json.contains("type")) {
        if (!json["type"].is_string()) {
            Log::Error(resPath + ": field 'type': expected a type name");
            return nullptr;
        }
        // A type named in the file takes the place of the expected one; the typed Load compares
        // them afterwards.
        info = TypeRegistry::Find(json["type"].get<std::string>());
        if (!info) {
            Log::Error(resPath + ": field 'type': unknown type '" + json["type"].get<std::string>() + "'");
            return nullptr;
        }
    }
    if (!info || info->kind != TypeKind::Asset || !info->makeAsset) {
        Log::Error(resPath + ": not an asset type that can be loaded");
        return nullptr;
    }
    std::shared_ptr<Asset> asset = info->makeAsset();
    JsonReadContext ctx;
    ctx.assetPath = resPath;
    JsonReader reader(json, ctx);
    info->read(asset.get(), reader);
    // The error is already logged, and the half-filled asset is dropped.
    if (ctx.failed) return nullptr;
    reader.CheckUnknown({"type"});
    asset->SetResourcePath(resPath);
    return asset;
}

void Resources::RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader) {
    // Registering a type again replaces its entry in place, so its turn in the untyped Load stays
    // the same.
    for (auto& entry : Loaders())
        if (entry.type == type) {
            entry.extensions = std::move(extensions);
            entry.loader = std::move(loader);
            return;
        }
    Loaders().push_back({type, std::move(extensions), std::move(loader)});
}

std::shared_ptr<Asset> Resources::Load(const std::string& path, std::type_index type) {
    if (!IsSafePath(path)) {
        Log::Error("refused resource path '" + path + "': it must stay inside the assets folder");
        return nullptr;
    }
    // Templates are handled before the loader list, so a loader registered for Template is not
    // used here.
    if (type == std::type_index(typeid(Template))) {
        auto file = Locate(path, {".json"});
        if (!file) return nullptr;
        auto json = ReadJsonFile(*file, path);
        if (!json) return nullptr;
        return Template::FromJson(std::move(*json), path);
    }
    for (auto& entry : Loaders())
        if (entry.type == type) {
            auto file = Locate(path, entry.extensions);
            return file ? entry.loader(*file, path) : nullptr;
        }
    // May be null for an unregistered type; the file must then name its own.
    const TypeInfo* expected = TypeRegistry::Find(type);
    auto file = Locate(path, {".json"});
    if (!file) return nullptr;
    auto json = ReadJsonFile(*file, path);
    if (!json) return nullptr;
    auto asset = RecordFromJson(*json, path, expected);
    if (!asset) return nullptr;
    // The file may name a subtype of the wanted one; anything else is refused.
    if (expected && expected->isInstance && !expected->isInstance(asset.get())) {
        Log::Error(path + ": holds a '" + (*json)["type"].get<std::string>() + "', not a '" + expected->name +
                   "'");
        return nullptr;
    }
    return asset;
}

std::shared_ptr<Asset> Resources::Load(const std::string& path) {
    if (!IsSafePath(path)) {
        Log::Error("refused resource path '" + path + "': it must stay inside the assets folder");
        return nullptr;
    }
    // JSON is tried before the loaders, so "a.json" hides a loader's file of the same name.
    if (auto file = Locate(path, {".json"})) {
        auto json = ReadJsonFile(*file, path);
        if (!json) return nullptr;
        if (json->is_object() && json->contains("type")) return RecordFromJson(*json, path, nullptr);
        return Template::FromJson(std::move(*json), path);
    }
    for (auto& entry : Loaders())
        if (auto file = Locate(path, entry.extensions)) return entry.loader(*file, path);
    return nullptr;
}

} // namespace Engine
