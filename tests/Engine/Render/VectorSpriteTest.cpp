/*
 * Follows sprites from JSON drawings in a temporary assets folder through loading and rasterising
 * to the pixels of their texture. The fixture points the global resource root at that folder, so a
 * test writes its files first and then loads them by path without extension. Failed loads are
 * expected to give a usable magenta placeholder and a log entry with the path, not null. Further
 * tests cover sharing one sprite between instances, cutting cells from a sheet, and keeping a
 * texture's grey copy at the same address when its picture changes.
 */
#include "Engine/Render/VectorSprite.h"
#include "Engine/Render/RenderTypes.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Resources/Template.h"
#include "EngineFixture.h"

#include <fstream>

namespace {

class SpriteAssetTest : public TestSupport::EngineTest {
protected:
    // The base set-up runs first, then the render types are registered so that JSON can name them,
    // and only then is the root moved to the temporary folder.
    void SetUp() override {
        EngineTest::SetUp();
        Engine::RegisterRenderTypes();
        Engine::Resources::SetRoot(assets.Path());
        std::filesystem::create_directories(assets.Path() / "Sprite");
    }
    void TearDown() override {
        // The root is global and outlasts the test, so it goes back to the real assets before the
        // base class tears down.
        Engine::Resources::SetRoot(VARKOSS_SOURCE_DIR "/assets");
        EngineTest::TearDown();
    }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the next Load. It creates no folders: only the root and Sprite exist.
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(assets.Path() / rel) << text;
    }
    TestSupport::TempDir assets;
};

// Counts from the sprite's own corner, since its rectangle need not begin at the texture's (0, 0).
Engine::Rgba8 Pixel(const Engine::Sprite& s, int x, int y) {
    return s.GetTexture()->At(s.Rect().x + x, s.Rect().y + y);
}

// Shapes are painted in the order they are listed, later ones on top. The samples lie inside,
// beside and on the overlaps of the shapes.
TEST_F(SpriteAssetTest, VectorShapesPaintWhereTheySitAndNowhereElse) {
    Write("Sprite/Shapes.json", R"({"type": "VectorSprite", "width": 40, "height": 20, "pixelsPerUnit": 20,
        "shapes": [
          {"shape": "rect", "x": 0, "y": 0, "w": 10.5, "h": 20, "fill": "#ff0000"},
          {"shape": "circle", "cx": 25, "cy": 10, "r": 5, "fill": "#00ff00"},
          {"shape": "polygon", "points": [[30, 0], [40, 0], [40, 20]], "fill": "#0000ff"},
          {"shape": "line", "points": [[0, 19], [40, 19]], "width": 2, "stroke": "#ffffff"},
          {"shape": "rect", "x": 12, "y": 2, "w": 6, "h": 6, "stroke": "#ffff00", "width": 2}]})");
    auto s = Engine::Sprite::Load("Sprite/Shapes");
    ASSERT_TRUE(s);
    ASSERT_FALSE(s->IsPlaceholder());
    // Size is in world units: 40 / 20 = 2 wide and 20 / 20 = 1 high.
    EXPECT_EQ(s->Size(), glm::vec2(2.0f, 1.0f));
    // For the triangle, the slanted side runs from (30, 0) to (40, 20). At x = 38.5 it lies at y =
    // 17, so row 5 is inside; at x = 31.5 it lies at y = 3, so row 15 is outside.
    struct Case {
        int x, y;
        Engine::Rgba8 want;
    } cases[] = {
        {5, 5, {255, 0, 0, 255}},       // rect
        {25, 10, {0, 255, 0, 255}},     // circle centre
        {38, 5, {0, 0, 255, 255}},      // inside the triangle
        {31, 15, {0, 0, 0, 0}},         // beside it
        {20, 19, {255, 255, 255, 255}}, // the line, over nothing
        {5, 19, {255, 255, 255, 255}},  // the line, drawn after the rect
        {12, 5, {255, 255, 0, 255}},    // the outline
        {15, 5, {0, 0, 0, 0}},          // inside an outline without fill
        {25, 2, {0, 0, 0, 0}},          // above the circle
    };
    for (auto& c : cases)
        EXPECT_EQ(Pixel(*s, c.x, c.y), c.want) << "at " << c.x << "," << c.y;
    // Edges are smoothed: the pixel the rect's edge halves is half transparent red.
    const auto edge = Pixel(*s, 10, 5);
    EXPECT_EQ(edge.r, 255);
    EXPECT_NEAR(edge.a, 128, 2);
}

