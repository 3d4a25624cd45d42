/*
 * Plays a list of JSON steps against the running game, as if a player were touching it.
 * RunUiScript reads the script, picks a window, offscreen or headless backend, boots the game and
 * hands the runtime to a runner. The runner checks all steps before playing the first, then turns
 * each into injected input, waits or checks on the scene. Whatever needs game time goes through
 * one frame function, so the hook, the autopilot and the frame count stay in step. Controls are
 * looked up by name again for each step, because frames in between can change the scene. A failure
 * travels back as a reason string and becomes a single line.
 */
#include "App/UiScript.h"

#include "App/Autopilot.h"
#include "App/GameBoot.h"
#include "App/PlayCommand.h"
#include "Engine/Backend/Headless/HeadlessBackend.h"
#include "Engine/Backend/Sdl/Media.h"
#include "Engine/Core/RectTransform.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Platform/PreferenceStore.h"
#include "Engine/Render/RenderSystem.h"
#include "Engine/Render/Screen.h"
#include "Engine/Resources/TypeRegistry.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/TextInput.h"
#include "Engine/UI/UISystem.h"
#include "GameBase/UI/UIManager.h"
#include "Varkoss/Battle/ClassicMode.h"
#include "Varkoss/Screens/WindowPop.h"
#include "Varkoss/Screens/WindowSlide.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>

namespace App {

using Json = nlohmann::ordered_json;

namespace {

// Width and height used when the options carry no size.
constexpr std::pair<int, int> kDefaultSize{1280, 720};

/// Splits "a/b/c" at '/'; empty parts are kept so "a//b" can be refused.
std::vector<std::string> SplitPath(const std::string& text) {
    // The result has at least one part: an empty text gives one empty part, so a caller may read
    // parts[0] unchecked. "a//b" gives "a", "", "b".
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t slash = text.find('/', start);
        parts.push_back(text.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) return parts;
        start = slash + 1;
    }
}

// Accepts a text only if all of it is an unsigned number: "12" gives 12, while "", "-1", "2a" and
// a number too large for size_t give nothing. Callers then treat the text as a name or refuse it.
std::optional<size_t> ParseIndex(const std::string& text) {
    size_t n = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
    return n;
}

// Brings both kinds of reference a field can hold, a scene object or a component on one, down to
// the scene object. Any other object, or null, gives null.
Engine::SceneObject* ObjectOf(Engine::Object* target) {
    if (auto* obj = dynamic_cast<Engine::SceneObject*>(target)) return obj;
    if (auto* c = dynamic_cast<Engine::Component*>(target)) return c->GetSceneObject();
    return nullptr;
}

// Looks at direct children only, and the first match wins when siblings share a name.
Engine::SceneObject* ChildNamed(Engine::SceneObject& parent, const std::string& name) {
    for (size_t i = 0; i < parent.ChildCount(); ++i)
        if (parent.GetChild(i)->Name() == name) return parent.GetChild(i);
    return nullptr;
}

/// The text a control shows: its own label, a text field's text, else the first label below it.
std::optional<std::string> TextOf(Engine::SceneObject& obj) {
    // The text field is asked before any label, so a control that has both reports what was typed
    // into it.
    if (auto* input = obj.GetComponent<Engine::UI::TextInput>()) return input->text;
    if (auto* text = obj.GetComponent<Engine::UI::Text>()) return text->text;
    if (auto* text = obj.GetComponentInChildren<Engine::UI::Text>(true)) return text->text;
    return std::nullopt;
}

// Writes the text as a JSON string, so a line break inside it shows as \n and the failure message
// stays on one line.
std::string Quoted(const std::string& s) {
    return Json(s).dump();
}

// Stream formatting drops trailing zeros: 10.0 reads "10" and 0.5 reads "0.5", where
// std::to_string would give "10.000000".
std::string Seconds(double s) {
    std::ostringstream out;
    out << s;
    return out.str();
}

} // namespace

// ---- finding controls ----------------------------------------------------------------------------

