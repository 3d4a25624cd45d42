#pragma once

namespace Varkoss {

/// A creature with an energy store that hits drain before its health (the player's car).
class EnergyHolder {
public:
    virtual ~EnergyHolder() = default;
    virtual float Energy() const = 0;
    virtual void SetEnergy(float energy) = 0;
};

} // namespace Varkoss
