/*
 * Tests UI scripts at two levels: steps played by UiScriptRunner in a battle that is already
 * running, and the whole command through App::RunUiScript with a script file and a data folder of
 * its own. Play returns the failure line, or an empty string, so most checks compare one script
 * with one text. A fixture test keeps one runner for all its Play calls, so the battle, the open
 * windows and the autopilot carry over from script to script. The command test starts in the lobby
 * and compares two runs with the same seed.
 */
#include "App/UiScript.h"
#include "App/Autopilot.h"
#include "App/ProfileCommand.h"
#include "BattleFixture.h"
#include "Engine/Core/PointerEventData.h"
#include "Engine/Core/RectTransform.h"
#include "Engine/Platform/DataFolder.h"
#include "Engine/Render/Screen.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/TextInput.h"
#include "GameBase/UI/UIManager.h"
#include "Varkoss/Screens/GameUI.h"
#include "Varkoss/Screens/PauseUI.h"
#include "Varkoss/Vehicle/CarDock.h"

#include <fstream>
#include <sstream>

namespace {

using Json = nlohmann::ordered_json;

/// Notes when its object is pressed, released and dragged, in frames.
class TouchLog : public Engine::Component {
public:
    std::vector<std::string> events;
    // Frame numbers of the latest press and release; their difference is how long the control was
    // held.
    uint64_t downFrame = 0, upFrame = 0;
    glm::vec2 lastDrag{0.0f};
    void OnPointerDown(Engine::PointerEventData&) override {
        events.push_back("down");
        downFrame = GetSceneObject()->GetRuntime().GetTime().frameCount;
    }
    void OnPointerUp(Engine::PointerEventData&) override {
        events.push_back("up");
        upFrame = GetSceneObject()->GetRuntime().GetTime().frameCount;
    }
    void OnBeginDrag(Engine::PointerEventData&) override { events.push_back("begin"); }
    // Drag moves are left out of events because their number depends on the duration of the drag;
    // only the last position is kept.
    void OnDrag(Engine::PointerEventData& e) override { lastDrag = e.position; }
    void OnEndDrag(Engine::PointerEventData& e) override {
        events.push_back("end");
        // The end of the drag overwrites the position, so lastDrag finishes as the point of
        // release.
        lastDrag = e.position;
    }
};

class UiScriptTest : public TestSupport::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // A fatal failure in SetUp skips the test body, so no test runs without a battle or a
        // runner.
        ASSERT_TRUE(StartBattle(1));
        runner = std::make_unique<App::UiScriptRunner>(RT(), *Input());
    }
    void TearDown() override {
        // The runner works on the battle's runtime and input, so it has to go before the base
        // class takes those down.
        runner.reset();
        BattleTest::TearDown();
    }
    /// Plays a script given as JSON text; the failure line, or "" when it ran to its end.
    std::string Play(const std::string& script) {
        // Text that is not JSON throws here and ends the test. JSON of the wrong shape reaches the
        // runner, which reports it through Error().
        runner->Run(Json::parse(script));
        return runner->Error();
    }
    // Valid only while a battle screen exists, which SetUp has made sure of.
    Varkoss::GameUI& Screen() { return *Varkoss::GameUI::Current(); }
    std::unique_ptr<App::UiScriptRunner> runner;
};

TEST_F(UiScriptTest, TapsGoThroughTheRealInputPathAndChecksReadTheScreen) {
    // Pause from the battle screen's button, check the pause window, resume from its child.
    EXPECT_EQ(Play(R"([
        {"waitWindow": "GameUI", "timeout": 2},
        {"expectShown": "GameUI.PauseBtn"},
        {"tap": "GameUI.PauseBtn"},
        {"expectShown": "PauseUI"},
        {"expectHidden": "GameUI"},
        {"expectText": "PauseUI/Body/Title/Label", "equals": "暂停"},
        {"expectText": "PauseUI.continueBtn", "contains": "继"},
        {"tap": "PauseUI.continueBtn"},
        {"expectShown": "GameUI"},
        {"expectHidden": "PauseUI"},
        {"wait": 0.5}
    ])"),
              "");
    // Every step of the script counts, the checks as well as the taps and waits.
    EXPECT_EQ(runner->StepsRun(), 11u);
    EXPECT_FALSE(Mode()->IsGameOver());
    // The closing wait of 0.5 s alone takes 30 frames at 60 frames a second; the other steps may
    // add more, hence the lower bound.
    EXPECT_GE(runner->Frames(), 30u);
}

