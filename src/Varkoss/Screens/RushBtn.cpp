#include "Varkoss/Screens/RushBtn.h"

#include "Engine/Core/PointerEventData.h"
#include "Varkoss/Battle/ClassicMode.h"
#include "Varkoss/Vehicle/CarDock.h"
#include "Varkoss/Vehicle/CarMoveModule.h"
#include "Varkoss/World/GameEvent.h"

namespace Varkoss {

namespace {

using EnergyAction = GameBase::EventValue<float>::Action;

} // namespace

void RushBtn::DeclareEventHandlers(std::vector<GameBase::DeclaredHandler>& out) {
    using Handler = GameBase::EventManager::EventDelegate;
    out.push_back({GameEvent::OnGameStart, Handler(this, &RushBtn::OnGameStart)});
    out.push_back({GameEvent::OnLevelUp, Handler(this, &RushBtn::OnLevelUp)});
}

void RushBtn::OnGameStart(const GameBase::EventParams&) {
    ClassicMode* mode = ClassicMode::Instance();
    Follow(mode ? mode->PlayerCar.Get() : nullptr);
}

void RushBtn::OnLevelUp(const GameBase::EventParams&) {
    ClassicMode* mode = ClassicMode::Instance();
    CarDock* car = mode ? mode->PlayerCar.Get() : nullptr;
    if (car && car != m_playerCar.Get()) Follow(car);
}

void RushBtn::Follow(CarDock* car) {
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
    if (Engine::UI::Image* img = btnImg.Get()) img->fillAmount = full > 0.0f ? energy / full : 0.0f;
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
    Unfollow();
    UIElement::OnDestroy();
}

} // namespace Varkoss
