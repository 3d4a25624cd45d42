/*
 * Holds the widgets of the skill window and the single record being viewed, from which everything
 * on screen is worked out again at each redraw. VisitFields exposes the widgets and sprites by
 * name, Awake fills the listener ids, and ShowSkillInfo sets the record, so opening the window
 * alone does not yet give it content.
 */
#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Render/Sprite.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "GameBase/LocalAsset.h"
#include "GameBase/UI/UIWindow.h"
#include "Varkoss/Data/SkillData.h"

#include <memory>

namespace Varkoss {

/// One level of a skill kind: picture, stars, fragments, what it does at this level and the
/// next, level browsing, and buying or upgrading it (or what unlocks it).
class SkillInfoWindow : public GameBase::UI::UIWindow {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Prefab/UI/Windows/SkillInfoWindow"};

    Engine::Ref<Engine::UI::Text> skillNameText;
    Engine::Ref<Engine::UI::Text> fragmentNumText;
    Engine::Ref<Engine::UI::Text> levelText;
    Engine::Ref<Engine::UI::Text> curInfoText;
    // Reads "None" when no higher level exists.
    Engine::Ref<Engine::UI::Text> nextInfoText;
    Engine::Ref<Engine::UI::Text> buildText;
    // The next level's price while upgrading, but the shown level's own price while crafting.
    Engine::Ref<Engine::UI::Text> goldCost;
    // Shares its place with buildBtn: shown for the top level and for a locked kind, hidden
    // whenever a purchase could be offered.
    Engine::Ref<Engine::UI::Text> unlockTip;
    Engine::Ref<Engine::UI::Image> fragmentImg;
    Engine::Ref<Engine::UI::Image> fragmentFill;
    Engine::Ref<Engine::UI::Image> skillImg;
    Engine::Ref<Engine::UI::Button> buildBtn;
    Engine::Ref<Engine::UI::Button> preLevelBtn;
    Engine::Ref<Engine::UI::Button> nextLevelBtn;
    Engine::Ref<Engine::SceneObject> starsParent;
    std::shared_ptr<Engine::Sprite> starFilled;
    std::shared_ptr<Engine::Sprite> starEmpty;

    // Null until the first record is shown; it follows browsing, so it need not be the level the
    // player owns.
    const SkillData* Shown() const { return m_skillData; }
    /// Fills the window with the record; none does nothing.
    void ShowSkillInfo(const SkillData* record);
    void OnBuildBtnClick();
    void OnPreLevelBtnClick();
    void OnNextLevelBtnClick();

    void Awake() override;
    void OnDestroy() override;

    // The base fields are visited first. The strings are the names the values are stored under, so
    // renaming one cuts it off from its stored value.
    template <class V> void VisitFields(V& v) {
        UIWindow::VisitFields(v);
        v("skillNameText", skillNameText);
        v("fragmentNumText", fragmentNumText);
        v("levelText", levelText);
        v("curInfoText", curInfoText);
        v("nextInfoText", nextInfoText);
        v("buildText", buildText);
        v("goldCost", goldCost);
        v("unlockTip", unlockTip);
        v("fragmentImg", fragmentImg);
        v("fragmentFill", fragmentFill);
        v("skillImg", skillImg);
        v("buildBtn", buildBtn);
        v("preLevelBtn", preLevelBtn);
        v("nextLevelBtn", nextLevelBtn);
        v("starsParent", starsParent);
        v("starFilled", starFilled);
        v("starEmpty", starEmpty);
    }

private:
    // Not owned: the record belongs to the skill table or the player data and must stay alive
    // while the window uses it.
    const SkillData* m_skillData = nullptr;
    // In the order build, previous, next, which Awake and OnDestroy both rely on.
    int m_listeners[3] = {};
};

} // namespace Varkoss