TEST_F(UiScriptTest, LongPressHoldsAndDragMovesFromOneControlToAnother) {
    // The log sits on the button's own object, so it receives the pointer events the button gets.
    auto* rushLog = Screen().RushButtonObject()->AddComponent<TouchLog>();
    ASSERT_EQ(Play(R"([{"longPress": "GameUI.RushButton", "seconds": 0.5}])"), "");
    EXPECT_EQ(rushLog->events, (std::vector<std::string>{"down", "up"}));
    // Half a second is 30 frames, and the release comes about one frame later. The tolerance
    // accepts 30 to 32.
    EXPECT_NEAR(static_cast<double>(rushLog->upFrame - rushLog->downFrame), 31.0, 1.0);

    auto* boardLog = Screen().TouchBoard->GetSceneObject()->AddComponent<TouchLog>();
    ASSERT_EQ(Play(R"([{"drag": "GameUI.TouchBoard", "to": "GameUI.PauseBtn", "seconds": 0.25}])"), "");
    // The release is reported before the end of the drag, and the drag begins once however many
    // moves follow.
    EXPECT_EQ(boardLog->events, (std::vector<std::string>{"down", "begin", "up", "end"}));
    // The expected end is worked out from the button's current layout, so moving the button on the
    // screen does not break the test.
    const glm::vec2 target = Varkoss::GameUI::ScreenPoint(*Screen().PauseButton());
    EXPECT_NEAR(boardLog->lastDrag.x, target.x, 1.0f);
    EXPECT_NEAR(boardLog->lastDrag.y, target.y, 1.0f);
}

TEST_F(UiScriptTest, TypeFillsTheFocusedFieldAndTheAutopilotPlaysUntilSwitchedOff) {
    // Nothing has the focus yet, so typing must fail. The message repeats the step as compact
    // JSON.
    EXPECT_EQ(Play(R"([{"type": "名字"}])"),
              R"(ui-script: step 1 ({"type":"名字"}): no text input has the focus)");
    // The battle screen is not used for typing; a bare field is built under the UI root and
    // focused directly, without a tap.
    Engine::SceneObject* box = RT().CreateObject("Name", GameBase::UI::UIManager::Instance()->UIRoot.Get());
    box->UseRectTransform().sizeDelta = {200, 40};
    box->AddComponent<Engine::UI::Image>();
    auto* field = box->AddComponent<Engine::UI::TextInput>();
    field->Focus();
    EXPECT_EQ(Play(R"([{"type": "车手一号"}])"), "");
    EXPECT_EQ(field->text, "车手一号");

    Varkoss::CarDock* car = Mode()->PlayerCar.Get();
    // A copy of the position, since the car moves while the next script plays.
    const glm::vec3 before = car->GetTransform().Position();
    EXPECT_EQ(Play(R"([{"autopilot": true}, {"wait": 4}])"), "");
    // The autopilot is a state of the runner and not of the step, so it is still on after the
    // script has ended.
    EXPECT_TRUE(runner->AutopilotOn());
    EXPECT_GT(glm::length(car->GetTransform().Position() - before), 1.0f) << "the autopilot steered";
    // The short wait gives the input some frames in which the steering finger can lift.
    EXPECT_EQ(Play(R"([{"autopilot": false}, {"wait": 0.2}])"), "");
    EXPECT_FALSE(runner->AutopilotOn());
    EXPECT_EQ(Input()->FindTouch(App::Autopilot::STEER_FINGER), nullptr) << "its finger lifted";

    // Once its battle is over it lets go by itself.
    EXPECT_EQ(Play(R"([{"autopilot": true}, {"wait": 0.1}])"), "");
    // The battle is ended directly, between scripts, so the autopilot can notice it only in the
    // frames of the next Play.
    Mode()->GameOver(false);
    EXPECT_EQ(Play(R"([{"wait": 0.1}])"), "");
    EXPECT_FALSE(runner->AutopilotOn());
}

