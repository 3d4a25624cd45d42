/*
 * Builds small scenes and checks the draw commands that the render system makes from them, without
 * comparing painted pixels. The fixture sets up a render system on the test runtime and one main
 * camera; tests add sprites or meshes, build the draw list and read back the order, corners,
 * colours and clips. Two pixel systems meet here: the camera's screen points count y up from the
 * bottom, while draw commands count it down from the top. Expected numbers follow from the
 * fixture's 50 pixels per unit.
 */
#include "Engine/Render/RenderSystem.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/RenderTypes.h"
#include "Engine/Render/Screen.h"
#include "Engine/Render/SpriteRenderer.h"
#include "EngineFixture.h"

namespace {

using Engine::DrawKind;

// A 200 × 100 screen, a camera showing 4 × 2 world units (50 pixels per unit).
class RenderSystemTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::RegisterRenderTypes();
        render = std::make_unique<Engine::RenderSystem>(RT());
        render->SetScreenSize(200, 100);
        // The size is half the view's height: 1 gives 2 units over 100 pixels, and the screen's
        // 2:1 shape makes the width 4 units.
        camera = MakeCamera("Main Camera", 1.0f);
        camera->GetSceneObject()->SetTag("MainCamera");
    }
    void TearDown() override {
        // The render system was built on the runtime, so it goes before the base fixture takes its
        // own things down.
        render.reset();
        EngineTest::TearDown();
    }
    Engine::Camera* MakeCamera(const char* name, float size) {
        Engine::SceneObject* o = RT().CreateObject(name);
        o->GetTransform().localPosition = {0, 0, -10};
        auto* c = o->AddComponent<Engine::Camera>();
        c->orthographicSize = size;
        return c;
    }
    Engine::SpriteRenderer* MakeSprite(const char* name, glm::vec2 pos, int order, Engine::Color color,
                                       const char* layer = "Default") {
        Engine::SceneObject* o = RT().CreateObject(name);
        o->GetTransform().localPosition = {pos.x, pos.y, 0};
        auto* r = o->AddComponent<Engine::SpriteRenderer>();
        // 10 pixels at 10 pixels per unit make a square of one world unit. The white texture lets
        // the tint arrive unchanged in the draw command.
        r->sprite = Engine::Sprite::Create(
            std::make_shared<Engine::Texture>(10, 10, Engine::Rgba8{255, 255, 255, 255}), 10.0f);
        r->color = color;
        r->sortingOrder = order;
        r->sortingLayerName = layer;
        return r;
    }
    // Rebuilds the draw list on each call and returns pointers into it, so use them before the
    // next build.
    std::vector<const Engine::DrawCommand*> Quads() {
        render->BuildDrawList();
        std::vector<const Engine::DrawCommand*> out;
        for (auto& c : render->GetDrawList().Commands())
            if (c.kind == DrawKind::Quad) out.push_back(&c);
        return out;
    }
    std::unique_ptr<Engine::RenderSystem> render;
    Engine::Camera* camera = nullptr;
};

TEST_F(RenderSystemTest, ScreenAndWorldConvertBothWays) {
    // Bottom-left pixel: the view's lower-left corner (what the game's screen helper reads).
    EXPECT_EQ(camera->ScreenToWorldPoint({0, 0, 10}), glm::vec3(-2, -1, 0));
    // x is (1 + 2) * 50 = 150 and y is (0.5 + 1) * 50 = 75, counted from the bottom. z is the
    // distance from the camera, which stands at -10.
    EXPECT_EQ(camera->WorldToScreenPoint({1, 0.5f, 0}), glm::vec3(150, 75, 10));
    camera->GetTransform().localPosition = {3, -2, -10};
    camera->GetTransform().SetLocalEulerZ(90);
    // Going there and back must cancel out for a camera that is both moved and turned, also for
    // points outside its view.
    for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(1.5f, -0.25f, 0), glm::vec3(-7, 3, 0)}) {
        glm::vec3 back = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(p));
        EXPECT_NEAR(back.x, p.x, 1e-4f);
        EXPECT_NEAR(back.y, p.y, 1e-4f);
    }
    EXPECT_EQ(Engine::Camera::Main(), camera);
    EXPECT_EQ(Engine::Screen::Size(), glm::ivec2(200, 100));
}

