/*
 * Places the camera each LateUpdate: the view size is checked first, then the followed point is
 * clamped to the limits and the shake offset added. Two bus events feed it, one starting the shake
 * when the player's dock is hurt, the other moving the camera to a replacement car. The shake
 * routine only writes the offset, so it shows only while something is followed.
 */
#include "Varkoss/Battle/GameCamera.h"

#include "Engine/Core/Random.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/SpriteRenderer.h"
#include "GameBase/GameMain.h"
#include "Varkoss/Battle/GameController.h"
#include "Varkoss/Battle/ScreenSpaceHelper.h"
#include "Varkoss/Combat/CreatureHealthModule.h"
#include "Varkoss/Entity/Dock.h"
#include "Varkoss/Entity/Module.h"
#include "Varkoss/World/GameEvent.h"

#include <algorithm>

namespace Varkoss {

namespace {

/// The dock of the health module an "OnHurt" broadcast carries first, or null.
const Dock* HurtDock(const GameBase::EventParams& param) {
    if (param.empty()) return nullptr;
    // any_cast matches the exact stored type, not a base class, so each pointer type a sender may
    // use needs its own test. The pointer form gives null on a mismatch instead of throwing.
    if (auto* health = std::any_cast<CreatureHealthModule*>(&param.front()))
        return *health ? (*health)->OwnerDock() : nullptr;
    if (auto* module = std::any_cast<Module<>*>(&param.front()))
        return *module ? (*module)->OwnerDock() : nullptr;
    return nullptr;
}

} // namespace

void GameCamera::Awake() {
    m_eventBus = GameBase::EventManager::Instance();
    // The delegates are kept as members so OnDestroy can unregister the same ones.
    m_onHurt = GameBase::EventManager::EventDelegate(this, &GameCamera::OnHurt);
    m_eventBus->Register("OnHurt", m_onHurt);
    m_onPlayerReplaced = GameBase::EventManager::EventDelegate(this, &GameCamera::OnPlayerReplaced);
    m_eventBus->Register(GameEvent::OnPlayerReplaced, m_onPlayerReplaced);
}

void GameCamera::OnDestroy() {
    // The reference may already be empty if the event manager was destroyed first.
    if (GameBase::EventManager* bus = m_eventBus.Get()) {
        bus->Unregister("OnHurt", m_onHurt);
        bus->Unregister(GameEvent::OnPlayerReplaced, m_onPlayerReplaced);
    }
}

void GameCamera::OnPlayerReplaced(const GameBase::EventParams& param) {
    if (param.size() < 2) return;
    // These casts throw on another type, so both values must be sent as Engine::SceneObject
    // pointers, even when null.
    auto* oldCar = std::any_cast<Engine::SceneObject*>(param[0]);
    auto* newCar = std::any_cast<Engine::SceneObject*>(param[1]);
    if (!newCar) return;
    // A camera following some third object stays with it, unless there was no old car.
    if (!oldCar || follow.Get() == oldCar || !follow) Follow(newCar);
}

void GameCamera::RefreshExtends() {
    if (!GameWorld::HasController()) return;
    GameModeBase* mode = GameWorld::Mode();
    Engine::SceneObject* map = mode ? mode->GameMap.Get() : nullptr;
    Engine::SceneObject* bg = map ? map->Find("BG") : nullptr;
    auto* sprite = bg ? bg->GetComponent<Engine::SpriteRenderer>() : nullptr;
    // Any missing link leaves the previous extents in place.
    if (!sprite) return;
    glm::vec2 lo, hi;
    sprite->GetBounds(lo, hi);
    // Only the size of the bounds is used, and FollowPosition clamps around world zero, so the
    // background has to be centred there. A map 20 wide seen through a view 12 wide gives 10 - 6 =
    // 4.
    const glm::vec2 half = (hi - lo) * 0.5f;
    extents = {half.x - ScreenSpaceHelper::ScreenWidth() * 0.5f,
               half.y - ScreenSpaceHelper::ScreenHeight() * 0.5f};
}

namespace {

/// `v` inside [lo, hi]; the middle of the two when the range is empty (the map is the smaller).
float ClampOrCentre(float v, float lo, float hi) {
    // With an extent of -1 the range is 1 to -1, which std::clamp does not allow; the middle, 0,
    // is returned.
    return lo <= hi ? std::clamp(v, lo, hi) : (lo + hi) * 0.5f;
}

} // namespace

glm::vec3 GameCamera::FollowPosition(const glm::vec2& target) const {
    // The HUD's insets are screen pixels: in world units through the camera's scale.
    const auto* cam = GetSceneObject()->GetComponent<Engine::Camera>();
    const float ppu = cam ? cam->PixelsPerUnit() : 0.0f;
    // Without a camera or a positive scale the insets count as zero.
    const float perPixel = ppu > 0.0f ? 1.0f / ppu : 0.0f;
    const float x = ClampOrCentre(target.x, -extents.x, extents.x);
    // The top inset widens the upper limit and the bottom inset the lower one. With extents.y 3,
    // insets of 100 and 50 pixels and 50 pixels per unit, y may run from -4 to 5.
    const float y =
        ClampOrCentre(target.y, -extents.y - hudInsets.y * perPixel, extents.y + hudInsets.x * perPixel);
    return glm::vec3(x, y, CAMERA_Z) + offset;
}

void GameCamera::CheckScreenSize() {
    const auto* cam = GetSceneObject()->GetComponent<Engine::Camera>();
    if (!cam) return;
    const Engine::RectI view = cam->PixelRect();
    const glm::ivec2 size(view.w, view.h);
    // The stored size starts at zero, so the first real view is measured. A new map at an
    // unchanged size is not noticed here and needs its own RefreshExtends call.
    if (size == m_screenSize) return;
    m_screenSize = size;
    // Must come before RefreshExtends, which reads the helper's screen width and height.
    ScreenSpaceHelper::Refresh();
    RefreshExtends();
}

void GameCamera::LateUpdate() {
    CheckScreenSize();
    Engine::SceneObject* target = follow.Get();
    if (!target) return;
    GetTransform().SetPosition(FollowPosition(glm::vec2(target->GetTransform().Position())));
}

void GameCamera::OnHurt(const GameBase::EventParams& param) {
    const Dock* hurt = HurtDock(param);
    if (!hurt || !GameController::HasInstance()) return;
    GameModeBase* mode = GameController::Instance()->GameMode();
    if (mode && mode->Player() && static_cast<const Dock*>(mode->Player()) == hurt) Quake();
}

void GameCamera::Quake() {
    // The running shake is stopped first so that two routines never write the offset together; the
    // new one lasts the full count again.
    if (m_quaking) StopRoutine(m_quake);
    m_quaking = true;
    m_quake = StartRoutine(QuakeRoutine());
    if (GameBase::GameMain* root = GameBase::GameMain::Instance()) root->Vibrate();
}

Engine::Routine GameCamera::QuakeRoutine() {
    for (int i = 0; i < QUAKE_FRAMES; ++i) {
        const float x = Engine::Random::Range(-QUAKE_RANGE, QUAKE_RANGE);
        const float y = Engine::Random::Range(-QUAKE_RANGE, QUAKE_RANGE);
        offset = glm::vec3(x, y, 0.0f);
        co_yield nullptr;
    }
    // Reached only when the shake runs to its end; a stopped routine leaves both values to its
    // successor.
    offset = glm::vec3(0.0f);
    m_quaking = false;
}

} // namespace Varkoss
