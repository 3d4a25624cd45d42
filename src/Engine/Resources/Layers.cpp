/*
 * Keeps a table of 32 layer names and translates between names, numbers and bit masks. The table
 * is built by the first call that needs it: built-in names first, then those from the settings
 * file over them. Reload marks it stale, and the next lookup builds it again.
 */
#include "Engine/Resources/Layers.h"

#include "Engine/Core/Log.h"
#include "Engine/Resources/Resources.h"

#include <array>
#include <string>

namespace Engine {
namespace {
struct Names {
    std::array<std::string, 32> names;
    bool loaded = false;
};
Names& Table() {
    static Names table;
    if (!table.loaded) {
        // Set before the file is read, so a missing or broken file is not tried again on each
        // lookup.
        table.loaded = true;
        table.names = {};
        table.names[0] = "Default";
        table.names[1] = "TransparentFX";
        table.names[2] = "Ignore Raycast";
        table.names[4] = "Water";
        table.names[5] = "UI";
        auto file = Resources::Locate("Setting/Layers", {".json"});
        if (!file) return table;
        auto json = Resources::ReadJsonFile(*file, "Setting/Layers");
        if (!json || !json->contains("layers") || !(*json)["layers"].is_object()) {
            if (json) Log::Error("Setting/Layers: field 'layers': expected an object of number to name");
            return table;
        }
        for (auto& [key, value] : (*json)["layers"].items()) {
            // Stays -1 when the key cannot be read as a number, and the range test below then
            // reports it.
            int index = -1;
            try {
                index = std::stoi(key);
            } catch (...) {
            }
            if (index < 0 || index > 31 || !value.is_string()) {
                Log::Error("Setting/Layers: field 'layers." + key + "': expected a layer 0-31 with a name");
                continue;
            }
            table.names[static_cast<size_t>(index)] = value.get<std::string>();
        }
    }
    return table;
}
} // namespace

int Layers::NameToLayer(const std::string& name) {
    auto& t = Table();
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    for (size_t i = 0; i < t.names.size(); ++i)
        if (!name.empty() && t.names[i] == name) return static_cast<int>(i);
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return "";
    return Table().names[static_cast<size_t>(layer)];
}

uint32_t Layers::GetMask(std::initializer_list<const char*> names) {
    uint32_t mask = 0;
    for (const char* name : names) {
        int layer = NameToLayer(name);
        // With the built-in names, "Default" and "UI" give 1 + 32 = 33.
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

void Layers::Reload() {
    Table().loaded = false;
}

} // namespace Engine
