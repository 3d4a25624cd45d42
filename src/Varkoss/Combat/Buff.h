#pragma once
#include "GameBase/Pool/PoolRef.h"
#include "Varkoss/Data/BuffData.h"
#include "Varkoss/Data/RecordEnums.h"

#include <glm/glm.hpp>
#include <memory>

namespace Engine {
class SceneObject;
}

namespace Varkoss {

class CreatureBuffModule;
class CreatureDock;

/// A timed change on one creature, owned by its CreatureBuffModule. The module stamps the end
/// time from the kind's BuffSetting record, then runs Start, Update each frame and End once.
class Buff {
public:
    virtual ~Buff() = default;

    BuffType type = BuffType::None;
    /// Battle time at which the buff ends.
    float endTime = 0.0f;
    /// The owning module; set by Init(module).
    CreatureBuffModule* BuffModule = nullptr;

    static float Time();
    float RemainTime() const;

    /// The kind's settings record, or null (the base has none: it then lasts no time).
    virtual const BuffData* Data() const { return nullptr; }
    /// Stores the module, stamps endTime = Time + Data().time, then runs the Init() hook.
    virtual void Init(CreatureBuffModule& module);
    virtual void Init() {}
    virtual void Start() {}
    virtual void End() {}
    virtual void Update() {}

    /// The creature of the owning module, or null.
    CreatureDock* Creature() const;

    /// A new buff of the kind's class, or null for None and values outside the enumeration.
    static std::unique_ptr<Buff> GetBuffByType(BuffType type);
};

/// Holds the creature on the spot, trembling under the electric effect, with no move speed.
class BuffFreeze : public Buff {
public:
    /// Each frame the creature stands this far (at most, per axis) from where it froze.
    static constexpr float TREMBLE = 0.03f;

    float m_originSpeed = 0.0f;
    GameBase::PoolRef<Engine::SceneObject> m_vfx;
    glm::vec2 m_originPos{0.0f};

    const BuffData* Data() const override;
    void Init() override;
    void Start() override;
    void End() override;
    void Update() override;

private:
    bool m_started = false;
};

/// Raises the creature's own atkRate by addAtkData.addRate and takes back exactly that amount.
class BuffAddAtk : public Buff {
public:
    float addAtk = 0.0f;

    const BuffData* Data() const override;
    void Start() override;
    void End() override;
};

/// Raises the creature's own atkSpeed by addAtkSpeedData.addRate and takes back exactly that amount.
class BuffAddAtkSpeed : public Buff {
public:
    float addSpeed = 0.0f;

    const BuffData* Data() const override;
    void Start() override;
    void End() override;
};

} // namespace Varkoss
