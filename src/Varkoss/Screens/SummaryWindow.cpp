#include "Varkoss/Screens/SummaryWindow.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/RectTransform.h"
#include "GameBase/ResourceManager.h"
#include "GameBase/UI/UIManager.h"
#include "GameBase/Util/SceneObjectExt.h"
#include "GameBase/Util/TimeUtil.h"
#include "Varkoss/Battle/ClassicMode.h"
#include "Varkoss/Battle/GameController.h"
#include "Varkoss/Data/ItemSetting.h"
#include "Varkoss/Progress/PlayerDataManager.h"
#include "Varkoss/Screens/ScreenRoot.h"

#include <cmath>

namespace Varkoss {

void SummaryRewardItem::SetRewardInfo(const SavedItemData& item) {
    auto table = ItemSetting::Asset();
    const ItemData* row = table ? table->GetDataByID(item.id) : nullptr;
    if (!row) {
        Engine::Log::Error("找不到道具信息,ID:" + std::to_string(item.id));
        return;
    }
    if (Engine::UI::Text* label = itemName.Get()) label->text = row->name;
    if (Engine::UI::Image* image = itemImg.Get())
        image->sprite = GameBase::ResourceManager::Instance()->Load<Engine::Sprite>(row->imgPath, true);
    if (Engine::UI::Text* label = itemNumText.Get()) label->text = std::to_string(item.num);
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

void SummaryWindow::SetGameOver() {
    ShowInfoAndPay();
}

std::string SummaryWindow::PlayTimeText(double seconds) {
    return GameBase::Util::TimeUtil::SecondsToFormat(static_cast<int64_t>(std::floor(std::max(0.0, seconds))),
                                                     PLAY_TIME_FORMAT);
}

void SummaryWindow::ShowInfoAndPay() {
    ClassicMode* mode = ClassicMode::Instance();
    if (!mode) return;
    if (Engine::UI::Text* label = killCountText.Get()) label->text = std::to_string(mode->totalKillCount);
    const int best = PlayerDataManager::Instance()->PlayerInfo().maxKillOneTurn;
    if (Engine::SceneObject* tip = bestTip.Get()) tip->SetActive(best < mode->waveKillCount.Value());
    if (Engine::UI::Text* label = playTime.Get()) label->text = PlayTimeText(GameController::GameTime());
    mode->Summary();
    ShowRewards(*mode);
}

void SummaryWindow::ShowRewards(const ClassicMode& mode) {
    Engine::SceneObject* parent = rewardsParent.Get();
    auto tmpl = GameBase::ResourceManager::Instance()->Load<SummaryRewardItem>(true);
    if (!parent || !tmpl) return;
    const std::vector<SavedItemData>& gains = mode.gainsList;
    SceneObjectExt::CreateChild(parent->GetTransform(), static_cast<int>(gains.size()), *tmpl,
                                [&gains](int i, Engine::SceneObject* child) {
                                    if (auto* item = child->GetComponent<SummaryRewardItem>())
                                        item->SetRewardInfo(gains[static_cast<size_t>(i)]);
                                });
    // A centred row: each item its own width apart.
    const size_t count = parent->ChildCount();
    int shown = 0;
    for (size_t i = 0; i < count; ++i)
        if (parent->GetChild(i)->ActiveSelf()) ++shown;
    int index = 0;
    for (size_t i = 0; i < count; ++i) {
        Engine::SceneObject* child = parent->GetChild(i);
        if (!child->ActiveSelf()) continue;
        Engine::RectTransform* rect = child->GetRectTransform();
        if (!rect) continue;
        const float width = rect->sizeDelta.x + 16.0f;
        rect->anchoredPosition = {(static_cast<float>(index) - (shown - 1) * 0.5f) * width, 0.0f};
        ++index;
    }
}

void SummaryWindow::OnReturnClick() {
    Close();
    if (ClassicMode* mode = ClassicMode::Instance()) mode->EndGame();
}

} // namespace Varkoss
