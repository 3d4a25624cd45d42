#pragma once

namespace App {

/// Keeps a played game going while the lobby is not built yet: whenever no battle runs it starts
/// the profile's current campaign level, and a few seconds after a battle ends it returns to the
/// lobby (which starts the next one). Call Tick once per frame, before the frame runs.
class PlaySession {
public:
    /// How long the outcome stays on screen before the next battle, unscaled game seconds (so a
    /// headless run, on its fixed frame time, repeats exactly).
    static constexpr double OUTCOME_SECONDS = 3.0;

    void Tick();

private:
    bool m_overSeen = false;
    double m_overAt = 0.0;
};

} // namespace App
