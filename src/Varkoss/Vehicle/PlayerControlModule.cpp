/*
 * Turns held keys and touch drags into steering calls on the car's move module, and refills the
 * car's energy every frame. The drag handlers only record a vector; Update applies it, so a finger
 * held still goes on turning the car. Awake and Init both call Listen, which moves the
 * subscription when the running mode has another touch board. LateInit and the drag handlers
 * switch control on and off when the profile asks for it.
 */
#include "Varkoss/Vehicle/PlayerControlModule.h"

#include "Engine/Core/PointerEventData.h"
#include "Engine/Input/InputSystem.h"
#include "GameBase/UI/TouchEventHelper.h"
#include "Varkoss/Progress/PlayerDataManager.h"
#include "Varkoss/Vehicle/CarDock.h"
#include "Varkoss/Vehicle/CarMoveModule.h"
#include "Varkoss/Vehicle/CreatureSkillModule.h"
#include "Varkoss/World/GameModeBase.h"
#include "Varkoss/World/GameWorld.h"

namespace Varkoss {

using PointerHandler = GameBase::UI::TouchEventHelper::PointerHandler;

const RequireModuleAttribute PlayerControlModule::RequireModules[2] = {RequireModule<CarMoveModule>(),
                                                                       RequireModule<CreatureSkillModule>()};

void PlayerControlModule::Awake() {
    m_moveModule = Dock()->GetModule<CarMoveModule>();
    Listen();
}

void PlayerControlModule::Init(const InitParams&) {
    m_moveModule = Dock()->GetModule<CarMoveModule>();
    // Clears any drag, so a drag carried over with SetDragState has to be set after Init.
    m_isDrag = false;
    m_moveDir = glm::vec2(0.0f);
    m_onlyMoveWhenControl = PlayerDataManager::Instance()->PlayerInfo().onlyMoveWhenControl;
    Listen();
}

void PlayerControlModule::Destroy() {
    Unlisten();
}

void PlayerControlModule::Listen() {
    GameModeBase* mode = GameWorld::HasController() ? GameWorld::Mode() : nullptr;
    GameBase::UI::TouchEventHelper* board = mode ? mode->TouchBoard.Get() : nullptr;
    // With the same board, or none before and none now, nothing changes; this keeps a second call
    // from adding the handlers twice.
    if (board == m_touchHelper.Get()) return;
    Unlisten();
    if (!board) return;
    m_touchHelper = Engine::Ref<GameBase::UI::TouchEventHelper>(board);
    board->BeginDragEvent.Add(PointerHandler(this, &PlayerControlModule::OnDragStart));
    board->DragEvent.Add(PointerHandler(this, &PlayerControlModule::OnDragEvent));
    board->EndDragEvent.Add(PointerHandler(this, &PlayerControlModule::OnDragEnd));
}

void PlayerControlModule::Unlisten() {
    if (GameBase::UI::TouchEventHelper* board = m_touchHelper.Get()) {
        board->BeginDragEvent.Remove(PointerHandler(this, &PlayerControlModule::OnDragStart));
        board->DragEvent.Remove(PointerHandler(this, &PlayerControlModule::OnDragEvent));
        board->EndDragEvent.Remove(PointerHandler(this, &PlayerControlModule::OnDragEnd));
    }
    m_touchHelper.Reset();
}

void PlayerControlModule::LateInit() {
    // After CarMoveModule's Init, which puts the car under control by default.
    if (m_moveModule && m_onlyMoveWhenControl) m_moveModule->SetUncontrol();
}

void PlayerControlModule::OnDragStart(Engine::PointerEventData& e) {
    // A pooled car that lies unused still hears the board: only the car in play steers.
    if (!Enable()) return;
    m_isDrag = true;
    // The vector runs from the press point to the pointer: pressed at (100, 100) and now at (130,
    // 140) gives (30, 40). Its length does not affect the turn, since TurnToDir works with angles.
    if (GameBase::UI::TouchEventHelper* board = m_touchHelper.Get())
        m_moveDir = e.position - board->PressedPos;
    if (m_onlyMoveWhenControl && m_moveModule) m_moveModule->SetControl();
}

void PlayerControlModule::OnDragEvent(Engine::PointerEventData& e) {
    // Moves of a drag whose start this module did not accept are ignored.
    if (!Enable() || !m_isDrag) return;
    if (GameBase::UI::TouchEventHelper* board = m_touchHelper.Get())
        m_moveDir = e.position - board->PressedPos;
}

void PlayerControlModule::OnDragEnd(Engine::PointerEventData&) {
    if (!Enable()) return;
    m_isDrag = false;
    if (m_onlyMoveWhenControl && m_moveModule) m_moveModule->SetUncontrol();
}

void PlayerControlModule::Update() {
    if (m_moveModule) {
        // The arrow keys steer exactly as W/A/S/D do; a letter and its arrow count once.
        using Engine::KeyCode;
        auto held = [](KeyCode letter, KeyCode arrow) {
            return Engine::Input::GetKey(letter) || Engine::Input::GetKey(arrow);
        };
        glm::vec2 keys(0.0f);
        if (held(KeyCode::A, KeyCode::LeftArrow)) keys.x = -1.0f;
        // Adding instead of assigning makes opposite keys cancel: A and D together give -1 + 1 =
        // 0, which asks for no turn.
        if (held(KeyCode::D, KeyCode::RightArrow)) keys.x += 1.0f;
        if (held(KeyCode::W, KeyCode::UpArrow)) keys.y = 1.0f;
        if (held(KeyCode::S, KeyCode::DownArrow)) keys.y -= 1.0f;
        if (keys != glm::vec2(0.0f)) m_moveModule->TurnToDir(glm::vec3(keys, 0.0f));
        // Keys and drag are applied one after the other, each with its own turn limit for the
        // frame.
        if (m_isDrag) m_moveModule->TurnToDir(glm::vec3(m_moveDir, 0.0f));
    }
    CarDock* car = Dock();
    // Recovery goes on during a rush as well, so away from the energy limits the net drain is the
    // rush cost minus this amount.
    if (car->Data) car->ChangeEnergy(car->Data->energyRecovery * GameWorld::DeltaTime());
}

} // namespace Varkoss
