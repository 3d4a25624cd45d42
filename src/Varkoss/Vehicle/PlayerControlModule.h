#pragma once
#include "Engine/Core/Object.h"
#include "Varkoss/Entity/Module.h"
#include "Varkoss/Entity/RequireModuleAttribute.h"

#include <glm/glm.hpp>

namespace Engine {
struct PointerEventData;
}
namespace GameBase::UI {
class TouchEventHelper;
}

namespace Varkoss {

class CarDock;
class CarMoveModule;

/// The player's input for the car: W/A/S/D or a drag on the running mode's touch board (the
/// battle screen's full-screen drag surface) turn it; each frame the car's energy recovers. With
/// the profile's "only move when controlled" option a drag puts the car under control and its end
/// releases it. Presses that land on the screen's buttons never reach the touch board.
class PlayerControlModule : public Module<CarDock> {
public:
    static const RequireModuleAttribute RequireModules[2];

    explicit PlayerControlModule(CarDock& dock) : Module<CarDock>(dock) {}

    bool IsDrag() const { return m_isDrag; }
    /// The current drag vector, screen pixels (pointer minus the touch board's pressed position).
    glm::vec2 MoveDir() const { return m_moveDir; }
    /// Carries a drag over to a replacement car (in-battle upgrade).
    void SetDragState(bool isDrag, const glm::vec2& moveDir) {
        m_isDrag = isDrag;
        m_moveDir = moveDir;
    }
    /// The touch board the drags come from, or null (no battle screen: keys only).
    GameBase::UI::TouchEventHelper* TouchBoard() const { return m_touchHelper.Get(); }

    // The touch board's begin-drag, drag and end-drag. Transient events: not stored.
    void OnDragStart(Engine::PointerEventData& e);
    void OnDragEvent(Engine::PointerEventData& e);
    void OnDragEnd(Engine::PointerEventData& e);

    /// Subscribes to the running mode's touch board.
    void Awake() override;
    /// Subscribes again when the mode's touch board changed since (a new battle screen).
    void Init(const InitParams& param) override;
    /// Releases control when the profile asks to move only while steering.
    void LateInit() override;
    void Update() override;
    void Destroy() override;

private:
    /// Moves the subscription to the running mode's touch board, if it is another one.
    void Listen();
    void Unlisten();

    CarMoveModule* m_moveModule = nullptr;
    Engine::Ref<GameBase::UI::TouchEventHelper> m_touchHelper;
    bool m_isDrag = false;
    glm::vec2 m_moveDir{0.0f};
    bool m_onlyMoveWhenControl = false;
};

} // namespace Varkoss