Engine::SceneObject* UiControlFinder::FindWindow(const std::string& className, bool& known,
                                                 std::string& why) {
    // `known` is set on every path, so a caller can tell a misspelled class, which no waiting will
    // cure, from a window that may still open.
    const Engine::TypeInfo* info = Engine::TypeRegistry::Find(className);
    known = info && info->kind == Engine::TypeKind::Component;
    if (!known) {
        why = "unknown window or panel '" + className + "'";
        return nullptr;
    }
    // No UI root yet, no window: asking the UI manager now would make it before its root.
    GameBase::UI::UIPanel* panel = nullptr;
    if (Engine::UI::UISystem::FindRoot(Engine::Runtime::Current())) {
        auto* manager = GameBase::UI::UIManager::Instance();
        panel = manager->GetWindow(info->type);
        if (!panel) panel = manager->GetPanel(info->type);
    }
    if (!panel) {
        why = "window " + className + " is not open";
        return nullptr;
    }
    // The object may be inactive: being open here means that an instance exists. Callers that care
    // about visibility test ActiveInHierarchy themselves.
    return panel->GetSceneObject();
}

Engine::SceneObject* UiControlFinder::Find(const std::string& name, std::string& why) {
    // The first '.' or '/' ends the class name and decides how the rest is read: '.' starts with a
    // field, '/' with a child. "GarageUI.TurretSlots/2" is cut at 8, leaving "TurretSlots/2". With
    // neither, the whole name is the class.
    const size_t cut = name.find_first_of("./");
    const std::string className = name.substr(0, cut);
    if (className.empty()) {
        why = "no window class in '" + name + "'";
        return nullptr;
    }
    bool known = false;
    Engine::SceneObject* root = FindWindow(className, known, why);
    if (!root) return nullptr;
    if (cut == std::string::npos) return root;

    std::vector<std::string> parts = SplitPath(name.substr(cut + 1));
    Engine::SceneObject* current = root;
    Json value; // the field's value while it is an array not yet indexed
    // Index of the first part still to be walked as a child: 0 after '/', 1 after a plain field, 2
    // after a field and its array index.
    size_t first = 0;
    // The path resolved so far, so that a failure names the exact place where the lookup stopped.
    std::string at = className;
    if (name[cut] == '.') {
        // A field: the window component's reflected fields, references kept as objects.
        const std::string& field = parts[0];
        // Picks the component whose registered name is the class asked for, since the root object
        // carries other components too.
        Engine::Component* window = nullptr;
        for (const auto& c : root->Components())
            if (Engine::TypeRegistry::NameOf(*c) == className) window = c.get();
        const Engine::TypeInfo* info =
            window ? Engine::TypeRegistry::Find(std::type_index(typeid(*window))) : nullptr;
        if (!info || !info->write) {
            why = className + " has no fields";
            return nullptr;
        }
        // Fields are read by serialising the component: the writer puts each object reference into
        // `targets` and leaves its index in the JSON. That reaches fields by name without knowing
        // the class, and the pointers lead back to the live objects.
        std::vector<Engine::Object*> targets;
        Engine::JsonWriteContext ctx;
        ctx.externals = &targets;
        nlohmann::json fields = nlohmann::json::object();
        Engine::JsonWriter writer(fields, ctx);
        info->write(window, writer);
        // A name such as "GameUI." has an empty field part and is refused here along with unknown
        // fields.
        auto it = fields.find(field);
        if (field.empty() || it == fields.end()) {
            why = className + " has no field '" + field + "'";
            return nullptr;
        }
        at = className + "." + field;
        // {"$external": i} is a reference; an array holds several.
        auto resolve = [&](const nlohmann::json& v) -> Engine::SceneObject* {
            if (!v.is_object() || !v.contains("$external")) return nullptr;
            const size_t i = v["$external"].get<size_t>();
            return i < targets.size() ? ObjectOf(targets[i]) : nullptr;
        };
        // Either the field itself or, after the block below, the one array element picked from it.
        nlohmann::json fieldValue = *it;
        first = 1;
        if (fieldValue.is_array()) {
            if (parts.size() < 2) {
                why = at + " is a list: name an element (" + at + "/N)";
                return nullptr;
            }
            const auto index = ParseIndex(parts[1]);
            if (!index) {
                why = at + " is a list: '" + parts[1] + "' is not an index";
                return nullptr;
            }
            // Indexes count from 0, so a list of 2 elements accepts /0 and /1 and refuses /2.
            if (*index >= fieldValue.size()) {
                why = at + " has " + std::to_string(fieldValue.size()) + " elements, no " + parts[1];
                return nullptr;
            }
            fieldValue = fieldValue[*index];
            at += "/" + parts[1];
            first = 2;
        }
        if (fieldValue.is_null()) {
            why = at + " is empty";
            return nullptr;
        }
        // A number, a string or a reference to something that is not in the scene resolves to null
        // and is reported as no control.
        current = resolve(fieldValue);
        if (!current) {
            why = at + " is not a control";
            return nullptr;
        }
    }
    for (size_t i = first; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        Engine::SceneObject* next = nullptr;
        // A part made only of digits is taken as an index, even if a child bears that name.
        // Everything else is matched by name, and an empty part, as in "a//b", matches nothing.
        if (const auto index = ParseIndex(part)) {
            if (*index >= current->ChildCount()) {
                why = at + " has " + std::to_string(current->ChildCount()) + " children, no " + part;
                return nullptr;
            }
            next = current->GetChild(*index);
        } else {
            next = part.empty() ? nullptr : ChildNamed(*current, part);
            if (!next) {
                why = at + " has no child '" + part + "'";
                return nullptr;
            }
        }
        at += "/" + part;
        current = next;
    }
    return current;
}

