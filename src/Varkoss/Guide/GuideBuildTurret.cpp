/*
 * Halts the battle until the player taps the button of one turret type. Check waits for the wave
 * and for an enemy near the car; Ready then finds the button, highlights it, listens for clicks,
 * stops the mode and pays out the cost. OnPanelClick passes on a tap inside the button and sets
 * m_isFinish, which DoGuide reports, and Finish lets the battle go on.
 */
#include "Varkoss/Guide/GuideBuildTurret.h"

#include "Varkoss/Battle/ClassicMode.h"
#include "Varkoss/Battle/ScreenSpaceHelper.h"
#include "Varkoss/Entity/ActorDock.h"
#include "Varkoss/Guide/GuidePanel.h"
#include "Varkoss/Screens/GameUI.h"
#include "Varkoss/Screens/TurretUIItem.h"
#include "Varkoss/Vehicle/CarDock.h"
#include "Varkoss/World/GameWorld.h"

#include <cmath>

namespace Varkoss {

GuideBuildTurret::GuideBuildTurret(const GuideData& data) : GuideStep(data) {
    m_wave = Data.GetInt("Wave", 0) + 1;
    m_turretType = Data.GetInt("TurretType", 0);
}

bool GuideBuildTurret::EnemyInView(const glm::vec2& car, const glm::vec2& extent) {
    ClassicMode* mode = Mode();
    if (!mode) return false;
    const auto team = mode->TeamDict.find(2);
    if (team == mode->TeamDict.end()) return false;
    // With an extent of (10, 5) the half-size is (6, 3): an enemy 5 across and 2 up from the car
    // counts, one 7 across does not.
    const glm::vec2 half = extent * VIEW_SHARE;
    for (const auto& ref : team->second) {
        const ActorDock* enemy = ref.Get();
        // Enemies that are gone or inactive stay in the team list without counting as in view.
        if (!enemy || !enemy->GetSceneObject()->ActiveInHierarchy()) continue;
        const glm::vec2 d = glm::vec2(enemy->GetTransform().Position()) - car;
        if (std::abs(d.x) <= half.x && std::abs(d.y) <= half.y) return true;
    }
    return false;
}

bool GuideBuildTurret::Check() {
    if (!GameWorld::IsGaming()) return false;
    ClassicMode* mode = Mode();
    if (!mode) return false;
    // "Wave" 1 is stored as 2 and waits until GameWave reaches 2; "Wave" 0 is stored as 1 and
    // skips the test.
    if (m_wave >= 2 && mode->GameWave.Value() < m_wave) return false;
    const CarDock* car = mode->PlayerCar.Get();
    if (!car || !EnemyInView(glm::vec2(car->GetTransform().Position()), ScreenSpaceHelper::Extends()))
        return false;
    m_readyToStart = true;
    return true;
}

TurretUIItem* GuideBuildTurret::TargetButton() const {
    Engine::SceneObject* obj = m_targetBtn.Get();
    return obj ? obj->GetComponent<TurretUIItem>() : nullptr;
}

// Called again every frame until it returns true, so the early returns come before the click
// listener and the payment: a retry neither listens nor pays twice.
bool GuideBuildTurret::Ready() {
    GameUI* screen = Screen();
    ClassicMode* mode = Mode();
    if (!screen || !mode) return false;
    TurretUIItem* button = nullptr;
    for (TurretUIItem* item : screen->TurretItems())
        if (item->turretData && item->turretData->type == m_turretType) {
            button = item;
            break;
        }
    // A type the loadout does not show: nothing to point at, so the step waits.
    if (!button) return false;
    GuidePanel* panel = OpenPanel();
    if (!panel) return false;
    panel->ShowClickTarget(*button->GetSceneObject());
    if (panel->hightLightRect) panel->ShowTextOnLeft(Data.desc, *panel->hightLightRect);
    m_targetBtn = button->GetSceneObject();
    ListenClick(*panel);
    m_isFinish = false;
    mode->SetGuiding();
    // Added to what the player already holds: with 30 held and a cost of 50 the value becomes 80.
    mode->ToolBox.SetValue(mode->ToolBox.Value() + button->turretData->resourceCost);
    return true;
}

void GuideBuildTurret::OnPanelClick(Engine::PointerEventData& e) {
    TurretUIItem* button = TargetButton();
    if (!button) return;
    glm::vec2 min, max;
    GuidePanel::ScreenRect(*button->GetSceneObject(), min, max);
    // A tap on the rectangle's edge counts as inside; one outside is dropped and the step goes on
    // waiting.
    if (e.position.x < min.x || e.position.x > max.x || e.position.y < min.y || e.position.y > max.y) return;
    if (Engine::UI::Button* press = button->GetButton())
        press->onClick.Invoke();
    else
        button->OnClick();
    m_isFinish = true;
}

bool GuideBuildTurret::Finish() {
    UnlistenClick();
    ClosePanel();
    if (ClassicMode* mode = Mode()) mode->Continue();
    return true;
}

} // namespace Varkoss
