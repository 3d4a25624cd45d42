#pragma once
#include <glm/glm.hpp>

namespace Engine {
class InputSystem;
class SceneObject;
} // namespace Engine

namespace Varkoss {
class ClassicMode;
class GameUI;
class Skill;
} // namespace Varkoss

namespace App {

/// Plays a campaign battle the way a player would, through the battle screen and the same input
/// paths: one finger (touch 0) stays down on the touch board and slides towards where the car
/// should head; a second (touch 1) taps the turret, "upgrade all" and skill buttons; a third
/// (touch 2) holds the rush button while enemies crowd the car. It reads only what the screen
/// and the battle show, so a seeded run plays the same every time.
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
    /// Frames between two taps of the tapping finger (down, up, a rest).
    static constexpr int TAP_FRAMES = 3;
    /// Rush while this many enemies are within AVOID_RADIUS and the energy is above RUSH_ENERGY.
    static constexpr int RUSH_CROWD = 4;
    static constexpr float RUSH_ENERGY = 0.5f;

    /// Turrets bought before the first "upgrade all"; one more is wanted per battle level after.
    static constexpr int BASE_TURRETS = 3;
    /// A free slot is filled rather than saved for an upgrade that costs over this many times
    /// the tool boxes at hand.
    static constexpr int FAR_UPGRADE_FACTOR = 3;
    /// Enemies within 12 units before an attack skill is worth more than saving for the upgrade.
    static constexpr int ATTACK_CROWD = 3;
    /// Below this share of its health the car's shield and heal come before anything else.
    static constexpr float URGENT_LIFE = 0.5f;

    /// A car that moved less than STUCK_DISTANCE in STUCK_FRAMES is wedged (against a crate in a
    /// corner, say): it backs out for ESCAPE_FRAMES, as a player would.
    static constexpr int STUCK_FRAMES = 300;
    static constexpr float STUCK_DISTANCE = 0.5f;
    static constexpr int ESCAPE_FRAMES = 180;

    static constexpr int STEER_FINGER = 0;
    static constexpr int TAP_FINGER = 1;
    static constexpr int RUSH_FINGER = 2;

    explicit Autopilot(Engine::InputSystem& input) : m_input(input) {}

    /// Looks at the battle and its screen and queues the next frame's touches. Call once per
    /// frame, before the frame runs. Does nothing outside Gaming.
    void Tick(Varkoss::ClassicMode& mode);
    /// Lifts every finger (battle over).
    void Release();

    int Taps() const { return m_taps; }

private:
    /// Where the car should head, a unit vector in world (= screen) axes.
    glm::vec2 SteerDirection(Varkoss::ClassicMode& mode, const glm::vec2& carPos) const;
    /// Enemies within AVOID_RADIUS of the car.
    int CrowdAround(Varkoss::ClassicMode& mode, const glm::vec2& carPos) const;
    void Steer(Varkoss::ClassicMode& mode, const glm::vec2& carPos);
    /// Enemies within `radius` of the car.
    int EnemiesWithin(Varkoss::ClassicMode& mode, const glm::vec2& carPos, float radius) const;
    /// Whether a member of the own side has less than `below` of its full health.
    bool SideHurt(Varkoss::ClassicMode& mode, float below) const;
    /// Whether casting the skill now would help: heal when hurt, the pulse and the ice fan into
    /// a crowd, the shield under fire, a missile at anything in range, attack boosts with many
    /// targets.
    bool IsUseful(const Varkoss::Skill& skill, Varkoss::ClassicMode& mode, const glm::vec2& carPos) const;
    /// Whether the skill would save the car now: shield or heal (or a pulse into a crowd) when
    /// its health is under URGENT_LIFE.
    bool IsUrgent(const Varkoss::Skill& skill, Varkoss::ClassicMode& mode, const glm::vec2& carPos) const;
    /// Shield, heal and pulse: skills that keep the car alive rather than add fire.
    static bool IsDefensive(const Varkoss::Skill& skill);
    /// The car's health over its full health (1 without a car).
    float CarLife(Varkoss::ClassicMode& mode) const;
    /// The control worth pressing now, or null: a turret when it has none; an urgent skill; the
    /// first BASE_TURRETS turrets (saved up for); a useful skill (an attack skill into a crowd,
    /// from what half the next upgrade leaves over); one more turret a
    /// battle level up to WantedTurrets; "upgrade all"; a turret for a free slot when the
    /// upgrade is far off; a skill (an attack skill only when useful) from what is left over
    /// after the next upgrade. In a crowd it keeps the price of the cheapest ready skill in hand.
    Engine::SceneObject* ChooseTap(Varkoss::ClassicMode& mode, Varkoss::GameUI& screen) const;
    /// Turrets worth carrying at the battle's level: BASE_TURRETS, then one more a level, within
    /// the car's limit.
    static int WantedTurrets(const Varkoss::ClassicMode& mode);
    void Rush(Varkoss::ClassicMode& mode, Varkoss::GameUI& screen, const glm::vec2& carPos);

    Engine::InputSystem& m_input;
    bool m_steering = false;
    glm::vec2 m_dir{0.0f, 1.0f};
    glm::vec2 m_lastFinger{0.0f};
    int m_stuckFrames = 0;
    glm::vec2 m_stuckFrom{0.0f};
    int m_escapeFrames = 0;
    glm::vec2 m_escapeDir{0.0f, -1.0f};
    bool m_escapeLeft = false;
    int m_tapRest = 0;
    int m_taps = 0;
    bool m_rushing = false;
    glm::vec2 m_rushPoint{0.0f};
};

} // namespace App