// ---- the runner ----------------------------------------------------------------------------------

UiScriptRunner::UiScriptRunner(Engine::Runtime& runtime, Engine::InputSystem& input)
    : m_runtime(runtime), m_input(input), m_pilot(std::make_unique<Autopilot>(input)) {}

// Defined here because the header only forward-declares Autopilot, and destroying the unique_ptr
// needs the full type.
UiScriptRunner::~UiScriptRunner() = default;

double UiScriptRunner::Now() const {
    // The clock behind every wait, timeout and drag. It has to move as frames are stepped, or
    // those loops would not end.
    return m_runtime.GetTime().unscaledTime;
}

bool UiScriptRunner::WantsPictures(const Json& script) {
    // Runs before the script has been checked, so it has to cope with a script that is no array
    // and with steps that are no objects.
    if (!script.is_array()) return false;
    for (const auto& step : script)
        if (step.is_object() && step.contains("screenshot")) return true;
    return false;
}

std::string UiScriptRunner::CheckStep(const Json& step) {
    static const std::vector<std::string> kActions = {
        "waitWindow", "tap",        "longPress",   "drag",         "type",      "wait",
        "autopilot",  "expectText", "expectShown", "expectHidden", "screenshot"};
    if (!step.is_object()) return "a step is an object with one action";
    std::string action;
    // Finds the single action key. Other keys are passed over here and judged below, once the
    // action that decides what may accompany it is known.
    for (const auto& [key, value] : step.items()) {
        if (std::find(kActions.begin(), kActions.end(), key) == kActions.end()) continue;
        if (!action.empty()) return "two actions in one step ('" + action + "' and '" + key + "')";
        action = key;
    }
    if (action.empty())
        return "no action (one of waitWindow, tap, longPress, drag, type, wait, autopilot, "
               "expectText, expectShown, expectHidden, screenshot)";
    // What each action may carry besides itself.
    std::vector<std::string> allowed;
    // Actions without a line here take no further keys, so {"tap": "GameUI", "seconds": 1} is
    // refused.
    if (action == "waitWindow") allowed = {"timeout"};
    if (action == "longPress") allowed = {"seconds"};
    if (action == "drag") allowed = {"to", "seconds", "hold"};
    if (action == "expectText") allowed = {"equals", "contains"};
    for (const auto& [key, value] : step.items()) {
        if (key == action) continue;
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            return "'" + key + "' does not go with " + action;
        // Play reads these values without testing their type, so the type and the range have to be
        // settled here.
        if ((key == "timeout" || key == "seconds" || key == "hold") &&
            (!value.is_number() || value.get<double>() < 0.0))
            return "'" + key + "' must be a number of seconds, 0 or more";
        if ((key == "to" || key == "equals" || key == "contains") && !value.is_string())
            return "'" + key + "' must be a string";
    }
    const Json& arg = step[action];
    if (action == "wait") {
        if (!arg.is_number() || arg.get<double>() < 0.0) return "wait takes a number of seconds, 0 or more";
    } else if (action == "autopilot") {
        if (!arg.is_boolean()) return "autopilot takes true or false";
    } else if (!arg.is_string() || arg.get<std::string>().empty()) {
        return action + " takes a non-empty string";
    }
    if (action == "drag" && !step.contains("to")) return "drag needs 'to'";
    // The comparison is true when both keys are there or both are missing, so exactly one of them
    // passes.
    if (action == "expectText" && step.contains("equals") == step.contains("contains"))
        return "expectText needs one of 'equals' or 'contains'";
    return "";
}

