#pragma once
#include "Varkoss/Data/CustomedData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Varkoss {

/// What every creature record holds (cars, turrets, enemies, obstacles, wingmen). Settings
/// records are shared and read-only: an entity works on its own Clone().
class CreatureData : public CustomedData {
public:
    int id = 0;
    int prefabID = 0;  ///< entity template number; 0 means "use the record's type"
    float atkRate = 0; ///< every hit deals the weapon's damage times this
    float criRate = 0; ///< chance of a critical hit, 0 to 1
    float criCoe = 0;  ///< damage factor of a critical hit
    int showCri = 0;   ///< damage-text style of a critical hit
    int maxHealth = 0;
    float moveSpeed = 0;      ///< world units per second
    float turnSpeed = 0;      ///< body turn speed, degrees per second
    float atkSpeed = 0;       ///< attacks per second
    float aimSpeed = 0;       ///< aim turn speed; 0 means turnSpeed
    float aimDistance = 0;    ///< search radius for targets, world units
    float atkDistance = 0;    ///< attack range, world units
    int healRate = 0;         ///< health restored per heal of a healing turret
    int bulletType = 0;       ///< declared; not read
    std::string skills;       ///< "|" list of skill ids
    std::string attackType;   ///< "|" list of shot-pattern ids for the main muzzles
    std::string subShootType; ///< "|" list of shot-pattern ids for the secondary muzzles
    std::string ability;      ///< "|" list of ability codes (1 ground, 2 air, 3 player's side)
    std::string nickName;

    /// A new record with every field of this one, of the same dynamic type.
    virtual std::shared_ptr<CreatureData> CloneCreature() const {
        return std::make_shared<CreatureData>(*this);
    }

    /// Collision-layer mask of the targets an ability code stands for: 1 "Enemy" and
    /// "StaticEnemy", 2 "AirEnemy", 3 "Player", anything else 0.
    static uint32_t GetLayerOfAbility(int ability);
    /// The OR of GetLayerOfAbility over every code in `ability`.
    uint32_t GetAbilityMask() const;

    std::vector<int> SkillIDs() const;
    std::vector<int> AttackTypeIDs() const;
    std::vector<int> SubShootTypeIDs() const;
    std::vector<int> AbilityCodes() const;

    template <class V> void VisitFields(V& v) {
        CustomedData::VisitFields(v);
        v("id", id);
        v("prefabID", prefabID);
        v("atkRate", atkRate);
        v("criRate", criRate);
        v("criCoe", criCoe);
        v("showCri", showCri);
        v("maxHealth", maxHealth);
        v("moveSpeed", moveSpeed);
        v("turnSpeed", turnSpeed);
        v("atkSpeed", atkSpeed);
        v("aimSpeed", aimSpeed);
        v("aimDistance", aimDistance);
        v("atkDistance", atkDistance);
        v("healRate", healRate);
        v("bulletType", bulletType);
        v("skills", skills);
        v("attackType", attackType);
        v("subShootType", subShootType);
        v("ability", ability);
        v("nickName", nickName);
    }
};

} // namespace Varkoss
