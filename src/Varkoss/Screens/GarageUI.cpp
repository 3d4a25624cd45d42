/*
 * Runs the garage window: its opening and closing, the three tabs, the slots of equipped parts,
 * the lists of unequipped kinds and the preview model. Open fills the slots from PlayerDataManager
 * and selects the car tab, while the turret and skill lists are built on a tab click or an update
 * event. The update handlers ignore the event's parameters and read the player's data again, so
 * changes must be stored before they are broadcast. Car, turret and skill previews share one
 * model, which is destroyed before the next is made and when the window closes. Closing ends only
 * in the queued animation, which calls the base class's Close last.
 */
#include "Varkoss/Screens/GarageUI.h"

#include "Engine/Core/RectTransform.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Render/Screen.h"
#include "Engine/Resources/Template.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/UISystem.h"
#include "GameBase/BaseConst.h"
#include "GameBase/ResourceManager.h"
#include "GameBase/TaskQueueManager.h"
#include "GameBase/Tool/Tween/TweenExt.h"
#include "GameBase/UI/UIManager.h"
#include "Varkoss/Battle/DemoMode.h"
#include "Varkoss/Battle/DemoModules.h"
#include "Varkoss/Battle/GameController.h"
#include "Varkoss/Data/SkillSetting.h"
#include "Varkoss/Data/TurretSetting.h"
#include "Varkoss/Progress/PlayerDataManager.h"
#include "Varkoss/Screens/GarageText.h"
#include "Varkoss/Screens/PlayerInfoPanel.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Varkoss {

using GameBase::Tool::Tween::TweenExt;

void GarageUI::Awake() {
    UIWindow::Awake();
    Engine::Ref<GarageUI> self(this);
    if (Engine::UI::Button* b = CarTabBtn.Get())
        m_tabListeners[0] = b->onClick.AddListener([self] {
            if (self) self->OnCarTabClick();
        });
    if (Engine::UI::Button* b = TurretTabBtn.Get())
        m_tabListeners[1] = b->onClick.AddListener([self] {
            if (self) self->OnTurretTabClick();
        });
    if (Engine::UI::Button* b = SkillTabBtn.Get())
        m_tabListeners[2] = b->onClick.AddListener([self] {
            if (self) self->OnSkillTabClick();
        });
    // A camera that is already assigned wins; otherwise one is looked up among the window's
    // children.
    if (!DemoCamera)
        if (auto* camera = GetSceneObject()->GetComponentInChildren<Engine::Camera>(true))
            DemoCamera = Engine::Ref<Engine::Camera>(camera);
}

void GarageUI::LateUpdate() {
    Engine::Camera* camera = DemoCamera.Get();
    Engine::SceneObject* stage = DemoParent.Get();
    if (!camera || !stage) return;
    // The camera view puts it over the stage when it draws; here only its distance and zoom.
    const glm::vec3 at = stage->GetTransform().Position();
    camera->GetTransform().SetPosition({at.x, at.y, at.z - 10.0f});
    // The lossy scale includes that of the parents, so the view shrinks and grows with the window.
    // At a stage scale of 0.5 it reaches 1.6 * 0.5 = 0.8 above and below the centre, and the model
    // keeps its size within the picture.
    camera->orthographicSize = DEMO_HALF_HEIGHT * stage->GetTransform().LossyScale().y;
}

void GarageUI::OnDestroy() {
    if (Engine::UI::Button* b = CarTabBtn.Get()) b->onClick.RemoveListener(m_tabListeners[0]);
    if (Engine::UI::Button* b = TurretTabBtn.Get()) b->onClick.RemoveListener(m_tabListeners[1]);
    if (Engine::UI::Button* b = SkillTabBtn.Get()) b->onClick.RemoveListener(m_tabListeners[2]);
    UIWindow::OnDestroy();
}

void GarageUI::DeclareEventHandlers(std::vector<GameBase::DeclaredHandler>& out) {
    using Handler = GameBase::EventManager::EventDelegate;
    out.push_back({GarageText::ON_CAR_UPDATE, Handler(this, &GarageUI::OnCarUpdate)});
    out.push_back({GarageText::ON_TURRET_UPDATE, Handler(this, &GarageUI::OnTurretUpdate)});
    out.push_back({GarageText::ON_SKILL_UPDATE, Handler(this, &GarageUI::OnSkillUpdate)});
}