void UiScriptRunner::TickAutopilot() {
    if (!m_pilotOn) return;
    // Three cases: with no battle the pilot stays on and waits, with a battle running it plays,
    // and with a battle that is over it is switched off.
    Varkoss::ClassicMode* mode = Varkoss::ClassicMode::Instance();
    if (mode && !mode->IsGameOver()) {
        m_pilot->Tick(*mode);
        return;
    }
    // It plays one battle: once that is over, it lets go. Before a battle it waits for one.
    if (mode) {
        m_pilot->Release();
        // A new pilot replaces the used one, so nothing it remembered of this battle reaches the
        // next.
        m_pilot = std::make_unique<Autopilot>(m_input);
        m_pilotOn = false;
    }
}

bool UiScriptRunner::Frame(std::string& why) {
    // Tested before anything else, so no further frame runs once quitting was requested.
    if (m_runtime.QuitRequested()) {
        why = "the window was closed";
        return false;
    }
    if (beforeFrame) beforeFrame();
    // Comes before the runtime's step, so the pilot acts on the state the last frame left and its
    // input is queued before this frame runs.
    TickAutopilot();
    m_runtime.Step();
    // Counts only frames the runtime has stepped; a refused frame is left out of the summary.
    ++m_frames;
    return true;
}

bool UiScriptRunner::Settle(std::string& why) {
    // A press and its release take two frames; a guard against events that never apply.
    for (int i = 0; i < 600 && m_input.PendingEvents() > 0; ++i)
        if (!Frame(why)) return false;
    // Reached with an empty queue or after the 600 frames of the guard; running into the guard is
    // not itself a failure.
    return Frame(why);
}

bool UiScriptRunner::TouchPoint(const std::string& name, glm::vec2& point, std::string& why) {
    // As a player waits for a window to finish sliding or popping in before pressing on it.
    for (int i = 0; i < 600 && (Varkoss::WindowSlide::Busy() || Varkoss::WindowPop::AnyRunning()); ++i)
        if (!Frame(why)) return false;
    // Looked up after the waiting above, since those frames can create or remove objects. No frame
    // runs between here and the return, so the point matches the control as it stands.
    Engine::SceneObject* control = UiControlFinder::Find(name, why);
    if (!control) return false;
    if (!control->ActiveInHierarchy()) {
        why = name + " is hidden";
        return false;
    }
    // Brings the rectangles up to date first, so the corners read below include changes made since
    // the last layout.
    if (auto* ui = Engine::UI::UISystem::Of(m_runtime)) ui->UpdateLayout();
    if (const Engine::RectTransform* rect = control->GetRectTransform()) {
        glm::vec3 corners[4];
        rect->WorldCorners(corners);
        // The mean of two opposite corners is the centre: (100, 200) and (300, 260) give (200,
        // 230).
        point = glm::vec2(corners[0] + corners[2]) * 0.5f;
    } else {
        point = glm::vec2(control->GetTransform().Position());
    }
    const glm::ivec2 screen = Engine::Screen::Size();
    // Left and top edges count as on screen, the far ones do not: on a width of 1280, x = 0 passes
    // and x = 1280 fails. The finite test is needed because NaN would slip through every
    // comparison.
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || point.x < 0.0f || point.y < 0.0f ||
        point.x >= static_cast<float>(screen.x) || point.y >= static_cast<float>(screen.y)) {
        why = name + " is off screen (at " + Seconds(std::round(point.x)) + ", " +
              Seconds(std::round(point.y)) + " on " + std::to_string(screen.x) + "x" +
              std::to_string(screen.y) + ")";
        return false;
    }
    return true;
}

