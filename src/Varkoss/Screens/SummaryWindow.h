#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "GameBase/LocalAsset.h"
#include "GameBase/UI/UIElement.h"
#include "GameBase/UI/UIWindow.h"
#include "Varkoss/Progress/SavedItemData.h"

#include <string>

namespace Varkoss {

class ClassicMode;

/// One reward of the result window's list: the item's name, picture and count.
class SummaryRewardItem : public GameBase::UI::UIElement {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Prefab/UI/Items/SummaryWindow/RewardItem"};

    Engine::Ref<Engine::UI::Text> itemName;
    Engine::Ref<Engine::UI::Image> itemImg;
    Engine::Ref<Engine::UI::Text> itemNumText;

    /// Shows the item table's row for the id; an unknown id is logged and leaves the item empty.
    void SetRewardInfo(const SavedItemData& item);

    template <class V> void VisitFields(V& v) {
        v("itemName", itemName);
        v("itemImg", itemImg);
        v("itemNumText", itemNumText);
    }
};

/// The result screen a campaign battle opens when it is over: the outcome, kills (with the
/// record tip), play time and what the battle paid. Its return button ends the battle, which
/// leads back to the lobby.
class SummaryWindow : public GameBase::UI::UIWindow {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Prefab/UI/Windows/SummaryWindow"};
    static constexpr const char* PLAY_TIME_FORMAT = "hh:mm:ss";

    Engine::Ref<Engine::UI::Text> titleText;
    Engine::Ref<Engine::UI::Text> playTime;
    Engine::Ref<Engine::UI::Text> killCountText;
    Engine::Ref<Engine::UI::Button> returnBtn;
    Engine::Ref<Engine::UI::Text> addExpText;
    Engine::Ref<Engine::UI::Text> nowLevelText;
    Engine::Ref<Engine::UI::Text> nextLevelText;
    Engine::Ref<Engine::UI::Slider> levelProgress;
    Engine::Ref<Engine::SceneObject> rewardsParent;
    Engine::Ref<Engine::SceneObject> bestTip;

    int lastShowLevel = 0;
    int lastShowExp = 0;
    int newExp = 0;

    /// Opens the window over the running campaign battle.
    static SummaryWindow* Show(bool isWin);

    void SetWin();
    void SetDefeat();
    void SetGameOver();
    /// The return button: closes the window and ends the battle.
    void OnReturnClick();

    /// "hh:mm:ss" of the battle clock cut to whole seconds.
    static std::string PlayTimeText(double seconds);

    void Awake() override;
    void OnDestroy() override;

    template <class V> void VisitFields(V& v) {
        UIWindow::VisitFields(v);
        v("titleText", titleText);
        v("playTime", playTime);
        v("killCountText", killCountText);
        v("returnBtn", returnBtn);
        v("addExpText", addExpText);
        v("nowLevelText", nowLevelText);
        v("nextLevelText", nextLevelText);
        v("levelProgress", levelProgress);
        v("rewardsParent", rewardsParent);
        v("bestTip", bestTip);
    }

private:
    /// Kills, record tip and play time (judged before the summary updates the profile), then
    /// the summary and its rewards.
    void ShowInfoAndPay();
    void ShowRewards(const ClassicMode& mode);
    int m_returnListener = 0;
};

} // namespace Varkoss