void GarageUI::OnCarUpdate(const GameBase::EventParams&) {
    ShowCurCar();
}

void GarageUI::OnTurretUpdate(const GameBase::EventParams&) {
    // Equipping changes both sides: the slot gains the turret, and the list, which leaves out
    // equipped kinds, loses it.
    ShowCurTurret();
    ShowTurrets();
}

void GarageUI::OnSkillUpdate(const GameBase::EventParams&) {
    ShowCurSkill();
    ShowSkills();
}

// ---- open and close -------------------------------------------------------------------------

void GarageUI::Open() {
    UIWindow::Open();
    GameBase::TaskQueueManager::Instance()->Enqueue(GameBase::BaseConst::UI_TASK_QUEUE, OpenAnime());
    if (GameController::HasInstance()) GameController::Instance()->StartDemoMode();
    ShowCurCar();
    ShowCurTurret();
    ShowCurSkill();
    // The shared player panel is shown here without level and name; Close puts them back before
    // closing it.
    if (auto* panel = GameBase::UI::UIManager::Instance()->GetPanel<PlayerInfoPanel>()) {
        panel->HideLevelAndName();
        panel->Open();
    }
    SwitchTab(CarContent.Get());
    // Parks the window one screen width to the right, the place from which OpenAnimeOf slides it
    // to {0, 0}.
    if (Engine::RectTransform* rect = GetSceneObject()->GetRectTransform())
        rect->anchoredPosition = {static_cast<float>(Engine::Screen::Width()), 0.0f};
}

void GarageUI::Close() {
    ClearDemo();
    // The cast makes sure that only a demo is ended; a game mode of another type is left running.
    if (GameController::HasInstance())
        if (auto* demo = dynamic_cast<DemoMode*>(GameController::Instance()->GameMode())) demo->EndGame();
    if (auto* panel = GameBase::UI::UIManager::Instance()->GetPanel<PlayerInfoPanel>()) {
        panel->ShowLevelAndName();
        panel->Close();
    }
    // The base Close isn't called here, because the window has to stay open while it animates.
    // CloseAnimeOf calls it at the end.
    GameBase::TaskQueueManager::Instance()->Enqueue(GameBase::BaseConst::UI_TASK_QUEUE, CloseAnime());
}

Engine::Routine GarageUI::OpenAnime() {
    // The routine is a static function taking a Ref, so its frame holds a handle it can test after
    // each wait. A member coroutine would hold a bare `this`.
    return OpenAnimeOf(Engine::Ref<GarageUI>(this));
}

Engine::Routine GarageUI::CloseAnime() {
    return CloseAnimeOf(Engine::Ref<GarageUI>(this));
}

Engine::Routine GarageUI::OpenAnimeOf(Engine::Ref<GarageUI> self) {
    if (!self) co_return;
    // Shared between the routine and the tween callbacks, so the flag stays valid whichever of
    // them ends last.
    auto done = std::make_shared<bool>(false);
    Engine::Transform& t = self->GetTransform();
    // Starts at 0.8 of full size, slides in for 0.2 s and only then grows to full size in 0.1 s.
    // The second tween is started from the first one's callback, which keeps them in sequence.
    t.localScale = glm::vec3(0.8f);
    TweenExt::DoAnchoredPos(t, {0.0f, 0.0f}, 0.2f)->OnComplete([self, done] {
        if (!self) return;
        TweenExt::DoScale(self->GetTransform(), 1.0f, 0.1f)->OnComplete([done] { *done = true; });
    });
    // A window gone midway ends its tweens without their callbacks: stop waiting then.
    while (!*done && self)
        co_yield nullptr;
}

Engine::Routine GarageUI::CloseAnimeOf(Engine::Ref<GarageUI> self) {
    if (!self) co_return;
    auto done = std::make_shared<bool>(false);
    // The opening in reverse order, shrinking first and then sliding, but it leaves to the left
    // although it came in from the right.
    TweenExt::DoScale(self->GetTransform(), 0.8f, 0.1f)->OnComplete([self, done] {
        if (!self) return;
        const float width = static_cast<float>(Engine::Screen::Width());
        TweenExt::DoAnchoredPos(self->GetTransform(), {-width, 0.0f}, 0.2f)->OnComplete([done] {
            *done = true;
        });
    });
    while (!*done && self)
        co_yield nullptr;
    // The qualified name calls the base version directly. A plain Close() would land in
    // GarageUI::Close and queue this animation again. The test is needed because the loop also
    // ends when the window is gone.
    if (self) self->UIWindow::Close();
}