// Three different faults: a shape name nobody knows, a width beyond what is accepted, and a
// polygon with two points, which encloses nothing.
TEST_F(SpriteAssetTest, BrokenDrawingsAreLoggedAndDrawnAsThePlaceholder) {
    Write("Sprite/Unknown.json",
          R"({"type": "VectorSprite", "width": 8, "height": 8, "shapes": [{"shape": "blob"}]})");
    Write("Sprite/Huge.json", R"({"type": "VectorSprite", "width": 100000, "height": 8, "shapes": []})");
    Write("Sprite/Short.json", R"({"type": "VectorSprite", "width": 8, "height": 8,
        "shapes": [{"shape": "polygon", "points": [[0, 0], [1, 1]], "fill": "#ffffff"}]})");
    for (const char* path : {"Sprite/Unknown", "Sprite/Huge", "Sprite/Short"}) {
        // A new capture for each path, so a message from an earlier case can't satisfy this one.
        TestSupport::LogCapture log;
        auto s = Engine::Sprite::Load(path);
        ASSERT_TRUE(s) << path;
        EXPECT_TRUE(s->IsPlaceholder()) << path;
        EXPECT_TRUE(log.Contains(path)) << path;
        EXPECT_EQ(s->GetTexture()->At(3, 3), (Engine::Rgba8{255, 0, 255, 255})) << path;
    }
}

TEST_F(SpriteAssetTest, MissingPicturesAreLoggedWithTheirPathAndShownMagenta) {
    TestSupport::LogCapture log;
    auto direct = Engine::Sprite::Load("Sprite/Nowhere");
    ASSERT_TRUE(direct);
    EXPECT_TRUE(direct->IsPlaceholder());
    EXPECT_TRUE(log.Contains("Sprite/Nowhere"));

    // Through a template field too.
    Write("Thing.json",
          R"({"name": "Thing", "components": [{"type": "SpriteRenderer", "sprite": "Sprite/Gone"}]})");
    // The template itself must load and instantiate even though its sprite doesn't exist: the
    // fault stays with the one field, which gets the placeholder.
    auto tmpl = Engine::Resources::Load<Engine::Template>("Thing");
    ASSERT_TRUE(tmpl);
    Engine::SceneObject* obj = Engine::Instantiate(*tmpl);
    ASSERT_TRUE(obj);
    auto* r = obj->GetComponent<Engine::SpriteRenderer>();
    ASSERT_TRUE(r && r->sprite);
    EXPECT_TRUE(r->sprite->IsPlaceholder());
    EXPECT_TRUE(log.Contains("Sprite/Gone"));

    // A PNG with no decoder installed (no SDL here) is a placeholder as well, logged.
    Write("Sprite/Pic.png", "not really a png");
    // Drops the earlier messages, so what follows is judged on the PNG's own log entry.
    log.Clear();
    auto png = Engine::Sprite::Load("Sprite/Pic");
    EXPECT_TRUE(png->IsPlaceholder());
    EXPECT_TRUE(log.Contains("Sprite/Pic"));
}

