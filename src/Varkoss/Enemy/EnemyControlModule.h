#pragma once
#include "Engine/Core/Routine.h"
#include "GameBase/Tool/BehaviourTree/BehaviourTree.h"
#include "Varkoss/Enemy/EnemyDock.h"
#include "Varkoss/Entity/Module.h"

#include <memory>

namespace Varkoss {

class EnemyMoveModule;

/// The enemy's brain: places it at spawn, runs its behaviour tree once per frame, and handles
/// its death (tool box, despawn through the classic mode, explosion, sound) and the melee cue.
class EnemyControlModule : public Module<EnemyDock> {
public:
    /// Real seconds the death explosion stays before the pool takes it back: the effect has no
    /// way to hand itself back, and a battle kills hundreds.
    static constexpr float DEATH_EXPLOSION_SECONDS = 1.5f;

    /// The clip of an enemy's animations its corpse plays where it died, if the kind has one.
    static constexpr const char* DEATH_CLIP = "Death";

    explicit EnemyControlModule(EnemyDock& dock) : Module<EnemyDock>(dock) {}

    /// The behaviour tree built at the last LateInit, or null.
    GameBase::Tool::BehaviourTree::BehaviourTree* BehaviourTree() const { return m_behavioutTree.get(); }
    EnemyMoveModule* MoveModule() const { return m_moveModule; }
    /// The dock's CreatureShootModule (looked up by its module kind), or null.
    Module<>* ShootModule() const { return m_shootModule; }

    /// Random facing; with the record's "Distance" > 0 the enemy is moved, at the end of this
    /// frame, that far in front of the car.
    void Init(const InitParams& param) override;
    /// Caches the move and shoot modules and builds (and prepares) the tree from the template's
    /// BehaviourComponent, if any.
    void LateInit() override;
    /// Registers "Dead" and "Meele"; not dead.
    void Awake() override;
    /// One tick of the tree (Gaming only, through the dock).
    void Update() override;

    /// Death: tool box worth Data.toolBox, corpse, despawn, explosion scaled to the collider,
    /// IsDead, sound.
    void OnDead();
    /// The corpse effect at `position`, turned and sized as the body, playing the kind's death
    /// clip; null when the kind has none or its body is hidden. The enemy itself goes at once.
    Engine::SceneObject* SpawnCorpse(const glm::vec3& position);
    /// Sets the animator's "Meele" trigger when the dock has an animator.
    void OnMeele();

private:
    Engine::Routine PlaceInFrontOfCar(float distance);

    std::unique_ptr<GameBase::Tool::BehaviourTree::BehaviourTree> m_behavioutTree;
    EnemyMoveModule* m_moveModule = nullptr;
    Module<>* m_shootModule = nullptr;
};

} // namespace Varkoss