// ---- tabs -----------------------------------------------------------------------------------

namespace {

Engine::UI::Image* TabFill(Engine::SceneObject* tab) {
    if (!tab) return nullptr;
    // Looks at direct children only and stops at the first one named "Fill". If that has no image
    // the result is null, and SelectTab skips the fade.
    for (size_t i = 0; i < tab->ChildCount(); ++i)
        if (tab->GetChild(i)->Name() == "Fill") return tab->GetChild(i)->GetComponent<Engine::UI::Image>();
    return nullptr;
}

} // namespace

void GarageUI::SelectTab(Engine::SceneObject* tab, bool selected) {
    if (!tab) return;
    if (Engine::UI::Image* fill = TabFill(tab)) TweenExt::DoTransparent(*fill, selected ? 1.0f : 0.0f, 0.2f);
    // Only the height changes, between 31 and 39; the current width is passed back in as the
    // target.
    if (Engine::RectTransform* rect = tab->GetRectTransform())
        TweenExt::DoSize(tab->GetTransform(),
                         {rect->sizeDelta.x, selected ? SELECTED_TAB_HEIGHT : TAB_HEIGHT}, 0.2f);
}

Engine::SceneObject* GarageUI::TabOf(Engine::SceneObject* page) const {
    auto objectOf = [](const Engine::Ref<Engine::UI::Button>& b) {
        return b ? b->GetSceneObject() : nullptr;
    };
    // The null test keeps a null page from matching a content that isn't assigned. Whatever
    // matches neither of the first two pages, null included, yields the skill tab.
    if (page && page == CarContent.Get()) return objectOf(CarTabBtn);
    if (page && page == TurretContent.Get()) return objectOf(TurretTabBtn);
    return objectOf(SkillTabBtn);
}

void GarageUI::SwitchTab(Engine::SceneObject* page) {
    for (Engine::SceneObject* p : {CarContent.Get(), TurretContent.Get(), SkillContent.Get()})
        if (p) p->SetActive(p == page);
    // m_curTab holds the button's object, not the page. It is empty before the first switch, so
    // there is nothing to deselect then.
    if (Engine::SceneObject* current = m_curTab.Get()) SelectTab(current, false);
    Engine::SceneObject* tab = TabOf(page);
    m_curTab = Engine::Ref<Engine::SceneObject>(tab);
    SelectTab(tab, true);
}

void GarageUI::OnCarTabClick() {
    // A click on the tab already open doesn't replay its animation, but the content is still
    // refreshed.
    if (m_curTab.Get() != TabOf(CarContent.Get())) SwitchTab(CarContent.Get());
    ShowCurCar();
}

void GarageUI::OnTurretTabClick() {
    if (m_curTab.Get() != TabOf(TurretContent.Get())) SwitchTab(TurretContent.Get());
    ShowTurrets();
}

void GarageUI::OnSkillTabClick() {
    if (m_curTab.Get() != TabOf(SkillContent.Get())) SwitchTab(SkillContent.Get());
    ShowSkills();
}

// ---- slots and lists ------------------------------------------------------------------------

void GarageUI::ShowCurCar() {
    auto* profiles = PlayerDataManager::Instance();
    // Returns the slot to the equipped car at its owned level, whatever level was being browsed,
    // and renews the preview through SetCarInfo.
    if (GarageCarSlot* slot = CarSlot.Get())
        slot->SetCarInfo(profiles->GetOwnedCarData(profiles->PlayerInfo().carType));
}

void GarageUI::ShowCurTurret() {
    auto* profiles = PlayerDataManager::Instance();
    const std::vector<int>& types = profiles->PlayerInfo().turretsType;
    for (size_t i = 0; i < TurretSlots.size(); ++i) {
        GarageTurretSlot* slot = TurretSlots[i].Get();
        if (!slot) continue;
        // Kind 0 marks an empty slot, and slots past the end of the list count as empty. With
        // kinds {3, 0} and five slots, slot 0 gets kind 3 and the other four get null, which still
        // refreshes their add mark and lock.
        const int type = i < types.size() ? types[i] : 0;
        slot->SetTurretInfo(type ? profiles->GetOwnedTurretData(type) : nullptr, static_cast<int>(i));
    }
}

