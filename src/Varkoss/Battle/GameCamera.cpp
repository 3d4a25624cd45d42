#include "Varkoss/Battle/GameCamera.h"

#include "Engine/Core/Random.h"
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
    if (auto* health = std::any_cast<CreatureHealthModule*>(&param.front()))
        return *health ? (*health)->OwnerDock() : nullptr;
    if (auto* module = std::any_cast<Module<>*>(&param.front()))
        return *module ? (*module)->OwnerDock() : nullptr;
    return nullptr;
}

} // namespace

void GameCamera::Awake() {
    m_eventBus = GameBase::EventManager::Instance();
    m_onHurt = GameBase::EventManager::EventDelegate(this, &GameCamera::OnHurt);
    m_eventBus->Register("OnHurt", m_onHurt);
    m_onPlayerReplaced = GameBase::EventManager::EventDelegate(this, &GameCamera::OnPlayerReplaced);
    m_eventBus->Register(GameEvent::OnPlayerReplaced, m_onPlayerReplaced);
}

void GameCamera::OnDestroy() {
    if (GameBase::EventManager* bus = m_eventBus.Get()) {
        bus->Unregister("OnHurt", m_onHurt);
        bus->Unregister(GameEvent::OnPlayerReplaced, m_onPlayerReplaced);
    }
}

void GameCamera::OnPlayerReplaced(const GameBase::EventParams& param) {
    if (param.size() < 2) return;
    auto* oldCar = std::any_cast<Engine::SceneObject*>(param[0]);
    auto* newCar = std::any_cast<Engine::SceneObject*>(param[1]);
    if (!newCar) return;
    if (!oldCar || follow.Get() == oldCar || !follow) Follow(newCar);
}

void GameCamera::RefreshExtends() {
    if (!GameWorld::HasController()) return;
    GameModeBase* mode = GameWorld::Mode();
    Engine::SceneObject* map = mode ? mode->GameMap.Get() : nullptr;
    Engine::SceneObject* bg = map ? map->Find("BG") : nullptr;
    auto* sprite = bg ? bg->GetComponent<Engine::SpriteRenderer>() : nullptr;
    if (!sprite) return;
    glm::vec2 lo, hi;
    sprite->GetBounds(lo, hi);
    const glm::vec2 half = (hi - lo) * 0.5f;
    extents = {half.x - ScreenSpaceHelper::ScreenWidth() * 0.5f,
               half.y - ScreenSpaceHelper::ScreenHeight() * 0.5f};
}

glm::vec3 GameCamera::FollowPosition(const glm::vec2& target) const {
    // Upper bound first: a map narrower than the view pins the camera at −extents.
    const float x = std::max(std::min(target.x, extents.x), -extents.x);
    const float y = std::max(std::min(target.y, extents.y), -extents.y);
    return glm::vec3(x, y, CAMERA_Z) + offset;
}

void GameCamera::LateUpdate() {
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
    offset = glm::vec3(0.0f);
    m_quaking = false;
}

} // namespace Varkoss
