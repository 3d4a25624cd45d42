/*
 * Runs a tool box from its spawn to the moment its amount is credited. Update waits until the car
 * is close enough and any delay has passed, then calls Collect, which starts the Flight routine;
 * Flight ends in Arrive, which credits the amount and despawns the box. The caught flag makes
 * collecting a one-way step until the next Init.
 */
#include "Varkoss/Vehicle/ToolBoxDock.h"

#include "GameBase/EventManager.h"
#include "Varkoss/World/GameEvent.h"

#include "Engine/Core/Log.h"
#include "Engine/Render/Sprite.h"
#include "GameBase/Pool/Pool.h"
#include "GameBase/ResourceManager.h"
#include "GameBase/Tool/Tween/TweenExt.h"
#include "GameBase/Util/RandomUtil.h"
#include "Varkoss/Data/GameSetting.h"
#include "Varkoss/Vehicle/BattleLink.h"
#include "Varkoss/Vehicle/CarDock.h"
#include "Varkoss/World/GameModeBase.h"
#include "Varkoss/World/GameWorld.h"
#include "Varkoss/World/SteerMath.h"

namespace Varkoss {

namespace {

/// How far the flight factor must grow before the box counts (about half a second).
constexpr float ARRIVAL_FACTOR = 0.2f;
/// Flight factor gained per second of battle frame time.
constexpr float FLIGHT_RATE = 0.4f;
/// Seconds the pop-in scale tween takes.
constexpr float APPEAR_SEC = 0.4f;

} // namespace

void ToolBoxDock::Init(const InitParams& param) {
    caught = false;
    collectTime = 0.0f;
    const auto setting = GameSetting::Asset();
    collectDis = setting ? setting->getToolBoxDis : 0.0f;
    ActorDock::Init(param);
}

void ToolBoxDock::SetNum(int amount) {
    num = amount;
    const auto setting = GameSetting::Asset();
    Engine::SpriteRenderer* renderer = spriteRenderer.Get();
    if (!setting || !renderer || setting->steelSprite.size() < 3) return;
    // Amounts up to 2 use the first sprite, 3 to 9 the second, 10 and more the third; hence the
    // check for at least three paths above.
    const size_t pick = amount <= 2 ? 0 : amount < 10 ? 1 : 2;
    const std::string& path = setting->steelSprite[pick];
    if (auto sprite = GameBase::ResourceManager::Instance()->Load<Engine::Sprite>(path, true))
        renderer->sprite = sprite;
}

void ToolBoxDock::SetCollectDealy(float delaySec) {
    // Stored as a point in game time, not a countdown. Call this after Init, which resets both the
    // time and the distance.
    collectTime = GameWorld::GameTime() + delaySec;
    collectDis = DELAYED_COLLECT_DIS;
}

void ToolBoxDock::Collect() {
    if (caught) return;
    caught = true;
    // The order matters: stopping routines after StartRoutine would end the flight as well, and
    // clearing the target after the broadcast would erase one set by a listener.
    StopAllRoutines();
    m_flightTarget = nullptr;
    GameBase::EventManager::Instance()->Broadcast(GameEvent::OnToolBoxFly, {this});
    StartRoutine(Flight());
}

Engine::Routine ToolBoxDock::Flight() {
    float f = 0.0f;
    for (;;) {
        f += GameWorld::DeltaTime() * FLIGHT_RATE;
        Engine::Transform& t = GetTransform();
        const glm::vec3 target = FlightTarget();
        const glm::vec3 pos = t.Position();
        // Each frame covers a growing share of the remaining distance, to a target read anew so
        // that a moving one is followed. At 0.05 s per frame f grows by 0.02: first 2% of the way,
        // then 4% of the rest.
        t.SetPosition(pos + (target - pos) * std::min(f, 1.0f));
        // Arrival depends on time, not distance: 0.2 at 0.4 per second is 0.5 s, wherever the box
        // is by then.
        if (f >= ARRIVAL_FACTOR) break;
        co_yield nullptr;
    }
    Arrive();
}

void ToolBoxDock::Arrive() {
    BattleLink::AddCollectedToolBox(num);
    BattleLink::DespawnToolBox(GetSceneObject());
}

glm::vec3 ToolBoxDock::FlightTarget() {
    // Falls back from the set target to the car, then to the box's own place, where it stays until
    // the flight time is up and still counts.
    if (m_flightTarget)
        if (auto icon = m_flightTarget()) return *icon;
    if (CarDock* car = BattleLink::PlayerCar()) return car->GetTransform().Position();
    return GetTransform().Position();
}

ToolBoxDock* ToolBoxDock::SpawnInMode(GameModeBase& mode, int amount, const glm::vec3& position) {
    if (amount <= 0) return nullptr;
    auto tmpl = GameBase::ResourceManager::Instance()->Load<ToolBoxDock>(true);
    if (!tmpl) return nullptr;
    Engine::SceneObject* obj = mode.Spawn(tmpl, LIFETIME);
    if (!obj) return nullptr;
    auto* box = obj->GetComponent<ToolBoxDock>();
    if (!box) {
        Engine::Log::Error("工具箱模板缺少 ToolBoxDock");
        // An object without the component goes back to the pool instead of staying in the scene.
        mode.Pool->Despawn(obj);
        return nullptr;
    }
    const glm::vec2 offset = GameBase::Util::RandomUtil::RandomV2(0.5f, 0.5f);
    obj->GetTransform().SetPosition(glm::vec3(position.x + offset.x, position.y + offset.y, 0.0f));
    box->Init({});
    box->SetNum(amount);
    return box;
}

void ToolBoxDock::OnEnable() {
    ActorDock::OnEnable();
    Engine::Transform& t = GetTransform();
    // Starting from zero makes the pop-in play again each time the box is enabled.
    t.localScale = glm::vec3(0.0f);
    using GameBase::Tool::Tween::TweenExt;
    if (auto tween = TweenExt::DoScale(t, 1.0f, APPEAR_SEC))
        tween->SetCurve(GameBase::Tool::Tween::CurveType::Bounce);
}

void ToolBoxDock::Update() {
    ActorDock::Update();
    if (caught || !GameWorld::IsGaming()) return;
    const CarDock* car = BattleLink::PlayerCar();
    if (!car) return;
    const float d = SteerMath::PlaneDistance(car->GetTransform().Position(), GetTransform().Position());
    // Both comparisons are strict. A box without a delay has collectTime 0, so it can be collected
    // as soon as game time is above zero.
    if (d < collectDis && GameWorld::GameTime() > collectTime) Collect();
}

} // namespace Varkoss
