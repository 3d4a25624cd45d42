#pragma once
#include <glm/glm.hpp>

namespace Engine {
class InputSystem;
}

namespace Varkoss {
class ClassicMode;
}

namespace App {

/// Plays a campaign battle the way a player would, through the same input paths: it steers the
/// car with one long synthetic touch drag on the touch board (the finger stays down at the
/// screen centre and slides towards where the car should head), and spends tool boxes on
/// turrets and "upgrade all" through the classic mode's operations (the battle screen's buttons
/// stand there until the screen exists). Decisions come only from the battle's state, so a
/// seeded run plays the same every time.
class Autopilot {
public:
    /// Pixels from the press point to the finger: long enough to read as a steady drag.
    static constexpr float DRAG_LENGTH_PX = 120.0f;
    /// Enemies closer than this push the steering away, world units.
    static constexpr float AVOID_RADIUS = 6.0f;
    /// Tool boxes within this are fetched, world units.
    static constexpr float FETCH_RADIUS = 9.0f;
    /// The car keeps this far inside the map's edge, world units.
    static constexpr float EDGE_MARGIN = 3.0f;

    explicit Autopilot(Engine::InputSystem& input) : m_input(input) {}

    /// Looks at the battle and queues the next frame's touch input and purchases. Call once per
    /// frame, before the frame runs. Does nothing outside Gaming.
    void Tick(Varkoss::ClassicMode& mode);
    /// Lifts the finger (battle over).
    void Release();

    int TurretsBought() const { return m_turretsBought; }
    int Upgrades() const { return m_upgrades; }

private:
    /// Where the car should head, a unit vector in world (= screen) axes.
    glm::vec2 SteerDirection(Varkoss::ClassicMode& mode, const glm::vec2& carPos) const;
    void Spend(Varkoss::ClassicMode& mode);

    Engine::InputSystem& m_input;
    bool m_pressed = false;
    glm::vec2 m_dir{0.0f, 1.0f};
    glm::vec2 m_lastFinger{0.0f};
    float m_nextTurretTime = 0.0f;
    int m_nextTurretKind = 0;
    int m_turretsBought = 0;
    int m_upgrades = 0;
};

} // namespace App
