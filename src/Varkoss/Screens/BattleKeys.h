#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Object.h"

#include <cstdint>

namespace Varkoss {

class CarDock;
class GameUI;

/// The desktop keys of the battle screen, living on its object (so they act exactly while the
/// screen shows): P or Escape pause; 1 to 5 press the turret buttons left to right; U presses
/// "upgrade all" while it shows; Q, E and R press the skill buttons; Space held rushes as the
/// rush button held does; F1 pauses and opens the help. Steering (W/A/S/D and the arrows) is the
/// car's own, and O (recycle) is the car's too. The pause window resumes on P or Escape.
class BattleKeys : public Engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    GameUI* Screen() const;
    void EndRush();
    /// The frame the screen showed in: the key that brought it back is not taken again.
    uint64_t m_shownFrame = 0;
    /// The car Space set rushing, while Space is held.
    Engine::Ref<CarDock> m_rushing;
};

} // namespace Varkoss
