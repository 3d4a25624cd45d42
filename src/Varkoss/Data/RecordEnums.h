#pragma once

// Enumerations stored by number in the settings assets and the profile: the numbers are fixed.

namespace Varkoss {

enum class EnemyType : int { Normal = 0 };

enum class CarLockType : int { None = 0, Car = 1, PlayerLevel = 2, GameLevel = 3 };
enum class TurretLockType : int { None = 0, Turret = 1, PlayerLevel = 2, GameLevel = 3 };
enum class SkillLockType : int { None = 0, Turret = 1, PlayerLevel = 2, GameLevel = 3 };

enum class BuffType : int { None = 0, Freeze = 1, AddAtk = 2, AddAtkSpeed = 3 };

enum class ShootType : int {
    None = 0,
    Single = 1,
    Continuous = 2,
    FanShape = 3,
    MutiLaser = 4,
    Simple = 5,
    AimLaser = 6,
    AimShoot = 7,
    Flame = 8,
    Lightning = 9,
    TargetShoot = 10,
};

enum class SkillType : int {
    None = 0,
    AddShield = 1,
    Heal = 2,
    EMP = 3,
    Missile = 4,
    AddAtkSpeed = 5,
    AddAtk = 6,
    IceBullet = 7,
};

} // namespace Varkoss