TEST_F(RenderSystemTest, SpritesDrawBySortingLayerThenOrderThenDepth) {
    MakeSprite("Front", {0, 0}, 0, {1, 0, 0, 1}, "Foreground");
    MakeSprite("High", {0, 0}, 5, {0, 1, 0, 1});
    MakeSprite("Low", {0, 0}, -5, {0, 0, 1, 1});
    auto* far = MakeSprite("Far", {0, 0}, 0, {1, 1, 0, 1});
    far->GetTransform().localPosition.z = 5; // farther from the camera at z -10
    MakeSprite("Near", {0, 0}, 0, {0, 1, 1, 1});
    // The layer outranks the order: with 99 this sprite is still drawn first, because its layer
    // lies behind the others.
    MakeSprite("Back", {0, 0}, 99, {1, 0, 1, 1}, "Background");
    auto quads = Quads();
    ASSERT_EQ(quads.size(), 6u);
    // The colours stand for Back, Low, Far, Near, High and Front, in that order. Far and Near tie
    // on layer and order, so depth decides and the farther one is drawn first.
    const Engine::Rgba8 want[] = {{255, 0, 255, 255}, {0, 0, 255, 255}, {255, 255, 0, 255},
                                  {0, 255, 255, 255}, {0, 255, 0, 255}, {255, 0, 0, 255}};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(quads[i]->color, want[i]) << "draw " << i;
}

TEST_F(RenderSystemTest, QuadsLandWhereTheCameraSeesThem) {
    auto* r = MakeSprite("S", {1, 0.5f}, 0, {1, 1, 1, 1}); // one unit square centred at (1, 0.5)
    r->flipX = true;
    auto quads = Quads();
    ASSERT_EQ(quads.size(), 1u);
    // Draw pixels run from the top: world (1, 0.5) is pixel (150, 25); the square spans 50 pixels.
    // Flipped in x: the texture's left edge lands on the right.
    EXPECT_EQ(quads[0]->quad[0], glm::vec2(175, 0));
    // Corners follow the picture: top left, top right, bottom right, bottom left. Without the
    // flip, corner 0 would be at (125, 0) and corner 1 at (175, 0).
    EXPECT_EQ(quads[0]->quad[1], glm::vec2(125, 0));
    EXPECT_EQ(quads[0]->quad[2], glm::vec2(125, 50));
    EXPECT_EQ(quads[0]->quad[3], glm::vec2(175, 50));
}

// Units hold several renderers under turned and scaled parents (placed once a frame and shared):
// each lands where its full transform says, a parent moved between frames included.
TEST_F(RenderSystemTest, NestedRenderersLandWhereTheirWholeTransformSays) {
    std::vector<Engine::SpriteRenderer*> parts;
    std::vector<Engine::SceneObject*> units;
    for (int u = 0; u < 40; ++u) {
        Engine::SceneObject* unit = RT().CreateObject("Unit");
        unit->GetTransform().localPosition = {-1.5f + 0.07f * u, -0.5f + 0.02f * u, 0};
        unit->GetTransform().SetLocalEulerZ(9.0f * u);
        unit->GetTransform().localScale = {0.5f + 0.01f * u, 0.7f, 1};
        Engine::SceneObject* turret = RT().CreateObject("Turret");
        turret->SetParent(unit, false);
        turret->GetTransform().localPosition = {0.1f, 0.05f, 0};
        turret->GetTransform().SetLocalEulerZ(-30.0f);
        units.push_back(unit);
        // The unit comes again after its turret, so a placement remembered from the previous
        // renderer would put the third part in the wrong place.
        for (Engine::SceneObject* holder : {unit, turret, unit}) {
            auto* r = MakeSprite("Part", {0, 0}, static_cast<int>(parts.size()), {1, 1, 1, 1});
            r->GetSceneObject()->SetParent(holder, false);
            r->GetTransform().localPosition = {0.02f, -0.03f, 0};
            r->GetTransform().localScale = {0.2f, 0.2f, 1};
            parts.push_back(r);
        }
    }
    for (int frame = 0; frame < 2; ++frame) {
        // Moves the parents of parts 21 to 23 only. A placement kept from the first frame would
        // leave those three behind.
        if (frame == 1) units[7]->GetTransform().localPosition += glm::vec3(0.3f, 0.1f, 0);
        auto quads = Quads();
        ASSERT_EQ(quads.size(), parts.size());
        const Engine::Affine2D toScreen = camera->WorldToDrawPixels();
        for (size_t i = 0; i < parts.size(); ++i) {
            // The sorting order is the index: the quads come in the parts' order.
            const Engine::Affine2D world =
                Engine::Affine2D::FromMat4(parts[i]->GetTransform().LocalToWorld());
            // (-0.5, 0.5) is the upper-left corner of the one-unit sprite, which is corner 0 of
            // its quad. The world transform applies first, then the camera's.
            const glm::vec2 want = (toScreen * world).Apply({-0.5f, 0.5f});
            EXPECT_NEAR(quads[i]->quad[0].x, want.x, 1e-3f) << "part " << i << " frame " << frame;
            EXPECT_NEAR(quads[i]->quad[0].y, want.y, 1e-3f) << "part " << i << " frame " << frame;
        }
    }
}

