/*
 * Shows one car record in the garage and lets the player craft or upgrade it. ShowCarInfo is the
 * single way in: it keeps the record, fills the texts and bars, and picks what the button offers
 * from ownership, lock state and level. A click goes through GarageText::AskAndBuild, whose
 * follow-up calls ShowCarInfo again with the record now owned. So the window redraws itself from
 * the profile and does not patch single texts.
 */
#include "Varkoss/Screens/CarInfoWindow.h"

#include "GameBase/UI/UIManager.h"
#include "Varkoss/Data/CarSetting.h"
#include "Varkoss/Progress/PlayerDataManager.h"
#include "Varkoss/Screens/GarageInfoParts.h"
#include "Varkoss/Screens/GarageText.h"
#include "Varkoss/Screens/GarageUI.h"
#include "Varkoss/Screens/RecordSprite.h"

namespace Varkoss {

using Parts = GarageInfoParts;

void CarInfoWindow::Awake() {
    UIWindow::Awake();
    // The listener holds a Ref and tests it, so a click that arrives after the window is gone does
    // nothing.
    Engine::Ref<CarInfoWindow> self(this);
    if (Engine::UI::Button* b = buildBtn.Get())
        m_buildListener = b->onClick.AddListener([self] {
            if (self) self->OnBuildBtnClick();
        });
}

void CarInfoWindow::OnDestroy() {
    if (Engine::UI::Button* b = buildBtn.Get()) b->onClick.RemoveListener(m_buildListener);
    UIWindow::OnDestroy();
}

void CarInfoWindow::ShowCarInfo(const CarData* r) {
    // A null record leaves the window as it was. OnBuildBtnClick relies on this, as it passes on
    // the result of a lookup without a test.
    if (!r) return;
    m_carData = r;
    // The demo car changes just when the garage window is found; the rest of this window does not
    // depend on it.
    if (GarageUI* garage = GameBase::UI::UIManager::Instance()->GetWindow<GarageUI>()) garage->SetDemoCar(r);
    auto table = CarSetting::Asset();
    if (!table) return;
    auto* profiles = PlayerDataManager::Instance();
    const int t = r->type;
    const bool ownedHere = profiles->IsOwnedCar(t, r->level);
    const bool unlocked = profiles->IsUnlockCar(t);
    const CarData* next = table->GetCarByTypeAndLevel(t, r->level + 1);
    const int maxLevel = table->GetMaxLevel(t);
    GarageText::Set(carNameText.Get(), r->nickName);
    if (Engine::UI::Image* image = carImg.Get())
        if (auto sprite = RecordSprite::Load(r->showSprite)) image->sprite = sprite;
    GarageText::Set(levelText.Get(), Parts::LevelLine(r->level, maxLevel));
    Parts::Fragments(r->fragmentID, r->fragment, fragmentNumText, fragmentFill, fragmentImg);
    Parts::Fill(atkFill, r->showAtk);
    Parts::Fill(hpFill, r->showHP);
    Parts::Fill(criFill, r->criRate);
    Parts::Stars(starsParent.Get(), r->quality, starFilled, starEmpty);
    // Both tests are needed: below the highest level, the row for the next one could still be
    // absent, and it is dereferenced here. WithRise takes the present value and the difference, so
    // attack 100 with 120 at the next level passes 100 and 20.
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
    // Four cases, each showing either the button or the tip and hiding the other: owned below the
    // top level, owned at the top, not owned but unlocked, and locked. Ownership is asked first,
    // so the lock state does not matter for an owned car.
    if (ownedHere && r->level < maxLevel) {
        Parts::Show(unlockTip, false);
        Parts::Show(buildBtn, true);
        // An upgrade costs the price in the next level's row, while crafting below uses the price
        // of the shown row.
        GarageText::Set(goldCost.Get(), next ? std::to_string(next->price) : "");
        GarageText::Set(buildText.Get(), "Upgrade");
    } else if (ownedHere) {
        Parts::Show(buildBtn, false);
        Parts::Show(unlockTip, true);
        GarageText::Set(unlockTip.Get(), "LV.Max");
    } else if (unlocked) {
        Parts::Show(unlockTip, false);
        Parts::Show(buildBtn, true);
        GarageText::Set(goldCost.Get(), std::to_string(r->price));
        GarageText::Set(buildText.Get(), "Craft");
    } else {
        Parts::Show(buildBtn, false);
        Parts::Show(unlockTip, true);
        // The unlock condition is read from the level 1 row, whichever level is on show. Without
        // that row, -1 and 0 are passed instead.
        const CarData* first = table->GetCarByTypeAndLevel(t, 1);
        GarageText::Set(unlockTip.Get(), Parts::NeedText(first ? static_cast<int>(first->lockType) : -1,
                                                         first ? first->lockCoe : 0, true));
    }
}

void CarInfoWindow::OnBuildBtnClick() {
    if (!m_carData) return;
    // The type is copied out because both callbacks need it and m_carData may point to another
    // record by the time they run.
    const int type = m_carData->type;
    Engine::Ref<CarInfoWindow> self(this);
    GarageText::AskAndBuild([type] { return PlayerDataManager::Instance()->UpdateCar(type); },
                            [self, type] {
                                // The question may outlast this window, so the Ref is tested
                                // before the redraw. The build itself goes through
                                // PlayerDataManager and does not need the window.
                                if (self)
                                    self->ShowCarInfo(PlayerDataManager::Instance()->GetOwnedCarData(type));
                            },
                            GarageText::ON_CAR_UPDATE);
}

} // namespace Varkoss
