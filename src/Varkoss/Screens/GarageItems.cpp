/*
 * Turns touch gestures on the garage's list entries into equipping and detail windows. The base
 * item subscribes its virtual handlers to a TouchEventHelper, the list item implements lifting,
 * moving and dropping once, and the car, turret and skill items supply their picture, slot type
 * and window. A long press must set IsHold before a drag moves anything; the end of the drag then
 * looks for a slot under the pointer and puts the picture back. Filling an item stores its record
 * and the unlocked and owned flags that later decide whether it can be lifted.
 */
#include "Varkoss/Screens/GarageItems.h"

#include "Engine/Core/PointerEventData.h"
#include "Engine/Core/RectTransform.h"
#include "Engine/Core/Runtime.h"
#include "Engine/UI/UISystem.h"
#include "GameBase/UI/UIManager.h"
#include "Varkoss/Data/CarSetting.h"
#include "Varkoss/Data/SkillSetting.h"
#include "Varkoss/Data/TurretSetting.h"
#include "Varkoss/Progress/ItemManager.h"
#include "Varkoss/Progress/PlayerDataManager.h"
#include "Varkoss/Screens/CarInfoWindow.h"
#include "Varkoss/Screens/GarageSlots.h"
#include "Varkoss/Screens/RecordSprite.h"
#include "Varkoss/Screens/SkillInfoWindow.h"
#include "Varkoss/Screens/TurretInfoWindow.h"

#include <vector>

