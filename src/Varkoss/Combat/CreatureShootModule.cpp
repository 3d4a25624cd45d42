/*
 * Drives a creature's shot patterns and makes their bullets. Init builds the main and sub lists
 * from the creature's record and picks a current pattern from each; Update then advances both
 * while the target is in range and sets the time of the next cycle. Patterns hold a pointer back
 * to this module, whose Shoot and ShootAt share a one-entry template cache and both end in
 * CreateBullet. The current patterns are raw pointers into the lists, so they must be cleared
 * before a list is rebuilt.
 */
#include "Varkoss/Combat/CreatureShootModule.h"

#include "Engine/Core/Random.h"
#include "Engine/Render/SpriteRenderer.h"
#include "GameBase/Pool/Pool.h"
#include "GameBase/Tool/Tween/LocalPosTweener.h"
#include "GameBase/Tool/Tween/TweenCurve.h"
#include "GameBase/Tool/Tween/TweenExt.h"
#include "Varkoss/Battle/GameController.h"
#include "Varkoss/Combat/BulletDock.h"
#include "Varkoss/Data/GameSetting.h"
#include "Varkoss/Data/ShootSetting.h"
#include "Varkoss/Vehicle/ActorSearchEnemyModule.h"

#include <algorithm>
#include <cmath>

namespace Varkoss {

namespace Tw = GameBase::Tool::Tween;

namespace {
/// The recoil curve of the game settings as an easing curve, made once.
std::shared_ptr<const Tw::TweenCurve> CannonCurve() {
    // The static is filled on the first call, so the settings are read once and all recoil tweens
    // share one curve.
    static std::shared_ptr<const Tw::TweenCurve> curve = [] {
        std::vector<Tw::TweenKeyframe> keys;
        if (const auto settings = GameSetting::Asset())
            for (const CurveKey& k : settings->CannonCurve.keys)
                keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
        return std::make_shared<const Tw::TweenCurve>(std::move(keys));
    }();
    return curve;
}

/// The animator's "Shoot" trigger, once the animator has triggers (the stand-in has none).
template <class Animator> void TriggerShoot(Animator* animator) {
    // The check works because Animator is a template parameter: for a type without SetTrigger the
    // branch is discarded instead of failing to compile.
    if constexpr (requires { animator->SetTrigger("Shoot"); })
        if (animator) animator->SetTrigger("Shoot");
}

Engine::SpriteRenderer* BodySprite(const CreatureDock& dock) {
    Engine::SceneObject* body = dock.body.Get();
    return body ? body->GetComponent<Engine::SpriteRenderer>() : nullptr;
}
} // namespace

CreatureShootModule::~CreatureShootModule() = default;

// Clearing destroys the old patterns, so no current pointer may still refer to them. Ids without a
// record or a pattern are skipped, so the list can end up shorter than ids, or empty.
void CreatureShootModule::BuildList(const std::vector<int>& ids,
                                    std::vector<std::unique_ptr<Varkoss::Shoot>>& list) {
    list.clear();
    const auto table = ShootSetting::Asset();
    for (int id : ids) {
        const ShootData* data = table->GetDataByID(id);
        if (!data) continue;
        std::unique_ptr<Varkoss::Shoot> shoot = Varkoss::Shoot::GetShoot(*data);
        if (!shoot) continue;
        // Set before Init so that a pattern can already reach this module during its set-up.
        shoot->ShootModule = this;
        shoot->Init(Dock());
        list.push_back(std::move(shoot));
    }
}

void CreatureShootModule::Init(const InitParams&) {
    // Patterns are stopped while the pointers are still valid; the pointers are then nulled
    // because BuildList frees what they refer to.
    StopAll();
    m_curShoot = m_curSubShoot = nullptr;
    nextShootTime = 0.0f;
    m_nextSubShootTime = 0.0f;
    m_focusTime = 0.0f;
    m_cachedBulletType = -1;
    m_cachedBulletTmpl.reset();
    m_bulletParams.resize(1);

    const CreatureData* data = Dock()->CData();
    if (!data) {
        ShootList.clear();
        SubShootList.clear();
        targetMask.clear();
        allTargetMask = 0;
        return;
    }
    shootDelay = 1.0f / data->atkSpeed;
    // The search module must exist before patterns that look it up at set-up.
    m_searchModule = Dock()->GetModule<ActorSearchEnemyModule>();
    BuildList(data->AttackTypeIDs(), ShootList);
    // The random number is used directly as an index, which relies on the integer Range excluding
    // its upper bound.
    if (!ShootList.empty())
        m_curShoot =
            ShootList[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(ShootList.size())))]
                .get();

    targetMask.clear();
    allTargetMask = 0;
    for (int code : data->AbilityCodes()) {
        const int mask = static_cast<int>(CreatureData::GetLayerOfAbility(code));
        targetMask.push_back(mask);
        // Masks 4 and 8, for example, combine to 12.
        allTargetMask |= mask;
    }

    BuildList(data->SubShootTypeIDs(), SubShootList);
    if (!SubShootList.empty())
        m_curSubShoot =
            SubShootList[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(SubShootList.size())))]
                .get();

    // Stays 0 without a body sprite, which leaves the recoil no distance. A sprite of 200 by 80
    // pixels gives 2.0.
    m_gunLength = 0.0f;
    if (Engine::SpriteRenderer* sprite = BodySprite(*Dock()))
        if (sprite->sprite) {
            const auto rect = sprite->sprite->Rect();
            m_gunLength = static_cast<float>(std::max(rect.w, rect.h)) / 100.0f;
        }
}