// Relies on CheckStep having accepted the step: values are read with their expected type and no
// further test.
bool UiScriptRunner::Play(const Json& step, std::string& why) {
    auto number = [&](const char* key, double fallback) {
        return step.contains(key) ? step[key].get<double>() : fallback;
    };
    auto waitFor = [&](double seconds) {
        // The small tolerance absorbs rounding in summed frame times. With frames of 1/60 s, 0.5 s
        // takes 30 frames and not a 31st because the sum fell a hair short. Zero seconds runs no
        // frame.
        const double until = Now() + seconds;
        while (Now() < until - 1e-9)
            if (!Frame(why)) return false;
        return true;
    };

    if (step.contains("waitWindow")) {
        const std::string cls = step["waitWindow"].get<std::string>();
        const double timeout = number("timeout", DEFAULT_WAIT_WINDOW_SECONDS);
        const double until = Now() + timeout;
        // Looks first, then checks the time, then runs a frame, so a timeout of 0 still gets one
        // look.
        while (true) {
            bool known = false;
            std::string notYet;
            Engine::SceneObject* window = UiControlFinder::FindWindow(cls, known, notYet);
            // An unknown class fails at once instead of using up the timeout.
            if (!known) {
                why = notYet;
                return false;
            }
            // An instance that exists but is inactive does not count yet, and the wait goes on.
            if (window && window->ActiveInHierarchy()) return true;
            if (Now() >= until - 1e-9) {
                why = "no " + cls + " shown within " + Seconds(timeout) + " s";
                return false;
            }
            if (!Frame(why)) return false;
        }
    }
    if (step.contains("tap")) {
        glm::vec2 point;
        if (!TouchPoint(step["tap"].get<std::string>(), point, why)) return false;
        m_input.InjectClick(point, SCRIPT_FINGER);
        return Settle(why);
    }
    if (step.contains("longPress")) {
        glm::vec2 point;
        if (!TouchPoint(step["longPress"].get<std::string>(), point, why)) return false;
        m_input.InjectPointerDown(point, SCRIPT_FINGER);
        // One frame delivers the press before the time starts to count, so the finger is down for
        // the whole of `seconds`.
        if (!Frame(why) || !waitFor(number("seconds", DEFAULT_LONG_PRESS_SECONDS))) return false;
        m_input.InjectPointerUp(point, SCRIPT_FINGER);
        return Settle(why);
    }
    if (step.contains("drag")) {
        glm::vec2 from, to;
        // Both ends are found before the finger goes down, because finding one may run frames. The
        // target point stays fixed for the whole drag, even if that control moves meanwhile.
        if (!TouchPoint(step["drag"].get<std::string>(), from, why) ||
            !TouchPoint(step["to"].get<std::string>(), to, why))
            return false;
        const double seconds = number("seconds", DEFAULT_DRAG_SECONDS);
        m_input.InjectPointerDown(from, SCRIPT_FINGER);
        if (!Frame(why)) return false;
        // Held still first, as a long press that lifts a garage item before it moves.
        if (step.contains("hold") && !waitFor(number("hold", 0.0))) return false;
        // The finger moves evenly in game time, a move every frame.
        const double start = Now();
        while (Now() - start < seconds - 1e-9) {
            // Aims one frame of 1/60 s ahead, as the move is applied by the frame that follows.
            // For 0.5 s the first t is (1/60) / 0.5 = 0.033, and at 29/60 s it reaches 1; the
            // clamp stops it from overshooting. A drag of 0 s skips the loop, so nothing is
            // divided by zero.
            const float t = static_cast<float>(std::min(1.0, (Now() - start + 1.0 / 60.0) / seconds));
            m_input.InjectPointerMove(from + (to - from) * t, SCRIPT_FINGER);
            if (!Frame(why)) return false;
        }
        // Puts the finger exactly on the target before the release, which is also the only move a
        // drag of 0 s makes.
        m_input.InjectPointerMove(to, SCRIPT_FINGER);
        m_input.InjectPointerUp(to, SCRIPT_FINGER);
        return Settle(why);
    }
    if (step.contains("type")) {
        // The step names no control: an earlier step, such as a tap on the field, must have given
        // it the focus.
        Engine::UI::TextInput* field = Engine::UI::TextInput::Focused();
        if (!field || !field->GetSceneObject()->ActiveInHierarchy()) {
            why = "no text input has the focus";
            return false;
        }
        m_input.InjectText(step["type"].get<std::string>());
        return Settle(why);
    }
    if (step.contains("wait")) return waitFor(step["wait"].get<double>());
    if (step.contains("autopilot")) {
        const bool on = step["autopilot"].get<bool>();
        // Lets go only if the pilot was on. Switching it on just sets the flag, and the pilot
        // first acts in the next frame, so this step takes no game time.
        if (!on && m_pilotOn) {
            m_pilot->Release();
            m_pilot = std::make_unique<Autopilot>(m_input);
        }
        m_pilotOn = on;
        return true;
    }
    if (step.contains("expectText")) {
        const std::string name = step["expectText"].get<std::string>();
        // Checks the state as it is now, without running a frame or waiting. It does not ask
        // whether the control is visible, so the text of a hidden one can match too.
        Engine::SceneObject* control = UiControlFinder::Find(name, why);
        if (!control) return false;
        const std::optional<std::string> shown = TextOf(*control);
        if (!shown) {
            why = name + " shows no text";
            return false;
        }
        // CheckStep lets exactly one of the two keys through, so the other branch can count on
        // "contains".
        if (step.contains("equals")) {
            const std::string want = step["equals"].get<std::string>();
            if (*shown == want) return true;
            why = name + " reads " + Quoted(*shown) + ", expected " + Quoted(want);
        } else {
            const std::string want = step["contains"].get<std::string>();
            if (shown->find(want) != std::string::npos) return true;
            why = name + " reads " + Quoted(*shown) + ", which does not contain " + Quoted(want);
        }
        return false;
    }
    if (step.contains("expectShown") || step.contains("expectHidden")) {
        const bool wantShown = step.contains("expectShown");
        const std::string name = step[wantShown ? "expectShown" : "expectHidden"].get<std::string>();
        Engine::SceneObject* control = UiControlFinder::Find(name, why);
        if (!control) {
            // A window never made is not shown; an unknown name is still an error.
            bool known = false;
            std::string ignored;
            // Only a bare class name gets this leniency. Before GameUI was ever made, expectHidden
            // on "GameUI" passes, but "GameUI.PauseBtn" fails as not open. The second lookup
            // writes to `ignored`, so `why` keeps the first reason.
            const bool bare = name.find_first_of("./") == std::string::npos;
            if (!wantShown && bare && !UiControlFinder::FindWindow(name, known, ignored) && known)
                return true;
            return false;
        }
        const bool shown = control->ActiveInHierarchy();
        if (shown == wantShown) return true;
        why = name + (shown ? " is shown" : " is hidden");
        return false;
    }
    if (step.contains("screenshot")) {
        const std::string file = step["screenshot"].get<std::string>();
        // Draws just the one frame to be saved. Drawing is switched off again before the result is
        // looked at, so it is also off after a failed frame.
        if (setDrawing) setDrawing(true);
        const bool framed = Frame(why);
        if (setDrawing) setDrawing(false);
        if (!framed) return false;
        if (!Engine::SaveScreenshot(m_runtime, file)) {
            why = "cannot write " + file;
            return false;
        }
        // A window writes the frame after the call.
        if (!m_runtime.GetBackend().IsHeadless()) return Frame(why);
        return true;
    }
    // Every action CheckStep accepts has a branch above. One added to its list but not here would
    // end up at this message.
    why = "unknown action";
    return false;
}