void GarageUI::ShowCurSkill() {
    auto* profiles = PlayerDataManager::Instance();
    const std::vector<int>& types = profiles->PlayerInfo().skillsType;
    for (size_t i = 0; i < SkillSlots.size(); ++i) {
        GarageSkillSlot* slot = SkillSlots[i].Get();
        if (!slot) continue;
        // Read as in ShowCurTurret: 0 or a missing entry empties the slot.
        const int type = i < types.size() ? types[i] : 0;
        slot->SetSkillInfo(type ? profiles->GetOwnedSkillData(type) : nullptr, static_cast<int>(i));
    }
}

namespace {

/// Kinds in the order they first appear in a table.
template <class Row> std::vector<int> KindsInOrder(const std::vector<Row>& rows) {
    // Rows of kinds 2, 2, 1, 2 give {2, 1}. A sorted set would lose the table's order, which is
    // the order of the list on screen.
    std::vector<int> kinds;
    for (const Row& row : rows)
        if (std::find(kinds.begin(), kinds.end(), row.type) == kinds.end()) kinds.push_back(row.type);
    return kinds;
}

void HideFrom(Engine::SceneObject* container, int first) {
    if (!container) return;
    // Surplus items are hidden, not destroyed, so that ItemAt can use them again when the list
    // grows.
    for (size_t i = static_cast<size_t>(first); i < container->ChildCount(); ++i)
        container->GetChild(i)->SetActive(false);
}

/// Rows of cells from the container's top-left corner, as many to a row as its width holds.
void PlaceInGrid(Engine::SceneObject& container, Engine::SceneObject& child, int index) {
    constexpr float CELL_W = 112.0f, CELL_H = 122.0f, MARGIN = 8.0f;
    Engine::RectTransform* box = container.GetRectTransform();
    Engine::RectTransform* rect = child.GetRectTransform();
    if (!box || !rect) return;
    // The corners read next depend on the layout, which may be out of date when the page has only
    // just been shown.
    if (auto* ui = Engine::UI::UISystem::Of(container.GetRuntime())) ui->UpdateLayout();
    glm::vec3 corners[4];
    box->WorldCorners(corners);
    const float scale = container.GetTransform().LossyScale().x;
    // World corners include the window's scale, for instance during the opening animation;
    // dividing by it gives the width in the units of the cells. A scale of 0 is replaced by 1 to
    // avoid dividing by zero.
    const float width = std::abs(corners[2].x - corners[0].x) / (scale != 0.0f ? scale : 1.0f);
    // A width of 600 gives (600 - 8) / 112 = 5.28, so 5 columns. At least one column is kept,
    // since the count is used as a divisor below.
    const int columns = std::max(1, static_cast<int>((width - MARGIN) / CELL_W));
    rect->anchorMin = rect->anchorMax = {0.0f, 1.0f};
    rect->pivot = {0.0f, 1.0f};
    // With 5 columns, index 7 falls in column 2 of row 1: x = 8 + 2 * 112 = 232 and y = -8 - 122 =
    // -130. The y values are negative because the anchor is the top edge.
    rect->anchoredPosition = {MARGIN + static_cast<float>(index % columns) * CELL_W,
                              -MARGIN - static_cast<float>(index / columns) * CELL_H};
}

/// The list item at `index`, made from its template when the container has none there yet.
template <class Item> Item* ItemAt(Engine::SceneObject* container, int index) {
    if (!container) return nullptr;
    Engine::SceneObject* child = nullptr;
    // Children are reused by position, so callers must count up from 0 without gaps; an index past
    // the end adds just one child.
    if (static_cast<size_t>(index) < container->ChildCount()) {
        child = container->GetChild(static_cast<size_t>(index));
    } else {
        auto tmpl = GameBase::ResourceManager::Instance()->Load<Item>(true);
        if (!tmpl) return nullptr;
        child = Engine::Instantiate(*tmpl, container);
    }
    if (!child) return nullptr;
    // A reused child may have been hidden by HideFrom on an earlier pass.
    child->SetActive(true);
    PlaceInGrid(*container, *child, index);
    return child->GetComponent<Item>();
}

} // namespace

