/*
 * Fills the garage's car page and its turret and skill slots from data records, and turns clicks
 * into level browsing, upgrades and detail windows. Each slot keeps the record it was last given
 * and its click handlers work on that record, so they do nothing until one is set. Equipping goes
 * the other way: the slot writes the kind into the player's data and then broadcasts an update
 * event, which GarageUI answers by filling the slots again from that data. The car slot also hands
 * each record it shows to GarageUI for the preview model.
 */
#include "Varkoss/Screens/GarageSlots.h"

#include "GameBase/EventManager.h"
#include "GameBase/UI/UIManager.h"
#include "Varkoss/Data/CarSetting.h"
#include "Varkoss/Progress/PlayerDataManager.h"
#include "Varkoss/Screens/CarInfoWindow.h"
#include "Varkoss/Screens/GarageText.h"
#include "Varkoss/Screens/GarageUI.h"
#include "Varkoss/Screens/RecordSprite.h"
#include "Varkoss/Screens/SkillInfoWindow.h"
#include "Varkoss/Screens/TurretInfoWindow.h"

#include <cmath>

namespace Varkoss {

namespace {

void SetShown(Engine::SceneObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}

// Switches the component's whole scene object, not just the component. Refs to scene objects are
// passed with .Get(), so they reach the pointer overload above instead of this one.
template <class C> void SetShown(const Engine::Ref<C>& c, bool shown) {
    if (C* component = c.Get()) component->GetSceneObject()->SetActive(shown);
}

void SetFill(const Engine::Ref<Engine::UI::Image>& image, float amount) {
    if (Engine::UI::Image* i = image.Get()) i->fillAmount = amount;
}

// When no sprite can be loaded under the name, the image keeps the picture it had.
void SetPicture(const Engine::Ref<Engine::UI::Image>& image, const std::string& name) {
    if (Engine::UI::Image* i = image.Get())
        if (auto sprite = RecordSprite::Load(name)) i->sprite = sprite;
}

} // namespace

// ---- car ------------------------------------------------------------------------------------

void GarageCarSlot::Awake() {
    UIElement::Awake();
    // The listeners hold this Ref rather than a bare `this` and test it on each click, so a click
    // that outlives the slot does nothing.
    Engine::Ref<GarageCarSlot> self(this);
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

void GarageCarSlot::OnDestroy() {
    // The ids sit in the order Awake stored them: build, previous, next. Keep both places in step
    // when adding a button.
    if (Engine::UI::Button* b = buildBtn.Get()) b->onClick.RemoveListener(m_listeners[0]);
    if (Engine::UI::Button* b = preLevelBtn.Get()) b->onClick.RemoveListener(m_listeners[1]);
    if (Engine::UI::Button* b = nextLevelBtn.Get()) b->onClick.RemoveListener(m_listeners[2]);
    UIElement::OnDestroy();
}

void GarageCarSlot::SetCarInfo(const CarData* record) {
    // A null record is stored too: the labels and pictures keep their last content, but the click
    // handlers find no record and return.
    m_carData = record;
    if (!record) return;
    // Done before the table is fetched, so the preview changes even when the table is missing and
    // the statistics can't be drawn.
    if (GarageUI* garage = GameBase::UI::UIManager::Instance()->GetWindow<GarageUI>())
        garage->SetDemoCar(record);
    auto table = CarSetting::Asset();
    if (!table) return;
    const CarData* owned = PlayerDataManager::Instance()->GetOwnedCarData(record->type);
    // The rows one level up and down are null at the ends of the table, which hides the matching
    // browse button below.
    const CarData* next = table->GetCarByTypeAndLevel(record->type, record->level + 1);
    const CarData* previous = table->GetCarByTypeAndLevel(record->type, record->level - 1);
    const int maxLevel = table->GetMaxLevel(record->type);
    SetShown(nextLevelBtn, next != nullptr);
    SetShown(preLevelBtn, previous != nullptr);
    SetPicture(carImg, record->showSprite);
    GarageText::Set(levelText.Get(), "LV." + std::to_string(record->level));
    SetFill(atkFill, record->showAtk);
    SetFill(hpFill, record->showHP);
    SetFill(criFill, record->criRate);
    // The bar is full at a speed of 10; a speed of 4 fills 0.4 of it.
    SetFill(speedFill, record->moveSpeed / 10.0f);
    // Compared by address: the button shows only while the displayed record is the very row
    // GetOwnedCarData returns, so browsing to another level hides it. At the top level it stays
    // hidden as well.
    SetShown(buildBtn, owned == record && record->level < maxLevel);
    if (record->level < maxLevel && next) {
        GarageText::Set(atkNum.Get(), GarageText::WithRise(record->atkRate, next->atkRate - record->atkRate));
        GarageText::Set(hpNum.Get(),
                        GarageText::WithRise(record->maxHealth, next->maxHealth - record->maxHealth));
        // Whole percents, halves to even (the default rounding mode).
        const double criRise = std::nearbyint(static_cast<double>(next->criRate) * 100.0 -
                                              static_cast<double>(record->criRate) * 100.0);
        // With rates of 0.1 now and 0.15 at the next level, this reads 10% followed by a yellow
        // 5%. Rounding the difference removes the float noise left by the subtraction.
        GarageText::Set(criNum.Get(), GarageText::Num(record->criRate * 100.0) + "% + <color=\"yellow\">" +
                                          GarageText::Num(criRise) + "%</color>");
        GarageText::Set(speedNum.Get(),
                        GarageText::WithRise(record->moveSpeed, next->moveSpeed - record->moveSpeed));
        // Both costs are read from the next level's row, not from the one on display.
        GarageText::Set(goldCost.Get(), std::to_string(next->price));
        GarageText::Set(fragCost.Get(), std::to_string(next->fragment));
    } else {
        GarageText::Set(atkNum.Get(), GarageText::Num(record->atkRate));
        GarageText::Set(hpNum.Get(), GarageText::Num(record->maxHealth));
        GarageText::Set(criNum.Get(), GarageText::Num(record->criRate * 100.0) + "%");
        GarageText::Set(speedNum.Get(), GarageText::Num(record->moveSpeed));
    }
}

void GarageCarSlot::SetCar(int type) {
    // The kind must be written before the broadcast, because GarageUI's handler reads carType back
    // to choose the car it shows.
    PlayerDataManager::Instance()->PlayerInfo().carType = type;
    GameBase::EventManager::Instance()->Broadcast(GarageText::ON_CAR_UPDATE);
}

void GarageCarSlot::OnBuildBtnClick() {
    if (!m_carData) return;
    // The kind is copied out because the slot may show another record, or be gone, by the time the
    // question is answered. The update itself doesn't need the slot; only the redraw after it
    // checks `self`.
    const int type = m_carData->type;
    Engine::Ref<GarageCarSlot> self(this);
    GarageText::AskAndBuild([type] { return PlayerDataManager::Instance()->UpdateCar(type); },
                            [self, type] {
                                if (self)
                                    self->SetCarInfo(PlayerDataManager::Instance()->GetOwnedCarData(type));
                            },
                            GarageText::ON_CAR_UPDATE);
}

void GarageCarSlot::OnPreLevelBtnClick() {
    auto table = CarSetting::Asset();
    if (!m_carData || !table) return;
    // SetCarInfo replaces the stored record, so each further click steps on from the level now
    // shown. Without a row below, the slot stays as it is.
    if (const CarData* row = table->GetCarByTypeAndLevel(m_carData->type, m_carData->level - 1))
        SetCarInfo(row);
}

void GarageCarSlot::OnNextLevelBtnClick() {
    auto table = CarSetting::Asset();
    if (!m_carData || !table) return;
    if (const CarData* row = table->GetCarByTypeAndLevel(m_carData->type, m_carData->level + 1))
        SetCarInfo(row);
}

void GarageCarSlot::OnPointerClick(Engine::PointerEventData&) {
    if (!m_carData) return;
    if (auto* window = GameBase::UI::UIManager::Instance()->OpenWindow<CarInfoWindow>())
        window->ShowCarInfo(m_carData);
}

// ---- turrets --------------------------------------------------------------------------------

void GarageTurretSlot::SetTurretInfo(const TurretData* record, int slotIndex) {
    Data = record;
    index = slotIndex;
    // A null record means an empty slot: the add mark takes the place of the picture and level.
    SetShown(add.Get(), record == nullptr);
    SetShown(turretImg, record != nullptr);
    SetShown(levelText, record != nullptr);
    if (record) {
        SetPicture(turretImg, record->showSprite);
        GarageText::Set(levelText.Get(), "LV." + std::to_string(record->level));
    }
    // Slots count from 0, so with a maximum of 3 the slots 0 to 2 are open. The lock depends on
    // the index alone, not on whether a turret is equipped.
    isUnlock = slotIndex < PlayerDataManager::Instance()->GetMaxTurretCount();
    SetShown(lockImg.Get(), !isUnlock);
}

void GarageTurretSlot::SetTurret(int type) {
    // The flag starts false and is worked out in SetTurretInfo, so a slot that was never filled
    // refuses turrets too.
    if (!isUnlock) return;
    PlayerDataManager::Instance()->SetTurret(type, index);
    // Sent after the change, so that GarageUI's handler redraws both the slots and the list of
    // unequipped turrets from the new data.
    GameBase::EventManager::Instance()->Broadcast(GarageText::ON_TURRET_UPDATE);
}

void GarageTurretSlot::OnPointerClick(Engine::PointerEventData&) {
    if (!Data) return;
    if (auto* window = GameBase::UI::UIManager::Instance()->OpenWindow<TurretInfoWindow>())
        window->ShowTurretInfo(Data);
}

// ---- skills ---------------------------------------------------------------------------------

void GarageSkillSlot::SetSkillInfo(const SkillData* record, int slotIndex) {
    Data = record;
    index = slotIndex;
    SetShown(addImg.Get(), record == nullptr);
    SetShown(skillImg, record != nullptr);
    SetShown(levelText, record != nullptr);
    if (record) {
        SetPicture(skillImg, record->skillImg);
        GarageText::Set(levelText.Get(), "LV." + std::to_string(record->level));
    }
    // The same zero-based test as for turrets, but against the player's own maxSkillSlot. SetSkill
    // relies on the result, so SetSkillInfo has to run first.
    m_isUnlock = slotIndex < PlayerDataManager::Instance()->PlayerInfo().maxSkillSlot;
    SetShown(lockImg.Get(), !m_isUnlock);
}

void GarageSkillSlot::SetSkill(int type) {
    if (!m_isUnlock) return;
    // Stored before the event goes out, since the handler rebuilds the skill slots and list from
    // the player's data.
    PlayerDataManager::Instance()->SetSkill(type, index);
    GameBase::EventManager::Instance()->Broadcast(GarageText::ON_SKILL_UPDATE);
}

void GarageSkillSlot::OnPointerClick(Engine::PointerEventData&) {
    if (!Data) return;
    if (auto* window = GameBase::UI::UIManager::Instance()->OpenWindow<SkillInfoWindow>())
        window->ShowSkillInfo(Data);
}

} // namespace Varkoss
