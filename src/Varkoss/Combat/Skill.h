#pragma once
#include "Engine/Core/Object.h"
#include "Varkoss/Data/SkillData.h"
#include "Varkoss/Entity/CreatureDock.h"
#include "Varkoss/Entity/InitParams.h"

#include <memory>

namespace Varkoss {

class BulletDock;
struct BulletData;

/// A power the player fires from the battle screen, at one level. The skill enforces only its
/// cooldown (on the battle clock, ready at the start); the screen checks and takes the cost.
class Skill {
public:
    virtual ~Skill() = default;

    /// The skill's record for its level (its own copy).
    std::shared_ptr<SkillData> Data;
    /// The creature that owns and casts it (the car).
    Engine::Ref<CreatureDock> Creature;

    static float Time();
    /// Seconds of cooldown left; 0 once it may be cast again.
    float ColdDown() const;

    /// Stores the creature; subclasses then read their parameters from Data.
    virtual void Init(CreatureDock* creature);
    /// Performs the effect; false when it did not take place.
    virtual bool UseSkill(const InitParams& params) = 0;

    /// False during the cooldown or when the effect did not take place; otherwise starts the
    /// cooldown, reports "PowerUse" and returns true.
    bool Cast(const InitParams& params = {});
    /// Successful casts of this skill so far.
    int Casts() const { return m_casts; }

    /// A new skill of the record's class with a copy of the record; null without a record or
    /// for a type without a class.
    static std::shared_ptr<Skill> Make(const SkillData* data);
    static std::shared_ptr<Skill> GetSkill(int type, int level);
    static std::shared_ptr<Skill> GetSkillByID(int id);

protected:
    /// The creature, when it is still there.
    CreatureDock* Owner() const { return Creature.Get(); }

private:
    float m_nextCastTime = 0.0f;
    int m_casts = 0;
};

/// Shields every member of the own side.
class SkillAddShield : public Skill {
public:
    int shield = 0;
    void Init(CreatureDock* creature) override;
    bool UseSkill(const InitParams& params) override;
};

/// Heals every member of the own side, each under a heal effect.
class SkillHeal : public Skill {
public:
    int heal = 0;
    void Init(CreatureDock* creature) override;
    bool UseSkill(const InitParams& params) override;
};

/// Freezes every enemy within the radius around the creature.
class SkillEMP : public Skill {
public:
    float m_radius = 0.0f;
    void Init(CreatureDock* creature) override;
    bool UseSkill(const InitParams& params) override;
};

/// Launches one bullet of the record's kind from the creature, along its facing.
class SkillMissile : public Skill {
public:
    /// Seconds the missile lives unless it hits first.
    static constexpr float MISSILE_LIFETIME = 5.0f;
    int bulletID = 0;
    void Init(CreatureDock* creature) override;
    bool UseSkill(const InitParams& params) override;
};

/// Fires `num` bullets evenly inside ±30° around the creature's facing.
class SkillIceBullet : public Skill {
public:
    int bulletID = 0;
    int num = 0;
    void Init(CreatureDock* creature) override;
    bool UseSkill(const InitParams& params) override;
    /// The turn, degrees, of bullet i (1 … num) from the facing.
    static float FanAngle(int i, int num) {
        return 60.0f / static_cast<float>(num + 1) * static_cast<float>(i) - 30.0f;
    }
};

/// An attack boost on the creature.
class SkillAddAtk : public Skill {
public:
    bool UseSkill(const InitParams& params) override;
};

/// An attack-speed boost on the creature.
class SkillAddAtkSpeed : public Skill {
public:
    bool UseSkill(const InitParams& params) override;
};

/// The end of a timed turret: when its creature dies it hurts every enemy close to it. Made by the
/// turret's energy module, not by the factory; it is used on "Dead", never cast.
class SkillSelfDestroy : public Skill {
public:
    /// Without a record the creature's own record may set them with "Radius" and "Damage".
    static constexpr float DEFAULT_RADIUS = 2.0f;
    static constexpr float DEFAULT_DAMAGE = 50.0f;

    float radius = DEFAULT_RADIUS;
    float damage = DEFAULT_DAMAGE;

    /// Reads the parameters and registers for the creature's "Dead" (once per creature).
    void Init(CreatureDock* creature) override;
    bool UseSkill(const InitParams& params) override;

private:
    void OnDead() { UseSkill({}); }
};

/// Points the own side's guns at a spot for a while; the first parameter is that spot (a
/// glm::vec3). Nothing in the game makes it yet.
class SkillFocus : public Skill {
public:
    float focusTime = 0.0f;
    void Init(CreatureDock* creature) override;
    bool UseSkill(const InitParams& params) override;
};

} // namespace Varkoss