TEST_F(RenderSystemTest, CullingMaskAndViewDecideWhatIsDrawn) {
    MakeSprite("Seen", {0, 0}, 0, {1, 1, 1, 1});
    MakeSprite("Beyond", {10, 0}, 0, {1, 1, 1, 1});
    // Spans x from 1.9 to 2.9 while the view ends at 2, so culling by the centre alone would
    // wrongly lose it.
    MakeSprite("Edge", {2.4f, 0}, 0, {1, 1, 1, 1}); // half inside the view
    auto* hidden = MakeSprite("Hidden", {0, 0}, 0, {1, 1, 1, 1});
    hidden->GetSceneObject()->SetLayer(8);
    // Clears bit 8, the layer given to the hidden sprite. Seen and Edge remain, since Beyond lies
    // outside the view.
    camera->cullingMask = ~(1u << 8);
    EXPECT_EQ(Quads().size(), 2u);
    hidden->GetSceneObject()->SetActive(false);
    // With every layer let through again, being inactive is all that still hides the sprite.
    camera->cullingMask = ~0u;
    EXPECT_EQ(Quads().size(), 2u); // inactive objects are never drawn
}

TEST_F(RenderSystemTest, SeveralCamerasDrawInDepthOrderEachInItsViewport) {
    camera->depth = 1;
    camera->viewportRect = {0.5f, 0.0f, 0.5f, 1.0f};
    Engine::Camera* preview = MakeCamera("Preview", 1.0f);
    preview->depth = 0;
    // Viewports are fractions measured from the bottom left. The upper half starts at y 0.5 here,
    // but at pixel row 0 in the draw list's top-down clip.
    preview->viewportRect = {0.0f, 0.5f, 0.5f, 0.5f};
    preview->backgroundColor = {1, 0, 0, 1};
    MakeSprite("S", {0, 0}, 0, {1, 1, 1, 1});
    render->BuildDrawList();
    std::vector<Engine::RectI> fills;
    for (auto& c : render->GetDrawList().Commands())
        if (c.kind == DrawKind::Fill) fills.push_back(c.clip);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0], (Engine::RectI{0, 0, 100, 50}));    // the preview, top-left quarter
    EXPECT_EQ(fills[1], (Engine::RectI{100, 0, 100, 100})); // the main camera, right half
    // One sprite seen by two cameras counts twice.
    EXPECT_EQ(render->DrawnLastFrame(), 2u);
    EXPECT_NEAR(preview->Aspect(), 2.0f, 1e-6f);
    // (50, 75) is the middle of the preview's area, counted from the bottom of the whole screen.
    // Depth 0 gives the camera's own plane, at z -10.
    EXPECT_EQ(preview->ScreenToWorldPoint({50, 75, 0}), glm::vec3(0, 0, -10));
}