void CreatureShootModule::Update() {
    const CreatureData* data = Dock()->CData();
    if (!data) return;
    // Out of range, the sub pattern is not advanced either. The timers are left alone, so a cycle
    // that fell due meanwhile can start as soon as the target is near enough. An atkDistance of 0
    // or less turns the check off.
    if (m_searchModule && data->atkDistance > 0.0f && m_searchModule->CloestDis() > data->atkDistance) {
        if (m_curShoot) m_curShoot->StopShoot();
        return;
    }
    const float now = GameController::GameTime();
    // ShootOnce is called again each frame until it returns true; only then are the trigger, the
    // next pattern and the next time set, so a cycle may span many frames.
    if (now > nextShootTime && m_curShoot && m_curShoot->ShootOnce(true)) {
        TriggerShoot(Dock()->animator.Get());
        if (ShootList.size() > 1) {
            m_curShoot->StopShoot();
            m_curShoot =
                ShootList[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(ShootList.size())))]
                    .get();
        }
        // The wait counts from the end of the cycle: a shootDelay of 2 s gives 1.7 to 2.3 s.
        nextShootTime = now + shootDelay + Engine::Random::Range(-0.15f * shootDelay, 0.15f * shootDelay);
    }
    // The sub list runs on its own timer, with the same delay but no random spread and no animator
    // trigger.
    if (now > m_nextSubShootTime && m_curSubShoot && m_curSubShoot->ShootOnce(false)) {
        if (SubShootList.size() > 1) {
            m_curSubShoot->StopShoot();
            m_curSubShoot = SubShootList[static_cast<size_t>(
                                             Engine::Random::Range(0, static_cast<int>(SubShootList.size())))]
                                .get();
        }
        m_nextSubShootTime = now + shootDelay;
    }
}

void CreatureShootModule::StopAll() {
    if (m_curShoot) m_curShoot->StopShoot();
    if (m_curSubShoot) m_curSubShoot->StopShoot();
}

void CreatureShootModule::OnModuleDisable() {
    if (m_curShoot) m_curShoot->StopShoot();
}

void CreatureShootModule::OnDisable() {
    StopAll();
}

void CreatureShootModule::Shoot(const BulletData& bulletData, bool isMain) {
    const auto& points = isMain ? Dock()->shootPos : Dock()->subShootPos;
    if (points.empty()) return;
    // Only the last type is kept. A failed load leaves the template null, so the next call tries
    // again.
    if (m_cachedBulletType != bulletData.type || !m_cachedBulletTmpl) {
        m_cachedBulletTmpl = BulletDock::GetObj(bulletData);
        m_cachedBulletType = bulletData.type;
    }
    if (!m_cachedBulletTmpl) return;
    const bool focused = GameController::GameTime() < m_focusTime;
    for (const auto& ref : points) {
        Engine::SceneObject* point = ref.Get();
        if (!point || !point->ActiveInHierarchy()) continue;
        const Engine::Transform& t = point->GetTransform();
        const glm::vec3 pos = t.Position();
        // The angle is worked out per point, so bullets from separate points converge on the focus
        // position instead of flying parallel.
        const glm::quat rot =
            focused ? glm::angleAxis(glm::radians(GetAngle(m_focusPos - pos)), glm::vec3(0, 0, 1))
                    : t.Rotation();
        CreateBullet(bulletData, m_cachedBulletTmpl, pos, rot);
    }
}

