/*
 * Checks what each kind of tween reads and writes: transforms, UI rectangles, sizes, colours,
 * transparency and a caller's own action. Colours, and sizes kept in a component, are reached
 * through TweenBindings, a shared table that the fixture resets after each test, so a test binds
 * what it needs before it creates a tween. Most tests then call Process by hand with part of the
 * duration and compare the target with the interpolated value. A tween that finds nothing to write
 * to logs an error when it is created but still runs to completion.
 */
#include "Engine/Core/RectTransform.h"
#include "GameBase/Tool/Tween/TweenExt.h"
#include "TweenFixture.h"

using namespace GameBase::Tool::Tween;
using TweenTest::FakeGraphic;
using TweenTest::FakeLabel;

namespace {

class TweenTargetsTest : public TweenTest::TweenFixture {
protected:
    void BindFakes() {
        // The sprite binding sees only FakeGraphic objects that are not labels.
        ColorBinding sprite = ColorBinding::Of<FakeGraphic, &FakeGraphic::GetColor, &FakeGraphic::SetColor>();
        sprite.find = [](const Engine::SceneObject& o) -> Engine::Component* {
            auto* g = o.GetComponent<FakeGraphic>();
            // A FakeLabel is also a FakeGraphic, so without the cast a label could match the
            // sprite binding as well.
            return g && !dynamic_cast<FakeLabel*>(g) ? g : nullptr;
        };
        TweenBindings::BindSpriteColor(sprite);
        TweenBindings::BindUIColor(ColorBinding::Of<FakeLabel, &FakeLabel::GetColor, &FakeLabel::SetColor>());
        TweenBindings::BindImageColor(
            ColorBinding::Of<FakeGraphic, &FakeGraphic::GetColor, &FakeGraphic::SetColor>());
    }
    template <class T> T& WithComponent(const char* name = "Target") {
        return *RT().CreateObject(name)->AddComponent<T>();
    }
};

TEST_F(TweenTargetsTest, TransformProperties) {
    Engine::Transform& parent = NewObject("Parent");
    parent.localPosition = {10, 0, 0};
    Engine::Transform& child = RT().CreateObject("Child", parent.GetSceneObject())->GetTransform();
    // The child's local position is 0, so it starts at world x 10. Halfway to 12 is 11, which is 1
    // in the parent's space.
    auto world = Tweens().DoPosition(&child, {12, 2, 0}, 1.0f);
    world->Process(0.5f);
    EXPECT_NEAR(child.Position().x, 11.0f, 1e-4f) << "world position, from the world start";
    EXPECT_NEAR(child.localPosition.x, 1.0f, 1e-4f);

    Engine::Transform& rotated = NewObject("Rot");
    rotated.SetEulerZ(170.0f);
    // From 170 to -170 degrees the short way is 20 degrees, so the middle is 180. That angle may
    // read as 180 or -180, hence the fabs below.
    auto rot = Tweens().DoRotation(&rotated, glm::angleAxis(glm::radians(-170.0f), glm::vec3(0, 0, 1)), 1.0f);
    rot->Process(0.5f);
    EXPECT_NEAR(std::fabs(rotated.EulerZ()), 180.0f, 1e-2f) << "the short way through 180, not through 0";
    rot->SetCurve(TweenTest::OvershootCurve());
    // A step of 0 leaves the timer at 0.5 and only applies the new curve, which is 1.5 there: 170
    // + 20 * 1.5 = 200, which reads as -160.
    rot->Process(0.0f);
    EXPECT_NEAR(rotated.EulerZ(), -160.0f, 0.5f) << "rotation overshoots with the curve, unclamped";
}

TEST_F(TweenTargetsTest, UIRectangles) {
    Engine::SceneObject* ui = RT().CreateObject("Panel");
    Engine::RectTransform& rect = ui->UseRectTransform();
    rect.sizeDelta = {100, 50};
    auto move = TweenExt::DoAnchoredPos(rect, {40, -20}, 1.0f);
    auto size = TweenExt::DoSize(rect, {200, 150}, 1.0f);
    // Halfway for both: the position goes from (0, 0) to (20, -10) and the size from (100, 50) to
    // (150, 100).
    move->Process(0.5f);
    size->Process(0.5f);
    EXPECT_NEAR(rect.anchoredPosition.x, 20.0f, 1e-4f);
    EXPECT_NEAR(rect.anchoredPosition.y, -10.0f, 1e-4f);
    EXPECT_NEAR(rect.localPosition.x, 20.0f, 1e-4f) << "layout follows at once";
    EXPECT_NEAR(rect.Size().x, 150.0f, 1e-4f);
    EXPECT_NEAR(rect.Size().y, 100.0f, 1e-4f);

    // A plain transform has no rectangle: reported, nothing moves, but the tween completes.
    TestSupport::LogCapture log;
    Engine::Transform& plain = NewObject("Plain");
    int callbacks = 0;
    // The error is logged at this call, before any Process, so the capture has to be in place
    // already.
    auto wrong = TweenExt::DoAnchoredPos(plain, {40, 0}, 0.5f);
    wrong->OnComplete([&] { ++callbacks; });
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1);
    EXPECT_TRUE(wrong->Process(0.5f));
    EXPECT_EQ(plain.localPosition, glm::vec3(0.0f));
    EXPECT_EQ(callbacks, 1);
}

