/*
 * Checks canvas scaling, sliders, partial fills and keyframe animation against numbers worked out
 * by hand. Most tests set up elements on the fixture's canvas, run the layout or step some frames,
 * and read back rectangles, values or colours. The expected numbers rest on a 400 by 400 screen
 * and on 60 steps to the second. The fill test needs no elements, as it calls the polygon function
 * directly.
 */
#include "Engine/UI/Slider.h"
#include "Engine/UI/UIAnimation.h"
#include "UIFixture.h"

namespace {

class LayoutAndControlsTest : public UITest::UITestBase {};

TEST_F(LayoutAndControlsTest, ARootCanvasScalesItsReferenceResolutionToTheScreen) {
    canvas->referenceResolution = {200, 100};
    canvas->matchWidthOrHeight = 0.0f; // follow the width: 400 / 200
    // The width of 0 is added to what the anchors span, so anchors from 0 to 1 in x make the bar
    // as wide as the screen. The pivot at the top lets it hang down from the edge, from 400 to 360
    // at scale 2.
    Engine::SceneObject* bar = Box("Bar", nullptr, {0, 0}, {0, 20});
    Engine::RectTransform* r = bar->GetRectTransform();
    r->anchorMin = {0, 1};
    r->anchorMax = {1, 1};
    r->pivot = {0.5f, 1.0f};
    r->anchoredPosition = {0, 0};
    ui->UpdateLayout();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);
    glm::vec3 corners[4];
    r->WorldCorners(corners);
    // A bar across the top of the screen, 20 canvas units = 40 pixels tall.
    EXPECT_NEAR(corners[0].x, 0, 1e-3f);
    EXPECT_NEAR(corners[0].y, 360, 1e-3f);
    EXPECT_NEAR(corners[2].x, 400, 1e-3f);
    EXPECT_NEAR(corners[2].y, 400, 1e-3f);

    canvas->matchWidthOrHeight = 1.0f; // follow the height: 400 / 100
    ui->UpdateLayout();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 4.0f);
    // A plain average of 2 and 4 would give 3; the blend in log space gives about 2.83.
    canvas->matchWidthOrHeight = 0.5f; // between, in log space: sqrt(2 * 4)
    ui->UpdateLayout();
    EXPECT_NEAR(canvas->ScaleFactor(), std::sqrt(8.0f), 1e-5f);
}

