// The result window's level part, the level-up window, the level badge and the daily sign-in
// window drawn offscreen on a landscape and a portrait screen: every shown part stays on
// screen, no two labels overlap and every label fits its box. The PNGs go to
// $VARKOSS_UI_SHOT_DIR when set (to look at them).
#include "App/GameBoot.h"
#include "Engine/Backend/Sdl/Media.h"
#include "Engine/Render/RenderSystem.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UISystem.h"
#include "GameBase/GameMain.h"
#include "GameBase/UI/UIManager.h"
#include "GameBase/Util/TimeUtil.h"
#include "ScreensFixture.h"
#include "Varkoss/Screens/DailySignUI.h"
#include "Varkoss/Screens/LevelUpWindow.h"
#include "Varkoss/Screens/PlayerLevelUI.h"
#include "Varkoss/Screens/SummaryWindow.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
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

class LevelAndSignDrawTest : public ScreensTest::ScreensTest {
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
        m_screen = {width, height};
    }
    GameBase::UI::UIManager& Manager() { return *GameBase::UI::UIManager::Instance(); }

    static Box BoxOf(const Engine::SceneObject* obj, const Engine::SceneObject* root) {
        glm::vec3 c[4];
        obj->GetRectTransform()->WorldCorners(c);
        return {obj->PathFrom(root), glm::min(glm::vec2(c[0]), glm::vec2(c[2])),
                glm::max(glm::vec2(c[0]), glm::vec2(c[2]))};
    }
    /// The window's shown labels fit, lie on screen and keep off each other.
    void CheckLayout(const GameBase::UI::UIWindow& window) {
        m_media->ui->UpdateLayout();
        const Engine::SceneObject* root = window.GetSceneObject();
        std::vector<Engine::UI::Text*> labels;
        root->GetComponentsInChildren(labels);
        std::vector<Box> boxes;
        for (Engine::UI::Text* label : labels) {
            const Engine::SceneObject* obj = label->GetSceneObject();
            if (!obj->ActiveInHierarchy() || label->text.empty()) continue;
            const Box b = BoxOf(obj, root);
            const glm::vec2 need = label->PreferredSize();
            const glm::vec2 have = label->Rect().Size();
            EXPECT_LE(need.x, have.x + 1.0f) << b.name << " \"" << label->text << "\"";
            EXPECT_LE(need.y, have.y + 1.0f) << b.name << " \"" << label->text << "\"";
            EXPECT_GE(label->fontSize, 18) << b.name;
            EXPECT_GE(b.lo.x, 0.0f) << b.name;
            EXPECT_GE(b.lo.y, 0.0f) << b.name;
            EXPECT_LE(b.hi.x, static_cast<float>(m_screen.x)) << b.name;
            EXPECT_LE(b.hi.y, static_cast<float>(m_screen.y)) << b.name;
            for (const Box& other : boxes)
                EXPECT_FALSE(b.Overlaps(other)) << b.name << " and " << other.name;
            boxes.push_back(b);
        }
        EXPECT_GE(boxes.size(), 2u) << root->Name();
    }
    void Shot(const std::string& what) {
        const std::string name =
            what + "-" + std::to_string(m_screen.x) + "x" + std::to_string(m_screen.y) + ".png";
        const char* dir = std::getenv("VARKOSS_UI_SHOT_DIR");
        const std::filesystem::path file = std::filesystem::path(dir ? dir : DataDir().string()) / name;
        Step(1);
        ASSERT_TRUE(Engine::SaveScreenshot(RT(), file)) << name;
        EXPECT_GT(std::filesystem::file_size(file), 1000u) << name;
    }
    glm::ivec2 m_screen{720, 1280};
};

TEST_F(LevelAndSignDrawTest, EveryWindowFitsBothShapes) {
    for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(720, 1280)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        Boot(size.x, size.y);
        // The result of a won battle that passes a level, with the level-up window over it.
        Profile().level.SetValue(2);
        Profile().exp.SetValue(350);
        ASSERT_TRUE(Begin());
        Step(60);
        Mode()->totalEnemyHealth = 4000;
        Mode()->GameOver(true);
        SummaryWindow* summary = Manager().GetWindow<SummaryWindow>();
        ASSERT_NE(summary, nullptr);
        CheckLayout(*summary);
        LevelUpWindow* levelUp = nullptr;
        for (int i = 0; i < 120 && !levelUp; ++i) {
            Step(1);
            levelUp = Manager().GetWindow<LevelUpWindow>();
        }
        ASSERT_NE(levelUp, nullptr);
        Step(30);
        CheckLayout(*levelUp);
        Shot("levelup");
        levelUp->Close();
        Step(60);
        CheckLayout(*summary);
        Shot("summary");
        summary->OnReturnClick();
        Step(60);
        if (LevelUpWindow* again = Manager().GetWindow<LevelUpWindow>()) again->Close(); // later levels
        Step(30);

        auto* badge = Manager().OpenWindow<PlayerLevelUI>();
        ASSERT_NE(badge, nullptr);
        CheckLayout(*badge);
        Shot("playerlevel");
        badge->Close();

        Profile().signCount = 10; // three days of this week done, the last yesterday
        Profile().lastSignDay = static_cast<int>(GameBase::Util::TimeUtil::GetDay()) - 1;
        auto* sign = Manager().OpenWindow<DailySignUI>();
        ASSERT_NE(sign, nullptr);
        CheckLayout(*sign);
        Shot("dailysign");
        sign->OnSignBtnClick(); // "今日已签到" on the button, today ticked
        CheckLayout(*sign);
        Shot("dailysign-signed");
        sign->Close();
    }
}

} // namespace
