#pragma once
#include "Varkoss/Combat/Shoot.h"

namespace Varkoss {

/// Type 1: one bullet from every shoot point with a muzzle flash and recoil; each call is a cycle.
class ShootSingle : public Shoot {
public:
    bool ShootOnce(bool isMain) override;
};

} // namespace Varkoss
