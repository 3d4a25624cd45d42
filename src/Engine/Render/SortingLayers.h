#pragma once
#include <string>
#include <vector>

namespace Engine {

/// Named sorting layers, drawn in list order (earlier names underneath). The list comes from
/// assets "Setting/SortingLayers.json" ({"layers": ["Background", "Default", …]}) when present,
/// else it is: Background, Default, Foreground, Effect.
class SortingLayers {
public:
    /// The layer's place in the list; an unknown name warns once and counts as "Default".
    static int Value(const std::string& name);
    static const std::vector<std::string>& Names();
    static void Set(std::vector<std::string> names);
    /// Forgets the list so the next use reads the assets again.
    static void Reload();
};

} // namespace Engine
