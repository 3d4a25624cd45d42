#pragma once
#include "Engine/Core/SceneObject.h"
#include "Varkoss/Guide/GuideStep.h"

#include <glm/glm.hpp>

namespace Varkoss {

class TurretUIItem;

/// Makes the player build a turret of "TurretType" once an enemy comes into view (and, for
/// "Wave" 2 or more, from wave "Wave" + 1 on): the battle stands still, the player gets exactly
/// the turret's cost in tool boxes, and only a tap inside that turret's button goes through.
class GuideBuildTurret : public GuideStep {
public:
    /// The in-view rectangle's half-size, as a share of the screen's half-extent.
    static constexpr float VIEW_SHARE = 0.6f;

    explicit GuideBuildTurret(const GuideData& data);

    bool Check() override;
    bool Ready() override;
    bool DoGuide() override { return m_isFinish; }
    bool Finish() override;

    /// Whether an enemy (team 2) stands inside the rectangle centred on `car` with half-size
    /// VIEW_SHARE × `extent`.
    static bool EnemyInView(const glm::vec2& car, const glm::vec2& extent);
    /// The wave the step waits for (stored as "Wave" + 1).
    int Wave() const { return m_wave; }
    /// The highlighted button, or null.
    TurretUIItem* TargetButton() const;

protected:
    void OnPanelClick(Engine::PointerEventData& e) override;

private:
    int m_wave = 0;
    int m_turretType = 0;
    bool m_readyToStart = false;
    bool m_isFinish = false;
    Engine::Ref<Engine::SceneObject> m_targetBtn;
};

} // namespace Varkoss
