/*
 * Polls the keyboard once per update and passes each key on to the handler that the matching
 * on-screen button uses, so the rules of the buttons stay in one place. Update goes from the keys
 * that leave the battle to those that act in it, and does nothing without a GameUI and its mode.
 * The rush is the one action that lasts: m_rushing remembers its car between updates until Space
 * is up or the component is disabled.
 */
#include "Varkoss/Screens/BattleKeys.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Input/InputSystem.h"
#include "Varkoss/Battle/ClassicMode.h"
#include "Varkoss/Screens/GameUI.h"
#include "Varkoss/Screens/HelpOverlay.h"
#include "Varkoss/Screens/SkillItem.h"
#include "Varkoss/Screens/TurretUIItem.h"
#include "Varkoss/Vehicle/CarDock.h"
#include "Varkoss/Vehicle/CarMoveModule.h"
#include "Varkoss/World/GameWorld.h"

#include <vector>

namespace Varkoss {

namespace {

using Engine::Input;
using Engine::KeyCode;

bool Down(KeyCode key) {
    return Input::GetKeyDown(key);
}

} // namespace

GameUI* BattleKeys::Screen() const {
    return GetSceneObject()->GetComponent<GameUI>();
}

void BattleKeys::OnEnable() {
    m_shownFrame = GetSceneObject()->GetRuntime().GetTime().frameCount;
}

void BattleKeys::OnDisable() {
    // Hidden by the pause with Space down: the car must not rush on afterwards.
    EndRush();
}

// Can be called with no rush going on. It acts on the remembered car, not on the mode's current
// one, so a rush ends on the car that began it.
void BattleKeys::EndRush() {
    if (CarDock* car = m_rushing.Get())
        if (auto* move = car->GetModule<CarMoveModule>()) move->EndRush();
    m_rushing.Reset();
}

void BattleKeys::Update() {
    GameUI* ui = Screen();
    ClassicMode* mode = ui ? ui->Mode() : nullptr;
    if (!mode) return;
    // The tutorial holds the battle: only what its panel lets through acts.
    if (GameWorld::State() == GameState::Guiding) return;

    // The frame test covers just the three keys that pause. Without it, the Escape that closed the
    // pause window could open it again in the same frame.
    if (GetSceneObject()->GetRuntime().GetTime().frameCount != m_shownFrame) {
        if (Down(KeyCode::F1)) {
            ui->OnPauseBtnClick();
            HelpOverlay::Show();
            // Returning here keeps other keys pressed in the same frame from acting in a battle
            // that was just paused.
            return;
        }
        if (Down(KeyCode::P) || Down(KeyCode::Escape)) {
            ui->OnPauseBtnClick();
            return;
        }
    }

    static constexpr KeyCode TURRET_KEYS[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3,
                                              KeyCode::Alpha4, KeyCode::Alpha5};
    bool anyTurretKey = false;
    for (KeyCode key : TURRET_KEYS)
        anyTurretKey = anyTurretKey || Down(key);
    // The list of items is fetched just in frames with a key press. Keys beyond the number of
    // items do nothing.
    if (anyTurretKey) {
        const std::vector<TurretUIItem*> items = ui->TurretItems();
        for (size_t i = 0; i < std::size(TURRET_KEYS) && i < items.size(); ++i)
            if (Down(TURRET_KEYS[i])) items[i]->OnClick();
    }

    if (Down(KeyCode::U))
        if (Engine::SceneObject* button = ui->UpgradeButton(); button && button->ActiveInHierarchy())
            ui->OnUpgradeBtnClick();

    static constexpr KeyCode SKILL_KEYS[] = {KeyCode::Q, KeyCode::E, KeyCode::R};
    if (Down(KeyCode::Q) || Down(KeyCode::E) || Down(KeyCode::R)) {
        const std::vector<SkillItem*> skills = ui->SkillItems();
        for (size_t i = 0; i < std::size(SKILL_KEYS) && i < skills.size(); ++i)
            if (Down(SKILL_KEYS[i])) skills[i]->OnBtnClick();
    }

    // Space works as the rush button held: pressed starts the rush, released ends it.
    if (Down(KeyCode::Space)) {
        // Ends a rush still remembered from before, so that its car is not forgotten when
        // m_rushing is overwritten.
        EndRush();
        if (CarDock* car = mode->PlayerCar.Get())
            if (auto* move = car->GetModule<CarMoveModule>()) {
                move->Rush();
                // Remembered just when the car has a move module, so a set m_rushing means that
                // Rush was called.
                m_rushing = Engine::Ref<CarDock>(car);
            }
    } else if (m_rushing && !Input::GetKey(KeyCode::Space)) {
        EndRush();
    }
}

} // namespace Varkoss