namespace Varkoss {

namespace {

void SetShown(const Engine::Ref<Engine::SceneObject>& obj, bool shown) {
    if (Engine::SceneObject* o = obj.Get()) o->SetActive(shown);
}

// Corners 0 and 2 are diagonally opposite, so their average is the centre whatever the pivot:
// (100, 200) and (180, 260) give (140, 230). Without a rectangle the object's position stands in.
glm::vec2 RectCentre(const Engine::SceneObject& obj) {
    const Engine::RectTransform* rect = obj.GetRectTransform();
    if (!rect) return glm::vec2(obj.GetTransform().Position());
    glm::vec3 corners[4];
    rect->WorldCorners(corners);
    return glm::vec2(corners[0] + corners[2]) * 0.5f;
}

/// The slot of type T carried by the hit object or one of its parents.
template <class T> T* SlotAt(Engine::SceneObject& hit) {
    return hit.GetComponentInParent<T>();
}

} // namespace

void GarageDragItem::Awake() {
    UIElement::Awake();
    Engine::SceneObject* obj = GetSceneObject();
    GameBase::UI::TouchEventHelper* touch = obj->GetComponent<GameBase::UI::TouchEventHelper>();
    // A helper already on the object is reused, so one set up with the item keeps its other
    // listeners.
    if (!touch) touch = obj->AddComponent<GameBase::UI::TouchEventHelper>();
    // OnLongPress is the only place that lifts an item, so dragging depends on this being on.
    touch->CheckLongPress = true;
    m_touch = Engine::Ref<GameBase::UI::TouchEventHelper>(touch);
    using Pointer = GameBase::UI::TouchEventHelper::PointerHandler;
    // These point at the base class's virtual methods, so each event reaches the derived item's
    // override.
    touch->ClickEvent.Add(Pointer(this, &GarageDragItem::OnClick));
    touch->LongPressEvent.Add(
        GameBase::UI::TouchEventHelper::PositionHandler(this, &GarageDragItem::OnLongPress));
    touch->BeginDragEvent.Add(Pointer(this, &GarageDragItem::OnDragBegin));
    touch->DragEvent.Add(Pointer(this, &GarageDragItem::OnDrag));
    touch->EndDragEvent.Add(Pointer(this, &GarageDragItem::OnDragEnd));
}

void GarageDragItem::OnDestroy() {
    // The helper may be gone before the item, hence the check. Each handler is rebuilt from the
    // same object and method as in Awake; a subscription added there needs its match here, or the
    // helper would keep calling a destroyed item.
    if (GameBase::UI::TouchEventHelper* touch = m_touch.Get()) {
        using Pointer = GameBase::UI::TouchEventHelper::PointerHandler;
        touch->ClickEvent.Remove(Pointer(this, &GarageDragItem::OnClick));
        touch->LongPressEvent.Remove(
            GameBase::UI::TouchEventHelper::PositionHandler(this, &GarageDragItem::OnLongPress));
        touch->BeginDragEvent.Remove(Pointer(this, &GarageDragItem::OnDragBegin));
        touch->DragEvent.Remove(Pointer(this, &GarageDragItem::OnDrag));
        touch->EndDragEvent.Remove(Pointer(this, &GarageDragItem::OnDragEnd));
    }
    UIElement::OnDestroy();
}

// Shared by the three kinds, whose setters pack their differing records into Shown. If the sprite
// fails to load, the previous picture stays.
void GarageListItem::ShowState(const Shown& s, const std::string& sprite) {
    if (Engine::UI::Image* image = MovingImage())
        if (auto picture = RecordSprite::Load(sprite)) image->sprite = picture;
    m_isUnlock = s.unlocked;
    m_isOwned = s.owned;
    SetShown(lockImg, !s.unlocked);
    // Kinds that pass showNotOwned as false leave this object exactly as it was, neither shown nor
    // hidden.
    if (s.showNotOwned) SetShown(notOwnedImg, !s.owned);
    // A maximum of 0, which the setters pass when the table is missing, counts as the top level
    // and so suppresses the upgrade hint.
    const bool atMax = s.level >= s.maxLevel;
    SetShown(maxLevelTip, atMax);
    auto* profiles = PlayerDataManager::Instance();
    // Fragments and gold must both suffice, and equality is enough: 10 fragments of 10 with 500
    // gold against a price of 300 passes. The same result feeds the buy hint when not owned and
    // the upgrade hint when owned below the top, so the two never show together.
    const bool affordable = ItemManager::Instance()->GetItemNum(s.fragmentID) >= s.fragment &&
                            profiles->PlayerInfo().gold.Value() >= s.price;
    SetShown(canBuytip, affordable && s.unlocked && !s.owned);
    SetShown(canUpgradeTip, affordable && s.unlocked && s.owned && !atMax);
    if (Engine::UI::Text* label = levelText.Get()) label->text = "Lv" + std::to_string(s.level);
}

void GarageListItem::OnLongPress(glm::vec2) {
    // Locked or unowned entries never become held, so dragging them neither moves the picture nor
    // reaches a slot.
    if (!m_isUnlock || !m_isOwned) return;
    IsHold = true;
    if (Engine::UI::Image* image = MovingImage()) image->GetTransform().localScale = glm::vec3(1.2f);
}

void GarageListItem::OnDragBegin(Engine::PointerEventData&) {
    // Keeps the moving picture out of the hit search in OnDragEnd, where it would lie under the
    // pointer. This happens for unheld drags too; Reset turns it back on in both cases.
    if (Engine::UI::Image* image = MovingImage()) image->raycastTarget = false;
}

void GarageListItem::OnDrag(Engine::PointerEventData& e) {
    if (!IsHold) return;
    Engine::UI::Image* image = MovingImage();
    Engine::SceneObject* home = image ? image->GetSceneObject()->Parent() : nullptr;
    Engine::RectTransform* rect = image ? image->GetSceneObject()->GetRectTransform() : nullptr;
    if (!home || !rect) return;
    // The picture rests centred on its parent; it moves by the pointer's offset from there.
    const glm::vec3 scale = home->GetTransform().LossyScale();
    // The offset is measured from the parent, not from the picture, so it doesn't build up from
    // one drag event to the next. Dividing by the parent's overall scale turns it into local
    // units: 30 across at scale 1.5 becomes 20. A zero scale gives 0 instead of a division by
    // zero.
    const glm::vec2 offset = e.position - RectCentre(*home);
    rect->anchoredPosition = {scale.x != 0 ? offset.x / scale.x : 0.0f,
                              scale.y != 0 ? offset.y / scale.y : 0.0f};
}

void GarageListItem::OnDragEnd(Engine::PointerEventData& e) {
    if (IsHold) {
        Engine::UI::UISystem* ui = Engine::UI::UISystem::Of(GetSceneObject()->GetRuntime());
        std::vector<Engine::UI::Graphic*> order;
        if (ui) {
            // Layout is brought up to date first so the hit tests below use current rectangles.
            // Without a UI system the list stays empty and the item simply returns home.
            ui->UpdateLayout();
            ui->DrawOrder(order);
        }
        // Nearest first: the last drawn is on top.
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            Engine::UI::Graphic* g = *it;
            if (!g->raycastTarget || !g->IsActiveAndEnabled() || !g->HitTest(e.position)) continue;
            // A graphic that refuses the drop doesn't end the search, so a slot beneath an
            // unrelated graphic can still take the item. The first slot that accepts ends it, so
            // one drop fills one slot.
            if (DropOn(*g->GetSceneObject())) break;
        }
    }
    // Runs whether or not the item was held or dropped, and only after the search, because it
    // makes the picture a raycast target again.
    Reset();
}

void GarageListItem::OnClick(Engine::PointerEventData&) {
    OpenDetail();
}

