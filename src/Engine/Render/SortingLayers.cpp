/*
 * Turns layer names into draw positions through one process-wide list, filled on first use from
 * the asset file or the built-in names, or set directly by a caller. Either way the list ends up
 * holding "Default", which the fallback for unknown names relies on.
 */
#include "Engine/Render/SortingLayers.h"

#include "Engine/Core/Log.h"
#include "Engine/Resources/Resources.h"

#include <algorithm>
#include <optional>
#include <set>

namespace Engine {
namespace {
// Empty means not loaded yet, which is different from a loaded list.
std::optional<std::vector<std::string>>& List() {
    static std::optional<std::vector<std::string>> list;
    return list;
}
std::set<std::string>& Warned() {
    static std::set<std::string> warned;
    return warned;
}
void EnsureLoaded() {
    if (List()) return;
    std::vector<std::string> names = {"Background", "Default", "Foreground", "Effect"};
    if (auto file = Resources::Locate("Setting/SortingLayers", {".json"}))
        if (auto json = Resources::ReadJsonFile(*file, "Setting/SortingLayers")) {
            auto it = json->find("layers");
            if (it != json->end() && it->is_array()) {
                std::vector<std::string> read;
                for (auto& n : *it)
                    if (n.is_string()) read.push_back(n.get<std::string>());
                // Keeps "Default" findable: ["Ground", "Units"] becomes Default, Ground, Units, so
                // Ground gets 1. An empty array leaves Default alone.
                if (std::find(read.begin(), read.end(), "Default") == read.end())
                    read.insert(read.begin(), "Default");
                names = std::move(read);
            } else {
                Log::Error("Setting/SortingLayers: expected {\"layers\": [names…]}");
            }
        }
    List() = std::move(names);
}
} // namespace

int SortingLayers::Value(const std::string& name) {
    EnsureLoaded();
    const auto& names = *List();
    auto it = std::find(names.begin(), names.end(), name);
    if (it != names.end()) return static_cast<int>(it - names.begin());
    // insert().second is true only the first time a name is seen, so the log gets one line per
    // name; an empty name falls back silently.
    if (!name.empty() && Warned().insert(name).second)
        Log::Warning("unknown sorting layer '" + name + "': drawn as Default");
    return static_cast<int>(std::find(names.begin(), names.end(), "Default") - names.begin());
}

const std::vector<std::string>& SortingLayers::Names() {
    EnsureLoaded();
    return *List();
}

void SortingLayers::Set(std::vector<std::string> names) {
    if (std::find(names.begin(), names.end(), "Default") == names.end())
        names.insert(names.begin(), "Default");
    // A filled list makes EnsureLoaded() return early, so the asset file is not read until
    // Reload().
    List() = std::move(names);
}

void SortingLayers::Reload() {
    List().reset();
    Warned().clear();
}

} // namespace Engine
