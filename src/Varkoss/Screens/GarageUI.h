#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Render/Camera.h"
#include "Engine/UI/Button.h"
#include "GameBase/EventManager.h"
#include "GameBase/LocalAsset.h"
#include "GameBase/UI/UIWindow.h"
#include "Varkoss/Screens/GarageItems.h"
#include "Varkoss/Screens/GarageSlots.h"

#include <vector>

namespace Varkoss {

/// The garage: the car page (the equipped car's slot), the turret page (five slots above the
/// list of the other turret kinds) and the skill page (three slots above the other skills). A
/// long press lifts a list item, a drop on a slot equips it; a tap opens its detail window. A
/// live model of the shown car, turret or skill fires in the preview area while it is open.
class GarageUI : public GameBase::UI::UIWindow, public GameBase::IDeclaresEventHandlers {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Prefab/UI/Windows/GarageUI"};
    static constexpr float TAB_HEIGHT = 31.0f;
    static constexpr float SELECTED_TAB_HEIGHT = 39.0f;
    /// Half the preview's height, in the stage's own units.
    static constexpr float DEMO_HALF_HEIGHT = 1.6f;

    Engine::Ref<GarageCarSlot> CarSlot;
    std::vector<Engine::Ref<GarageTurretSlot>> TurretSlots;
    std::vector<Engine::Ref<GarageSkillSlot>> SkillSlots;
    Engine::Ref<Engine::UI::Button> CarTabBtn;
    Engine::Ref<Engine::UI::Button> TurretTabBtn;
    Engine::Ref<Engine::UI::Button> SkillTabBtn;
    Engine::Ref<Engine::SceneObject> CarContent;
    Engine::Ref<Engine::SceneObject> TurretContent;
    Engine::Ref<Engine::SceneObject> SkillContent;
    Engine::Ref<Engine::SceneObject> CarContainer;
    Engine::Ref<Engine::SceneObject> TurretContainer;
    Engine::Ref<Engine::SceneObject> SkillContainer;
    Engine::Ref<Engine::Camera> DemoCamera;
    Engine::Ref<Engine::SceneObject> DemoParent;

    void Open() override;
    void Close() override;
    Engine::Routine OpenAnime();
    Engine::Routine CloseAnime();

    void OnCarTabClick();
    void OnTurretTabClick();
    void OnSkillTabClick();
    void ShowCurCar();
    void ShowCurTurret();
    void ShowTurrets();
    void ShowCurSkill();
    void ShowSkills();
    void SetCarChildData(const CarData* record, int index);
    void SetTurretChildData(int type, int index);
    void SetSkillChildData(const SkillData* record, int index);
    void SwitchTab(Engine::SceneObject* page);

    /// The preview: one model at a time, made fresh under DemoParent.
    void SetDemoCar(const CarData* record);
    void SetDemoTurret(const TurretData* record);
    /// The player's current car, casting the skill over and over.
    void SetDemoSkill(const SkillData* record);

    Engine::SceneObject* CurTab() const { return m_curTab.Get(); }
    Engine::SceneObject* DemoObj() const { return m_demoObj.Get(); }

    void DeclareEventHandlers(std::vector<GameBase::DeclaredHandler>& out) override;
    void Awake() override;
    /// Keeps the preview camera before the model's stage, zoomed with the window's scale.
    void LateUpdate() override;
    void OnDestroy() override;

    template <class V> void VisitFields(V& v) {
        UIWindow::VisitFields(v);
        v("CarSlot", CarSlot);
        v("TurretSlots", TurretSlots);
        v("SkillSlots", SkillSlots);
        v("CarTabBtn", CarTabBtn);
        v("TurretTabBtn", TurretTabBtn);
        v("SkillTabBtn", SkillTabBtn);
        v("CarContent", CarContent);
        v("TurretContent", TurretContent);
        v("SkillContent", SkillContent);
        v("CarContainer", CarContainer);
        v("TurretContainer", TurretContainer);
        v("SkillContainer", SkillContainer);
        v("DemoCamera", DemoCamera);
        v("DemoParent", DemoParent);
    }

private:
    static Engine::Routine OpenAnimeOf(Engine::Ref<GarageUI> self);
    static Engine::Routine CloseAnimeOf(Engine::Ref<GarageUI> self);
    void OnCarUpdate(const GameBase::EventParams&);
    void OnTurretUpdate(const GameBase::EventParams&);
    void OnSkillUpdate(const GameBase::EventParams&);
    void ClearDemo();
    /// The new model under DemoParent, or null when the template is missing.
    Engine::SceneObject* MakeDemo(const std::shared_ptr<Engine::Template>& tmpl);
    Engine::SceneObject* TabOf(Engine::SceneObject* page) const;
    void SelectTab(Engine::SceneObject* tab, bool selected);

    Engine::Ref<Engine::SceneObject> m_curTab;
    Engine::Ref<Engine::SceneObject> m_demoObj;
    int m_tabListeners[3] = {};
};

} // namespace Varkoss
