#pragma once
#include "Engine/Physics/LayerCollisionMatrix.h"
#include "Engine/Resources/Asset.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

/// The physics settings asset, "Setting/Physics2D" (assets/Setting/Physics2D.json):
///
///   {"type": "Physics2DSetting",
///    "queriesHitTriggers": true,        ray casts and overlaps also find trigger colliders
///    "queriesStartInColliders": true,   a ray that starts inside a collider hits it at distance 0
///    "ignore": [["Bullet", "Bullet"], ["Enemy", "AirEnemy"]]}
///
/// Every pair of layers collides unless "ignore" lists it (order within a pair does not matter).
/// Layers are named as in Setting/Layers; a number 0-31 in quotes is taken as the layer itself.
class Physics2DSetting : public Asset {
public:
    static constexpr const char* kPath = "Setting/Physics2D";

    bool queriesHitTriggers = true;
    bool queriesStartInColliders = true;
    std::vector<std::vector<std::string>> ignore;

    template <class V> void VisitFields(V& v) {
        v("queriesHitTriggers", queriesHitTriggers);
        v("queriesStartInColliders", queriesStartInColliders);
        v("ignore", ignore);
    }

    /// The matrix the "ignore" list describes. Unknown layer names and malformed pairs are logged
    /// (with the asset path and the pair's index) and skipped.
    LayerCollisionMatrix BuildMatrix() const;
    /// The asset at kPath; defaults (everything collides) when the file is missing or broken.
    static std::shared_ptr<const Physics2DSetting> Load();
};

} // namespace Engine
