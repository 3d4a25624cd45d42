/*
 * Steps a sprite animator through small hand-made clips at 60 steps a second and checks which
 * frame shows, which events fire and which clip is current. The fixture puts the sprite renderer,
 * an event log and the animator on one scene object, and the tests then change only the animator
 * or its controller. Frames are told apart by resource path, so the picture content plays no part.
 * The last test loads a controller from JSON instead, with its frames cut from a sheet.
 */
#include "Engine/Animation/FrameAnimator.h"
#include "Engine/Animation/AnimationEventReceiver.h"
#include "Engine/Animation/AnimationTypes.h"
#include "Engine/Render/RenderTypes.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Resources/Resources.h"
#include "EngineFixture.h"

#include <fstream>

namespace {

using Strings = std::vector<std::string>;

// Sits on the same object as the animator and keeps event names in order of arrival, repeats
// included, so a test can compare the whole sequence.
class EventLog : public Engine::Component, public Engine::IAnimationEventReceiver {
public:
    Strings events;
    void OnAnimationEvent(std::string_view name) override { events.emplace_back(name); }
};

// Frames are one-pixel sprites told apart by their resource path.
std::shared_ptr<Engine::Sprite> Frame(const std::string& name) {
    // Each call makes a new sprite and texture, so two frames share nothing but their size.
    auto s = Engine::Sprite::Create(std::make_shared<Engine::Texture>(1, 1), 1.0f);
    s->SetResourcePath(name);
    return s;
}

// Builds a clip whose frames are named after it with an index from 0: Clip("Idle", 4, ...) shows
// Idle0 to Idle3. The last argument names the clip that follows when this one ends.
Engine::FrameClip Clip(const std::string& name, int frames, float fps, bool loop, std::string next = "") {
    Engine::FrameClip c;
    c.name = name;
    for (int i = 0; i < frames; ++i)
        c.frames.push_back(Frame(name + std::to_string(i)));
    c.fps = fps;
    c.loop = loop;
    c.next = std::move(next);
    return c;
}

class FrameAnimatorTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        controller = std::make_shared<Engine::AnimatorController>();
        controller->defaultClip = "Idle";
        controller->clips.push_back(Clip("Idle", 4, 10, true));
        controller->clips.push_back(Clip("Shoot", 3, 20, false, "Idle"));
        controller->clips.push_back(Clip("Die", 2, 10, false));
        // The indexes follow the push order above: 0 is Idle, 1 is Shoot, 2 is Die. Each event
        // pairs a frame index with a name, so Idle reports "Loop" on frame 0 and "Step" on frame
        // 2.
        controller->clips[0].events = {{0, "Loop"}, {2, "Step"}};
        controller->clips[1].events = {{1, "Shoot"}, {2, "StopShoot"}};
        // Read as from, trigger, to. "*" matches whatever clip is current, while "Dead" works from
        // Idle alone.
        controller->transitions = {{"*", "Fire", "Shoot"}, {"Idle", "Dead", "Die"}};
        Engine::SceneObject* o = RT().CreateObject("Actor");
        sprite = o->AddComponent<Engine::SpriteRenderer>();
        log = o->AddComponent<EventLog>();
        animator = o->AddComponent<Engine::FrameAnimator>();
        animator->controller = controller;
    }
    // Gives an empty string while no sprite is set, so a comparison fails instead of following a
    // null pointer.
    std::string Shown() const { return sprite->sprite ? sprite->sprite->ResourcePath() : ""; }

    std::shared_ptr<Engine::AnimatorController> controller;
    Engine::SpriteRenderer* sprite = nullptr;
    EventLog* log = nullptr;
    Engine::FrameAnimator* animator = nullptr;
};

