#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "GameBase/LocalAsset.h"
#include "GameBase/Tool/Tween/Tweener.h"
#include "GameBase/UI/UIWindow.h"
#include "Varkoss/Progress/SavedItemData.h"

#include <memory>
#include <vector>

namespace Varkoss {

/// Lists the reward of a player level: what levelling up from it paid. The body pops in and out
/// (scale, 0.3 s, the Smooth curve); the confirm button and a tap on the mask close it.
class LevelUpWindow : public GameBase::UI::UIWindow {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Prefab/UI/Windows/LevelUpWindow"};
    static constexpr float ANIMATION_SEC = 0.3f;

    Engine::Ref<Engine::UI::Button> confirmBtn;
    Engine::Ref<Engine::SceneObject> awardParent;
    Engine::Ref<Engine::SceneObject> windowBody;
    /// "Lv.N": the level reached.
    Engine::Ref<Engine::UI::Text> levelText;

    /// Fills the list with the reward of `level`'s row of the player level table, the one
    /// LevelUp pays when the player leaves that level (so the title names level + 1).
    void ShowLevelInfo(int level);
    /// The rewards the list shows now.
    const std::vector<SavedItemData>& ShownRewards() const { return m_shown; }
    /// Whether an open or close animation runs.
    bool IsAnimating() const { return static_cast<bool>(m_animateTweener); }

    /// Shows the window; the body grows from nothing unless an animation runs.
    void Open() override;
    /// Shrinks the body, then hides the window; ignored while an animation runs.
    void Close() override;
    void OnMaskClick(Engine::PointerEventData& eventData) override;

    void Awake() override;
    void OnDestroy() override;

    template <class V> void VisitFields(V& v) {
        UIWindow::VisitFields(v);
        v("confirmBtn", confirmBtn);
        v("awardParent", awardParent);
        v("windowBody", windowBody);
        v("levelText", levelText);
    }

private:
    std::shared_ptr<GameBase::Tool::Tween::Tweener> m_animateTweener;
    std::vector<SavedItemData> m_shown;
    int m_confirmListener = 0;
};

} // namespace Varkoss
