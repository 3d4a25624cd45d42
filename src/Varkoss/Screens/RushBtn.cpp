/*
 * Turns presses into the followed car's rush and shows that car's energy as the ring's fill.
 * OnGameStart and OnLevelUp choose the car, and Follow binds OnEnergyChange to its energy. For the
 * flash, OnHit leaves a mark, the next energy change uses it up and may call ShowFlash, and Update
 * fades the colour back.
 */
#include "Varkoss/Screens/RushBtn.h"

#include "Engine/Core/PointerEventData.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Varkoss/Battle/ClassicMode.h"
#include "Varkoss/Combat/CreatureHealthModule.h"
#include "Varkoss/Vehicle/CarDock.h"
#include "Varkoss/Vehicle/CarMoveModule.h"
#include "Varkoss/World/GameEvent.h"

#include <algorithm>
#include <any>

namespace Varkoss {

namespace {

using EnergyAction = GameBase::EventValue<float>::Action;
/// The ring's colour at the moment a hit drains it.
const Engine::Color FLASH_COLOR{1.0f, 0.35f, 0.3f, 1.0f};

} // namespace

void RushBtn::DeclareEventHandlers(std::vector<GameBase::DeclaredHandler>& out) {
    using Handler = GameBase::EventManager::EventDelegate;
    out.push_back({GameEvent::OnGameStart, Handler(this, &RushBtn::OnGameStart)});
    out.push_back({GameEvent::OnLevelUp, Handler(this, &RushBtn::OnLevelUp)});
    out.push_back({CreatureHealthModule::ON_HURT, Handler(this, &RushBtn::OnHit)});
}

void RushBtn::Awake() {
    UIElement::Awake();
    // Read before a flash can tint the image; this is the colour Update fades back to.
    if (Engine::UI::Image* img = btnImg.Get()) m_ringColor = img->color;
}

void RushBtn::OnHit(const GameBase::EventParams& param) {
    // The pointer form of any_cast gives null for another type instead of throwing.
    auto* const* module = param.empty() ? nullptr : std::any_cast<CreatureHealthModule*>(&param[0]);
    CarDock* car = m_playerCar.Get();
    // The broadcast comes just before the damage is taken, energy first.
    m_hurtPending = car && module && *module && (*module)->Dock() == car;
}

void RushBtn::ShowFlash() {
    m_flashLeft = FLASH_SEC;
    if (Engine::UI::Image* img = btnImg.Get()) img->color = FLASH_COLOR;
}

void RushBtn::Update() {
    // The mark lasts until the next Update at most, so energy spent later on a rush is not taken
    // for a hit.
    m_hurtPending = false;
    if (m_flashLeft <= 0.0f) return;
    // Real time: a pause taken during the flash does not hold it.
    m_flashLeft = std::max(0.0f, m_flashLeft - GetSceneObject()->GetRuntime().GetTime().unscaledDeltaTime);
    // The weight runs from 1 to 0: with 0.175 of 0.35 seconds left it is 0.5, halfway between the
    // colours. The clamp above makes the last step land exactly on the ring's own colour.
    if (Engine::UI::Image* img = btnImg.Get())
        img->color = Engine::Color::Lerp(m_ringColor, FLASH_COLOR, m_flashLeft / FLASH_SEC);
}

void RushBtn::OnGameStart(const GameBase::EventParams&) {
    ClassicMode* mode = ClassicMode::Instance();
    Follow(mode ? mode->PlayerCar.Get() : nullptr);
}

void RushBtn::OnLevelUp(const GameBase::EventParams&) {
    ClassicMode* mode = ClassicMode::Instance();
    CarDock* car = mode ? mode->PlayerCar.Get() : nullptr;
    // After a level-up that kept the same car, the binding is left alone.
    if (car && car != m_playerCar.Get()) Follow(car);
}

void RushBtn::Follow(CarDock* car) {
    // The old car is let go first, even when there is no new one, so that at most one car drives
    // the ring.
    Unfollow();
    if (!car) return;
    m_playerCar = Engine::Ref<CarDock>(car);
    car->eventEnergy.Bind(EnergyAction(this, &RushBtn::OnEnergyChange));
}

void RushBtn::Unfollow() {
    if (CarDock* car = m_playerCar.Get())
        car->eventEnergy.UnBind(EnergyAction(this, &RushBtn::OnEnergyChange));
    m_playerCar.Reset();
}

CarMoveModule* RushBtn::MoveModule() const {
    CarDock* car = m_playerCar.Get();
    return car ? car->GetModule<CarMoveModule>() : nullptr;
}

void RushBtn::OnEnergyChange(const float& energy) {
    CarDock* car = m_playerCar.Get();
    const float full = car && car->Data ? car->Data->energy : 0.0f;
    Engine::UI::Image* img = btnImg.Get();
    // The fill doubles as the memory of the last energy, so it is read before being overwritten.
    // With a full pool of 100 and a fill of 0.8, before is 80; a drop to 65 sets 0.65 and, with a
    // hit pending, flashes. Without an image before equals energy, and nothing flashes.
    const float before = img ? img->fillAmount * full : energy;
    if (img) img->fillAmount = full > 0.0f ? energy / full : 0.0f;
    if (m_hurtPending && energy < before) ShowFlash();
    m_hurtPending = false;
}

void RushBtn::OnPointerDown(Engine::PointerEventData& e) {
    e.used = true;
    m_held = true;
    if (CarMoveModule* move = MoveModule()) move->Rush();
}

void RushBtn::OnPointerUp(Engine::PointerEventData& e) {
    e.used = true;
    m_held = false;
    if (CarMoveModule* move = MoveModule()) move->EndRush();
}

void RushBtn::OnDisable() {
    // Paused mid-rush: the car would rush on after the pause with no finger on the button.
    if (!m_held) return;
    m_held = false;
    if (CarMoveModule* move = MoveModule()) move->EndRush();
}

void RushBtn::OnDestroy() {
    // The car's energy event holds this button as its target, so the binding has to go before the
    // button does.
    Unfollow();
    UIElement::OnDestroy();
}

} // namespace Varkoss
