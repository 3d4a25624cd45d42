#pragma once
#include "Varkoss/Entity/Module.h"
#include "Varkoss/Entity/RequireModuleAttribute.h"
#include "Varkoss/Vehicle/TouchDragAdapter.h"

#include <glm/glm.hpp>

namespace Varkoss {

class CarDock;
class CarMoveModule;

/// The player's input for the car: W/A/S/D or a drag on the battle screen's touch board turn it;
/// each frame the car's energy recovers. With the profile's "only move when controlled" option a
/// drag puts the car under control and its end releases it.
class PlayerControlModule : public Module<CarDock> {
public:
    static const RequireModuleAttribute RequireModules[2];

    explicit PlayerControlModule(CarDock& dock) : Module<CarDock>(dock) {}

    bool IsDrag() const { return m_isDrag; }
    /// The current drag vector, screen pixels (pointer minus pressed position).
    glm::vec2 MoveDir() const { return m_moveDir; }
    /// Carries a drag over to a replacement car (in-battle upgrade).
    void SetDragState(bool isDrag, const glm::vec2& moveDir) {
        m_isDrag = isDrag;
        m_moveDir = moveDir;
    }

    /// Touch-board drag events (the adapter reports them; the later touch board will call them).
    void OnDragStart(const glm::vec2& pressedPos, const glm::vec2& pos);
    void OnDragEvent(const glm::vec2& pressedPos, const glm::vec2& pos);
    void OnDragEnd();

    void Awake() override;
    void Init(const InitParams& param) override;
    /// Releases control when the profile asks to move only while steering.
    void LateInit() override;
    void Update() override;

private:
    void PollTouchBoard();

    CarMoveModule* m_moveModule = nullptr;
    TouchDragAdapter m_touchHelper;
    bool m_isDrag = false;
    glm::vec2 m_moveDir{0.0f};
    bool m_onlyMoveWhenControl = false;
};

} // namespace Varkoss
