// The ground (first sorting layer, unchanged for a while) is drawn once into a picture of its
// own and copied each frame: the frame must look as if it were drawn sprite by sprite, follow the
// camera, and be drawn anew as soon as a piece of ground changes.
#include "Engine/Render/Camera.h"
#include "Engine/Render/RenderSystem.h"
#include "Engine/Render/SpriteRenderer.h"
#include "OffscreenFixture.h"

namespace {

using Engine::Rgba8;
using SdlTest::Near;

constexpr Rgba8 GREEN{0, 200, 0, 255}, RED{255, 0, 0, 255}, BLUE{0, 0, 255, 255}, YELLOW{255, 255, 0, 255};
constexpr Rgba8 BACKGROUND{0, 0, 64, 255};

// 320 × 240 pixels, 50 pixels a unit: world (x, y) is pixel (160 + 50x, 120 - 50y).
class GroundCacheTest : public SdlTest::OffscreenTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Boot(320, 240);
        Engine::SceneObject* cam = RT().CreateObject("Main Camera");
        cam->GetTransform().localPosition = {0, 0, -10};
        camera = cam->AddComponent<Engine::Camera>();
        camera->orthographicSize = 2.4f;
        camera->backgroundColor = {0, 0, 64 / 255.0f, 1};
    }
    Engine::SpriteRenderer* Square(glm::vec2 at, float side, const char* layer, int order, Rgba8 colour) {
        Engine::SceneObject* o = RT().CreateObject("Square");
        o->GetTransform().localPosition = {at.x, at.y, 0};
        auto* r = o->AddComponent<Engine::SpriteRenderer>();
        r->sprite = Engine::Sprite::Create(std::make_shared<Engine::Texture>(10, 10, colour), 10.0f / side);
        r->sortingLayerName = layer;
        r->sortingOrder = order;
        return r;
    }
    uint64_t Rebuilds() { return media->render->GroundRebuilds(); }
    Engine::Camera* camera = nullptr;
};

TEST_F(GroundCacheTest, TheCachedGroundLooksAsDrawnAndFollowsEveryChange) {
    Square({0, 0}, 3.0f, "Background", 0, GREEN);
    auto* patch = Square({1, 1}, 0.6f, "Background", 1, RED);
    // Ground that moves every frame (a shell's target mark) and a unit above it all.
    auto* mark = Square({-2, 0}, 0.4f, "Background", 50, YELLOW);
    auto* unit = Square({0, -1}, 0.4f, "Default", 0, BLUE);
    auto frameAt = [&](int frame) {
        mark->GetTransform().localPosition = {-2.0f + 0.01f * frame, 0, 0};
        unit->GetTransform().localPosition = {0.01f * frame, -1, 0};
    };
    int frame = 0;
    auto step = [&](int n) {
        for (int i = 0; i < n; ++i) {
            frameAt(++frame);
            Step(1);
        }
    };

    step(1);
    EXPECT_EQ(Rebuilds(), 0u) << "nothing is cached before it has held still";
    const auto direct = Frame();
    step(Engine::RenderSystem::kGroundStableFrames + 2);
    EXPECT_EQ(Rebuilds(), 1u);
    const auto cached = Frame();
    for (auto [x, y] : {std::pair{160, 120}, {210, 70}, {100, 170}, {20, 20}, {300, 220}})
        EXPECT_TRUE(Near(*cached, x, y, direct->At(x, y))) << x << "," << y;
    // What moves is drawn where it is now, over the cached ground.
    const int markX = 160 + static_cast<int>(50 * (-2.0f + 0.01f * frame));
    const int unitX = 160 + static_cast<int>(50 * 0.01f * frame);
    EXPECT_TRUE(Near(*cached, markX, 120, YELLOW));
    EXPECT_TRUE(Near(*cached, unitX, 170, BLUE));

    // The camera moves: the same picture, shifted, without drawing it anew.
    camera->GetTransform().localPosition = {0.5f, 0, -10};
    step(1);
    EXPECT_EQ(Rebuilds(), 1u);
    EXPECT_TRUE(Near(*Frame(), 185, 70, RED)); // world (1.5, 1): the patch's right half
    EXPECT_TRUE(Near(*Frame(), 100, 150, GREEN));
    camera->GetTransform().localPosition = {0, 0, -10};

    // A piece of ground moves: at once it is drawn where it went, and the old place is ground.
    patch->GetTransform().localPosition = {-1, 1, 0};
    step(1);
    EXPECT_EQ(Rebuilds(), 2u) << "the picture is drawn anew without the piece that changed";
    auto moved = Frame();
    EXPECT_TRUE(Near(*moved, 110, 70, RED));
    EXPECT_TRUE(Near(*moved, 210, 70, GREEN));
    // Held still again, it joins the picture once more.
    step(Engine::RenderSystem::kGroundStableFrames + 1);
    EXPECT_EQ(Rebuilds(), 3u);
    moved = Frame();
    EXPECT_TRUE(Near(*moved, 110, 70, RED));
    EXPECT_TRUE(Near(*moved, 210, 70, GREEN));

    // A colour change is a change too.
    patch->color = Engine::Color{0.5f, 1, 1, 1};
    step(1);
    EXPECT_TRUE(Near(*Frame(), 110, 70, {128, 0, 0, 255}));
    EXPECT_TRUE(Near(*Frame(), 5, 5, BACKGROUND));
}

} // namespace