TEST_F(FrameAnimatorTest, FramesFollowTheClipRateAndSpeed) {
    Step(1); // starts on the default clip
    EXPECT_EQ(animator->CurrentClip(), "Idle");
    EXPECT_EQ(Shown(), "Idle0");
    Step(6); // 0.1 s a frame
    EXPECT_EQ(Shown(), "Idle1");
    animator->speed = 2.0f;
    // At double speed these six steps cover 0.2 s of the clip, two frames, from Idle1 to Idle3.
    Step(6);
    EXPECT_EQ(Shown(), "Idle3");
    Step(3);
    EXPECT_EQ(Shown(), "Idle0"); // looped
    // Clip time so far is 0.1 + 0.2 + 0.1 = 0.4 s, the full length of four frames. The value
    // stands near 1 after the first loop rather than falling back to 0.
    EXPECT_NEAR(animator->NormalizedTime(), 1.0f, 0.05f);
    animator->speed = 0.0f;
    Step(30);
    EXPECT_EQ(Shown(), "Idle0");
}

TEST_F(FrameAnimatorTest, AControllerSwappedBetweenFramesStartsAtOnce) {
    // A frame lasts six steps, so the next one is still several steps off. An animator that looked
    // at its controller only when a frame fell due would fail the checks after the single step
    // below.
    Step(2); // inside Idle0, no frame due for a while
    auto other = std::make_shared<Engine::AnimatorController>();
    other->defaultClip = "Walk";
    other->clips.push_back(Clip("Walk", 2, 10, true));
    animator->controller = other;
    Step(1);
    EXPECT_EQ(animator->CurrentClip(), "Walk");
    EXPECT_EQ(Shown(), "Walk0");
    Step(6);
    EXPECT_EQ(Shown(), "Walk1");
}

TEST_F(FrameAnimatorTest, FrameEventsReachReceiversInOrderEvenWhenFramesAreSkipped) {
    Step(1);
    EXPECT_EQ(log->events, (Strings{"Loop"}));
    // One step is 25/60 = 0.417 s of clip time, enough for frames 1, 2, 3 and 0. Frames 1 and 3
    // carry no event, so "Step" and then "Loop" are added.
    animator->speed = 25.0f; // four frames in one: through frame 2 and round to frame 0
    Step(1);
    EXPECT_EQ(log->events, (Strings{"Loop", "Step", "Loop"}));
}

TEST_F(FrameAnimatorTest, TriggersSwitchClipsOnceAndAClipWithoutLoopGoesOn) {
    Step(1);
    animator->SetTrigger("Fire");
    EXPECT_TRUE(animator->IsTriggerSet("Fire"));
    Step(1);
    EXPECT_EQ(animator->CurrentClip(), "Shoot");
    EXPECT_FALSE(animator->IsTriggerSet("Fire")); // taken by the transition
    // Drops the "Loop" logged when Idle started, leaving only what comes after the switch.
    log->events.clear();
    // Shoot takes 0.15 s, nine steps, which leaves three for Idle: enough for "Loop" on its frame
    // 0, too few for "Step" on frame 2.
    Step(12); // three frames at 20 fps, then back to Idle
    EXPECT_EQ(log->events, (Strings{"Shoot", "StopShoot", "Loop"}));
    EXPECT_EQ(animator->CurrentClip(), "Idle");

    // A trigger whose transition does not start here waits.
    animator->Play("Shoot");
    animator->SetTrigger("Dead");
    Step(2);
    EXPECT_EQ(animator->CurrentClip(), "Shoot");
    // Shoot ends within these steps and hands over to Idle, where the waiting "Dead" trigger finds
    // its transition and leads on to Die.
    Step(12);
    EXPECT_EQ(animator->CurrentClip(), "Die");
    // Die lasts 0.2 s, names no next clip and does not loop, so it stops and holds its last frame.
    Step(30);
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_EQ(Shown(), "Die1");
}

TEST_F(FrameAnimatorTest, FramesDueExactlyOnAStepTurnOnThatStep) {
    // At these rates a frame falls due on a step boundary, where only the sums' rounding
    // separates "now" from "next step": every frame must come on its own step, none late.
    struct RateCase {
        float fps;
        // Steps per frame are 60 divided by the rate, a whole number in each case below.
        int stepsPerFrame;
    };
    for (const RateCase c : {RateCase{60, 1}, RateCase{30, 2}, RateCase{20, 3}, RateCase{12, 5}}) {
        SCOPED_TRACE(c.fps);
        controller->clips.push_back(Clip("Run", 7, c.fps, true));
        animator->Play("Run");
        for (int k = 1; k <= 200; ++k) {
            Step(1);
            // Whole-number division gives the frames elapsed. At 20 fps, step 3 gives frame 1, and
            // step 21 gives 7 % 7 = 0, the first wrap.
            ASSERT_EQ(animator->CurrentFrame(), (k / c.stepsPerFrame) % 7) << "step " << k;
        }
        // Clips are found by name, so this rate's "Run" must go before the next pass adds its own.
        controller->clips.pop_back();
        animator->Play("Idle");
    }
}

