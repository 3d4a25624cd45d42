/*
 * Shows the profile's values in the panel and switches it between the lobby's and the garage's
 * look. Awake binds one listener to each profile value, and each listener passes the new value to
 * the handler that writes its label or the experience bar. The look is not switched on the spot:
 * ShowLevelAndName and HideLevelAndName queue ChangeStatus, which does it when its turn comes.
 */
#include "Varkoss/Screens/PlayerInfoPanel.h"

#include "GameBase/BaseConst.h"
#include "GameBase/TaskQueueManager.h"
#include "Varkoss/Progress/PlayerDataManager.h"

namespace Varkoss {

void PlayerInfoPanel::Awake() {
    UIPanel::Awake();
    // The listeners hold the panel weakly and stay bound: the profile may go first (a restart
    // reads it anew), so the panel never reaches back into it when it goes.
    Player& profile = PlayerDataManager::Instance()->PlayerInfo();
    Engine::Ref<PlayerInfoPanel> self(this);
    using NameAction = GameBase::EventValue<std::optional<std::string>>::Action;
    using IntAction = GameBase::EventValue<int>::Action;
    profile.playerName.Bind(NameAction([self](const std::optional<std::string>& v) {
                                if (self) self->OnNameChange(v);
                            }),
                            true);
    // The four int values share this binding and differ only in the handler called. The outer
    // lambda may borrow self, being used only within Awake; the listener outlives the call and so
    // keeps its own copy.
    auto bind = [&self](GameBase::EventValue<int>& value, void (PlayerInfoPanel::*handler)(const int&)) {
        value.Bind(IntAction([self, handler](const int& v) {
                       if (PlayerInfoPanel* panel = self.Get()) (panel->*handler)(v);
                   }),
                   true);
    };
    bind(profile.gold, &PlayerInfoPanel::OnGoldChange);
    bind(profile.diamond, &PlayerInfoPanel::OnDiamondChange);
    bind(profile.level, &PlayerInfoPanel::OnPlayerLevelChange);
    bind(profile.exp, &PlayerInfoPanel::OnPlayerExpChange);
}

void PlayerInfoPanel::ShowLevelAndName() {
    GameBase::TaskQueueManager::Instance()->Enqueue(GameBase::BaseConst::UI_TASK_QUEUE + 1,
                                                    ChangeStatus(Engine::Ref<PlayerInfoPanel>(this), false));
}

void PlayerInfoPanel::HideLevelAndName() {
    GameBase::TaskQueueManager::Instance()->Enqueue(GameBase::BaseConst::UI_TASK_QUEUE + 1,
                                                    ChangeStatus(Engine::Ref<PlayerInfoPanel>(this), true));
}

// Static, with the panel passed as a Ref: the coroutine keeps a copy of its parameters, so a panel
// destroyed while the task waits in the queue is noticed here and skipped.
Engine::Routine PlayerInfoPanel::ChangeStatus(Engine::Ref<PlayerInfoPanel> self, bool showReturn) {
    if (PlayerInfoPanel* panel = self.Get()) {
        // The level comes back with the name: hiding it for good would leave the lobby without it.
        if (Engine::SceneObject* obj = panel->LevelInfo.Get()) obj->SetActive(!showReturn);
        if (Engine::SceneObject* obj = panel->NameInfo.Get()) obj->SetActive(!showReturn);
        if (Engine::SceneObject* obj = panel->ReturnBtn.Get()) obj->SetActive(showReturn);
    }
    co_yield nullptr;
}

void PlayerInfoPanel::OnNameChange(const std::optional<std::string>& name) {
    // A profile without a name shows as an empty label.
    if (Engine::UI::Text* label = NameText.Get()) label->text = name.value_or("");
}

void PlayerInfoPanel::OnGoldChange(const int& gold) {
    if (Engine::UI::Text* label = GoldText.Get()) label->text = std::to_string(gold);
}

void PlayerInfoPanel::OnDiamondChange(const int& diamond) {
    if (Engine::UI::Text* label = DiamondText.Get()) label->text = std::to_string(diamond);
}

void PlayerInfoPanel::OnPlayerLevelChange(const int& level) {
    if (Engine::UI::Text* label = PlayerLevelText.Get()) label->text = std::to_string(level);
}

void PlayerInfoPanel::OnPlayerExpChange(const int& exp) {
    Engine::UI::Slider* slider = PlayerExpSlider.Get();
    const PlayerLevelData* row = PlayerDataManager::Instance()->GetCurLevelData();
    // Without a level row, or with one that asks for no experience, the bar stays as it was; this
    // also keeps the division below from dividing by zero.
    if (!slider || !row || row->exp <= 0) return;
    // The bar is the share of the level's experience: 30 of 120 gives 0.25. The casts matter, as
    // int division would give 0.
    slider->SetValueWithoutNotify(static_cast<float>(exp) / static_cast<float>(row->exp));
}

} // namespace Varkoss
