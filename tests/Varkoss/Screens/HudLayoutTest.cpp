// The battle screen laid out on a landscape and a portrait screen, with every row full: the
// panels and controls stay on screen without overlapping, the banners keep off them, and every
// label fits its box; and drawn offscreen over the battlefield. The PNGs go to
// $VARKOSS_UI_SHOT_DIR when set (to look at them).
#include "EditSetting.h"
#include "Engine/Backend/Sdl/SdlBackend.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/RenderSystem.h"
#include "Engine/Render/Texture.h"
#include "Engine/UI/Text.h"
#include "GameBase/EventManager.h"
#include "ScreensFixture.h"
#include "Varkoss/Battle/GameCamera.h"
#include "Varkoss/Battle/ScreenSpaceHelper.h"
#include "Varkoss/Data/TurretSetting.h"
#include "Varkoss/Vehicle/CarMoveModule.h"
#include "Varkoss/World/GameEvent.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace Varkoss;

namespace {

// A named rectangle in screen pixels, lo being the bottom-left corner and hi the top-right. The
// name goes into failure messages, so a broken layout reports which part is at fault.
struct Box {
    std::string name;
    glm::vec2 lo, hi;
    // The comparisons are strict, so parts that merely share an edge count as apart: spans 0 to
    // 100 and 100 to 200 fail on 100 < 100.
    bool Overlaps(const Box& o) const {
        return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y;
    }
};

class HudLayoutTest : public ScreensTest::ScreensTest {
protected:
    // The first test adds a row to the turret table. Unloading the table after the base teardown
    // keeps that row from staying for later tests.
    void TearDown() override {
        ScreensTest::TearDown();
        TurretSetting::Unload();
    }
    // Corners 0 and 2 lie diagonally opposite, and taking their minimum and maximum gives lo and
    // hi whichever of the two comes first. This holds for rectangles that are not rotated. The
    // corners are those of the last layout, so callers update it before measuring.
    Box BoxOf(const Engine::SceneObject* obj) {
        glm::vec3 c[4];
        obj->GetRectTransform()->WorldCorners(c);
        return {obj->PathFrom(UI().GetSceneObject()), glm::min(glm::vec2(c[0]), glm::vec2(c[2])),
                glm::max(glm::vec2(c[0]), glm::vec2(c[2]))};
    }
    // A wrong path is reported as a failure but does not stop the test: ASSERT macros need a
    // function returning void. The caller gets a zero-size box at the origin and can go on with
    // its other checks.
    Box Part(const char* path) {
        Engine::SceneObject* obj = UI().GetSceneObject()->Find(path);
        EXPECT_TRUE(obj) << path;
        return obj ? BoxOf(obj) : Box{path, {}, {}};
    }
};

TEST_F(HudLayoutTest, BothShapesKeepThePartsApartOnScreenAndEveryLabelFits) {
    TestSupport::EditSetting<TurretSetting>([](TurretSetting& table) {
        // Copied by value, so the new row does not depend on the list that push_back may
        // reallocate. The copy needs a type 5, level 1 row in the table and gives the fifth turret
        // type used below.
        TurretData seven = *table.GetTurretByTypeAndLevel(5, 1);
        seven.type = 7;
        seven.id = 701;
        table.turretList.push_back(seven);
    });
    // The profile has to be filled before Begin, since the item counts asserted right after it,
    // five turrets and three skills, come from these lists.
    Profile().ownedTurretList = {{1, 1}, {2, 1}, {3, 1}, {5, 1}, {7, 1}};
    Profile().turretsType = {1, 2, 3, 5, 7};
    Profile().ownedSkillList = {{1, 1}, {2, 1}, {3, 1}};
    Profile().skillsType = {1, 2, 3};
    ASSERT_TRUE(Begin());
    ASSERT_EQ(UI().TurretItems().size(), 5u);
    ASSERT_EQ(UI().SkillItems().size(), 3u);
    // Labels at their widest.
    Mode()->ToolBox.SetValue(9999);
    Mode()->maxTurretCount = 10;
    Mode()->GameWave.SetValue(10);
    // Sent by hand although no turret has gone: maxTurretCount was changed by plain assignment,
    // unlike the two values set through SetValue, and the event gives the screen a cue to refresh.
    GameBase::EventManager::Instance()->Broadcast(GameEvent::OnDespawnTurret, {});

    for (glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(720, 1280)}) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        // Size first, then a frame, then the layout. Corners read before that would still belong
        // to the previous shape.
        m_media->render->SetScreenSize(screen.x, screen.y);
        Step(1);
        m_media->ui->UpdateLayout();

