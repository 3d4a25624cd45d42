#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "GameBase/UI/UIElement.h"
#include "Varkoss/Data/CarData.h"
#include "Varkoss/Data/SkillData.h"
#include "Varkoss/Data/TurretData.h"

namespace Engine {
struct PointerEventData;
}

namespace Varkoss {

/// The garage's car page: the equipped car's statistics, level browsing and its upgrade.
class GarageCarSlot : public GameBase::UI::UIElement {
public:
    Engine::Ref<Engine::UI::Text> levelText;
    Engine::Ref<Engine::UI::Text> atkNum;
    Engine::Ref<Engine::UI::Text> hpNum;
    Engine::Ref<Engine::UI::Text> criNum;
    Engine::Ref<Engine::UI::Text> speedNum;
    Engine::Ref<Engine::UI::Text> goldCost;
    Engine::Ref<Engine::UI::Text> fragCost;
    Engine::Ref<Engine::UI::Image> carImg;
    Engine::Ref<Engine::UI::Image> atkFill;
    Engine::Ref<Engine::UI::Image> hpFill;
    Engine::Ref<Engine::UI::Image> criFill;
    Engine::Ref<Engine::UI::Image> speedFill;
    Engine::Ref<Engine::UI::Button> preLevelBtn;
    Engine::Ref<Engine::UI::Button> nextLevelBtn;
    Engine::Ref<Engine::UI::Button> buildBtn;

    const CarData* CarRecord() const { return m_carData; }
    /// Shows the record (and previews it); none leaves the slot as it was.
    void SetCarInfo(const CarData* record);
    /// Equips the car kind (in memory; saved at the next save point).
    void SetCar(int type);
    void OnBuildBtnClick();
    void OnPreLevelBtnClick();
    void OnNextLevelBtnClick();
    /// A tap on the car (not on its buttons) opens its detail window.
    void OnPointerClick(Engine::PointerEventData& e) override;

    void Awake() override;
    void OnDestroy() override;

    template <class V> void VisitFields(V& v) {
        v("levelText", levelText);
        v("atkNum", atkNum);
        v("hpNum", hpNum);
        v("criNum", criNum);
        v("speedNum", speedNum);
        v("goldCost", goldCost);
        v("fragCost", fragCost);
        v("carImg", carImg);
        v("atkFill", atkFill);
        v("hpFill", hpFill);
        v("criFill", criFill);
        v("speedFill", speedFill);
        v("preLevelBtn", preLevelBtn);
        v("nextLevelBtn", nextLevelBtn);
        v("buildBtn", buildBtn);
    }

private:
    const CarData* m_carData = nullptr;
    int m_listeners[3] = {};
};

/// One of the car's turret slots: shows the equipped turret, takes a dropped one when open.
class GarageTurretSlot : public GameBase::UI::UIElement {
public:
    Engine::Ref<Engine::SceneObject> add;
    Engine::Ref<Engine::UI::Text> levelText;
    Engine::Ref<Engine::UI::Image> turretImg;
    Engine::Ref<Engine::SceneObject> lockImg;
    const TurretData* Data = nullptr;
    int index = 0;
    bool isUnlock = false;

    void SetTurretInfo(const TurretData* record, int slotIndex);
    /// Equips the kind here when the slot is open; a closed slot ignores it.
    void SetTurret(int type);
    /// A filled slot opens its turret's detail window.
    void OnPointerClick(Engine::PointerEventData& e) override;

    template <class V> void VisitFields(V& v) {
        v("add", add);
        v("levelText", levelText);
        v("turretImg", turretImg);
        v("lockImg", lockImg);
        v("index", index);
    }
};

/// One of the car's skill slots.
class GarageSkillSlot : public GameBase::UI::UIElement {
public:
    Engine::Ref<Engine::UI::Text> levelText;
    Engine::Ref<Engine::SceneObject> addImg;
    Engine::Ref<Engine::UI::Image> skillImg;
    Engine::Ref<Engine::SceneObject> lockImg;
    const SkillData* Data = nullptr;
    int index = 0;

    bool IsUnlock() const { return m_isUnlock; }
    void SetSkillInfo(const SkillData* record, int slotIndex);
    void SetSkill(int type);
    void OnPointerClick(Engine::PointerEventData& e) override;

    template <class V> void VisitFields(V& v) {
        v("levelText", levelText);
        v("addImg", addImg);
        v("skillImg", skillImg);
        v("lockImg", lockImg);
        v("index", index);
    }

private:
    bool m_isUnlock = false;
};

} // namespace Varkoss
