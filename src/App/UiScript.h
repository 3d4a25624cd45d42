#pragma once
#include "App/CommandLine.h"

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <iosfwd>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace Engine {
class InputSystem;
class Runtime;
class SceneObject;
} // namespace Engine

namespace App {

class Autopilot;

/// Finds windows, panels and their controls by the names a UI script uses:
///   "GameUI"                   the window or panel of that class itself;
///   "GameUI.PauseBtn"          a field of the window's component (its reflected fields);
///   "GarageUI.TurretSlots/2"   then, repeated: /N an element of an array field or the N-th
///                              child, /Name a child by name;
///   "LobbyUI/GarageBtn/Label"  children by name from the window's root.
/// Classes are the registered type names; only windows and panels the UI manager made count.
class UiControlFinder {
public:
    /// The scene object a name leads to, or null with `why` set (unknown class or field, a window
    /// not open, an index out of range, no such child).
    static Engine::SceneObject* Find(const std::string& name, std::string& why);
    /// The root object of the window or panel of class `className`, or null: `why` says whether
    /// the class is unknown (`known` false) or just has no instance yet.
    static Engine::SceneObject* FindWindow(const std::string& className, bool& known, std::string& why);
};

/// Plays a UI script: a JSON array of steps, one action per object (the format is in README).
/// Touches go in through the input system like a player's, on their own finger; the runner
/// runs the runtime's frames itself. A failed step stops the script with one line
/// "ui-script: step N (<the step as JSON>): <why>".
class UiScriptRunner {
public:
    /// The finger script touches use: clear of the autopilot's fingers.
    static constexpr int SCRIPT_FINGER = 5;
    static constexpr double DEFAULT_WAIT_WINDOW_SECONDS = 10.0;
    static constexpr double DEFAULT_LONG_PRESS_SECONDS = 1.0;
    static constexpr double DEFAULT_DRAG_SECONDS = 0.5;

    UiScriptRunner(Engine::Runtime& runtime, Engine::InputSystem& input);
    ~UiScriptRunner();
    UiScriptRunner(const UiScriptRunner&) = delete;
    UiScriptRunner& operator=(const UiScriptRunner&) = delete;

    /// Called before every frame the runner runs (the play session keeps its battle going).
    std::function<void()> beforeFrame;
    /// Turns drawing on or off (a headless run draws only the frames it saves); may be empty.
    std::function<void(bool)> setDrawing;

    /// Checks every step, then plays them in order; false with Error() set at the first failure.
    bool Run(const nlohmann::ordered_json& script);
    /// The failure line (without a newline), empty after a run that reached its end.
    const std::string& Error() const { return m_error; }
    size_t StepsRun() const { return m_stepsRun; }
    uint64_t Frames() const { return m_frames; }
    bool AutopilotOn() const { return m_pilotOn; }

    /// The line a finished script prints: {"steps", "frames", "seconds", "wallSeconds"}, the
    /// frames and game seconds of the last Run.
    std::string SummaryLine(double wallSeconds) const;

    /// Whether a script has a screenshot step (a headless run then draws offscreen).
    static bool WantsPictures(const nlohmann::ordered_json& script);
    /// Why a step is malformed, or empty when it is well formed.
    static std::string CheckStep(const nlohmann::ordered_json& step);

private:
    /// Plays one well-formed step; false with `why` set when it fails.
    bool Play(const nlohmann::ordered_json& step, std::string& why);
    /// One frame: the hook, the autopilot, the runtime's step.
    bool Frame(std::string& why);
    /// Runs frames until every injected event has been applied, then one more so what they
    /// started (a window opening) has run.
    bool Settle(std::string& why);
    double Now() const;
    /// The screen point at the centre of a control that can be touched, or false with `why`.
    bool TouchPoint(const std::string& name, glm::vec2& point, std::string& why);
    void TickAutopilot();

    Engine::Runtime& m_runtime;
    Engine::InputSystem& m_input;
    std::unique_ptr<Autopilot> m_pilot;
    bool m_pilotOn = false;
    std::string m_error;
    size_t m_stepsRun = 0;
    uint64_t m_frames = 0;
    double m_start = 0.0;
};

/// `varkoss --ui-script FILE [--headless] [--data-dir DIR] [--seed S] [--size WxH]`: boots the
/// game, plays the script and prints its summary line on `out` (0), or the failure line on `err`
/// (1). `atEnd`, when set, sees the runtime once the script has stopped (tests).
int RunUiScript(const Options& options, std::ostream& out, std::ostream& err,
                const std::function<void(Engine::Runtime&)>& atEnd = {});

} // namespace App