        // Seven named parts, five turret items and three skill items make 15 boxes, so the loop
        // below compares 105 pairs. A container must not be listed beside its own children,
        // because their boxes would overlap by design.
        std::vector<Box> hud = {Part("PauseBtn"),    Part("WavePanel"), Part("ResPanel"), Part("TurretPanel"),
                                Part("ProgressRow"), Part("LevelArea"), Part("RushBtn")};
        for (TurretUIItem* item : UI().TurretItems())
            hud.push_back(BoxOf(item->GetSceneObject()));
        for (SkillItem* item : UI().SkillItems())
            hud.push_back(BoxOf(item->GetSceneObject()));
        for (size_t i = 0; i < hud.size(); ++i) {
            EXPECT_GE(hud[i].lo.x, 0.0f) << hud[i].name;
            EXPECT_GE(hud[i].lo.y, 0.0f) << hud[i].name;
            EXPECT_LE(hud[i].hi.x, static_cast<float>(screen.x)) << hud[i].name;
            EXPECT_LE(hud[i].hi.y, static_cast<float>(screen.y)) << hud[i].name;
            for (size_t j = i + 1; j < hud.size(); ++j)
                EXPECT_FALSE(hud[i].Overlaps(hud[j])) << hud[i].name << " and " << hud[j].name;
        }

        // The banners, each shown in turn, lie clear of the HUD.
        for (Engine::SceneObject* banner : {UI().NextWaveTip.Get(), UI().BossWarning.Get()}) {
            // Showing a banner calls for a new layout before it is measured. It is hidden again
            // before the next one, as the banners are compared with the HUD and not with each
            // other.
            banner->SetActive(true);
            m_media->ui->UpdateLayout();
            const Box b = BoxOf(banner);
            for (const Box& part : hud)
                EXPECT_FALSE(b.Overlaps(part)) << b.name << " and " << part.name;
            banner->SetActive(false);
        }
        // Measured as it stands, without being switched on as the two banners above are.
        const Box levelUp = BoxOf(UI().LevelUpTip->GetSceneObject());
        for (const Box& part : hud)
            EXPECT_FALSE(levelUp.Overlaps(part)) << "the level-up banner and " << part.name;

        // Every label, on the upgrade button and the banners too, fits its box and is big enough.
        for (Engine::SceneObject* shown :
             {UI().UpgradeButton(), UI().LevelInfo.Get(), UI().NextWaveTip.Get(), UI().BossWarning.Get()})
            shown->SetActive(true);
        m_media->ui->UpdateLayout();
        std::vector<Engine::UI::Text*> labels;
        UI().GetSceneObject()->GetComponentsInChildren(labels);
        // Guards the loop below, which would pass without checking anything if the search found no
        // labels.
        EXPECT_GT(labels.size(), 20u);
        for (Engine::UI::Text* label : labels) {
            const std::string name = label->GetSceneObject()->PathFrom(UI().GetSceneObject());
            // PreferredSize is what the current text needs, hence the widest values set at the
            // start. One unit of slack absorbs rounding: a text needing 100.8 passes in a box of
            // 100, one needing 101.2 fails.
            const glm::vec2 need = label->PreferredSize();
            const glm::vec2 have = label->Rect().Size();
            EXPECT_LE(need.x, have.x + 1.0f) << name << " \"" << label->text << "\"";
            EXPECT_LE(need.y, have.y + 1.0f) << name << " \"" << label->text << "\"";
            EXPECT_GE(label->fontSize, 18) << name;
        }
        // The upgrade button and LevelInfo stay switched on for the second shape.
        for (Engine::SceneObject* shown : {UI().NextWaveTip.Get(), UI().BossWarning.Get()})
            shown->SetActive(false);
    }
}

