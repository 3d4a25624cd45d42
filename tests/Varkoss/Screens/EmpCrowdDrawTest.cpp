// An EMP cast through its button in the middle of a crowd: every enemy inside the radius is
// frozen under its electric shell and the rest walk on; drawn offscreen in both window shapes.
// The PNGs go to $VARKOSS_UI_SHOT_DIR when set (to look at them).
#include "Engine/Backend/Sdl/Media.h"
#include "Engine/Backend/Sdl/SdlBackend.h"
#include "ScreensFixture.h"
#include "Varkoss/Combat/CreatureBuffModule.h"
#include "Varkoss/Combat/Skill.h"
#include "Varkoss/Enemy/EnemyDock.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace Varkoss;

namespace {

class EmpCrowdDrawTest : public ScreensTest::ScreensTest {
protected:
    static bool Frozen(EnemyDock& enemy) {
        auto* buffs = enemy.GetModule<CreatureBuffModule>();
        return buffs && buffs->FindBuff(BuffType::Freeze) != nullptr;
    }
};

TEST_F(EmpCrowdDrawTest, TheButtonFreezesTheCrowdInsideItsRadiusInBothShapes) {
    for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(720, 1280)}) {
        const std::string name =
            "emp-crowd-" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png";
        SCOPED_TRACE(name);
        BootOffscreen(size.x, size.y);
        Profile().ownedSkillList = {{3, 1}};
        Profile().skillsType = {3, 0, 0};
        ASSERT_TRUE(Begin());
        Mode()->ToolBox.SetValue(100);

        // Two rings of the first wave's enemy: the inner one inside the radius, the outer beyond it.
        const glm::vec2 car = glm::vec2(Car().GetTransform().Position());
        std::vector<EnemyDock*> inner, outer;
        for (int i = 0; i < 16; ++i) {
            const bool in = i % 2 == 0;
            const float angle = 6.2831853f * static_cast<float>(i) / 16.0f;
            const float reach = in ? 3.2f : 11.0f;
            EnemyDock* enemy = Mode()->SpawnEnemyByID(101);
            ASSERT_NE(enemy, nullptr);
            enemy->GetTransform().SetPosition(
                glm::vec3(car + reach * glm::vec2(std::cos(angle), std::sin(angle)), 0.0f));
            (in ? inner : outer).push_back(enemy);
        }
        Step(2);

        std::vector<SkillItem*> buttons = UI().SkillItems();
        ASSERT_FALSE(buttons.empty());
        auto* emp = dynamic_cast<SkillEMP*>(buttons.front()->GetSkill().get());
        ASSERT_NE(emp, nullptr);
        ASSERT_GT(emp->m_radius, 3.5f);
        ASSERT_LT(emp->m_radius, 10.0f);
        Tap(buttons.front()->GetButton()->GetSceneObject());
        Step(20);

        for (EnemyDock* enemy : inner)
            EXPECT_TRUE(Frozen(*enemy));
        for (EnemyDock* enemy : outer)
            EXPECT_FALSE(Frozen(*enemy));

        const char* dir = std::getenv("VARKOSS_UI_SHOT_DIR");
        const std::filesystem::path file = std::filesystem::path(dir ? dir : DataDir().string()) / name;
        ASSERT_TRUE(Engine::SaveScreenshot(RT(), file));
    }
}

} // namespace
