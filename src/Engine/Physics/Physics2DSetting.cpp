/*
 * Turns the asset's list of layer-name pairs into the collision matrix the physics world uses, and
 * loads that asset with a default-built one as fallback. A bad entry costs only itself: the rest
 * of the list still applies.
 */
#include "Engine/Physics/Physics2DSetting.h"

#include "Engine/Core/Log.h"
#include "Engine/Physics/PhysicsTypes.h"
#include "Engine/Resources/Layers.h"
#include "Engine/Resources/Resources.h"

#include <charconv>

namespace Engine {
namespace {
int ResolveLayer(const std::string& name) {
    int layer = Layers::NameToLayer(name);
    // Names win over numbers, so a layer named "5" resolves to its own index.
    if (layer >= 0) return layer;
    int number = -1;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
    // The whole string must be a number in range: "12" gives 12, while "12a" and "32" give -1.
    if (ec == std::errc() && end == name.data() + name.size() && number >= 0 && number < 32) return number;
    return -1;
}
} // namespace

LayerCollisionMatrix Physics2DSetting::BuildMatrix() const {
    LayerCollisionMatrix matrix;
    const std::string where = ResourcePath().empty() ? kPath : ResourcePath();
    for (size_t i = 0; i < ignore.size(); ++i) {
        const auto& pair = ignore[i];
        const std::string field = where + ": field 'ignore[" + std::to_string(i) + "]': ";
        if (pair.size() != 2) {
            Log::Error(field + "expected a pair of layer names");
            continue;
        }
        const int a = ResolveLayer(pair[0]);
        const int b = ResolveLayer(pair[1]);
        if (a < 0 || b < 0) {
            // When both names are unknown, only the first is reported.
            Log::Error(field + "unknown layer '" + (a < 0 ? pair[0] : pair[1]) + "'");
            continue;
        }
        matrix.Set(a, b, false);
    }
    return matrix;
}

std::shared_ptr<const Physics2DSetting> Physics2DSetting::Load() {
    // The loader needs the type name registered, and this may run before anything else has done
    // so.
    RegisterPhysicsTypes();
    if (auto loaded = Resources::Load<Physics2DSetting>(kPath)) return loaded;
    return std::make_shared<Physics2DSetting>();
}

} // namespace Engine