TEST_F(HudLayoutTest, TheCameraFollowsAfterAResizeCentresANarrowMapAndKeepsTheCarClearOfTheHud) {
    // Level 1's map is 22 × 36; the view is 18 high, so 32 wide on 1280 × 720.
    m_media->render->SetScreenSize(1280, 720);
    ASSERT_TRUE(Begin());
    Engine::Camera* cam = Engine::Camera::Main();
    auto* follow = cam->GetSceneObject()->GetComponent<GameCamera>();
    ASSERT_NE(follow, nullptr);
    // mapExtends holds half sizes: a map 22 wide gives 11.
    const float mapHalfWidth = Mode()->mapExtends.x;
    ASSERT_NEAR(mapHalfWidth, 11.0f, 1e-3f);
    // Moving the car is not enough, as the camera reacts when a frame runs.
    auto put = [&](glm::vec2 at) {
        Car().GetTransform().SetPosition(glm::vec3(at, 0.0f));
        Step(1);
    };
    // How far the car reaches on screen, in pixels: its circle's lowest and highest point.
    auto carOnScreen = [&](float& lowY, float& highY, float& x) {
        const glm::vec3 c = Car().GetTransform().Position();
        const float r = Car().GetModule<CarMoveModule>()->Radius();
        // Screen y grows upwards, so the point one radius below the centre gives the smaller
        // value.
        lowY = cam->WorldToScreenPoint(c - glm::vec3(0.0f, r, 0.0f)).y;
        highY = cam->WorldToScreenPoint(c + glm::vec3(0.0f, r, 0.0f)).y;
        x = cam->WorldToScreenPoint(c).x;
    };

    // Wider than the map: the map sits in the middle wherever the car goes.
    for (float x : {-9.0f, 9.0f}) {
        put({x, 0.0f});
        // Half the view is 16 and half the map 11, so the camera has no room to move sideways.
        EXPECT_NEAR(cam->GetTransform().Position().x, 0.0f, 0.15f) << "car at x " << x;
    }

    // Narrowed to 600 × 720 (a view 15 wide): the camera follows sideways again, inside the map.
    m_media->render->SetScreenSize(600, 720);
    Step(1);
    // 18 × 600 / 720 = 15 wide, so half is 7.5 and the camera may move 11 − 7.5 = 3.5 either way.
    EXPECT_NEAR(ScreenSpaceHelper::Extends().x, 7.5f, 1e-3f);
    EXPECT_NEAR(follow->extents.x, mapHalfWidth - 7.5f, 1e-3f);
    for (float x : {-9.0f, 9.0f}) {
        put({x, 0.0f});
        float low, high, sx;
        carOnScreen(low, high, sx);
        // With the car at 9 the camera stops at 3.5. The car is then 5.5 right of the centre,
        // about pixel 520 of 600.
        EXPECT_NEAR(cam->GetTransform().Position().x, x < 0 ? -follow->extents.x : follow->extents.x, 0.15f);
        EXPECT_GT(sx, 0.0f) << "car at x " << x << " on screen";
        EXPECT_LT(sx, 600.0f) << "car at x " << x << " on screen";
    }

    // At the map's top and bottom edges the whole car shows between the top panels and the
    // bottom row of buttons.
    for (glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(720, 1280)}) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        m_media->render->SetScreenSize(screen.x, screen.y);
        Step(2);
        m_media->ui->UpdateLayout();
        // Starts at the screen's top and sinks to the lowest panel edge, while rowTop climbs from
        // 0 to the highest button edge. The two ASSERTs reject a layout in which the parts take no
        // room, which would make the car checks meaningless.
        float panelsBottom = static_cast<float>(screen.y);
        for (const char* part : {"PauseBtn", "WavePanel", "ResPanel", "TurretPanel", "ProgressRow"})
            panelsBottom = std::min(panelsBottom, Part(part).lo.y);
        ASSERT_LT(panelsBottom, static_cast<float>(screen.y) - 50.0f);
        float rowTop = 0.0f;
        for (const char* part : {"TurretItemParent", "RushBtn"})
            rowTop = std::max(rowTop, Part(part).hi.y);
        ASSERT_GT(rowTop, 50.0f);
        // One unit inside the border: 18 − 1 = 17 on this map.
        const float edge = Mode()->mapExtends.y - 1.0f;
        for (float x : {-8.0f, 0.0f, 8.0f}) {
            put({x, edge});
            // A second frame after the one in put, so the camera can settle after the jump.
            Step(1);
            float low, high, sx;
            carOnScreen(low, high, sx);
            EXPECT_LE(high, panelsBottom) << "car at the top edge, x " << x;
            put({x, -edge});
            Step(1);
            carOnScreen(low, high, sx);
            EXPECT_GE(low, rowTop) << "car at the bottom edge, x " << x;
        }
    }
}