void GarageUI::ShowTurrets() {
    auto table = TurretSetting::Asset();
    if (!table) return;
    auto* profiles = PlayerDataManager::Instance();
    int k = 0;
    for (int type : KindsInOrder(table->turretList)) {
        // k advances only for the kinds shown, so equipped ones leave no hole in the grid. After
        // the loop it is the number of cells in use, and HideFrom clears the rest.
        if (profiles->IsEquipTurret(type)) continue;
        SetTurretChildData(type, k++);
    }
    HideFrom(TurretContainer.Get(), k);
}

void GarageUI::ShowSkills() {
    auto table = SkillSetting::Asset();
    if (!table) return;
    auto* profiles = PlayerDataManager::Instance();
    int k = 0;
    for (int type : KindsInOrder(table->skillList)) {
        if (profiles->IsEquipSkill(type)) continue;
        const SkillData* record = profiles->GetOwnedSkillData(type);
        // Skills the player doesn't own are listed too, with the data of level 1.
        if (!record) record = table->GetSkillByTypeAndLevel(type, 1);
        SetSkillChildData(record, k++);
    }
    HideFrom(SkillContainer.Get(), k);
}

void GarageUI::SetCarChildData(const CarData* record, int index) {
    if (auto* item = ItemAt<GarageCarItem>(CarContainer.Get(), index)) item->SetCarData(record);
}

void GarageUI::SetTurretChildData(int type, int index) {
    if (auto* item = ItemAt<GarageTurretItem>(TurretContainer.Get(), index)) item->SetTurret(type);
}

void GarageUI::SetSkillChildData(const SkillData* record, int index) {
    if (auto* item = ItemAt<GarageSkillItem>(SkillContainer.Get(), index)) item->SetSkillData(record);
}

// ---- preview --------------------------------------------------------------------------------

void GarageUI::ClearDemo() {
    // Destroyed immediately, so the old model is out of the stage before MakeDemo puts the next
    // one in.
    if (Engine::SceneObject* old = m_demoObj.Get()) old->GetRuntime().DestroyImmediate(old);
    m_demoObj = {};
}

Engine::SceneObject* GarageUI::MakeDemo(const std::shared_ptr<Engine::Template>& tmpl) {
    // Comes before the checks, so a missing template leaves the preview empty instead of showing
    // the former model.
    ClearDemo();
    Engine::SceneObject* parent = DemoParent.Get();
    if (!tmpl || !parent) return nullptr;
    parent->SetActive(true);
    Engine::SceneObject* model = Engine::Instantiate(*tmpl, parent);
    m_demoObj = Engine::Ref<Engine::SceneObject>(model);
    return model;
}

void GarageUI::SetDemoCar(const CarData* record) {
    if (!record) return;
    Engine::SceneObject* model = MakeDemo(CarDock::GetObj(*record));
    CarDock* car = model ? model->GetComponent<CarDock>() : nullptr;
    if (!car) return;
    // The model works on a copy, which keeps changes made during the demo out of the table's
    // record. Data and the demo module are put in place before InitAllModule, which receives the
    // same copy.
    std::shared_ptr<CarData> clone = record->Clone();
    car->Data = clone;
    car->AddModule<CarDemoModule>();
    car->InitAllModule({clone});
}

void GarageUI::SetDemoTurret(const TurretData* record) {
    if (!record) return;
    Engine::SceneObject* model = MakeDemo(TurretDock::GetObj(*record));
    TurretDock* turret = model ? model->GetComponent<TurretDock>() : nullptr;
    if (!turret) return;
    // Copied for the same reason as in SetDemoCar, and set up in the same order.
    std::shared_ptr<TurretData> clone = record->Clone();
    turret->Data = clone;
    turret->AddModule<TurretDemoModule>();
    turret->InitAllModule({clone});
}

void GarageUI::SetDemoSkill(const SkillData* record) {
    if (!record) return;
    auto* profiles = PlayerDataManager::Instance();
    // Builds a fresh car first, because the skill is handed to the CarDemoModule that SetDemoCar
    // adds. The car is then found again through m_demoObj, and any missing link on the way leaves
    // the skill unset.
    SetDemoCar(profiles->GetOwnedCarData(profiles->PlayerInfo().carType));
    CarDock* car = m_demoObj ? m_demoObj->GetComponent<CarDock>() : nullptr;
    if (CarDemoModule* demo = car ? car->GetModule<CarDemoModule>() : nullptr) demo->SetSkill(*record);
}

} // namespace Varkoss
