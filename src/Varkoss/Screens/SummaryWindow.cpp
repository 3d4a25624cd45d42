/*
 * Shows the result of a battle, pays its experience and plays the gain on the level bar. Show
 * opens the window and sets the title, then ShowInfoAndPay pays and saves at once on the first
 * showing and queues AnimateExp. The animation only displays: it runs from lastShowLevel and
 * lastShowExp, taken before the payment, to newExp, and stops at each level passed for the
 * level-up window. The mode's summarized state keeps a repeated call from paying twice.
 */
#include "Varkoss/Screens/SummaryWindow.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/RectTransform.h"
#include "GameBase/ResourceManager.h"
#include "GameBase/TaskQueueManager.h"
#include "GameBase/UI/UIManager.h"
#include "GameBase/Util/SceneObjectExt.h"
#include "GameBase/Util/TimeUtil.h"
#include "Varkoss/Battle/ClassicMode.h"
#include "Varkoss/Battle/GameController.h"
#include "Varkoss/Data/ItemSetting.h"
#include "Varkoss/Data/PlayerLevelSetting.h"
#include "Varkoss/Progress/PlayerDataManager.h"
#include "Varkoss/Screens/LevelUpWindow.h"
#include "Varkoss/Screens/ScreenRoot.h"

#include <algorithm>
#include <cmath>