// Adds real drawing to the layout fixture, whose BoxOf tells the test where to sample pixels.
class HudDrawTest : public HudLayoutTest {
protected:
    void Boot(int width, int height) { BootOffscreen(width, height); }
    /// The pixel under a screen point (origin bottom-left) of the last frame.
    static Engine::Rgba8 PixelAt(const Engine::Texture& frame, glm::vec2 screen) {
        // Texture rows count from the top, so y is flipped: in a frame 720 high, y 0 reads row
        // 719. A y equal to the height would give row −1, so points must lie below the top edge.
        return frame.At(static_cast<int>(screen.x), frame.Height() - 1 - static_cast<int>(screen.y));
    }
};

TEST_F(HudDrawTest, TheScreenDrawsOverTheBattlefieldInBothShapes) {
    for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(720, 1280)}) {
        const std::string name = "gameui-" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png";
        SCOPED_TRACE(name);
        Boot(size.x, size.y);
        ASSERT_TRUE(Begin());
        // Toolbox value and wave event together set up the state in which the upgrade button is
        // expected, which the ASSERT below confirms before its pixels are read.
        Mode()->ToolBox.SetValue(100);
        GameBase::EventManager::Instance()->Broadcast(GameEvent::OnNextWave, {1});
        Step(2);
        ASSERT_TRUE(Shown(UI().UpgradeButton()));

        // CaptureFrame is called on the SDL backend, so another backend ends the test here. The
        // texture takes its size from the backend.
        auto* sdl = dynamic_cast<Engine::Sdl::SdlBackend*>(&RT().GetBackend());
        ASSERT_NE(sdl, nullptr);
        Engine::Texture frame(sdl->Width(), sdl->Height());
        ASSERT_TRUE(sdl->CaptureFrame(frame));
        // The left bar of the pause icon is white; the upgrade button's corner is its green.
        const glm::vec2 pause = GameUI::ScreenPoint(*UI().PauseButton()->Find("Icon"));
        const Engine::Rgba8 bar = PixelAt(frame, pause + glm::vec2(-7.0f, 0.0f));
        EXPECT_GT(bar.r, 230);
        EXPECT_GT(bar.b, 230);
        const Box upgrade = BoxOf(UI().UpgradeButton());
        // Ten pixels in from the top-right corner, inside the button's edge. Comparing channels
        // instead of an exact colour tolerates small shade differences.
        const Engine::Rgba8 green = PixelAt(frame, glm::vec2(upgrade.hi.x - 10.0f, upgrade.hi.y - 10.0f));
        EXPECT_GT(green.g, green.r + 60);
        EXPECT_GT(green.g, green.b + 60);

        const char* dir = std::getenv("VARKOSS_UI_SHOT_DIR");
        // Without the variable getenv returns null, and the picture goes to the test's data
        // directory.
        const std::filesystem::path file = std::filesystem::path(dir ? dir : DataDir().string()) / name;
        ASSERT_TRUE(Engine::SaveScreenshot(RT(), file));
        EXPECT_GT(std::filesystem::file_size(file), 1000u);
    }
}

} // namespace
