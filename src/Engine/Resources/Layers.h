#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

namespace Engine {

/// Names of the 32 layers, from assets/Setting/Layers.json ({"layers": {"8": "Player", …}})
/// on top of the built-in ones (0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI").
class Layers {
public:
    /// The layer's number, or -1 when no layer has that name.
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    /// A mask with the named layers' bits set; unknown names are skipped.
    static uint32_t GetMask(std::initializer_list<const char*> names);
    /// Reloads the names from the assets folder (called when it changes).
    static void Reload();
};

} // namespace Engine
