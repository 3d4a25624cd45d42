// The battle screen laid out on a landscape and a portrait screen, with every row full: the
// panels and controls stay on screen without overlapping, the banners keep off them, and every
// label fits its box; and drawn offscreen over the battlefield. The PNGs go to
// $VARKOSS_UI_SHOT_DIR when set (to look at them).
#include "EditSetting.h"
#include "Engine/Backend/Sdl/SdlBackend.h"
#include "Engine/Render/RenderSystem.h"
#include "Engine/Render/Texture.h"
#include "Engine/UI/Text.h"
#include "GameBase/EventManager.h"
#include "ScreensFixture.h"
#include "Varkoss/Battle/ScreenSpaceHelper.h"
#include "Varkoss/Data/TurretSetting.h"
#include "Varkoss/World/GameEvent.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace Varkoss;

namespace {

struct Box {
    std::string name;
    glm::vec2 lo, hi;
    bool Overlaps(const Box& o) const {
        return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y;
    }
};

class HudLayoutTest : public ScreensTest::ScreensTest {
protected:
    void TearDown() override {
        ScreensTest::TearDown();
        TurretSetting::Unload();
    }
    Box BoxOf(const Engine::SceneObject* obj) {
        glm::vec3 c[4];
        obj->GetRectTransform()->WorldCorners(c);
        return {obj->PathFrom(UI().GetSceneObject()), glm::min(glm::vec2(c[0]), glm::vec2(c[2])),
                glm::max(glm::vec2(c[0]), glm::vec2(c[2]))};
    }
    Box Part(const char* path) {
        Engine::SceneObject* obj = UI().GetSceneObject()->Find(path);
        EXPECT_TRUE(obj) << path;
        return obj ? BoxOf(obj) : Box{path, {}, {}};
    }
};

TEST_F(HudLayoutTest, BothShapesKeepThePartsApartOnScreenAndEveryLabelFits) {
    TestSupport::EditSetting<TurretSetting>([](TurretSetting& table) {
        TurretData seven = *table.GetTurretByTypeAndLevel(5, 1);
        seven.type = 7;
        seven.id = 701;
        table.turretList.push_back(seven);
    });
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
    GameBase::EventManager::Instance()->Broadcast(GameEvent::OnDespawnTurret, {});

    for (glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(720, 1280)}) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        m_media->render->SetScreenSize(screen.x, screen.y);
        Step(1);
        m_media->ui->UpdateLayout();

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
            banner->SetActive(true);
            m_media->ui->UpdateLayout();
            const Box b = BoxOf(banner);
            for (const Box& part : hud)
                EXPECT_FALSE(b.Overlaps(part)) << b.name << " and " << part.name;
            banner->SetActive(false);
        }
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
        EXPECT_GT(labels.size(), 20u);
        for (Engine::UI::Text* label : labels) {
            const std::string name = label->GetSceneObject()->PathFrom(UI().GetSceneObject());
            const glm::vec2 need = label->PreferredSize();
            const glm::vec2 have = label->Rect().Size();
            EXPECT_LE(need.x, have.x + 1.0f) << name << " \"" << label->text << "\"";
            EXPECT_LE(need.y, have.y + 1.0f) << name << " \"" << label->text << "\"";
            EXPECT_GE(label->fontSize, 18) << name;
        }
        for (Engine::SceneObject* shown : {UI().NextWaveTip.Get(), UI().BossWarning.Get()})
            shown->SetActive(false);
    }
}

class HudDrawTest : public HudLayoutTest {
protected:
    /// Swaps the headless runtime for one drawing offscreen at this size, booted as the fixture does.
    void Boot(int width, int height) {
        App::GameBoot::DestroyScene(RT());
        m_media.reset();
        m_runtime.reset();
        auto backend = Engine::CreateOffscreenBackend(width, height);
        ASSERT_TRUE(backend);
        m_runtime = std::make_unique<Engine::Runtime>(std::move(backend));
        m_media = App::GameBoot::InstallSystems(RT(), true);
        GameBase::GameMain::Instance();
        GameController::Instance();
        Step(1);
    }
    /// The pixel under a screen point (origin bottom-left) of the last frame.
    static Engine::Rgba8 PixelAt(const Engine::Texture& frame, glm::vec2 screen) {
        return frame.At(static_cast<int>(screen.x), frame.Height() - 1 - static_cast<int>(screen.y));
    }
};

TEST_F(HudDrawTest, TheScreenDrawsOverTheBattlefieldInBothShapes) {
    for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(720, 1280)}) {
        const std::string name = "gameui-" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png";
        SCOPED_TRACE(name);
        Boot(size.x, size.y);
        ASSERT_TRUE(Begin());
        Mode()->ToolBox.SetValue(100);
        GameBase::EventManager::Instance()->Broadcast(GameEvent::OnNextWave, {1});
        Step(2);
        ASSERT_TRUE(Shown(UI().UpgradeButton()));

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
        const Engine::Rgba8 green = PixelAt(frame, glm::vec2(upgrade.hi.x - 10.0f, upgrade.hi.y - 10.0f));
        EXPECT_GT(green.g, green.r + 60);
        EXPECT_GT(green.g, green.b + 60);

        const char* dir = std::getenv("VARKOSS_UI_SHOT_DIR");
        const std::filesystem::path file = std::filesystem::path(dir ? dir : DataDir().string()) / name;
        ASSERT_TRUE(Engine::SaveScreenshot(RT(), file));
        EXPECT_GT(std::filesystem::file_size(file), 1000u);
    }
}

} // namespace
