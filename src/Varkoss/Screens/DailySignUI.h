#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "GameBase/LocalAsset.h"
#include "GameBase/UI/UIElement.h"
#include "GameBase/UI/UIWindow.h"

#include <vector>

namespace Varkoss {

/// One day of the sign-in calendar: its number, and whether it is signed or today.
class DailySignItem : public GameBase::UI::UIElement {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Prefab/UI/Items/DailySignUI/SignItem"};
    enum class State { Later, Today, Signed };

    Engine::Ref<Engine::UI::Text> dayText;
    Engine::Ref<Engine::SceneObject> signedMark;
    Engine::Ref<Engine::SceneObject> todayMark;

    /// Shows day `dayIndex` + 1 of the week and its state.
    void SetInfo(int dayIndex, State state);
    State GetState() const { return m_state; }

    template <class V> void VisitFields(V& v) {
        v("dayText", dayText);
        v("signedMark", signedMark);
        v("todayMark", todayMark);
    }

private:
    State m_state = State::Later;
};

/// The daily sign-in window: the days signed so far, this week's days as a calendar, and the
/// sign-in button. Opened by another screen's window-opening control; refreshes when shown.
class DailySignUI : public GameBase::UI::UIWindow {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Prefab/UI/Windows/DailySignUI"};
    static constexpr const char* SIGN_TEXT = "签到";
    static constexpr const char* SIGNED_TEXT = "今日已签到";
    static constexpr int WEEK_DAYS = 7;
    static constexpr int ITEMS_PER_ROW = 7;
    static constexpr float ITEM_GAP = 8.0f;

    Engine::Ref<Engine::UI::Text> signCount;
    Engine::Ref<Engine::UI::Button> signBtn;
    /// The label on the sign-in button.
    Engine::Ref<Engine::UI::Text> signBtnText;
    /// Holds one DailySignItem per day of the week.
    Engine::Ref<Engine::SceneObject> itemParent;

    /// How many days of the current week are signed: a week is full on the day its last day
    /// was signed and starts afresh on the next sign-in.
    static int SignedInWeek(int signCount, bool signedToday, int weekLength);

    void OnSignBtnClick();
    void Refresh() override;
    /// The day items, in day order.
    std::vector<DailySignItem*> Items() const;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnMaskClick(Engine::PointerEventData& eventData) override;

    template <class V> void VisitFields(V& v) {
        UIWindow::VisitFields(v);
        v("signCount", signCount);
        v("signBtn", signBtn);
        v("signBtnText", signBtnText);
        v("itemParent", itemParent);
    }

private:
    static void PlaceInRows(Engine::SceneObject& parent);
    int m_signListener = 0;
};

} // namespace Varkoss
