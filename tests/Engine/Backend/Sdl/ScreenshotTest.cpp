/*
 * Draws small scenes into a 320 × 240 offscreen frame and checks the pixels that come out. The
 * fixture boots a fresh runtime with a camera for each of its tests; the test adds sprites and
 * labels, steps the runtime, and only then captures the frame or saves it as a PNG. Broken
 * pictures and fonts go through the same path to show their fallbacks. The final test stands
 * apart: it runs on a headless backend, where media systems exist but nothing is drawn.
 */
#include "Engine/Core/RectTransform.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/FontLibrary.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Resources/Resources.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Text.h"
#include "OffscreenFixture.h"

#include <fstream>

namespace {

using Engine::Rgba8;
using SdlTest::Near;

// Must stay equal to the camera's background colour in SetUp, which gives the same blue as the
// fraction 64 / 255.
constexpr Rgba8 kBackground{0, 0, 64, 255};

// 320 × 240 pixels; the camera shows 6.4 × 4.8 world units, 50 pixels a unit, centred on the
// origin: world (x, y) is pixel (160 + 50x, 120 - 50y) counted from the top-left.
class ScreenshotTest : public SdlTest::OffscreenTest {
protected:
    // Boot throws away the runtime that the base SetUp leaves, so the camera has to be created
    // after it.
    void SetUp() override {
        EngineTest::SetUp();
        Boot(320, 240);
        Engine::SceneObject* cam = RT().CreateObject("Main Camera");
        cam->GetTransform().localPosition = {0, 0, -10};
        auto* c = cam->AddComponent<Engine::Camera>();
        // Half the visible height: 2 × 2.4 = 4.8 units over 240 pixels gives the 50 pixels a unit.
        c->orthographicSize = 2.4f;
        c->backgroundColor = {0, 0, 64 / 255.0f, 1};
    }
    // 10 texture pixels at 10 a unit make one world unit, so an unscaled square covers 50 × 50
    // screen pixels around its centre.
    Engine::SpriteRenderer* Square(const char* name, glm::vec2 at, int order, Rgba8 colour) {
        Engine::SceneObject* o = RT().CreateObject(name);
        o->GetTransform().localPosition = {at.x, at.y, 0};
        auto* r = o->AddComponent<Engine::SpriteRenderer>();
        r->sprite = Engine::Sprite::Create(std::make_shared<Engine::Texture>(10, 10, colour), 10.0f);
        r->sortingOrder = order;
        return r;
    }
    Engine::UI::Text* Label(Engine::SceneObject* canvas, glm::vec2 centre, const std::string& text) {
        Engine::SceneObject* o = RT().CreateObject("Label", canvas);
        Engine::RectTransform& r = o->UseRectTransform();
        // With both anchors in the bottom-left corner, the position counts from there and
        // sizeDelta is the full size of the box.
        r.anchorMin = r.anchorMax = {0, 0};
        r.anchoredPosition = centre;
        r.sizeDelta = {140, 40};
        auto* t = o->AddComponent<Engine::UI::Text>();
        t->text = text;
        t->fontSize = 28;
        t->alignment = Engine::UI::TextAnchor::MiddleCenter;
        return t;
    }
    /// Pixels in a box (top-left origin) that satisfy `pred`.
    template <class Pred> int Count(const Engine::Texture& f, int x0, int y0, int x1, int y1, Pred pred) {
        // The far edges are left out: 10 to 150 by 0 to 40 is 140 × 40 pixels, one label's box.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += pred(f.At(x, y)) ? 1 : 0;
        return n;
    }
};

TEST_F(ScreenshotTest, SpritesAndTextLandOnTheirPixelsInSortingOrder) {
    // Made first but ordered above: sorting order, not creation order, decides.
    Square("Green", {-1.5f, 0}, 1, {0, 255, 0, 255});
    // Red covers x 35 to 85 and green 60 to 110, so they share 60 to 85.
    Square("Red", {-2.0f, 0}, 0, {255, 0, 0, 255});
    // Scaled to 20 pixels, blue spans x 200 to 220 inside yellow's 185 to 235. It too is made
    // before the square it must cover.
    Square("Blue", {1.0f, 1.0f}, -1, {0, 0, 255, 255})->GetTransform().localScale = {0.4f, 0.4f, 1};
    Square("Yellow", {1.0f, 1.0f}, -2, {255, 255, 0, 255});
    // The colour never reaches the screen, as the sprite is replaced before the first step.
    auto* crate = Square("Crate", {1.5f, -1.0f}, 0, {});
    crate->sprite = Engine::Sprite::Load("Demo/Sprite/Crate"); // a PNG, 64 pixels a unit
    ASSERT_FALSE(crate->sprite->IsPlaceholder());

    Engine::SceneObject* canvasObj = RT().CreateObject("Canvas");
    // The same size as the frame, so one UI point is one pixel.
    canvasObj->AddComponent<Engine::UI::Canvas>()->referenceResolution = {320, 240};
    // UI points count from the bottom-left: y 220 is 20 pixels below the top.
    Label(canvasObj, {80, 220}, "Hello");
    Label(canvasObj, {240, 220}, "你好");
    Label(canvasObj, {240, 30}, "<color=#ff0000>Red</color>");
    Step(2);
    const auto frame = Frame();

    EXPECT_TRUE(Near(*frame, 45, 120, {255, 0, 0}));    // red alone
    EXPECT_TRUE(Near(*frame, 75, 120, {0, 255, 0}));    // where they overlap: green, ordered above
    EXPECT_TRUE(Near(*frame, 100, 120, {0, 255, 0}));   // green alone
    EXPECT_TRUE(Near(*frame, 210, 70, {0, 0, 255}));    // the small blue square over the yellow
    EXPECT_TRUE(Near(*frame, 190, 70, {255, 255, 0}));  // the yellow around it
    EXPECT_TRUE(Near(*frame, 235, 170, {110, 68, 30})); // the crate's cross, from the PNG
    for (auto [x, y] : {std::pair{5, 120}, {160, 120}, {310, 120}, {160, 200}})
        EXPECT_TRUE(Near(*frame, x, y, kBackground));

    // The limits count solid glyph pixels and pass over edges blended into the background. The
    // checks are lower bounds because the exact coverage depends on the font.
    auto white = [](Rgba8 c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    auto red = [](Rgba8 c) { return c.r > 200 && c.g < 60 && c.b < 60; };
    EXPECT_GT(Count(*frame, 10, 0, 150, 40, white), 40);   // "Hello"
    EXPECT_GT(Count(*frame, 170, 0, 310, 40, white), 40);  // "你好"
    // Centred 30 points above the bottom, the label sits around row 240 - 30 = 210.
    EXPECT_GT(Count(*frame, 170, 190, 310, 230, red), 30); // the coloured label
    EXPECT_EQ(Count(*frame, 10, 190, 150, 230, white), 0); // nothing drawn where nothing is
}

TEST_F(ScreenshotTest, AScreenshotIsWrittenAsAPng) {
    Square("Red", {0, 0}, 0, {255, 0, 0, 255});
    Step(1);
    const auto file = DataDir() / "shots" / "frame.png";
    ASSERT_TRUE(Engine::SaveScreenshot(RT(), file));
    // Read back through the same loader sprites use.
    Engine::Resources::SetRoot(DataDir());
    auto shot = Engine::Sprite::Load("shots/frame");
    // The root is shared by all loads. It goes back before the assertions, since a failing ASSERT
    // leaves the test at once.
    Engine::Resources::SetRoot(VARKOSS_SOURCE_DIR "/assets");
    ASSERT_FALSE(shot->IsPlaceholder());
    EXPECT_EQ(shot->Rect().w, 320);
    // Compared exactly, without Near's tolerance, because PNG loses nothing.
    EXPECT_EQ(shot->GetTexture()->At(160, 120), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(shot->GetTexture()->At(2, 2), kBackground);
}

TEST_F(ScreenshotTest, BrokenPicturesAndUnknownFontsFallBackVisibly) {
    TestSupport::TempDir assets;
    std::ofstream(assets.Path() / "Bad.png") << "definitely not a PNG";
    // Valid JSON, so this load gets as far as looking up the family; "NoFontHere" has no file at
    // all.
    std::ofstream(assets.Path() / "Odd.json") << R"({"type": "Font", "family": "No Such Family Anywhere"})";
    Engine::Resources::SetRoot(assets.Path());
    TestSupport::LogCapture log;
    auto bad = Engine::Sprite::Load("Bad");
    auto odd = Engine::Font::Load("Odd");
    auto none = Engine::Font::Load("NoFontHere");
    Engine::Resources::SetRoot(VARKOSS_SOURCE_DIR "/assets");
    EXPECT_TRUE(bad->IsPlaceholder());
    EXPECT_TRUE(log.Contains("Bad"));
    const int fallback = Engine::FontLibrary::Shared().DefaultFace();
    // Checked first, so that the comparison below cannot pass on two faces that both mean none.
    ASSERT_GE(fallback, 0);
    EXPECT_EQ(odd->Face(), fallback);
    EXPECT_TRUE(log.Contains("No Such Family Anywhere"));
    // Here the font object itself must be the shared default; the odd font only has to use the
    // same face.
    EXPECT_EQ(none, Engine::Font::Default());
    EXPECT_TRUE(log.Contains("NoFontHere"));

    // The placeholder is drawn, in magenta.
    auto* r = Square("Missing", {0, 0}, 0, {});
    r->sprite = bad;
    Step(1);
    EXPECT_TRUE(Near(*Frame(), 160, 120, {255, 0, 255}));
}

TEST(MediaInstallTest, HeadlessRunsKeepStateWithoutDrawing) {
    Engine::Runtime rt(std::make_unique<Engine::HeadlessBackend>());
    // Declared after the runtime and so destroyed before it, the order the fixture's TearDown
    // keeps as well.
    auto media = Engine::InstallMedia(rt, true);
    EXPECT_FALSE(media->render->Drawing());
    EXPECT_EQ(media->render->ScreenSize(), glm::ivec2(720, 1280));
    EXPECT_STREQ(media->audio->Device().Name(), "null");
    rt.Step();
    EXPECT_FALSE(Engine::SaveScreenshot(rt, "/nonexistent/never.png"));
}

} // namespace
