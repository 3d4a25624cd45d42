/*
 * Shows one level of a turret type and lets the player browse its levels and build it. All display
 * goes through ShowTurretInfo, which keeps the record and redraws the window from it, the turret
 * table and the player's profile. The level buttons look up a neighbouring row and pass it back
 * in, and a build ends by passing in the owned record. Awake and OnDestroy pair the three click
 * listeners by their slot in m_listeners.
 */
#include "Varkoss/Screens/TurretInfoWindow.h"

#include "GameBase/UI/UIManager.h"
#include "Varkoss/Data/TurretSetting.h"
#include "Varkoss/Progress/PlayerDataManager.h"
#include "Varkoss/Screens/GarageInfoParts.h"
#include "Varkoss/Screens/GarageText.h"
#include "Varkoss/Screens/GarageUI.h"
#include "Varkoss/Screens/RecordSprite.h"

namespace Varkoss {

using Parts = GarageInfoParts;

void TurretInfoWindow::Awake() {
    UIWindow::Awake();
    // Each listener copies this Ref and tests it before calling the window.
    Engine::Ref<TurretInfoWindow> self(this);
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

void TurretInfoWindow::OnDestroy() {
    if (Engine::UI::Button* b = buildBtn.Get()) b->onClick.RemoveListener(m_listeners[0]);
    if (Engine::UI::Button* b = preLevelBtn.Get()) b->onClick.RemoveListener(m_listeners[1]);
    if (Engine::UI::Button* b = nextLevelBtn.Get()) b->onClick.RemoveListener(m_listeners[2]);
    UIWindow::OnDestroy();
}

void TurretInfoWindow::ShowTurretInfo(const TurretData* r) {
    if (!r) return;
    m_turretData = r;
    // The garage is only told when its window is found; the info window works without it.
    if (GarageUI* garage = GameBase::UI::UIManager::Instance()->GetWindow<GarageUI>())
        garage->SetDemoTurret(r);
    auto table = TurretSetting::Asset();
    if (!table) return;
    auto* profiles = PlayerDataManager::Instance();
    const int t = r->type;
    // Asks about this exact level, while the unlock check below is for the whole type.
    const bool ownedHere = profiles->IsOwnedTurret(t, r->level);
    const bool unlocked = profiles->IsUnlockTurret(t);
    const TurretData* owned = profiles->GetOwnedTurretData(t);
    // Either neighbour is null when the table has no such row. That hides the matching browse
    // button, so browsing stops at the ends of the table.
    const TurretData* next = table->GetTurretByTypeAndLevel(t, r->level + 1);
    const TurretData* previous = table->GetTurretByTypeAndLevel(t, r->level - 1);
    const int maxLevel = table->GetMaxLevel(t);
    Parts::Show(nextLevelBtn, next != nullptr);
    Parts::Show(preLevelBtn, previous != nullptr);
    GarageText::Set(turretNameText.Get(), r->nickName);
    // A sprite that fails to load leaves the picture as it was.
    if (Engine::UI::Image* image = turretImg.Get())
        if (auto sprite = RecordSprite::Load(r->showSprite)) image->sprite = sprite;
    GarageText::Set(levelText.Get(), Parts::LevelLine(r->level, maxLevel));
    Parts::Fragments(r->fragmentID, r->fragment, fragmentNumText, fragmentFill, fragmentImg);
    Parts::Fill(atkFill, r->showAtk);
    Parts::Fill(hpFill, r->showHP);
    Parts::Fill(criFill, r->criRate);
    Parts::Stars(starsParent.Get(), r->quality, starFilled, starEmpty);
    // A rise needs a next row to subtract from. With criRate 0.25 here and 0.5 there, the text is
    // 25% followed by a yellow 25%, the difference in percentage points and not the new rate.
    if (r->level < maxLevel && next) {
        GarageText::Set(atkNum.Get(), GarageText::WithRise(r->atkRate, next->atkRate - r->atkRate));
        GarageText::Set(hpNum.Get(), GarageText::WithRise(r->maxHealth, next->maxHealth - r->maxHealth));
        GarageText::Set(criNum.Get(), GarageText::Num(r->criRate * 100.0) + "% + <color=\"yellow\">" +
                                          GarageText::Num((next->criRate - r->criRate) * 100.0) +
                                          "%</color>");
    } else {
        GarageText::Set(atkNum.Get(), GarageText::Num(r->atkRate));
        GarageText::Set(hpNum.Get(), GarageText::Num(r->maxHealth));
        GarageText::Set(criNum.Get(), GarageText::Num(r->criRate));
    }
    // The order of the cases matters: ownership is tested before the unlock, so an owned level
    // gets the upgrade or top-level display and never the craft offer. Exactly one of the four
    // cases sets the button and the tip.
    if (ownedHere && r->level < maxLevel) {
        Parts::Show(unlockTip, false);
        // The upgrade is offered only on the level the profile returns as owned. On another level
        // that counts as owned the button stays hidden, though its price and caption are still
        // written.
        Parts::Show(buildBtn, owned && owned->level == r->level);
        // An upgrade costs the next level's price, while crafting below costs the shown record's
        // own.
        GarageText::Set(goldCost.Get(), next ? std::to_string(next->price) : "");
        GarageText::Set(buildText.Get(), "Upgrade");
    } else if (ownedHere) {
        Parts::Show(buildBtn, false);
        Parts::Show(unlockTip, true);
        GarageText::Set(unlockTip.Get(), "LV.Max");
    } else if (unlocked) {
        Parts::Show(unlockTip, false);
        // Crafting starts a type at level 1, so higher levels can be viewed but not bought.
        Parts::Show(buildBtn, r->level == 1);
        GarageText::Set(goldCost.Get(), std::to_string(r->price));
        GarageText::Set(buildText.Get(), "Craft");
    } else {
        Parts::Show(buildBtn, false);
        Parts::Show(unlockTip, true);
        // The lock is read from the type's level 1 row whichever level is on view; without that
        // row the text is asked for with type -1 and amount 0.
        const TurretData* first = table->GetTurretByTypeAndLevel(t, 1);
        GarageText::Set(unlockTip.Get(), Parts::NeedText(first ? static_cast<int>(first->lockType) : -1,
                                                         first ? first->lockCoe : 0, false));
    }
}

void TurretInfoWindow::OnBuildBtnClick() {
    if (!m_turretData) return;
    // The type is copied because the callbacks must not depend on m_turretData, which changes with
    // every record shown.
    const int type = m_turretData->type;
    Engine::Ref<TurretInfoWindow> self(this);
    // The second callback reads the owned record anew, so the window moves to the level the
    // profile holds at that time. A null record there is ignored by ShowTurretInfo.
    GarageText::AskAndBuild([type] { return PlayerDataManager::Instance()->UpdateTurret(type); },
                            [self, type] {
                                if (self)
                                    self->ShowTurretInfo(
                                        PlayerDataManager::Instance()->GetOwnedTurretData(type));
                            },
                            GarageText::ON_TURRET_UPDATE);
}

void TurretInfoWindow::OnPreLevelBtnClick() {
    auto table = TurretSetting::Asset();
    if (!m_turretData || !table) return;
    // The row is looked up again on the click, and a missing one leaves the window unchanged.
    if (const TurretData* row = table->GetTurretByTypeAndLevel(m_turretData->type, m_turretData->level - 1))
        ShowTurretInfo(row);
}

void TurretInfoWindow::OnNextLevelBtnClick() {
    auto table = TurretSetting::Asset();
    if (!m_turretData || !table) return;
    if (const TurretData* row = table->GetTurretByTypeAndLevel(m_turretData->type, m_turretData->level + 1))
        ShowTurretInfo(row);
}

} // namespace Varkoss
