#pragma once
#include "Engine/Resources/Asset.h"
#include "Engine/Resources/JsonFields.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace Engine {

/// Loads assets by resource path, relative to the assets folder and without an extension
/// ("Setting/CarSetting" → assets/Setting/CarSetting.json, "Sprite/Car" → assets/Sprite/Car.png).
/// JSON files are templates (a node tree) or records ({"type": "Name", fields…}).
/// A missing file yields null silently; a broken one (bad JSON, unknown type, wrong field) is
/// logged with its path and field, and yields null too. No caching here: see ResourceManager.
class Resources {
public:
    using Loader =
        std::function<std::shared_ptr<Asset>(const std::filesystem::path& file, const std::string& resPath)>;

    /// The assets folder: SetRoot, else $VARKOSS_ASSETS, else the source tree's assets/.
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();

    /// Untyped: whatever the file at the path is.
    static std::shared_ptr<Asset> Load(const std::string& path);
    /// Typed: null when the file is missing or holds something other than a `type`.
    static std::shared_ptr<Asset> Load(const std::string& path, std::type_index type);
    template <class T> static std::shared_ptr<T> Load(const std::string& path) {
        return std::dynamic_pointer_cast<T>(Load(path, std::type_index(typeid(T))));
    }

    /// Adds a loader for files of a type (images, sounds: the media layer registers these).
    static void RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader);

    /// The file for a resource path with one of the extensions, if it exists and the path is safe.
    static std::optional<std::filesystem::path> Locate(const std::string& path,
                                                       const std::vector<std::string>& extensions);
    /// A resource path stays inside the assets folder: no "..", no absolute path, no backslash.
    static bool IsSafePath(const std::string& path);
    /// Parses a JSON file; logs and returns nullopt when it is not valid JSON.
    static std::optional<Json> ReadJsonFile(const std::filesystem::path& file, const std::string& resPath);
    /// Builds a record asset from parsed JSON; `expected` (may be null) must be its type or a base.
    static std::shared_ptr<Asset> RecordFromJson(const Json& json, const std::string& resPath,
                                                 const struct TypeInfo* expected);
};

template <class T> std::shared_ptr<T> LoadAssetForField(const std::string& path) {
    return Resources::Load<T>(path);
}

} // namespace Engine