bool UiScriptRunner::Run(const Json& script) {
    // Clears what the last run left, so Error and SummaryLine speak of this run only. The
    // autopilot is not reset: if it was left on, it stays on.
    m_error.clear();
    m_stepsRun = 0;
    m_frames = 0;
    m_start = Now();
    if (!script.is_array()) {
        m_error = "ui-script: the script is not a JSON array of steps";
        return false;
    }
    auto fail = [&](size_t index, const std::string& why) {
        // Steps are numbered from 1 in the message, and the step itself is quoted as JSON.
        m_error = "ui-script: step " + std::to_string(index + 1) + " (" + script[index].dump() + "): " + why;
        return false;
    };
    // A separate pass over all steps, so a malformed last step is reported before the first one
    // has touched the game.
    for (size_t i = 0; i < script.size(); ++i)
        if (std::string why = CheckStep(script[i]); !why.empty()) return fail(i, why);
    for (size_t i = 0; i < script.size(); ++i) {
        std::string why;
        if (!Play(script[i], why)) return fail(i, why);
        // Counts finished steps: a failure in step 3 leaves 2.
        ++m_stepsRun;
    }
    return true;
}

std::string UiScriptRunner::SummaryLine(double wallSeconds) const {
    Json line;
    line["steps"] = m_stepsRun;
    line["frames"] = m_frames;
    // Measured up to this call, so frames run after the script but before it would be counted in.
    line["seconds"] = Now() - m_start;
    line["wallSeconds"] = wallSeconds;
    return line.dump();
}