TEST_F(RenderSystemTest, SlicedSpritesKeepTheirCorners) {
    auto* r = MakeSprite("Panel", {0, 0}, 0, {1, 1, 1, 1});
    r->sprite = Engine::Sprite::Create(std::make_shared<Engine::Texture>(20, 20), {0, 0, 20, 20},
                                       {0.5f, 0.5f}, 20.0f, {5, 5, 5, 5});
    r->drawMode = Engine::SpriteDrawMode::Sliced;
    r->size = {3.0f, 1.0f};
    render->BuildDrawList();
    const auto& cmds = render->GetDrawList().Commands();
    // The list ends with a clip command, so the panel's triangles are the entry before it.
    ASSERT_EQ(cmds.back().kind, DrawKind::Clip);
    const Engine::DrawCommand& tri = cmds[cmds.size() - 2];
    ASSERT_EQ(tri.kind, DrawKind::Triangles);
    // Nine patches of two triangles with three vertices each make 54.
    ASSERT_EQ(tri.vertexCount, 54u);
    // The first patch is the lower-left corner: 5 sprite pixels = 0.25 units = 12.5 screen pixels.
    float minX = 1e9f, maxX = -1e9f;
    const auto* v = &render->GetDrawList().Vertices()[tri.firstVertex];
    for (int i = 0; i < 6; ++i)
        minX = std::min(minX, v[i].position.x), maxX = std::max(maxX, v[i].position.x);
    EXPECT_FLOAT_EQ(minX, 25.0f);
    // The panel starts at (-1.5 + 2) * 50 = 25. Plain stretching to three units would widen the
    // corner to 37.5 pixels and end it at 62.5.
    EXPECT_FLOAT_EQ(maxX, 37.5f);
    glm::vec2 lo, hi;
    // The bounds follow the drawn size of 3 by 1, not the sprite's natural one-unit square.
    r->GetBounds(lo, hi);
    EXPECT_EQ(lo, glm::vec2(-1.5f, -0.5f));
    EXPECT_EQ(hi, glm::vec2(1.5f, 0.5f));
}

TEST_F(RenderSystemTest, MeshesDropTrianglesThatIndexPastTheirVertices) {
    Engine::SceneObject* o = RT().CreateObject("Mesh");
    auto* mesh = o->AddComponent<Engine::MeshRenderer>();
    mesh->vertices = {{0, 0}, {1, 0}, {0, 1}};
    mesh->colors = {{1, 0, 0, 1}};
    mesh->color = {1, 1, 1, 0.5f};
    // The first triangle is valid; the second names vertex 7 of three and the third a negative
    // index. Each bad one is dropped whole, leaving 3 vertices.
    mesh->triangles = {0, 1, 2, 0, 1, 7, -1, 0, 1};
    render->BuildDrawList();
    const Engine::DrawCommand* tri = nullptr;
    for (auto& c : render->GetDrawList().Commands())
        if (c.kind == DrawKind::Triangles) tri = &c;
    ASSERT_TRUE(tri);
    EXPECT_EQ(tri->vertexCount, 3u);
    // The vertex colour is multiplied by the mesh colour, so alpha becomes 0.5 * 255 = 127.5,
    // rounded to 128.
    EXPECT_EQ(render->GetDrawList().Vertices()[tri->firstVertex].color, (Engine::Rgba8{255, 0, 0, 128}));
}

TEST_F(RenderSystemTest, TheGreyMaterialDrawsADesaturatedCopyThatFollowsChanges) {
    auto* r = MakeSprite("Icon", {0, 0}, 0, {1, 1, 1, 1});
    r->sprite =
        Engine::Sprite::Create(std::make_shared<Engine::Texture>(4, 4, Engine::Rgba8{255, 0, 0, 200}), 4.0f);
    r->material = std::make_shared<Engine::Material>();
    r->material->grey = true;
    auto quads = Quads();
    ASSERT_EQ(quads.size(), 1u);
    ASSERT_NE(quads[0]->texture, r->sprite->GetTexture().get());
    // Red weighs 0.299 in the usual luma formula: 255 * 0.299 is about 76. Alpha is kept at 200.
    EXPECT_EQ(quads[0]->texture->At(1, 1), (Engine::Rgba8{76, 76, 76, 200}));
    r->sprite->GetTexture()->Set(1, 1, {0, 0, 255, 255});
    // Announces the edited pixel. The next build must then show blue's grey, 255 * 0.114 or about
    // 29, and not the earlier copy.
    r->sprite->GetTexture()->MarkChanged();
    EXPECT_EQ(Quads()[0]->texture->At(1, 1), (Engine::Rgba8{29, 29, 29, 255}));
    r->material->grey = false;
    EXPECT_EQ(Quads()[0]->texture, r->sprite->GetTexture().get());
}

TEST_F(RenderSystemTest, HeadlessRunsCanSkipDrawingAndTheSystemMayGoFirst) {
    MakeSprite("S", {0, 0}, 0, {1, 1, 1, 1});
    render->SetDrawing(false);
    Step(2);
    EXPECT_TRUE(render->GetDrawList().Commands().empty());
    // The fixture's TearDown resets this pointer again, which does nothing once it is empty.
    render.reset(); // before the runtime: renderers then find no system
    Step(1);
}

} // namespace
