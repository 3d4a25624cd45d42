#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "GameBase/LocalAsset.h"
#include "GameBase/UI/TouchEventHelper.h"
#include "GameBase/UI/UIElement.h"
#include "Varkoss/Data/CarData.h"
#include "Varkoss/Data/SkillData.h"
#include "Varkoss/Data/TurretData.h"

#include <glm/glm.hpp>

namespace Engine {
struct PointerEventData;
}

namespace Varkoss {

/// An entry of the garage's lists that is lifted by a long press and dropped on a slot of its
/// kind; a tap opens its detail window. The gestures come from the item's TouchEventHelper.
class GarageDragItem : public GameBase::UI::UIElement {
public:
    enum class GarageItemType : int { None = 0, Car = 1, Turret = 2, Skill = 3 };

    /// Whether the item is lifted.
    bool IsHold = false;

    virtual GarageItemType DragType() const { return GarageItemType::None; }
    virtual void OnLongPress(glm::vec2 position) { (void)position; }
    virtual void OnClick(Engine::PointerEventData& e) { (void)e; }
    virtual void OnDrop(Engine::PointerEventData& e) { (void)e; }
    virtual void OnDragBegin(Engine::PointerEventData& e) { (void)e; }
    virtual void OnDrag(Engine::PointerEventData& e) { (void)e; }
    virtual void OnDragEnd(Engine::PointerEventData& e) { (void)e; }
    virtual void Reset() {}

    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Ref<GameBase::UI::TouchEventHelper> m_touch;
};

/// The shared shape of the three list items: a picture that moves while lifted and the hints.
class GarageListItem : public GarageDragItem {
public:
    Engine::Ref<Engine::SceneObject> lockImg;
    Engine::Ref<Engine::SceneObject> notOwnedImg;
    Engine::Ref<Engine::SceneObject> maxLevelTip;
    Engine::Ref<Engine::SceneObject> canBuytip;
    Engine::Ref<Engine::SceneObject> canUpgradeTip;
    Engine::Ref<Engine::UI::Text> levelText;

    bool IsUnlock() const { return m_isUnlock; }
    bool IsOwned() const { return m_isOwned; }

    void OnLongPress(glm::vec2 position) override;
    void OnDragBegin(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
    void OnDragEnd(Engine::PointerEventData& e) override;
    void OnClick(Engine::PointerEventData& e) override;
    void Reset() override;

    template <class V> void VisitHints(V& v) {
        v("lockImg", lockImg);
        v("notOwnedImg", notOwnedImg);
        v("maxLevelTip", maxLevelTip);
        v("canBuytip", canBuytip);
        v("canUpgradeTip", canUpgradeTip);
        v("levelText", levelText);
    }

protected:
    /// The picture that moves.
    virtual Engine::UI::Image* MovingImage() const = 0;
    /// Gives the item's kind to the slot hit at that object, if it is one of the item's kind.
    virtual bool DropOn(Engine::SceneObject& hit) = 0;
    virtual void OpenDetail() = 0;
    /// Steps 1 to 5 of a fill, shared: the picture, the flags and the hints.
    struct Shown {
        int level = 0, maxLevel = 0, price = 0, fragmentID = 0, fragment = 0;
        bool unlocked = false, owned = false, showNotOwned = false;
    };
    void ShowState(const Shown& s, const std::string& sprite);

    bool m_isUnlock = false;
    bool m_isOwned = false;
};

class GarageCarItem : public GarageListItem {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Prefab/UI/Items/GarageUI/GarageCarItem"};
    Engine::Ref<Engine::UI::Image> carImg;
    const CarData* Data = nullptr;

    GarageItemType DragType() const override { return GarageItemType::Car; }
    void SetCarData(const CarData* record);

    template <class V> void VisitFields(V& v) {
        v("carImg", carImg);
        VisitHints(v);
    }

protected:
    Engine::UI::Image* MovingImage() const override { return carImg.Get(); }
    bool DropOn(Engine::SceneObject& hit) override;
    void OpenDetail() override;
};

class GarageTurretItem : public GarageListItem {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Prefab/UI/Items/GarageUI/GarageTurretItem"};
    Engine::Ref<Engine::UI::Image> turretImg;
    const TurretData* Data = nullptr;

    GarageItemType DragType() const override { return GarageItemType::Turret; }
    void SetTurretData(const TurretData* record);
    /// The kind's owned level, or level 1 when not owned.
    void SetTurret(int type);

    template <class V> void VisitFields(V& v) {
        v("turretImg", turretImg);
        VisitHints(v);
    }

protected:
    Engine::UI::Image* MovingImage() const override { return turretImg.Get(); }
    bool DropOn(Engine::SceneObject& hit) override;
    void OpenDetail() override;
};

class GarageSkillItem : public GarageListItem {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Prefab/UI/Items/GarageUI/GarageSkillItem"};
    Engine::Ref<Engine::UI::Image> skillImg;
    const SkillData* Data = nullptr;

    GarageItemType DragType() const override { return GarageItemType::Skill; }
    void SetSkillData(const SkillData* record);

    template <class V> void VisitFields(V& v) {
        v("skillImg", skillImg);
        VisitHints(v);
    }

protected:
    Engine::UI::Image* MovingImage() const override { return skillImg.Get(); }
    bool DropOn(Engine::SceneObject& hit) override;
    void OpenDetail() override;
};

} // namespace Varkoss
