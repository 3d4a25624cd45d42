#pragma once
#include "GameBase/LocalAsset.h"
#include "Varkoss/Data/AnimCurve.h"

#include <string>
#include <vector>

namespace Varkoss {

/// Global tuning values. Pictures and the material are resource paths, loaded by their users.
class GameSetting : public GameBase::LocalAsset<GameSetting> {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Setting/GameSetting"};

    int rushEnergyCost = 0;               ///< energy a rush uses per second
    float rushSpeedRate = 0;              ///< speed factor while rushing
    float hurtEnergyCost = 0;             ///< car energy spent per point of damage the energy absorbs
    float uncontrolSpeed = 0;             ///< speed factor while the player does not steer
    float summaryGoldFactor1 = 0;         ///< exponent of the battle's gold reward
    float summaryGoldFactor2 = 0;         ///< factor of the battle's gold reward
    float summaryExpFactor1 = 0;          ///< exponent of the battle's experience reward
    float summaryExpFactor2 = 0;          ///< factor of the battle's experience reward
    int initalCar = 0;                    ///< car kind of a new profile
    int initalTurret = 0;                 ///< turret kind of a new profile
    int initalSkill = 0;                  ///< skill kind of a new profile
    float levelUpCoe = 0;                 ///< not read
    int carUpgradeCost = 0;               ///< not read
    float getToolBoxDis = 0;              ///< collecting distance of a tool box, world units
    float recycleTurretTime = 0;          ///< seconds between turrets when they are taken back
    float spawnTurretDistance = 0;        ///< distance from the car of a new turret, world units
    float enemySpeedOffset = 0;           ///< enemy speed is drawn within record × (1 ± offset)
    float spawnTurretColdDown = 0;        ///< least seconds between two turret placements
    float upgradeColdDown = 0;            ///< seconds after an "upgrade all" before the next
    AnimCurve CannonCurve;                ///< recoil of a firing barrel over time
    AnimCurve damageTextCurve;            ///< not read
    std::vector<std::string> steelSprite; ///< three tool-box pictures, by the amount a box holds
    std::string grayMat;                  ///< greyed look of an unaffordable turret button

    template <class V> void VisitFields(V& v) {
        v("rushEnergyCost", rushEnergyCost);
        v("rushSpeedRate", rushSpeedRate);
        v("hurtEnergyCost", hurtEnergyCost);
        v("uncontrolSpeed", uncontrolSpeed);
        v("summaryGoldFactor1", summaryGoldFactor1);
        v("summaryGoldFactor2", summaryGoldFactor2);
        v("summaryExpFactor1", summaryExpFactor1);
        v("summaryExpFactor2", summaryExpFactor2);
        v("initalCar", initalCar);
        v("initalTurret", initalTurret);
        v("initalSkill", initalSkill);
        v("levelUpCoe", levelUpCoe);
        v("carUpgradeCost", carUpgradeCost);
        v("getToolBoxDis", getToolBoxDis);
        v("recycleTurretTime", recycleTurretTime);
        v("spawnTurretDistance", spawnTurretDistance);
        v("enemySpeedOffset", enemySpeedOffset);
        v("spawnTurretColdDown", spawnTurretColdDown);
        v("upgradeColdDown", upgradeColdDown);
        v("CannonCurve", CannonCurve);
        v("damageTextCurve", damageTextCurve);
        v("steelSprite", steelSprite);
        v("grayMat", grayMat);
    }
};

} // namespace Varkoss