TEST_F(TweenTargetsTest, BoundSizeHolderIsPreferredToTheRectangle) {
    TweenBindings::BindSize(SizeBinding::Of<FakeGraphic, &FakeGraphic::GetSize, &FakeGraphic::SetSize>());
    FakeGraphic& sliced = WithComponent<FakeGraphic>();
    sliced.size = {2, 2};
    // This object has a plain transform without a rectangle, so the result can only have gone
    // through the binding: halfway from (2, 2) to (4, 6) is (3, 4).
    Tweens().DoSize(&sliced.GetTransform(), {4, 6}, 1.0f)->Process(0.5f);
    EXPECT_EQ(sliced.size, glm::vec2(3, 4));
}

TEST_F(TweenTargetsTest, ColoursClampButTransparencyOvershoots) {
    BindFakes();
    FakeGraphic& sprite = WithComponent<FakeGraphic>("Sprite");
    sprite.color = Engine::Color::Black();
    auto tint = TweenExt::DoColor(sprite, {1, 0, 0, 1}, 1.0f);
    ASSERT_TRUE(std::dynamic_pointer_cast<SpriteColorTweener>(tint))
        << "a sprite renderer gets a sprite tween";
    // Without the clamp, red would become 0 + 1 * 1.5 = 1.5.
    tint->SetCurve(TweenTest::OvershootCurve());
    tint->Process(0.5f); // curve at 1.5
    EXPECT_FLOAT_EQ(sprite.color.r, 1.0f) << "colour lerp is clamped";

    FakeLabel& label = WithComponent<FakeLabel>("Label");
    label.color = {0, 0, 0, 1};
    auto uiTint = TweenExt::DoColor(label, {0, 1, 0, 1}, 1.0f);
    ASSERT_TRUE(std::dynamic_pointer_cast<UIColorTweener>(uiTint)) << "anything else gets a UI tween";
    uiTint->Process(0.25f);
    EXPECT_NEAR(label.color.g, 0.25f, 1e-5f);

    FakeGraphic& image = WithComponent<FakeGraphic>("Image");
    image.color = {0.2f, 0.3f, 0.4f, 1.0f};
    auto fade = TweenExt::DoTransparent(image, 0.0f, 1.0f);
    fade->Process(0.25f);
    EXPECT_NEAR(image.color.a, 0.75f, 1e-5f);
    // Changed after the fade has begun: had the fade kept the whole colour from its start, its
    // next step would put red back to 0.2.
    image.color.r = 0.9f; // another tint running beside the fade
    fade->SetCurve(TweenTest::OvershootCurve());
    // The timer reaches 0.5, where the curve is 1.5, so alpha becomes 1 + (0 - 1) * 1.5 = -0.5.
    fade->Process(0.25f);
    EXPECT_NEAR(image.color.a, -0.5f, 1e-5f) << "alpha is not clamped";
    EXPECT_FLOAT_EQ(image.color.r, 0.9f) << "r, g, b are the image's current ones";
    EXPECT_FLOAT_EQ(image.color.b, 0.4f);
}

TEST_F(TweenTargetsTest, UnboundColourTweensReportAndStillComplete) {
    FakeGraphic& sprite = WithComponent<FakeGraphic>();
    // BindFakes is not called here, so no sprite binding exists and the tween has no way to reach
    // the colour.
    TestSupport::LogCapture log;
    int callbacks = 0;
    auto tint = Tweens().DoSpriteColor(&sprite.GetTransform(), {1, 0, 0, 1}, 0.5f);
    tint->OnComplete([&] { ++callbacks; });
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1);
    EXPECT_TRUE(tint->Process(0.5f));
    EXPECT_EQ(sprite.color, Engine::Color::White());
    EXPECT_EQ(callbacks, 1) << "a screen waiting on the callback is not left hanging";
}

TEST_F(TweenTargetsTest, ActionTweenerDrivesItsComponentAndEndsWithIt) {
    FakeGraphic& first = WithComponent<FakeGraphic>();
    // Two components of one type on one object: a lookup by type could not tell which of them was
    // meant.
    FakeGraphic& second = *first.GetSceneObject()->AddComponent<FakeGraphic>();
    float seen = -1.0f;
    auto tween = TweenExt::DoAction<FakeGraphic>(
        second, [&](FakeGraphic& g, float c) { g.size.x = c, seen = c; }, 1.0f);
    EXPECT_EQ(tween->Component(), &second) << "the given component, not the first of its type";
    EXPECT_FALSE(tween->Process(0.25f));
    EXPECT_FLOAT_EQ(second.size.x, 0.25f);
    EXPECT_FLOAT_EQ(first.size.x, 1.0f);
    int callbacks = 0;
    tween->OnComplete([&] { ++callbacks; });
    // Destroys the component alone. Its object and `first` live on, so the tween has to follow the
    // component and not the transform.
    RT().Destroy(&second);
    Step(); // the destroy lands at the end of this frame; the manager's pass ran before it
    // The action may still have run in the frame just stepped. Resetting here makes any call in
    // the next frame show up.
    seen = -1.0f;
    Step();
    EXPECT_EQ(seen, -1.0f);
    EXPECT_EQ(Tweens().Count(), 0u);
    EXPECT_EQ(callbacks, 0);
}

} // namespace
