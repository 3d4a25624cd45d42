/*
 * Builds the pattern object for a shoot record and ties it to the creature that fires it. GetShoot
 * has to come before Init, because Init looks up the bullet by Data.bulletID. Neither sets
 * ShootModule, so the owner must fill it in before stepping a pattern that fires through it.
 */
#include "Varkoss/Combat/Shoot.h"

#include "Varkoss/Combat/ShootAimLaser.h"
#include "Varkoss/Combat/ShootAimShoot.h"
#include "Varkoss/Combat/ShootContinuous.h"
#include "Varkoss/Combat/ShootFanShape.h"
#include "Varkoss/Combat/ShootFlame.h"
#include "Varkoss/Combat/ShootLightning.h"
#include "Varkoss/Combat/ShootMutiLaser.h"
#include "Varkoss/Combat/ShootSimple.h"
#include "Varkoss/Combat/ShootSingle.h"
#include "Varkoss/Combat/ShootTargetShoot.h"
#include "Varkoss/Data/BulletSetting.h"

namespace Varkoss {

void Shoot::Init(CreatureDock* dock) {
    Dock = dock;
    const auto bullets = BulletSetting::Asset();
    // A table that did not load and an id it lacks both leave BData null, so patterns must test it
    // before use.
    BData = bullets ? bullets->GetBulletDataByID(Data.bulletID) : nullptr;
}

std::unique_ptr<Shoot> Shoot::GetShoot(const ShootData& data) {
    std::unique_ptr<Shoot> shoot;
    switch (data.type) {
    case ShootType::Single:
        shoot = std::make_unique<ShootSingle>();
        break;
    case ShootType::Continuous:
        shoot = std::make_unique<ShootContinuous>();
        break;
    case ShootType::FanShape:
        shoot = std::make_unique<ShootFanShape>();
        break;
    case ShootType::MutiLaser:
        shoot = std::make_unique<ShootMutiLaser>();
        break;
    case ShootType::Simple:
        shoot = std::make_unique<ShootSimple>();
        break;
    case ShootType::AimLaser:
        shoot = std::make_unique<ShootAimLaser>();
        break;
    case ShootType::AimShoot:
        shoot = std::make_unique<ShootAimShoot>();
        break;
    case ShootType::Flame:
        shoot = std::make_unique<ShootFlame>();
        break;
    case ShootType::Lightning:
        shoot = std::make_unique<ShootLightning>();
        break;
    case ShootType::TargetShoot:
        shoot = std::make_unique<ShootTargetShoot>();
        break;
    default:
        return nullptr;
    }
    // Set here once for all types, since the constructors take no record.
    shoot->Data = data;
    return shoot;
}

} // namespace Varkoss
