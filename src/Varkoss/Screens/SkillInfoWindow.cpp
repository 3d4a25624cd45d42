/*
 * Shows one skill record and lets the player browse its levels or build it. All paths meet in
 * ShowSkillInfo, which stores the record and redraws the widgets from it. The arrows look up the
 * record one level below or above the stored one and pass it back in; the build button has
 * PlayerDataManager update the skill and then shows the record now owned. The handlers do nothing
 * until a first record has been shown.
 */
#include "Varkoss/Screens/SkillInfoWindow.h"

#include "GameBase/UI/UIManager.h"
#include "Varkoss/Data/SkillSetting.h"
#include "Varkoss/Progress/PlayerDataManager.h"
#include "Varkoss/Screens/GarageInfoParts.h"
#include "Varkoss/Screens/GarageText.h"
#include "Varkoss/Screens/GarageUI.h"
#include "Varkoss/Screens/RecordSprite.h"

namespace Varkoss {

using Parts = GarageInfoParts;

void SkillInfoWindow::Awake() {
    UIWindow::Awake();
    // The listeners hold a Ref and test it at each click, so one that runs after the window is
    // destroyed does nothing.
    Engine::Ref<SkillInfoWindow> self(this);
    if (Engine::UI::Button* b = buildBtn.Get())
        m_listeners[0] = b->onClick.AddListener([self] {
            if (self) self->OnBuildBtnClick();
        });
    if (Engine::UI::Button* b = preLevelBtn.Get())
        m_listeners[1] = b->onClick.AddListener([self] {
            if (self) self->OnPreLevelBtnClick();
        });
    if (Engine::UI::Button* b = nextLevelBtn.Get())
        m_listeners[2] = b->onClick.AddListener([self] {
            if (self) self->OnNextLevelBtnClick();
        });
}

void SkillInfoWindow::OnDestroy() {
    if (Engine::UI::Button* b = buildBtn.Get()) b->onClick.RemoveListener(m_listeners[0]);
    if (Engine::UI::Button* b = preLevelBtn.Get()) b->onClick.RemoveListener(m_listeners[1]);
    if (Engine::UI::Button* b = nextLevelBtn.Get()) b->onClick.RemoveListener(m_listeners[2]);
    UIWindow::OnDestroy();
}

void SkillInfoWindow::ShowSkillInfo(const SkillData* r) {
    if (!r) return;
    // Stored before the table is checked, so without a table the arrows and Shown() already refer
    // to this record while the texts keep their old content.
    m_skillData = r;
    if (GarageUI* garage = GameBase::UI::UIManager::Instance()->GetWindow<GarageUI>())
        garage->SetDemoSkill(r);
    auto table = SkillSetting::Asset();
    if (!table) return;
    auto* profiles = PlayerDataManager::Instance();
    const int t = r->type;
    // ownedHere asks about this very level, unlocked about the kind as a whole, and owned is the
    // record the player holds now, whichever level is being viewed.
    const bool ownedHere = profiles->IsOwnedSkill(t, r->level);
    const bool unlocked = profiles->IsUnlockSkill(t);
    const SkillData* owned = profiles->GetOwnedSkillData(t);
    // A missing neighbour is how the ends are found: no row above hides the next arrow, no row
    // below hides the previous one.
    const SkillData* next = table->GetSkillByTypeAndLevel(t, r->level + 1);
    const SkillData* previous = table->GetSkillByTypeAndLevel(t, r->level - 1);
    const int maxLevel = table->GetMaxLevel(t);
    Parts::Show(nextLevelBtn, next != nullptr);
    Parts::Show(preLevelBtn, previous != nullptr);
    GarageText::Set(skillNameText.Get(), r->name);
    // A picture that fails to load leaves the one before it in place.
    if (Engine::UI::Image* image = skillImg.Get())
        if (auto sprite = RecordSprite::Load(r->skillImg)) image->sprite = sprite;
    GarageText::Set(levelText.Get(), Parts::LevelLine(r->level, maxLevel));
    Parts::Fragments(r->fragmentID, r->fragment, fragmentNumText, fragmentFill, fragmentImg);
    Parts::Stars(starsParent.Get(), r->quality, starFilled, starEmpty);
    GarageText::Set(curInfoText.Get(), r->GetDesc());
    GarageText::Set(nextInfoText.Get(), r->level < maxLevel && next ? next->GetDesc() : "None");
    if (ownedHere && r->level < maxLevel) {
        Parts::Show(unlockTip, false);
        // Upgrading is offered only from the level held: with level 3 held, browsing back to level
        // 2 hides the button.
        Parts::Show(buildBtn, owned && owned->level == r->level);
        // An upgrade costs the price of the level it leads to: at level 2 the label shows the
        // price in the level 3 record.
        GarageText::Set(goldCost.Get(), next ? std::to_string(next->price) : "");
        GarageText::Set(buildText.Get(), "Upgrade");
    } else if (ownedHere) {
        // At the top level there is nothing to buy, so the unlock label takes the button's place
        // and carries the notice.
        Parts::Show(buildBtn, false);
        Parts::Show(unlockTip, true);
        GarageText::Set(unlockTip.Get(), "LV.Max");
    } else if (unlocked) {
        Parts::Show(unlockTip, false);
        // Crafting starts at level 1, so the higher levels of a kind not yet owned can be browsed
        // but not bought.
        Parts::Show(buildBtn, r->level == 1);
        GarageText::Set(goldCost.Get(), std::to_string(r->price));
        GarageText::Set(buildText.Get(), "Craft");
    } else {
        Parts::Show(buildBtn, false);
        Parts::Show(unlockTip, true);
        // The condition is read from level 1 whatever level is viewed, because unlocking applies
        // to the whole kind: level 4 shows the same text as level 1. Without that row, -1 and 0
        // are passed on.
        const SkillData* first = table->GetSkillByTypeAndLevel(t, 1);
        GarageText::Set(unlockTip.Get(), Parts::NeedText(first ? static_cast<int>(first->lockType) : -1,
                                                         first ? first->lockCoe : 0, false));
    }
}

void SkillInfoWindow::OnBuildBtnClick() {
    if (!m_skillData) return;
    const int type = m_skillData->type;
    Engine::Ref<SkillInfoWindow> self(this);
    // Both callbacks carry their own copy of the type, so they keep to the skill shown at the
    // click even if another record is shown before they run.
    GarageText::AskAndBuild([type] { return PlayerDataManager::Instance()->UpdateSkill(type); },
                            [self, type] {
                                // The owned record is fetched again because m_skillData still
                                // points to the level from before the update.
                                if (self)
                                    self->ShowSkillInfo(
                                        PlayerDataManager::Instance()->GetOwnedSkillData(type));
                            },
                            GarageText::ON_SKILL_UPDATE);
}

void SkillInfoWindow::OnPreLevelBtnClick() {
    auto table = SkillSetting::Asset();
    if (!m_skillData || !table) return;
    if (const SkillData* row = table->GetSkillByTypeAndLevel(m_skillData->type, m_skillData->level - 1))
        ShowSkillInfo(row);
}

void SkillInfoWindow::OnNextLevelBtnClick() {
    auto table = SkillSetting::Asset();
    if (!m_skillData || !table) return;
    if (const SkillData* row = table->GetSkillByTypeAndLevel(m_skillData->type, m_skillData->level + 1))
        ShowSkillInfo(row);
}

} // namespace Varkoss
