#pragma once
#include "Varkoss/Data/BulletData.h"
#include "Varkoss/Data/ShootData.h"

#include <memory>

namespace Varkoss {

class CreatureDock;
class CreatureShootModule;

/// One shot pattern: the geometry and timing of one firing cycle. The shoot module calls
/// ShootOnce every frame while it may fire; the pattern keeps its own inner clocks.
class Shoot {
public:
    virtual ~Shoot() = default;

    /// The creature that fires; set by Init. Lives as long as the module that owns the pattern.
    CreatureDock* Dock = nullptr;
    /// The pattern's record (a copy).
    ShootData Data;
    /// The bullet record of Data.bulletID, or null when the table has none. Points into the table.
    const BulletData* BData = nullptr;
    /// The module that owns this pattern.
    CreatureShootModule* ShootModule = nullptr;

    /// One step of the pattern; true when a firing cycle has just completed.
    virtual bool ShootOnce(bool isMain) = 0;
    /// Hides whatever the pattern shows continuously (lasers, flames, warnings).
    virtual void StopShoot() {}
    /// Sets Dock and looks up BData; patterns that own lasers or flames spawn them here.
    virtual void Init(CreatureDock* dock);

    /// The pattern class of data.type with Data set; null for None and unknown types.
    static std::unique_ptr<Shoot> GetShoot(const ShootData& data);
};

} // namespace Varkoss