void GarageListItem::Reset() {
    if (Engine::UI::Image* image = MovingImage()) {
        // Undoes everything the gesture changed: position, the 1.2 scale, the raycast flag and the
        // hold.
        if (Engine::RectTransform* rect = image->GetSceneObject()->GetRectTransform())
            rect->anchoredPosition = {0.0f, 0.0f};
        else
            image->GetTransform().localPosition = glm::vec3(0.0f);
        image->GetTransform().localScale = glm::vec3(1.0f);
        image->raycastTarget = true;
    }
    IsHold = false;
}

// ---- cars -----------------------------------------------------------------------------------

void GarageCarItem::SetCarData(const CarData* record) {
    // The pointer is kept, not a copy, so the record must outlive its use here. It is stored
    // before the null test, so null makes later drops fail while the old picture and hints remain.
    Data = record;
    if (!record) return;
    auto* profiles = PlayerDataManager::Instance();
    auto table = CarSetting::Asset();
    // Ownership is asked for level 1, not for the record's own level.
    Shown s{record->level,
            table ? table->GetMaxLevel(record->type) : 0,
            record->price,
            record->fragmentID,
            record->fragment,
            profiles->IsUnlockCar(record->type),
            profiles->IsOwnedCar(record->type, 1),
            false};
    ShowState(s, record->showSprite);
}

bool GarageCarItem::DropOn(Engine::SceneObject& hit) {
    GarageCarSlot* slot = SlotAt<GarageCarSlot>(hit);
    if (!slot || !Data) return false;
    // The slot receives only the kind, not the record or its level.
    slot->SetCar(Data->type);
    return true;
}

void GarageCarItem::OpenDetail() {
    if (auto* window = GameBase::UI::UIManager::Instance()->OpenWindow<CarInfoWindow>())
        window->ShowCarInfo(Data);
}

// ---- turrets --------------------------------------------------------------------------------

void GarageTurretItem::SetTurretData(const TurretData* record) {
    // As with cars, null clears the stored record but leaves the visuals and flags alone.
    Data = record;
    if (!record) return;
    auto* profiles = PlayerDataManager::Instance();
    auto table = TurretSetting::Asset();
    // Turrets are the one kind here that passes true for showNotOwned, so their not-owned mark
    // follows ownership.
    Shown s{record->level,
            table ? table->GetMaxLevel(record->type) : 0,
            record->price,
            record->fragmentID,
            record->fragment,
            profiles->IsUnlockTurret(record->type),
            profiles->IsOwnedTurret(record->type, 1),
            true};
    ShowState(s, record->showSprite);
}

void GarageTurretItem::SetTurret(int type) {
    const TurretData* record = PlayerDataManager::Instance()->GetOwnedTurretData(type);
    // The table is asked only when the player has no owned record. If that finds nothing either,
    // null goes on to SetTurretData, which clears Data.
    if (!record)
        if (auto table = TurretSetting::Asset()) record = table->GetTurretByTypeAndLevel(type, 1);
    SetTurretData(record);
}

bool GarageTurretItem::DropOn(Engine::SceneObject& hit) {
    // The slot is searched from the hit graphic upwards, so hitting a picture inside a slot counts
    // as hitting the slot. Slots of other kinds don't match.
    GarageTurretSlot* slot = SlotAt<GarageTurretSlot>(hit);
    if (!slot || !Data) return false;
    slot->SetTurret(Data->type);
    return true;
}

void GarageTurretItem::OpenDetail() {
    if (auto* window = GameBase::UI::UIManager::Instance()->OpenWindow<TurretInfoWindow>())
        window->ShowTurretInfo(Data);
}

// ---- skills ---------------------------------------------------------------------------------

void GarageSkillItem::SetSkillData(const SkillData* record) {
    // Stored before the null test, as in the other two setters, so DropOn refuses once the record
    // is cleared.
    Data = record;
    if (!record) return;
    auto* profiles = PlayerDataManager::Instance();
    auto table = SkillSetting::Asset();
    Shown s{record->level,
            table ? table->GetMaxLevel(record->type) : 0,
            record->price,
            record->fragmentID,
            record->fragment,
            profiles->IsUnlockSkill(record->type),
            profiles->IsOwnedSkill(record->type, 1),
            false};
    // The picture path comes from skillImg, where cars and turrets use showSprite.
    ShowState(s, record->skillImg);
}

bool GarageSkillItem::DropOn(Engine::SceneObject& hit) {
    GarageSkillSlot* slot = SlotAt<GarageSkillSlot>(hit);
    if (!slot || !Data) return false;
    slot->SetSkill(Data->type);
    return true;
}

void GarageSkillItem::OpenDetail() {
    // The window is opened first and filled afterwards; if it can't be opened, the tap has no
    // effect.
    if (auto* window = GameBase::UI::UIManager::Instance()->OpenWindow<SkillInfoWindow>())
        window->ShowSkillInfo(Data);
}

} // namespace Varkoss