TEST_F(UiScriptTest, EachFailureNamesItsStepAndWhy) {
    Engine::SceneObject* pause = Screen().PauseButton();
    // The child count and the wave text are read from the live screen, so the expected messages
    // follow the prefab and not a fixed copy of it.
    const size_t pauseChildren = pause->ChildCount();
    const std::string wave = Screen().CurWave->text;
    // Each case runs behind a step that passes, so a correct message must say 2; a number counted
    // from 0 would show up.
    const std::string step2 = "ui-script: step 2 (";
    // The step is written as compact JSON with its keys in the order the message shows, because
    // the same text is used both as script and as expected output.
    struct Case {
        std::string step;
        std::string why;
    };
    // The cases cover names that do not resolve, targets in the wrong state, texts that do not
    // match, and steps with a wrong shape. Json(wave).dump() adds the quotes and escapes with
    // which the message shows the text.
    const std::vector<Case> cases = {
        {R"({"tap":"Nowhere.Btn"})", "unknown window or panel 'Nowhere'"},
        {R"({"tap":"GameUI.NoSuchField"})", "GameUI has no field 'NoSuchField'"},
        {R"({"tap":"GameUI.NumImages"})", "GameUI.NumImages is a list: name an element (GameUI.NumImages/N)"},
        {R"({"tap":"GameUI.NumImages/0"})", "GameUI.NumImages/0 is not a control"},
        {R"({"tap":"GameUI.NumImages/x"})", "GameUI.NumImages is a list: 'x' is not an index"},
        {R"({"tap":"GameUI.PauseBtn/99"})",
         "GameUI.PauseBtn has " + std::to_string(pauseChildren) + " children, no 99"},
        {R"({"tap":"GameUI/NoChild"})", "GameUI has no child 'NoChild'"},
        {R"({"tap":"PauseUI/Body"})", "window PauseUI is not open"},
        {R"({"waitWindow":"PauseUI","timeout":0.5})", "no PauseUI shown within 0.5 s"},
        {R"({"waitWindow":"Nowhere"})", "unknown window or panel 'Nowhere'"},
        {R"({"expectText":"GameUI.CurWave","equals":"第九波"})",
         "GameUI.CurWave reads " + Json(wave).dump() + ", expected \"第九波\""},
        {R"({"expectText":"GameUI.CurWave","contains":"zz"})",
         "GameUI.CurWave reads " + Json(wave).dump() + ", which does not contain \"zz\""},
        {R"({"expectText":"GameUI.PauseBtn/99","equals":""})",
         "GameUI.PauseBtn has " + std::to_string(pauseChildren) + " children, no 99"},
        {R"({"expectHidden":"GameUI"})", "GameUI is shown"},
        {R"({"expectShown":"PauseUI"})", "window PauseUI is not open"},
        {R"({"screenshot":"/nonexistent/dir/shot.png"})", "cannot write /nonexistent/dir/shot.png"},
        // Malformed steps.
        {R"({"jump":1})", "no action (one of waitWindow, tap, longPress, drag, type, wait, autopilot, "
                          "expectText, expectShown, expectHidden, screenshot)"},
        {R"({"tap":"GameUI","wait":1})", "two actions in one step ('tap' and 'wait')"},
        {R"({"tap":"GameUI.PauseBtn","seconds":1})", "'seconds' does not go with tap"},
        {R"({"wait":-1})", "wait takes a number of seconds, 0 or more"},
        {R"({"waitWindow":"GameUI","timeout":"soon"})", "'timeout' must be a number of seconds, 0 or more"},
        {R"({"autopilot":"yes"})", "autopilot takes true or false"},
        {R"({"tap":""})", "tap takes a non-empty string"},
        {R"({"drag":"GameUI.TouchBoard"})", "drag needs 'to'"},
        {R"({"expectText":"GameUI.CurWave"})", "expectText needs one of 'equals' or 'contains'"},
        {R"(7)", "a step is an object with one action"},
    };
    for (const Case& c : cases) {
        // For {"tap":"PauseUI/Body"} the full line is: ui-script: step 2 ({"tap":"PauseUI/Body"}):
        // window PauseUI is not open. The same battle serves all cases, so none of them may leave
        // GameUI hidden.
        EXPECT_EQ(Play("[{\"expectShown\":\"GameUI\"}," + c.step + "]"), step2 + c.step + "): " + c.why);
        EXPECT_EQ(runner->Error().find('\n'), std::string::npos);
    }

    // Hidden, then off screen.
    pause->SetActive(false);
    // A wait of 0 is a valid step that takes the first number, so the failing one is again step 2.
    EXPECT_EQ(Play(R"([{"wait":0},{"tap":"GameUI.PauseBtn"}])"),
              R"(ui-script: step 2 ({"tap":"GameUI.PauseBtn"}): GameUI.PauseBtn is hidden)");
    EXPECT_EQ(Play(R"([{"wait":0},{"expectShown":"GameUI.PauseBtn"}])"),
              R"(ui-script: step 2 ({"expectShown":"GameUI.PauseBtn"}): GameUI.PauseBtn is hidden)");
    pause->SetActive(true);
    // The button is active again but lies 5000 units away, so it is refused for its position and
    // not for being hidden.
    pause->GetRectTransform()->anchoredPosition += glm::vec2(0.0f, 5000.0f);
    // Only the start of the message is compared, because the coordinates after "(at " depend on
    // the layout.
    const std::string off = Play(R"([{"wait":0},{"tap":"GameUI.PauseBtn"}])");
    EXPECT_EQ(
        off.rfind(R"(ui-script: step 2 ({"tap":"GameUI.PauseBtn"}): GameUI.PauseBtn is off screen (at )", 0),
        0u)
        << off;

    // A malformed step anywhere stops the script before anything runs.
    const uint64_t frame = RT().GetTime().frameCount;
    // The bad step comes second, behind a wait that would take a full second. That no frame passes
    // shows that all steps are checked before the first is played.
    EXPECT_EQ(Play(R"([{"wait":1},{"bogus":1}])").rfind("ui-script: step 2 ", 0), 0u);
    // The runner has already played many scripts here, so 0 also shows that its counters start
    // over with each run.
    EXPECT_EQ(runner->Frames(), 0u);
    EXPECT_EQ(RT().GetTime().frameCount, frame);
    EXPECT_EQ(runner->StepsRun(), 0u);
    // A single step has to stand in an array too; without one there is no step number to report.
    EXPECT_EQ(Play(R"({"wait":1})"), "ui-script: the script is not a JSON array of steps");
}

