#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Render/SpriteRenderer.h"
#include "GameBase/EventManager.h"
#include "GameBase/EventValue.h"
#include "GameBase/Pool/PoolRef.h"
#include "Varkoss/Entity/CreatureDock.h"
#include "Varkoss/Entity/Module.h"

#include <deque>
#include <memory>
#include <vector>

namespace GameBase::Tool::Tween {
class Tweener;
}

namespace Varkoss {

class EnergyHolder;
class DamageText;

/// Health and shield of one creature. Damage goes to the shield first, then (for the player car)
/// to the car's energy, then to health; at 0 the dock is sent "Dead" once. Every hurt is
/// broadcast as "OnHurt" [module, hurt (int), hurtType (int)] before it is applied. Also keeps the
/// creature's health bar and shows its queued damage numbers at most ten per second.
class alignas(64) CreatureHealthModule : public Module<CreatureDock> {
    // What the after-frame step reads to learn that nothing is due, first: in the module's
    // first memory line (it starts on one), beside the fields every dock walk reads anyway.
    float m_hideHPBarTime = 0.0f; ///< battle time at which the bar hides
    /// Shown by ChangeShowHP and not yet hidden here: while its time has not come and the bar
    /// levels itself, the after-frame step need not look at the bar at all.
    bool m_barUp = false;
    bool m_barKeepsLevel = false;  ///< the bar has a LevelKeeper that keeps it level
    bool m_holdsShieldVFX = false; ///< m_shieldVFX is set (its effect may be gone meanwhile)
    bool m_textsQueued = false;    ///< m_damageQueue is not empty

public:
    /// Bus key of the hurt broadcast.
    static constexpr const char* ON_HURT = "OnHurt";
    /// Seconds between two damage numbers of one creature.
    static constexpr float DAMAGE_TEXT_INTERVAL = 0.1f;
    /// Numbers waiting at most: a second's worth. Under a steady stream of hits (a flame, a
    /// laser) more would pile up without end and show ever later; the oldest go back unshown.
    static constexpr size_t MAX_QUEUED_DAMAGE_TEXTS = 10;
    /// How long a bar of the enemies' side stays up after a change, seconds.
    static constexpr float ENEMY_HP_BAR_DELAY = 3.0f;
    static constexpr float PLAYER_HP_BAR_DELAY = 9999999.0f;

    explicit CreatureHealthModule(CreatureDock& dock) : Module<CreatureDock>(dock) {}
    ~CreatureHealthModule() override;

    /// Observable health; replaced (listeners dropped) at every Init.
    GameBase::EventValue<int> eventHealth;
    /// Battle time before which the next queued number is not shown.
    float nextDamageTime = 0.0f;
    /// Width of the health-bar sprite at full health, world units.
    float healthBarBaseWidth = 0.0f;

    int Health() const { return eventHealth.Value(); }
    /// Sets health and redraws the bar.
    void SetHealth(int health);
    int Shield() const { return m_shield; }
    /// Sets the shield and shows or removes its effect.
    void SetShield(int shield);
    /// Fractional damage not yet applied.
    float TmpHurt() const { return m_tmpHurt; }
    /// Damage numbers waiting to be shown, oldest first. The pool owns the texts.
    const std::deque<GameBase::PoolRef<DamageText>>& DamageQueue() const { return m_damageQueue; }
    /// Battle time at which the bar hides.
    float HideHPBarTime() const { return m_hideHPBarTime; }
    float HideHPDelay() const { return m_hideHPDelay; }

    /// Whole damage: shield, then car energy, then health; "Dead" at 0. Ignored while disabled or dead.
    virtual void TakeHurt(int hurt, int hurtType = 1);
    /// Fractional damage, accumulated; applied in whole points once over 1 (lasers, flames).
    virtual void TakeHurt(float hurt, int hurtType = 1);
    /// Health += heal, at most maxHealth.
    void Heal(int heal);
    void AddShield(int shield);
    /// Health = the record's maxHealth.
    void UpdateHealth();
    /// The red hurt flash of the body sprite and its meshes.
    void HurtAnime();
    /// Shows the bar at hp / maxHealth, shrunk towards its left end.
    void ChangeShowHP(int hp);
    /// Spawns or despawns the shield effect to match the shield.
    void ChangeShieldVFX();
    /// Hides the text and queues it; shown later by LateUpdate. The pool keeps owning it.
    void DamageEnqueue(DamageText* text);
    /// The shield effect while the shield is up, else null.
    Engine::SceneObject* ShieldVFX() const { return m_shieldVFX.Get(); }

    void Awake() override;
    void Init(const InitParams& param) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    /// The sprite that draws the bar's fill, kept (with whether the bar levels itself) for the
    /// bar it was found under.
    Engine::SpriteRenderer* BarSprite(Engine::SceneObject* bar);

    int m_shield = 0;
    bool m_dying = false; ///< while "Dead" is being sent
    float m_tmpHurt = 0.0f;
    /// Numbers shown so far: picks each one's column, so a burst does not stack.
    int m_damageShown = 0;
    /// The car whose energy takes hits first; null for other creatures.
    EnergyHolder* m_carDock = nullptr;
    Engine::Ref<Engine::SpriteRenderer> m_bodySprite;
    /// Every other sprite renderer under the body: flashed with the body (the skinned meshes).
    std::vector<Engine::Ref<Engine::SpriteRenderer>> m_boneSpritesList;
    std::shared_ptr<GameBase::Tool::Tween::Tweener> m_colorTweener;
    std::vector<std::shared_ptr<GameBase::Tool::Tween::Tweener>> m_bonesTweener;
    float m_hideHPDelay = ENEMY_HP_BAR_DELAY;
    std::deque<GameBase::PoolRef<DamageText>> m_damageQueue;
    GameBase::PoolRef<Engine::SceneObject> m_shieldVFX;
    Engine::Ref<Engine::SceneObject> m_barSpriteOf;
    Engine::Ref<Engine::SpriteRenderer> m_barSprite;
    /// Reused for every "OnHurt" broadcast so a hit allocates nothing.
    GameBase::EventParams m_hurtParams;
};

} // namespace Varkoss
