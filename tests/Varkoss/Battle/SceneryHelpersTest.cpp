/*
 * Covers three small battle components: an effect that returns to its pool after a set time, a
 * shadow placed away from the sun, and layers that shift with the view point. The first test
 * starts a battle and pauses it to show which clock the effect follows. The second sets the sun
 * and view on the controller, then compares positions after a single frame.
 */
#include "BattleFixture.h"
#include "Engine/Resources/Template.h"
#include "GameBase/GameMain.h"
#include "GameBase/Pool/Pool.h"
#include "Varkoss/Battle/PositionFixer.h"
#include "Varkoss/Battle/ShadowHandler2D.h"
#include "Varkoss/Battle/VFXDespawner.h"
#include "Varkoss/World/GameWorld.h"

using namespace Varkoss;

namespace {

class SceneryHelpersTest : public TestSupport::BattleTest {};

TEST_F(SceneryHelpersTest, AnEffectRunsOutOnTheAppClockEvenWhileTheBattleIsPaused) {
    ASSERT_TRUE(StartBattle(1));
    auto tmpl = Engine::Template::FromJson(
        Engine::Json::parse(R"({"name": "Spark", "components": [{"type": "VFXDespawner", "time": 2}]})"),
        "Test/Spark");
    ClassicMode* mode = Mode();
    Engine::SceneObject* fx = mode->Spawn(tmpl);
    ASSERT_NE(fx, nullptr);
    mode->Pause();
    const float spawned = GameBase::GameMain::Instance()->GameTime();
    ASSERT_FALSE(Controller().IsGaming());
    // The 3 s limit makes an effect that does not run out fail the check below instead of looping
    // forever.
    while (fx->ActiveSelf() && GameBase::GameMain::Instance()->GameTime() - spawned < 3.0f)
        Step();
    EXPECT_FALSE(fx->ActiveSelf());
    // Two seconds on the app clock, with two and a half frames of slack for the frames at either
    // end.
    EXPECT_NEAR(GameBase::GameMain::Instance()->GameTime() - spawned, 2.0f, 2.5f / 60.0f);
    EXPECT_NE(GameWorld::Pool()->FindProduction(fx), nullptr) << "back in the pool, kept for reuse";

    // The pool hands back the same object. After one more second it must still be active, which it
    // would not be if the two seconds already spent were carried over.
    Engine::SceneObject* again = mode->Spawn(tmpl);
    EXPECT_EQ(again, fx);
    Step(60);
    EXPECT_TRUE(again->ActiveSelf()) << "a reused effect starts its time anew";
}

TEST_F(SceneryHelpersTest, ShadowsFallAwayFromTheSunAndLayersFollowTheViewPoint) {
    // The shadow is offset against the sun, scaled by height: −0.4 × (1, 0.5) = (−0.4, −0.2), so a
    // flier at (3, 1) has its shadow at (2.6, 0.8).
    Controller().SimulatedSunPos = {1.0f, 0.5f, 0.0f};
    Controller().ViewPos = {2.0f, 4.0f};
    Engine::SceneObject* flier = RT().CreateObject("Flier");
    Engine::SceneObject* shadow = RT().CreateObject("Shadow", flier);
    flier->GetTransform().SetPosition({3.0f, 1.0f, 0.0f});
    auto* handler = flier->AddComponent<ShadowHandler2D>();
    handler->shadow = shadow;
    handler->height = 0.4f;

    struct Case {
        bool lerp;
        UpdateType when;
        glm::vec2 expected;
    };
    // (Position − ViewPos) × Factor = ((10, 0) − (2, 4)) × 0.5 = (4, −2); a lerp of 0.25 from (0, 0).
    std::vector<PositionFixer*> fixers;
    const std::vector<Case> cases{{false, UpdateType::Update, {4.0f, -2.0f}},
                                  {false, UpdateType::LateUpdate, {4.0f, -2.0f}},
                                  {true, UpdateType::Update, {1.0f, -0.5f}}};
    for (const Case& c : cases) {
        auto* fixer = RT().CreateObject("Layer")->AddComponent<PositionFixer>();
        fixer->Factor = 0.5f;
        fixer->Position = {10.0f, 0.0f};
        fixer->Lerp = c.lerp;
        fixer->LerpRate = 0.25f;
        fixer->UpdateType = c.when;
        fixers.push_back(fixer);
    }
    // Exactly one frame: a second one would carry the lerping layer on from (1, −0.5) to (1.75,
    // −0.875).
    Step(1);
    const glm::vec3 s = shadow->GetTransform().Position();
    EXPECT_NEAR(s.x, 3.0f - 0.4f, 1e-5f);
    EXPECT_NEAR(s.y, 1.0f - 0.2f, 1e-5f);
    for (size_t i = 0; i < cases.size(); ++i) {
        const glm::vec3 p = fixers[i]->GetTransform().Position();
        EXPECT_NEAR(p.x, cases[i].expected.x, 1e-5f) << i;
        EXPECT_NEAR(p.y, cases[i].expected.y, 1e-5f) << i;
    }
}

} // namespace