namespace Varkoss {

void SummaryRewardItem::SetRewardInfo(const SavedItemData& item) {
    auto table = ItemSetting::Asset();
    const ItemData* row = table ? table->GetDataByID(item.id) : nullptr;
    // An unknown id is logged and the item keeps whatever its template shows.
    if (!row) {
        Engine::Log::Error("找不到道具信息,ID:" + std::to_string(item.id));
        return;
    }
    if (Engine::UI::Text* label = itemName.Get()) label->text = row->name;
    if (Engine::UI::Image* image = itemImg.Get())
        image->sprite = GameBase::ResourceManager::Instance()->Load<Engine::Sprite>(row->imgPath, true);
    if (Engine::UI::Text* label = itemNumText.Get()) label->text = std::to_string(item.num);
}

void SummaryRewardItem::FillRow(Engine::SceneObject& parent, const std::vector<SavedItemData>& rewards) {
    auto tmpl = GameBase::ResourceManager::Instance()->Load<SummaryRewardItem>(true);
    if (!tmpl) return;
    SceneObjectExt::CreateChild(parent.GetTransform(), static_cast<int>(rewards.size()), *tmpl,
                                [&rewards](int i, Engine::SceneObject* child) {
                                    if (auto* item = child->GetComponent<SummaryRewardItem>())
                                        item->SetRewardInfo(rewards[static_cast<size_t>(i)]);
                                });
    // Only active children are counted and placed, so hidden ones under the parent leave no gap
    // and do not push the row off centre.
    const size_t count = parent.ChildCount();
    int shown = 0;
    for (size_t i = 0; i < count; ++i)
        if (parent.GetChild(i)->ActiveSelf()) ++shown;
    int index = 0;
    for (size_t i = 0; i < count; ++i) {
        Engine::SceneObject* child = parent.GetChild(i);
        if (!child->ActiveSelf()) continue;
        Engine::RectTransform* rect = child->GetRectTransform();
        if (!rect) continue;
        // The step from one item to the next: its own width and a gap of 16.
        const float width = rect->sizeDelta.x + 16.0f;
        // Centres the row on 0: with a step of 100, three items land at -100, 0 and 100, and two
        // at -50 and 50.
        rect->anchoredPosition = {(static_cast<float>(index) - (shown - 1) * 0.5f) * width, 0.0f};
        ++index;
    }
}

SummaryWindow* SummaryWindow::Show(bool isWin) {
    Engine::Runtime* rt = Engine::Runtime::TryCurrent();
    if (!rt) return nullptr;
    ScreenRoot::Ensure(*rt);
    auto* window = GameBase::UI::UIManager::Instance()->OpenWindow<SummaryWindow>();
    if (!window) return nullptr;
    if (isWin)
        window->SetWin();
    else
        window->SetDefeat();
    return window;
}

void SummaryWindow::Awake() {
    UIWindow::Awake();
    if (Engine::UI::Button* button = returnBtn.Get())
        m_returnListener = button->onClick.AddListener([self = Engine::Ref<SummaryWindow>(this)] {
            if (self) self->OnReturnClick();
        });
}

void SummaryWindow::OnDestroy() {
    if (Engine::UI::Button* button = returnBtn.Get()) button->onClick.RemoveListener(m_returnListener);
    UIWindow::OnDestroy();
}

void SummaryWindow::SetWin() {
    if (Engine::UI::Text* label = titleText.Get()) label->text = "Victory";
    ShowInfoAndPay();
}

void SummaryWindow::SetDefeat() {
    if (Engine::UI::Text* label = titleText.Get()) label->text = "Defeat";
    ShowInfoAndPay();
}

// Pays and fills the window like the other two but leaves the title as it is.
void SummaryWindow::SetGameOver() {
    ShowInfoAndPay();
}

std::string SummaryWindow::PlayTimeText(double seconds) {
    // Whole seconds only, and never below zero: 75.9 becomes 75 and -1 becomes 0.
    return GameBase::Util::TimeUtil::SecondsToFormat(static_cast<int64_t>(std::floor(std::max(0.0, seconds))),
                                                     PLAY_TIME_FORMAT);
}

void SummaryWindow::ShowInfoAndPay() {
    ClassicMode* mode = ClassicMode::Instance();
    if (!mode) return;
    if (Engine::UI::Text* label = killCountText.Get()) label->text = std::to_string(mode->totalKillCount);
    PlayerDataManager* profiles = PlayerDataManager::Instance();
    Player& profile = profiles->PlayerInfo();
    const int best = profile.maxKillOneTurn;
    // Decided before Summary() runs, against the record as it stood until then. A tie is no new
    // best: with a record of 40, 40 kills leave the tip hidden and 41 show it.
    if (Engine::SceneObject* tip = bestTip.Get()) tip->SetActive(best < mode->waveKillCount.Value());
    if (Engine::UI::Text* label = playTime.Get()) label->text = PlayTimeText(GameController::GameTime());

    // Read before Summary() is called, so that the first showing can be told from later ones.
    const bool firstShow = !mode->IsSummarized();
    mode->Summary();
    if (firstShow) {
        // The battle's experience is paid here, once, with the levels it passes and their rewards.
        lastShowLevel = profile.level.Value();
        // Level and experience are copied before AddExp changes them; the bar starts from these
        // old values.
        lastShowExp = profile.exp.Value();
        m_gainedExp = std::max(0, mode->GetSummaryExp());
        profiles->AddExp(m_gainedExp);
        // Read back from the profile instead of added up here, so the bar ends exactly where
        // AddExp left the player.
        newExp = profile.exp.Value();
        // What the battle paid is saved now, not only when the game is left.
        profiles->SavePlayerData();
    }
    ShowRewards(*mode);
    if (Engine::UI::Text* label = addExpText.Get())
        label->text = "经验 <color=\"yellow\">+" + std::to_string(m_gainedExp) + "</color>";
    // Puts the bar at its old position, from which the queued animation carries on.
    ShowLevel(lastShowLevel, ExpFraction(lastShowLevel, lastShowExp));
    if (firstShow && !GameBase::TaskQueueManager::Instance()->Enqueue(
                         EXP_QUEUE, AnimateExp(Engine::Ref<SummaryWindow>(this), profile.level.Value()))) {
        Engine::Log::Error("SummaryExp 队列已满, 经验条不播放");
        // Without the animation the bar jumps to its end state, and the stored values move with it
        // so a later showing starts there.
        lastShowLevel = profile.level.Value();
        lastShowExp = newExp;
        ShowLevel(lastShowLevel, ExpFraction(lastShowLevel, lastShowExp));
    }
}

void SummaryWindow::ShowRewards(const ClassicMode& mode) {
    if (Engine::SceneObject* parent = rewardsParent.Get())
        SummaryRewardItem::FillRow(*parent, mode.gainsList);
}

// The table's experience values are running totals, each marking where its level ends, so the bar
// covers the stretch between two rows. If level 1 ends at 100 and level 2 at 300, 150 experience
// at level 2 gives (150 - 100) / (300 - 100) = 0.25. A level without a row shows a full bar.
float SummaryWindow::ExpFraction(int level, int exp) {
    const auto table = PlayerLevelSetting::Asset();
    const PlayerLevelData* row = table ? table->GetPlayerLevelData(level) : nullptr;
    if (!row) return 1.0f;
    const PlayerLevelData* previous = level > 1 ? table->GetPlayerLevelData(level - 1) : nullptr;
    // Level 1 has no row before it and starts from 0.
    const double from = previous ? previous->exp : 0.0;
    const double span = static_cast<double>(row->exp) - from;
    // Rows that do not rise would divide by zero or turn the bar around, so they count as full.
    if (span <= 0.0) return 1.0f;
    return static_cast<float>(std::clamp((static_cast<double>(exp) - from) / span, 0.0, 1.0));
}

void SummaryWindow::ShowLevel(int level, float fraction) {
    const auto table = PlayerLevelSetting::Asset();
    // Without a table no next level can be named, so it is treated as the top.
    const bool top = !table || level >= table->GetMaxLevel();
    if (Engine::UI::Text* label = nowLevelText.Get()) label->text = "Lv." + std::to_string(level);
    if (Engine::UI::Text* label = nextLevelText.Get())
        label->text = top ? MAX_LEVEL_TEXT : "Lv." + std::to_string(level + 1);
    if (Engine::UI::Slider* slider = levelProgress.Get()) slider->SetValueWithoutNotify(fraction);
}

// A coroutine that runs over many frames, so it takes its Ref by value and tests it again after
// each wait. Going from level 2 at 0.5 to level 4 at 0.25, the bar runs 0.5 to 1, then 0 to 1,
// then 0 to 0.25, with a level-up window after each full bar.
Engine::Routine SummaryWindow::AnimateExp(Engine::Ref<SummaryWindow> self, int toLevel) {
    if (!self) co_return;
    int level = self->lastShowLevel;
    float shown = ExpFraction(level, self->lastShowExp);
    for (;;) {
        // Up to a full bar for each level passed, then to the new experience.
        const float target = level < toLevel ? 1.0f : ExpFraction(level, self->newExp);
        while (shown < target) {
            co_yield nullptr;
            if (!self) co_return;
            // Left by its return button: no bar to watch, the level-ups still show (over the lobby).
            const bool watched = self->GetSceneObject()->ActiveSelf();
            shown = watched ? std::min(target, shown + EXP_STEP) : target;
            self->ShowLevel(level, shown);
        }
        // Tested after the bar has moved, so a gain that passes no level still plays its one
        // stretch.
        if (level >= toLevel) break;
        // The level passed: its reward (paid by AddExp) in the level-up window, until closed.
        if (auto* window = GameBase::UI::UIManager::Instance()->OpenWindow<LevelUpWindow>()) {
            // Gets the level just completed, before the count goes up: on the way from 3 to 4 it
            // is given 3.
            window->ShowLevelInfo(level);
            Engine::Ref<LevelUpWindow> shownWindow(window);
            // Waiting here makes several level-ups appear one after another, not on top of each
            // other. A window destroyed instead of closed ends the wait too.
            while (shownWindow && shownWindow->GetSceneObject()->ActiveSelf())
                co_yield nullptr;
        }
        if (!self) co_return;
        ++level;
        shown = 0.0f;
        // Stored at each step, so showing the summary again halfway starts from the level reached.
        // The older lastShowExp then lies below that level's start and is clamped to an empty bar.
        self->lastShowLevel = level;
        self->ShowLevel(level, shown);
    }
    self->lastShowExp = self->newExp;
}

// Leaving early loses nothing, as the experience was paid and saved when the window was first
// filled; the queued animation can still go on to its level-up windows.
void SummaryWindow::OnReturnClick() {
    Close();
    if (ClassicMode* mode = ClassicMode::Instance()) mode->EndGame();
}

} // namespace Varkoss