// ---- the command ---------------------------------------------------------------------------

struct CommandRun {
    int code = 0;
    std::string out, err;
    glm::vec3 carPosition{0.0f};
    // Stays -1 when no battle was seen, which keeps that case apart from a battle without kills.
    int kills = -1;
    std::string png;
};

/// These scripts start in the lobby: the new profile has done the tutorial.
void FinishTutorial(const std::filesystem::path& data) {
    // Selects the folder that the dump and the load below work on, so it has to come first.
    Engine::DataFolder::Set(data.string());
    std::ostringstream dump, err;
    // ASSERT returns from this function only, which must therefore return void; RunScript goes on
    // after a failure here.
    ASSERT_EQ(App::RunProfileDump(dump, err), 0) << err.str();
    // The profile goes through a dump, a change of one field and a load, so the other values stay
    // as the new profile has them.
    Json profile = Json::parse(dump.str());
    profile["curGuideIndex"] = 1000;
    std::ofstream(data / "done.json") << profile.dump();
    ASSERT_EQ(App::RunProfileLoad((data / "done.json").string(), dump, err), 0) << err.str();
}

CommandRun RunScript(const std::string& script, uint64_t seed, const std::filesystem::path& dir) {
    const std::filesystem::path file = dir / "script.json";
    std::ofstream(file) << script;
    // The folder must exist before FinishTutorial, which writes done.json into it.
    std::filesystem::create_directories(dir / "data");
    FinishTutorial(dir / "data");
    App::Options options;
    options.headless = true;
    options.seed = seed;
    options.dataDir = (dir / "data").string();
    options.uiScript = file.string();
    options.size = std::make_pair(640, 360);
    std::ostringstream out, err;
    CommandRun run;
    // Values are copied out while the runtime is still at hand, because the battle's objects are
    // not available once the command has returned. Without a battle or a car the defaults remain.
    run.code = App::RunUiScript(options, out, err, [&](Engine::Runtime&) {
        if (Varkoss::ClassicMode* mode = Varkoss::ClassicMode::Instance()) {
            run.kills = mode->totalKillCount;
            if (Varkoss::CarDock* car = mode->PlayerCar.Get())
                run.carPosition = car->GetTransform().Position();
        }
    });
    run.out = out.str();
    run.err = err.str();
    // A script without a screenshot step leaves no file, and png is then an empty string.
    std::ifstream png(dir / "shot.png", std::ios::binary);
    run.png.assign(std::istreambuf_iterator<char>(png), {});
    return run;
}