// ---- the command ---------------------------------------------------------------------------------

int RunUiScript(const Options& options, std::ostream& out, std::ostream& err,
                const std::function<void(Engine::Runtime&)>& atEnd) {
    // Taken before the file is read, so the wall time includes loading and booting, not just the
    // script.
    const auto start = std::chrono::steady_clock::now();
    Json script;
    {
        std::ifstream in(*options.uiScript, std::ios::binary);
        if (!in) {
            err << "ui-script: cannot read " << *options.uiScript << "\n";
            return 1;
        }
        // With exceptions off, bad JSON comes back as a discarded value, tested next.
        script = Json::parse(in, nullptr, false);
        if (script.is_discarded()) {
            err << "ui-script: " << *options.uiScript << " is not JSON\n";
            return 1;
        }
    }
    // Declared ahead of the runtime, so it is destroyed after it and lasts until the function
    // returns.
    Engine::DataFolderLock lock;
    // A value here is the exit code to leave with, before any backend exists.
    if (const auto stop = ClaimGame(options, lock)) return *stop;
    const auto [width, height] = options.size.value_or(kDefaultSize);
    // Needed this early because it decides between the offscreen and the plain headless backend.
    const bool pictures = UiScriptRunner::WantsPictures(script);
    std::unique_ptr<Engine::Backend> backend;
    bool headless = options.headless;
    if (!headless) {
        if (Engine::DisplayAvailable()) backend = Engine::CreateWindowBackend("Varkoss", width, height);
        // Covers both having no display and a window that could not be made; either way the script
        // still runs.
        if (!backend) {
            err << "varkoss: no display to open a window on; running the script headless\n";
            headless = true;
        }
    }
    // Headless: offscreen only when the script saves pictures, drawing only the frames it saves.
    if (headless && pictures) backend = Engine::CreateOffscreenBackend(width, height);
    // Also the fallback when no offscreen backend could be made.
    if (headless && !backend) backend = std::make_unique<Engine::HeadlessBackend>(60);
    Engine::Runtime runtime(std::move(backend));
    // The flag is true only for a headless run that saves no pictures.
    auto media = GameBoot::InstallSystems(runtime, headless && !pictures);
    if (headless) {
        // Without a window the size is set by hand; TouchPoint measures its points against the
        // screen size.
        media->render->SetScreenSize(width, height);
        if (pictures) media->render->SetDrawing(false);
    }
    Engine::PreferenceStore::CloseShared(); // the data folder's own preferences
    GameBoot::BootGame(runtime, options);

    // Stepped directly, not by the runner, so this frame is missing from the summary's count.
    runtime.Step(); // the controller's start: the UI root, the lobby, volumes, guide

    UiScriptRunner runner(runtime, *media->input);
    // In a window the hook stays empty, and a screenshot step leaves drawing alone.
    if (headless && pictures) runner.setDrawing = [&](bool on) { media->render->SetDrawing(on); };
    const bool ok = runner.Run(script);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (ok)
        out << runner.SummaryLine(wall) << std::endl;
    else
        err << runner.Error() << std::endl;
    // Runs after a failed script as well, while the scene still exists, so the caller can inspect
    // it.
    if (atEnd) atEnd(runtime);
    // The scene is taken down while the runtime and its systems are still alive; both go when the
    // function returns.
    GameBoot::DestroyScene(runtime);
    Engine::PreferenceStore::CloseShared();
    return ok ? 0 : 1;
}

} // namespace App