TEST_F(SpriteAssetTest, ASpriteIsLoadedOnceAndSharedByEveryInstance) {
    Write("Sprite/Dot.json", R"({"type": "VectorSprite", "width": 8, "height": 8,
        "shapes": [{"shape": "circle", "cx": 4, "cy": 4, "r": 3, "fill": "#ffffff"}]})");
    Write("Thing.json",
          R"({"name": "Thing", "components": [{"type": "SpriteRenderer", "sprite": "Sprite/Dot"}]})");
    auto tmpl = Engine::Resources::Load<Engine::Template>("Thing");
    ASSERT_TRUE(tmpl);
    Engine::SceneObject* a = Engine::Instantiate(*tmpl);
    Engine::SceneObject* b = Engine::Instantiate(*tmpl);
    ASSERT_TRUE(a && b);
    // A reference to the shared pointer inside the first object's component, so that object has to
    // stay alive while it is used. The comparisons below are of pointers: equal means the very
    // same sprite.
    const auto& sprite = a->GetComponent<Engine::SpriteRenderer>()->sprite;
    ASSERT_TRUE(sprite && !sprite->IsPlaceholder());
    EXPECT_EQ(b->GetComponent<Engine::SpriteRenderer>()->sprite, sprite)
        << "rasterised once, not per instance";
    EXPECT_EQ(Engine::Sprite::Load("Sprite/Dot"), sprite);

    // Another assets folder has its own sprite under the same path.
    TestSupport::TempDir other;
    std::filesystem::create_directories(other.Path() / "Sprite");
    std::ofstream(other.Path() / "Sprite/Dot.json")
        << R"({"type": "VectorSprite", "width": 16, "height": 4, "shapes": []})";
    // A sprite already loaded under the same path must not answer for another root. The widths
    // tell them apart: 16 in the other folder, and 8 again once the root is back.
    Engine::Resources::SetRoot(other.Path());
    auto theirs = Engine::Sprite::Load("Sprite/Dot");
    ASSERT_TRUE(theirs);
    EXPECT_EQ(theirs->Rect().w, 16);
    Engine::Resources::SetRoot(assets.Path());
    EXPECT_EQ(Engine::Sprite::Load("Sprite/Dot")->Rect().w, 8);
}

TEST_F(SpriteAssetTest, SheetCellsAreCutRowByRow) {
    auto tex = std::make_shared<Engine::Texture>(40, 20);
    auto sheet = Engine::Sprite::Create(tex, {0, 0, 40, 20}, {0.5f, 0.5f}, 10.0f);
    // Four columns and two rows cut 40 × 20 into cells of 10 × 10. Cell 5 is column 5 % 4 = 1, row
    // 5 / 4 = 1, so it starts at (10, 10); at 10 pixels per unit it measures 1 × 1.
    auto cell = Engine::Sprite::Cell(*sheet, 4, 2, 5);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->Rect(), (Engine::RectI{10, 10, 10, 10}));
    EXPECT_EQ(cell->Size(), glm::vec2(1.0f, 1.0f));
    // Cells count from 0, so 8 is the first number past the last cell and yields null.
    EXPECT_FALSE(Engine::Sprite::Cell(*sheet, 4, 2, 8));
}

} // namespace

namespace {

// A grey copy handed to a frame's draw list must stay valid when its picture changes in that
// frame (an atlas page gains a sprite): it is rewritten, not replaced.
TEST(TextureGreyCopyTest, AChangedPictureRewritesItsGreyCopyInPlace) {
    Engine::Texture picture(2, 1);
    picture.Set(0, 0, Engine::Rgba8{255, 0, 0, 255});
    // A bare pointer without ownership, as a draw list might hold it. It stays usable only because
    // the picture keeps the same copy.
    const Engine::Texture* grey = picture.GreyCopy().get();
    EXPECT_EQ(grey->At(0, 0).r, 76);
    picture.Set(1, 0, Engine::Rgba8{0, 0, 255, 255});
    // Set alone doesn't announce the new pixels. The order is to write, mark the change, then ask
    // for the copy again before reading it.
    picture.MarkChanged();
    EXPECT_EQ(picture.GreyCopy().get(), grey) << "the same copy";
    EXPECT_EQ(grey->At(1, 0).r, 29) << "with the new pixels";
    EXPECT_EQ(grey->At(0, 0).r, 76);
}

} // namespace
