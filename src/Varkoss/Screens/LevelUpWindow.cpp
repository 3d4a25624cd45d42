/*
 * Fills a reward list and animates the window's body around the base class's open and close. One
 * tweener pointer serves both directions and doubles as the busy flag: it is set when an animation
 * starts and reset when it completes. Closing hides the window only after the shrink has finished.
 */
#include "Varkoss/Screens/LevelUpWindow.h"

#include "GameBase/Tool/Tween/TweenExt.h"
#include "Varkoss/Data/PlayerLevelSetting.h"
#include "Varkoss/Progress/RewardText.h"
#include "Varkoss/Screens/SummaryWindow.h"

namespace Varkoss {

using GameBase::Tool::Tween::CurveType;
using GameBase::Tool::Tween::TweenExt;

void LevelUpWindow::Awake() {
    UIWindow::Awake();
    if (Engine::UI::Button* button = confirmBtn.Get())
        m_confirmListener = button->onClick.AddListener([self = Engine::Ref<LevelUpWindow>(this)] {
            if (self) self->Close();
        });
}

void LevelUpWindow::OnDestroy() {
    if (Engine::UI::Button* button = confirmBtn.Get()) button->onClick.RemoveListener(m_confirmListener);
    if (m_animateTweener) m_animateTweener->Stop();
    UIWindow::OnDestroy();
}

void LevelUpWindow::ShowLevelInfo(int level) {
    // Cleared first, so a missing table or row leaves an empty list, which is still passed on to
    // the row of items.
    m_shown.clear();
    if (const auto table = PlayerLevelSetting::Asset())
        if (const PlayerLevelData* row = table->GetPlayerLevelData(level))
            m_shown = ParseRewardText(row->reward, row->rewardNum);
    // Level 3 reads row 3 and shows "Lv.4".
    if (Engine::UI::Text* label = levelText.Get()) label->text = "Lv." + std::to_string(level + 1);
    if (Engine::SceneObject* parent = awardParent.Get()) SummaryRewardItem::FillRow(*parent, m_shown);
}

void LevelUpWindow::Open() {
    UIWindow::Open();
    Engine::SceneObject* body = windowBody.Get();
    if (!body) return;
    body->GetTransform().localScale = glm::vec3(0.0f);
    if (m_animateTweener) return;
    // An open while the close animation runs starts nothing: the close goes on and hides it.
    m_animateTweener = TweenExt::DoScale(body->GetTransform(), 1.0f, ANIMATION_SEC);
    // Without a tween nothing would grow the body from zero, so it gets its full size at once.
    if (!m_animateTweener) {
        body->GetTransform().localScale = glm::vec3(1.0f);
        return;
    }
    m_animateTweener->SetCurve(CurveType::Smooth)->OnComplete([self = Engine::Ref<LevelUpWindow>(this)] {
        if (self) self->m_animateTweener.reset();
    });
}

void LevelUpWindow::Close() {
    // A second tap during the shrink, or a tap while the body still grows, ends here.
    if (m_animateTweener) return;
    Engine::SceneObject* body = windowBody.Get();
    if (!body) {
        UIWindow::Close();
        return;
    }
    body->GetTransform().localScale = glm::vec3(1.0f);
    m_animateTweener = TweenExt::DoScale(body->GetTransform(), 0.0f, ANIMATION_SEC);
    if (!m_animateTweener) {
        UIWindow::Close();
        return;
    }
    m_animateTweener->SetCurve(CurveType::Smooth)->OnComplete([self = Engine::Ref<LevelUpWindow>(this)] {
        if (!self) return;
        // The reset comes before the base call so the window no longer counts as animating once it
        // hides. The call names UIWindow because the override would start another shrink.
        self->m_animateTweener.reset();
        self->UIWindow::Close();
    });
}

void LevelUpWindow::OnMaskClick(Engine::PointerEventData& eventData) {
    (void)eventData;
    Close();
}

} // namespace Varkoss
