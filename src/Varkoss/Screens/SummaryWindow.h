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

#include "Engine/Core/Routine.h"

#include <string>
#include <vector>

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
    /// Makes the parent show one item per reward, in a centred row, each its own width apart.
    static void FillRow(Engine::SceneObject& parent, const std::vector<SavedItemData>& rewards);

    template <class V> void VisitFields(V& v) {
        v("itemName", itemName);
        v("itemImg", itemImg);
        v("itemNumText", itemNumText);
    }
};

/// The result screen a campaign battle opens when it is over: the outcome, kills (with the
/// record tip), play time, what the battle paid and the experience it brought. The level bar
/// fills from the experience shown last to the new one, and each level passed opens the
/// level-up window with what that level paid, one after another, on the task queue
/// "SummaryExp". Its return button ends the battle, which leads back to the lobby.
class SummaryWindow : public GameBase::UI::UIWindow {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Prefab/UI/Windows/SummaryWindow"};
    static constexpr const char* PLAY_TIME_FORMAT = "hh:mm:ss";
    static constexpr const char* EXP_QUEUE = "SummaryExp";
    /// How far the level bar moves each frame (of a full bar).
    static constexpr float EXP_STEP = 0.03f;
    /// The next level's label at the top level.
    static constexpr const char* MAX_LEVEL_TEXT = "Max";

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
    /// How full the level bar of `level` is at that total experience: from the previous level's
    /// threshold (0 for level 1) to this one's, within 0..1; full without a row.
    static float ExpFraction(int level, int exp);
    /// The experience the battle brought (paid once, when the window first shows the battle).
    int GainedExp() const { return m_gainedExp; }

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
    /// The level labels and the bar at `fraction` of `level`.
    void ShowLevel(int level, float fraction);
    /// The bar from the last shown experience to the new one; a level-up window per level passed.
    static Engine::Routine AnimateExp(Engine::Ref<SummaryWindow> self, int toLevel);
    int m_returnListener = 0;
    int m_gainedExp = 0;
};

} // namespace Varkoss
