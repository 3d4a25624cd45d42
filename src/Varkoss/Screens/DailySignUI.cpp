/*
 * Draws the sign-in window from what DailySignManager holds and passes presses of the button back
 * to it. Refresh does the drawing: OnEnable runs it when the window shows and OnSignBtnClick runs
 * it after a sign-in, so the window keeps no count of its own. It turns the total into a position
 * in the week with SignedInWeek, gives each day's item its state, then has PlaceInRows set the
 * positions.
 */
#include "Varkoss/Screens/DailySignUI.h"

#include "Engine/Core/RectTransform.h"
#include "GameBase/ResourceManager.h"
#include "GameBase/Util/SceneObjectExt.h"
#include "Varkoss/Progress/DailySignManager.h"

#include <algorithm>
#include <string>

namespace Varkoss {

void DailySignItem::SetInfo(int dayIndex, State state) {
    m_state = state;
    if (Engine::UI::Text* label = dayText.Get()) label->text = "第" + std::to_string(dayIndex + 1) + "天";
    if (Engine::SceneObject* mark = signedMark.Get()) mark->SetActive(state == State::Signed);
    if (Engine::SceneObject* mark = todayMark.Get()) mark->SetActive(state == State::Today);
}

// With a week of 7, a count of 9 gives 2. A count of 7 gives 7 while signedToday holds, so the
// full week stays on view, and 0 once it no longer does, so the next day shows an empty week.
int DailySignUI::SignedInWeek(int signCount, bool signedToday, int weekLength) {
    // Guards the modulo against a zero length. A count of zero must also leave here, or
    // signedToday would turn it into a full week.
    if (weekLength <= 0 || signCount <= 0) return 0;
    const int done = signCount % weekLength;
    return done == 0 && signedToday ? weekLength : done;
}

void DailySignUI::Awake() {
    UIWindow::Awake();
    if (Engine::UI::Button* button = signBtn.Get())
        m_signListener = button->onClick.AddListener([self = Engine::Ref<DailySignUI>(this)] {
            if (self) self->OnSignBtnClick();
        });
}

void DailySignUI::OnEnable() {
    Refresh();
}

void DailySignUI::OnDestroy() {
    if (Engine::UI::Button* button = signBtn.Get()) button->onClick.RemoveListener(m_signListener);
    UIWindow::OnDestroy();
}

void DailySignUI::OnMaskClick(Engine::PointerEventData& eventData) {
    (void)eventData;
    Close();
}

void DailySignUI::OnSignBtnClick() {
    DailySignManager::Instance()->Sign();
    Refresh();
}

void DailySignUI::Refresh() {
    DailySignManager* signs = DailySignManager::Instance();
    const int count = signs->GetSignCount();
    const bool signedToday = signs->IsSignToday();
    if (Engine::UI::Text* label = signCount.Get()) label->text = std::to_string(count);
    if (Engine::UI::Text* label = signBtnText.Get()) label->text = signedToday ? SIGNED_TEXT : SIGN_TEXT;

    Engine::SceneObject* parent = itemParent.Get();
    auto tmpl = GameBase::ResourceManager::Instance()->Load<DailySignItem>(true);
    // Both labels are already up to date here; without a parent or an item template just the
    // calendar is skipped.
    if (!parent || !tmpl) return;
    const int done = SignedInWeek(count, signedToday, WEEK_DAYS);
    SceneObjectExt::CreateChild(parent->GetTransform(), WEEK_DAYS, *tmpl,
                                [&](int i, Engine::SceneObject* child) {
                                    auto* item = child->GetComponent<DailySignItem>();
                                    if (!item) return;
                                    using State = DailySignItem::State;
                                    // With done = 2 and today unsigned, days 0 and 1 are Signed, 2
                                    // is Today and 3 to 6 are Later. After signing, done is 3 and
                                    // no day is marked Today.
                                    const State state = i < done                    ? State::Signed
                                                        : i == done && !signedToday ? State::Today
                                                                                    : State::Later;
                                    item->SetInfo(i, state);
                                });
    PlaceInRows(*parent);
}

void DailySignUI::PlaceInRows(Engine::SceneObject& parent) {
    // Rows of ITEMS_PER_ROW from the top, each row centred, each item its own size apart.
    std::vector<Engine::RectTransform*> rects;
    for (size_t i = 0; i < parent.ChildCount(); ++i) {
        Engine::SceneObject* child = parent.GetChild(i);
        if (child->ActiveSelf())
            if (Engine::RectTransform* rect = child->GetRectTransform()) rects.push_back(rect);
    }
    if (rects.empty()) return;
    const int count = static_cast<int>(rects.size());
    const int rows = (count + ITEMS_PER_ROW - 1) / ITEMS_PER_ROW;
    const glm::vec2 step = rects.front()->sizeDelta + glm::vec2(ITEM_GAP);
    for (int i = 0; i < count; ++i) {
        const int row = i / ITEMS_PER_ROW;
        const int inRow = std::min(ITEMS_PER_ROW, count - row * ITEMS_PER_ROW);
        // (inRow - 1) / 2 is the middle index of the row, so 7 items run from -3 to 3 steps and a
        // short row of 2 from -0.5 to 0.5.
        const float x = (static_cast<float>(i % ITEMS_PER_ROW) - (inRow - 1) * 0.5f) * step.x;
        const float y = ((rows - 1) * 0.5f - static_cast<float>(row)) * step.y;
        rects[static_cast<size_t>(i)]->anchoredPosition = {x, y};
    }
}

std::vector<DailySignItem*> DailySignUI::Items() const {
    std::vector<DailySignItem*> items;
    if (Engine::SceneObject* parent = itemParent.Get())
        for (size_t i = 0; i < parent->ChildCount(); ++i) {
            Engine::SceneObject* child = parent->GetChild(i);
            if (!child->ActiveSelf()) continue;
            if (auto* item = child->GetComponent<DailySignItem>()) items.push_back(item);
        }
    return items;
}

} // namespace Varkoss