// Uses the caller's position and rotation as given, so neither the shoot points nor a focus
// affects it.
BulletDock* CreatureShootModule::ShootAt(const BulletData& bulletData, const glm::vec3& position,
                                         const glm::quat& rotation) {
    if (m_cachedBulletType != bulletData.type || !m_cachedBulletTmpl) {
        m_cachedBulletTmpl = BulletDock::GetObj(bulletData);
        m_cachedBulletType = bulletData.type;
    }
    if (!m_cachedBulletTmpl) return nullptr;
    return CreateBullet(bulletData, m_cachedBulletTmpl, position, rotation);
}

BulletDock* CreatureShootModule::CreateBullet(const BulletData& data,
                                              const std::shared_ptr<Engine::Template>& tmpl,
                                              const glm::vec3& position, const glm::quat& rotation) {
    GameController* gc = GameController::Instance();
    GameBase::Pool* pool = gc->Pool();
    Engine::SceneObject* obj = pool->Spawn(tmpl, gc->GameTrans.Get(), nullptr, BULLET_LIFETIME);
    if (!obj) return nullptr;
    auto* bullet = obj->GetComponent<BulletDock>();
    if (!bullet) {
        pool->Despawn(obj);
        return nullptr;
    }
    Engine::Transform& t = obj->GetTransform();
    t.SetPosition(position);
    t.SetRotation(rotation);
    // Team and shooter are in place before Init runs; the mask is written after it, so this value
    // stands whatever Init leaves there.
    bullet->TeamID = Dock()->TeamID;
    bullet->Shooter = Engine::Ref<CreatureDock>(Dock());
    // The slot holds the address of data, not a copy, and is overwritten by the next bullet.
    m_bulletParams[0] = static_cast<const BulletData*>(&data);
    bullet->Init(m_bulletParams);
    bullet->targetMask = CurrentBulletMask();
    return bullet;
}

int CreatureShootModule::CurrentBulletMask() const {
    // A search module decides alone, even when the creature has ability masks of its own.
    if (m_searchModule) return m_searchModule->ClosestMask();
    if (!targetMask.empty()) return allTargetMask;
    return ALL_LAYERS_MASK;
}

float CreatureShootModule::GetAngle(const glm::vec3& direction) {
    const glm::vec2 dir(direction);
    const float len = glm::length(dir);
    // Avoids dividing by zero when the target lies on the shoot point; z is ignored.
    if (len <= 1e-6f) return 0.0f;
    const glm::vec2 n = dir / len;
    // acos gives only 0 to 180 degrees, so the sign comes from the cross product: (1, 0) yields
    // -90 and (-1, 0) yields 90. The clamp keeps rounding errors from producing NaN.
    const float angle = glm::degrees(std::acos(std::clamp(n.y, -1.0f, 1.0f))); // angle to up (0, 1)
    const float crossZ = n.x * 1.0f - n.y * 0.0f;                              // (direction × up).z
    return crossZ > 0.0f ? -angle : angle;
}

void CreatureShootModule::SetFocus(const glm::vec3& position, float seconds) {
    m_focusPos = position;
    m_focusTime = GameController::GameTime() + seconds;
}

void CreatureShootModule::PlayShootAnime(float seconds) {
    CreatureDock* dock = Dock();
    if (!dock->ParentDock) return;
    Engine::SceneObject* body = dock->body.Get();
    if (!body) return;
    const Engine::Transform& t = dock->GetTransform();
    // Recoil runs against the up direction by a quarter of the gun length: 0.5 units for a length
    // of 2.0.
    const glm::vec3 backWorld = t.Position() - t.Up() * (0.25f * m_gunLength);
    // The tween moves the body within its parent: the dock itself as a rule, or the dock's
    // parent when the dock's own object is its body.
    const Engine::Transform* space = body == dock->GetSceneObject() ? t.Parent() : &t;
    const glm::vec3 back = space ? space->InverseTransformPoint(backWorld) : backWorld;
    // The cast relies on m_animeTweener being assigned only from DoLocalPos below. Later shots
    // reuse that tween while its target exists, changing the end and duration before rewinding it.
    auto* tween = static_cast<Tw::LocalPosTweener*>(m_animeTweener.get());
    if (tween && tween->Target()) {
        tween->EndPos = back;
        tween->SetAnimationTime(seconds);
        tween->Rewind();
        return;
    }
    auto made = Tw::TweenExt::DoLocalPos(body->GetTransform(), back, seconds);
    if (!made) return;
    made->SetCurve(CannonCurve());
    m_animeTweener = made;
}

} // namespace Varkoss
