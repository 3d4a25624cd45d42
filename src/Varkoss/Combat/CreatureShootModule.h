#pragma once
#include "Engine/Core/SceneObject.h"
#include "Varkoss/Combat/Shoot.h"
#include "Varkoss/Data/BulletData.h"
#include "Varkoss/Entity/CreatureDock.h"
#include "Varkoss/Entity/Module.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

namespace Engine {
class Template;
}
namespace GameBase::Tool::Tween {
class Tweener;
}

namespace Varkoss {

class ActorSearchEnemyModule;
class BulletDock;

/// Fires for a creature (turret weapon, car, wingman, enemy): runs the current main and sub shot
/// pattern each frame, waits 1 / atkSpeed (±15 % for the main list) between cycles and picks the
/// next pattern at random when there are several. Holds fire while the search module's target is
/// beyond atkDistance. Bullets come from the battle pool: firing allocates nothing once running.
class CreatureShootModule : public Module<CreatureDock> {
public:
    /// Seconds a fired bullet lives unless it hits first.
    static constexpr float BULLET_LIFETIME = 5.0f;
    /// Mask of a bullet fired by a creature that has no ability codes: every layer.
    static constexpr int ALL_LAYERS_MASK = 0x7FFFFFFF;

    explicit CreatureShootModule(CreatureDock& dock) : Module<CreatureDock>(dock) {}
    ~CreatureShootModule() override;

    std::vector<std::unique_ptr<Varkoss::Shoot>> ShootList;
    std::vector<std::unique_ptr<Varkoss::Shoot>> SubShootList;
    /// 1 / atkSpeed, seconds.
    float shootDelay = 0.0f;
    /// Battle time before which no new main cycle starts.
    float nextShootTime = 0.0f;
    /// Layer mask of each ability code, in the record's order; empty without abilities.
    std::vector<int> targetMask;
    /// The union of targetMask.
    int allTargetMask = 0;

    Varkoss::Shoot* CurShoot() const { return m_curShoot; }
    Varkoss::Shoot* CurSubShoot() const { return m_curSubShoot; }
    float NextSubShootTime() const { return m_nextSubShootTime; }
    ActorSearchEnemyModule* SearchModule() const { return m_searchModule; }
    /// max(body sprite width, height) in pixels / 100.
    float GunLength() const { return m_gunLength; }

    /// One bullet from every active main (or sub) shoot point; towards the focus point during a focus.
    void Shoot(const BulletData& bulletData, bool isMain);
    /// One bullet at the given place; null when it could not be made. The pool owns the bullet.
    BulletDock* ShootAt(const BulletData& bulletData, const glm::vec3& position, const glm::quat& rotation);
    /// Spawns (5-second lifetime), places and initialises a bullet and sets its target mask.
    BulletDock* CreateBullet(const BulletData& data, const std::shared_ptr<Engine::Template>& tmpl,
                             const glm::vec3& position, const glm::quat& rotation);
    /// Rotation about z, degrees, that turns the up direction onto `direction`.
    static float GetAngle(const glm::vec3& direction);
    /// Until `seconds` of battle time pass, bullets fired through Shoot fly towards `position`.
    void SetFocus(const glm::vec3& position, float seconds);
    /// Recoil of a weapon add-on's body over `seconds` (nothing for a top-level dock).
    void PlayShootAnime(float seconds);
    /// The mask a new bullet of this creature carries now.
    int CurrentBulletMask() const;

    void Init(const InitParams& param) override;
    void Update() override;
    void OnModuleDisable() override;
    void OnDisable() override;

private:
    void BuildList(const std::vector<int>& ids, std::vector<std::unique_ptr<Varkoss::Shoot>>& list);
    void StopAll();

    float m_nextSubShootTime = 0.0f;
    Varkoss::Shoot* m_curShoot = nullptr;
    Varkoss::Shoot* m_curSubShoot = nullptr;
    float m_focusTime = 0.0f;
    glm::vec3 m_focusPos{0.0f};
    ActorSearchEnemyModule* m_searchModule = nullptr;
    std::shared_ptr<GameBase::Tool::Tween::Tweener> m_animeTweener;
    float m_gunLength = 0.0f;
    /// Bullet template of the last Shoot call, kept so a volley loads nothing.
    int m_cachedBulletType = -1;
    std::shared_ptr<Engine::Template> m_cachedBulletTmpl;
    /// Reused for every bullet's Init.
    InitParams m_bulletParams = InitParams(1);
};

} // namespace Varkoss
