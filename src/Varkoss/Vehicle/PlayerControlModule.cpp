#include "Varkoss/Vehicle/PlayerControlModule.h"

#include "Engine/Input/InputSystem.h"
#include "Varkoss/Battle/GameController.h"
#include "Varkoss/Progress/PlayerDataManager.h"
#include "Varkoss/Vehicle/CarDock.h"
#include "Varkoss/Vehicle/CarMoveModule.h"
#include "Varkoss/Vehicle/CreatureSkillModule.h"

namespace Varkoss {

const RequireModuleAttribute PlayerControlModule::RequireModules[2] = {RequireModule<CarMoveModule>(),
                                                                       RequireModule<CreatureSkillModule>()};

void PlayerControlModule::Awake() {
    m_moveModule = Dock()->GetModule<CarMoveModule>();
}

void PlayerControlModule::Init(const InitParams&) {
    m_moveModule = Dock()->GetModule<CarMoveModule>();
    m_isDrag = false;
    m_moveDir = glm::vec2(0.0f);
    m_touchHelper.Reset();
    m_onlyMoveWhenControl = PlayerDataManager::Instance()->PlayerInfo().onlyMoveWhenControl;
}

void PlayerControlModule::LateInit() {
    // After CarMoveModule's Init, which puts the car under control by default.
    if (m_moveModule && m_onlyMoveWhenControl) m_moveModule->SetUncontrol();
}

void PlayerControlModule::OnDragStart(const glm::vec2& pressedPos, const glm::vec2& pos) {
    m_isDrag = true;
    m_moveDir = pos - pressedPos;
    if (m_onlyMoveWhenControl && m_moveModule) m_moveModule->SetControl();
}

void PlayerControlModule::OnDragEvent(const glm::vec2& pressedPos, const glm::vec2& pos) {
    m_moveDir = pos - pressedPos;
}

void PlayerControlModule::OnDragEnd() {
    m_isDrag = false;
    if (m_onlyMoveWhenControl && m_moveModule) m_moveModule->SetUncontrol();
}

void PlayerControlModule::PollTouchBoard() {
    switch (m_touchHelper.Poll()) {
    case TouchDragAdapter::DragEvent::Begin:
        OnDragStart(m_touchHelper.PressedPos(), m_touchHelper.CurrentPos());
        break;
    case TouchDragAdapter::DragEvent::Drag:
        OnDragEvent(m_touchHelper.PressedPos(), m_touchHelper.CurrentPos());
        break;
    case TouchDragAdapter::DragEvent::End:
        OnDragEnd();
        break;
    case TouchDragAdapter::DragEvent::None:
        break;
    }
}

void PlayerControlModule::Update() {
    PollTouchBoard();
    if (m_moveModule) {
        glm::vec2 keys(0.0f);
        if (Engine::Input::GetKey(Engine::KeyCode::A)) keys.x = -1.0f;
        if (Engine::Input::GetKey(Engine::KeyCode::D)) keys.x += 1.0f;
        if (Engine::Input::GetKey(Engine::KeyCode::W)) keys.y = 1.0f;
        if (Engine::Input::GetKey(Engine::KeyCode::S)) keys.y -= 1.0f;
        if (keys != glm::vec2(0.0f)) m_moveModule->TurnToDir(glm::vec3(keys, 0.0f));
        if (m_isDrag) m_moveModule->TurnToDir(glm::vec3(m_moveDir, 0.0f));
    }
    CarDock* car = Dock();
    if (car->Data) car->ChangeEnergy(car->Data->energyRecovery * GameController::DeltaTime());
}

} // namespace Varkoss