TEST_F(FrameAnimatorTest, AnEndedClipWaitsForATriggerOrAPlay) {
    Step(1);
    animator->Play("Die");
    Step(30);
    ASSERT_FALSE(animator->IsPlaying());
    Step(30);
    EXPECT_EQ(Shown(), "Die1");
    animator->SetTrigger("Fire"); // "*" leads to Shoot even from an ended clip
    Step(1);
    EXPECT_EQ(animator->CurrentClip(), "Shoot");
    EXPECT_TRUE(animator->IsPlaying());
    animator->Play("Die");
    Step(30);
    ASSERT_FALSE(animator->IsPlaying());
    animator->Play("Idle");
    // Idle1 is due after six steps; the seventh keeps the check off the boundary.
    Step(7);
    EXPECT_EQ(Shown(), "Idle1");
}

TEST_F(FrameAnimatorTest, UnknownClipsAreLoggedAndIgnored) {
    Step(1);
    TestSupport::LogCapture capture;
    animator->Play("Dance");
    EXPECT_TRUE(capture.Contains("Dance"));
    EXPECT_EQ(animator->CurrentClip(), "Idle");
}

TEST_F(FrameAnimatorTest, ControllersLoadFromJsonWithSheetsCut) {
    Engine::RegisterRenderTypes();
    Engine::RegisterAnimationTypes();
    TestSupport::TempDir assets;
    Engine::Resources::SetRoot(assets.Path());
    // The sheet is 40 by 10 pixels, so four columns and one row give cells of 10 by 10, and a
    // count of 3 leaves the last cell out. The unnamed stream closes at the end of the statement,
    // so the file is complete before it is loaded.
    std::ofstream(assets.Path() / "Sheet.json") << R"({"type": "VectorSprite", "width": 40, "height": 10,
        "shapes": [{"shape": "rect", "x": 0, "y": 0, "w": 10, "h": 10, "fill": "#ff0000"}]})";
    std::ofstream(assets.Path() / "Anim.json") << R"({"type": "AnimatorController", "defaultClip": "Run",
        "clips": [{"name": "Run", "sheet": "Sheet", "columns": 4, "rows": 1, "count": 3, "fps": 5},
                  {"name": "Hit", "frames": ["Sheet", "Missing"]}],
        "transitions": [{"trigger": "Boom", "to": "Nowhere"}]})";
    // Opened before loading, so it catches messages from both Load and ResolveFrames.
    TestSupport::LogCapture capture;
    auto loaded = Engine::Resources::Load<Engine::AnimatorController>("Anim");
    ASSERT_TRUE(loaded);
    loaded->ResolveFrames();
    // The root is shared by all resource loading. It goes back before the checks below, since a
    // failing ASSERT leaves the test at once.
    Engine::Resources::SetRoot(VARKOSS_SOURCE_DIR "/assets");
    ASSERT_EQ(loaded->clips[0].frames.size(), 3u);
    // The second cell of the sheet, wherever the sheet itself lies in its texture.
    const Engine::RectI sheet = loaded->clips[0].frames[0]->Rect();
    EXPECT_EQ(loaded->clips[0].frames[1]->Rect(), (Engine::RectI{sheet.x + 10, sheet.y, 10, 10}));
    EXPECT_EQ(loaded->clips[0].frames[1]->GetTexture(), loaded->clips[0].frames[0]->GetTexture());
    EXPECT_TRUE(loaded->clips[1].frames[1]->IsPlaceholder()); // a missing frame shows magenta
    EXPECT_TRUE(capture.Contains("Missing"));
    EXPECT_TRUE(capture.Contains("Nowhere"));
}

} // namespace