TEST(UiScriptCommandTest, HeadlessRunsOfOneScriptAndSeedRepeatExactly) {
    // This test has no fixture, so it sets the resource root and the log level itself.
    Engine::Resources::SetRoot(VARKOSS_SOURCE_DIR "/assets");
    Engine::Log::SetStderrLevel(Engine::LogType::Error);
    TestSupport::TempDir a, b;
    // The two scripts differ only in the path of the picture. The path goes into the JSON as it
    // is, so it must not contain characters that JSON escapes.
    auto script = [](const std::filesystem::path& dir) {
        return R"([
            {"waitWindow": "LobbyUI"},
            {"tap": "LobbyUI.StartGameBtn"},
            {"waitWindow": "GameUI"},
            {"tap": "GameUI.PauseBtn"},
            {"expectShown": "PauseUI"},
            {"tap": "PauseUI.continueBtn"},
            {"autopilot": true},
            {"wait": 8},
            {"screenshot": ")" +
               (dir / "shot.png").string() + R"("}
        ])";
    };
    // Each run gets its own folder and a newly prepared profile, so the second cannot pick up
    // progress saved by the first.
    const CommandRun first = RunScript(script(a.Path()), 11, a.Path());
    const CommandRun second = RunScript(script(b.Path()), 11, b.Path());
    ASSERT_EQ(first.code, 0) << first.err;
    ASSERT_EQ(second.code, 0) << second.err;
    Json line = Json::parse(first.out);
    EXPECT_EQ(line["steps"], 9);
    // The wait of 8 s alone is 480 frames; the lobby, the loading of the battle and the pause come
    // on top.
    EXPECT_GT(line["frames"].get<int>(), 8 * 60);
    EXPECT_TRUE(line.contains("wallSeconds"));
    Json other = Json::parse(second.out);
    // Wall time is the one field allowed to differ between the runs.
    line.erase("wallSeconds");
    other.erase("wallSeconds");
    EXPECT_EQ(line, other);
    // Compared exactly and not within a tolerance: the same seed must give the same floats.
    EXPECT_EQ(first.carPosition, second.carPosition);
    EXPECT_EQ(first.kills, second.kills);
    // The size is asserted first because substr throws when its start lies beyond the end. The
    // letters PNG follow one leading byte in the file signature.
    ASSERT_GT(first.png.size(), 1000u);
    EXPECT_EQ(first.png.substr(1, 3), "PNG");
    // Pixel for pixel across processes: the varkoss_ui_script_repeat test. (In one process the
    // glyph cache the first run leaves behind moves a few text pixels of the second.)

    // A failure: one line on stderr, exit 1, nothing on stdout.
    TestSupport::TempDir c;
    const CommandRun failed = RunScript(
        R"([{"tap":"LobbyUI.StartGameBtn"},{"waitWindow":"GameUI"},{"tap":"GameUI.Nope"}])", 11, c.Path());
    EXPECT_EQ(failed.code, 1);
    EXPECT_EQ(failed.out, "");
    // The newline belongs to the expected text: the runner's error has none, and the command ends
    // the line.
    EXPECT_EQ(failed.err, "ui-script: step 3 ({\"tap\":\"GameUI.Nope\"}): GameUI has no field 'Nope'\n");
}

} // namespace