TEST_F(LayoutAndControlsTest, SlidersFollowThePointerAndShowTheirValue) {
    Engine::SceneObject* s = Box("Slider", nullptr, {200, 200}, {200, 20});
    s->AddComponent<Engine::UI::Image>();
    Engine::SceneObject* fill = Box("Fill", s, {0, 0}, {0, 0});
    // The fill takes no hits, so the pointer meets the slider's own image.
    fill->AddComponent<Engine::UI::Image>()->raycastTarget = false;
    auto* slider = s->AddComponent<Engine::UI::Slider>();
    slider->fillRect = fill;
    slider->minValue = 0;
    slider->maxValue = 10;
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    // The slider is 200 wide around x = 200, so it runs from 100 to 300 and x = 150 is a quarter:
    // 2.5 of 10.
    input->InjectPointerDown({150, 200}); // a quarter along
    Step(1);
    EXPECT_FLOAT_EQ(slider->Value(), 2.5f);
    EXPECT_FLOAT_EQ(fill->GetRectTransform()->anchorMax.x, 0.25f);
    input->InjectPointerMove({400, 200}); // dragged past the end: clamped
    Step(1);
    input->InjectPointerMove({420, 200});
    Step(1);
    EXPECT_FLOAT_EQ(slider->Value(), 10.0f);
    input->InjectPointerUp({420, 200});
    Step(1);
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 10.0f})); // unchanged values are not announced

    slider->wholeNumbers = true;
    slider->SetValue(3.4f);
    EXPECT_EQ(slider->Value(), 3.0f);
    // From right to left the fill hangs on the right end, so its left anchor moves: 2 of 10 leaves
    // it at 1 - 0.2. The third value announced is the 3 set above; this one is set silently.
    slider->direction = Engine::UI::SliderDirection::RightToLeft;
    slider->SetValueWithoutNotify(2.0f);
    EXPECT_FLOAT_EQ(fill->GetRectTransform()->anchorMin.x, 0.8f);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(LayoutAndControlsTest, FillPolygonsCoverTheirShareOfTheRectangle) {
    using Engine::UI::FillMethod;
    // Shoelace formula; the absolute value makes the result the same for either winding.
    auto area = [](const glm::vec2* p, int n) {
        float a = 0;
        for (int i = 0; i < n; ++i) {
            const glm::vec2 &u = p[i], &v = p[(i + 1) % n];
            a += u.x * v.y - v.x * u.y;
        }
        return std::abs(a) * 0.5f;
    };
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float share;
    } cases[] = {
        {FillMethod::Horizontal, 0, true, 0.3f, 0.3f}, {FillMethod::Horizontal, 1, true, 0.3f, 0.3f},
        {FillMethod::Vertical, 0, true, 0.5f, 0.5f},   {FillMethod::Radial360, 0, true, 0.25f, 0.25f},
        {FillMethod::Radial360, 2, false, 0.5f, 0.5f}, {FillMethod::Radial360, 1, true, 0.75f, 0.75f},
        {FillMethod::Radial360, 0, true, 1.0f, 1.0f},  {FillMethod::Radial180, 0, true, 0.5f, 0.5f},
        {FillMethod::Radial90, 0, true, 0.5f, 0.5f},   {FillMethod::Radial90, 3, false, 1.0f, 1.0f},
        {FillMethod::Radial360, 0, true, 0.0f, 0.0f},
    };
    for (auto& c : cases) {
        glm::vec2 pts[8];
        const int n =
            Engine::UI::FillPolygon(c.method, c.origin, c.clockwise, c.amount, {-1, -1}, {1, 1}, pts);
        // The square has an area of 4, so a share of 0.3 must cover 1.2. An empty fill may come
        // back with no points and then counts as 0.
        EXPECT_NEAR(n ? area(pts, n) : 0.0f, 4.0f * c.share, 1e-4f)
            << "method " << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount;
    }
    // Radial 360 from the bottom, clockwise, a quarter: the lower-left quarter of the square.
    glm::vec2 pts[8];
    // Area alone cannot tell which part is filled, so this looks at where the points lie. The same
    // fill is in the table above, which rules out an empty polygon.
    const int n = Engine::UI::FillPolygon(FillMethod::Radial360, 0, true, 0.25f, {-1, -1}, {1, 1}, pts);
    for (int i = 0; i < n; ++i) {
        EXPECT_LE(pts[i].x, 1e-5f);
        EXPECT_LE(pts[i].y, 1e-5f);
    }
}

TEST_F(LayoutAndControlsTest, KeyframeAnimationsPlayRewindAndStop) {
    auto* image = ImageBox("Flash", nullptr, {200, 200}, {400, 400});
    auto* anim = image->GetSceneObject()->AddComponent<Engine::UI::UIAnimation>();
    anim->tracks.push_back({"", "alpha", {{0.0f, {0, 0, 0, 0}}, {0.5f, {1, 0, 0, 0}}, {1.0f, {0, 0, 0, 0}}}});
    anim->tracks.push_back({"", "anchoredPosition", {{0.0f, {200, 200, 0, 0}}, {1.0f, {200, 300, 0, 0}}}});
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_FLOAT_EQ(anim->Length(), 1.0f);
    anim->Play();
    EXPECT_TRUE(anim->IsPlaying());
    EXPECT_EQ(image->color.a, 0.0f);
    // 15 steps are 0.25 s: halfway to the alpha key at 0.5 s, and a quarter of the way from 200 to
    // 300 in y.
    Step(15);
    EXPECT_NEAR(image->color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(image->Rect().anchoredPosition.y, 225.0f, 1e-3f);
    anim->Rewind(); // back to the start, still playing
    EXPECT_EQ(image->color.a, 0.0f);
    EXPECT_TRUE(anim->IsPlaying());
    Step(70);
    EXPECT_FALSE(anim->IsPlaying()); // once: ends on its last keys
    EXPECT_EQ(image->color.a, 0.0f);
    EXPECT_EQ(image->Rect().anchoredPosition.y, 300.0f);

    anim->wrapMode = Engine::UI::UIWrapMode::Loop;
    anim->Play();
    // The length is 1 s, so 1.25 s falls 0.25 s into the next round, where alpha is 0.5 again.
    Step(75); // 1.25 s
    EXPECT_TRUE(anim->IsPlaying());
    EXPECT_NEAR(image->color.a, 0.5f, 1e-3f);
    anim->Stop();
    // Stopping leaves the last value in place; ten more steps of play would have raised alpha to
    // about 0.83.
    Step(10);
    EXPECT_NEAR(image->color.a, 0.5f, 1e-3f);
}

} // namespace
