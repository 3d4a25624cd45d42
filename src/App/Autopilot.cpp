#include "App/Autopilot.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Render/Screen.h"
#include "Varkoss/Battle/ClassicMode.h"
#include "Varkoss/Battle/GameController.h"
#include "Varkoss/Data/GameSetting.h"
#include "Varkoss/Entity/ActorDock.h"
#include "Varkoss/Vehicle/CarDock.h"
#include "Varkoss/Vehicle/ToolBoxDock.h"

#include <cmath>

namespace App {

namespace {

glm::vec2 Normalized(glm::vec2 v, glm::vec2 fallback) {
    const float len = glm::length(v);
    return len > 1e-4f ? v / len : fallback;
}

glm::vec2 ScreenCentre() {
    const glm::ivec2 size = Engine::Screen::Size();
    return glm::vec2(size) * 0.5f;
}

} // namespace

void Autopilot::Release() {
    if (!m_pressed) return;
    m_input.InjectPointerUp(m_lastFinger);
    m_pressed = false;
}

void Autopilot::Tick(Varkoss::ClassicMode& mode) {
    if (!Varkoss::GameController::HasInstance() || !Varkoss::GameController::Instance()->IsGaming()) return;
    Varkoss::CarDock* car = mode.PlayerCar.Get();
    if (!car) return;
    const glm::vec2 carPos(car->GetTransform().Position());

    const glm::vec2 wanted = SteerDirection(mode, carPos);
    // Turn the finger gradually, as a thumb would.
    m_dir = Normalized(m_dir * 0.85f + wanted * 0.15f, wanted);

    const glm::vec2 centre = ScreenCentre();
    const glm::vec2 finger = centre + m_dir * DRAG_LENGTH_PX;
    if (!m_pressed) {
        m_input.InjectPointerDown(centre);
        m_pressed = true;
    }
    if (glm::length(finger - m_lastFinger) > 0.5f) {
        m_input.InjectPointerMove(finger);
        m_lastFinger = finger;
    }
    Spend(mode);
}

glm::vec2 Autopilot::SteerDirection(Varkoss::ClassicMode& mode, const glm::vec2& carPos) const {
    glm::vec2 force(0.0f);

    // Keep away from the enemies nearby, the nearest most.
    for (const auto& ref : mode.TeamDict[2]) {
        Varkoss::ActorDock* enemy = ref.Get();
        if (!enemy || !enemy->GetSceneObject()->ActiveSelf()) continue;
        const glm::vec2 away = carPos - glm::vec2(enemy->GetTransform().Position());
        const float dist = glm::length(away);
        if (dist >= AVOID_RADIUS || dist < 1e-3f) continue;
        const float push = (AVOID_RADIUS - dist) / AVOID_RADIUS;
        force += away / dist * push * push * 3.0f;
    }

    // Fetch the nearest tool box.
    float nearest = FETCH_RADIUS;
    glm::vec2 fetch(0.0f);
    for (const auto& root : Engine::Runtime::Current().Roots()) {
        if (!root->ActiveSelf()) continue;
        auto* box = root->GetComponent<Varkoss::ToolBoxDock>();
        if (!box || box->caught) continue;
        const glm::vec2 to = glm::vec2(root->GetTransform().Position()) - carPos;
        const float dist = glm::length(to);
        if (dist < nearest && dist > 1e-3f) {
            nearest = dist;
            fetch = to / dist;
        }
    }
    force += fetch * 1.2f;

    // Circle the middle of the map, away from its edges.
    const glm::vec2 half = mode.mapExtends;
    const float radius = glm::length(carPos);
    const glm::vec2 tangent = Normalized(glm::vec2(-carPos.y, carPos.x), glm::vec2(1.0f, 0.0f));
    force += tangent * 0.6f;
    const float ring = std::min(half.x, half.y) * 0.5f;
    force += Normalized(-carPos, glm::vec2(0.0f)) * ((radius - ring) / ring) * 0.6f;
    if (half.x > 0.0f && half.y > 0.0f) {
        const float limitX = half.x - EDGE_MARGIN, limitY = half.y - EDGE_MARGIN;
        if (carPos.x > limitX) force.x -= (carPos.x - limitX) * 1.5f;
        if (carPos.x < -limitX) force.x += (-limitX - carPos.x) * 1.5f;
        if (carPos.y > limitY) force.y -= (carPos.y - limitY) * 1.5f;
        if (carPos.y < -limitY) force.y += (-limitY - carPos.y) * 1.5f;
    }
    return Normalized(force, m_dir);
}

void Autopilot::Spend(Varkoss::ClassicMode& mode) {
    Varkoss::CarDock* car = mode.PlayerCar.Get();
    const float now = Varkoss::GameController::GameTime();
    const int carried = car && car->TurretList ? static_cast<int>(car->TurretList->size()) : 0;
    const bool full = carried >= mode.maxTurretCount;

    if (!full && !mode.equipedTurret.empty()) {
        // A free slot is worth more than a level: save up for the next turret.
        if (now < m_nextTurretTime) return;
        const size_t kind = static_cast<size_t>(m_nextTurretKind) % mode.equipedTurret.size();
        const Varkoss::TurretData data = mode.equipedTurret[kind];
        if (mode.ToolBox.Value() >= data.resourceCost && mode.AddTurret(data)) {
            ++m_turretsBought;
            ++m_nextTurretKind;
            auto setting = Varkoss::GameSetting::Asset();
            const float shared = setting ? setting->spawnTurretColdDown : 0.0f;
            // The turret button's own cooldown: the longer of the shared one and the turret's.
            m_nextTurretTime = now + std::max(shared, data.coldDown);
        }
        return;
    }
    if (now >= mode.nextUpgradeTime && mode.ToolBox.Value() >= mode.GetUpgradeCost() && mode.UpgradeAll())
        ++m_upgrades;
}

} // namespace App
