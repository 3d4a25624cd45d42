/*
 * Runs one turret button of the battle screen, from the tap to the cooldown and the look of the
 * button. SetTurretInfo gives it a record and binds it to the mode's tool boxes, whose count it
 * keeps for the price check. A tap places the turret through ClassicMode, and spawn and upgrade
 * events keep the button in step with the others. Update redraws the state each frame from the
 * cooldown end, the car's load and that count.
 */
#include "Varkoss/Screens/TurretUIItem.h"

#include "Engine/Core/SceneObject.h"
#include "GameBase/ResourceManager.h"
#include "Varkoss/Battle/ClassicMode.h"
#include "Varkoss/Battle/GameController.h"
#include "Varkoss/Data/GameSetting.h"
#include "Varkoss/Screens/GameUI.h"
#include "Varkoss/Screens/HudTip.h"
#include "Varkoss/Screens/RecordSprite.h"
#include "Varkoss/Vehicle/CarDock.h"
#include "Varkoss/Vehicle/TurretDock.h"
#include "Varkoss/World/GameEvent.h"

#include <algorithm>
#include <any>
#include <string>

namespace Varkoss {

namespace {

float SpawnTurretColdDown() {
    auto setting = GameSetting::Asset();
    // Without the settings there is no shared cooldown, and a record's own still applies.
    return setting ? setting->spawnTurretColdDown : 0.0f;
}

void Show(const Engine::Ref<Engine::UI::Text>& label, bool shown) {
    if (Engine::UI::Text* l = label.Get()) l->GetSceneObject()->SetActive(shown);
}

} // namespace

void TurretUIItem::Awake() {
    UIElement::Awake();
    // With no grey material named, m_grayMat stays null and the grey state changes no picture.
    if (auto setting = GameSetting::Asset(); setting && !setting->grayMat.empty())
        m_grayMat = GameBase::ResourceManager::Instance()->Load<Engine::Material>(setting->grayMat, true);
    if (auto* button = GetSceneObject()->GetComponent<Engine::UI::Button>()) {
        m_button = button;
        m_clickListener = button->onClick.AddListener([self = Engine::Ref<TurretUIItem>(this)] {
            if (self) self->OnClick();
        });
    }
}

void TurretUIItem::OnDestroy() {
    // The tool-box listener is made from a plain this, unlike the click listener with its Ref, so
    // it has to come off before the object goes.
    UnbindToolBox();
    if (Engine::UI::Button* button = m_button.Get()) button->onClick.RemoveListener(m_clickListener);
    UIElement::OnDestroy();
}

void TurretUIItem::DeclareEventHandlers(std::vector<GameBase::DeclaredHandler>& out) {
    using Handler = GameBase::EventManager::EventDelegate;
    out.push_back({GameEvent::OnSpawnTurret, Handler(this, &TurretUIItem::OnSpawnTurret)});
    out.push_back({GameEvent::OnTurretUpgrade, Handler(this, &TurretUIItem::OnUpgrade)});
}

void TurretUIItem::BindToolBox() {
    // Dropping the earlier binding first keeps a repeated SetTurretInfo from adding a second
    // listener.
    UnbindToolBox();
    ClassicMode* mode = ClassicMode::Instance();
    if (!mode) return;
    m_boundMode = mode;
    mode->ToolBox.Bind(GameBase::EventValue<int>::Action(this, &TurretUIItem::OnToolBoxChange), true);
}

void TurretUIItem::UnbindToolBox() {
    // A mode that is gone took its values and their listeners with it.
    if (m_boundMode && m_boundMode == ClassicMode::Instance())
        m_boundMode->ToolBox.UnBind(GameBase::EventValue<int>::Action(this, &TurretUIItem::OnToolBoxChange));
    m_boundMode = nullptr;
}

void TurretUIItem::SetTurretInfo(const TurretData& record) {
    // Stored before the binding below, because OnToolBoxChange leaves the border alone while there
    // is no record.
    turretData = record;
    if (Engine::UI::Text* label = cost.Get()) label->text = std::to_string(record.resourceCost);
    if (Engine::UI::Image* img = turretImg.Get()) img->sprite = RecordSprite::Load(record.showSprite);
    if (Engine::UI::Image* img = icon.Get())
        img->sprite = RecordSprite::Load(record.showSprite + ICON_SUFFIX);
    // Bound once per mode, however often the record changes.
    BindToolBox();
    m_nextSpawnTime = 0.0f;
    // Sets only the length; with the end time at 0 this starts no cooldown.
    m_coldDown = record.coldDown;
}

void TurretUIItem::OnToolBoxChange(const int& num) {
    // Kept even without a record, as Update compares it with the cost later.
    m_resource = num;
    if (!turretData) return;
    if (Engine::UI::Image* frame = border.Get())
        frame->sprite = num < turretData->resourceCost ? borderDisabled : borderEnabled;
}

void TurretUIItem::OnClick() {
    // A tap exactly at the end time is accepted.
    if (!turretData || GameController::GameTime() < m_nextSpawnTime) return;
    ClassicMode* mode = ClassicMode::Instance();
    if (!mode) return;
    // Refused at the limit: say why, or the press just seems lost.
    const CarDock* car = mode->PlayerCar.Get();
    // A missing car or list counts as carrying nothing, so the limit does not refuse the tap here.
    const int carried = car && car->TurretList ? static_cast<int>(car->TurretList->size()) : 0;
    if (carried >= mode->maxTurretCount) {
        if (GameUI* screen = GameUI::Current())
            HudTip::Show(*screen, "炮台已满（最多 " + std::to_string(mode->maxTurretCount) + " 座）");
        return;
    }
    // Placing broadcasts OnSpawnTurret: the other buttons take the shared cooldown from it.
    if (mode->AddTurret(*turretData)) SetColdDown(std::max(SpawnTurretColdDown(), turretData->coldDown));
}

void TurretUIItem::OnSpawnTurret(const GameBase::EventParams& param) {
    if (!turretData || param.empty()) return;
    // The first parameter must hold exactly a TurretDock pointer; for another type this form of
    // any_cast gives null instead of throwing.
    auto* const* turret = std::any_cast<TurretDock*>(&param[0]);
    if (!turret || !*turret || !(*turret)->Data) return;
    // The button of the placed type is skipped, since OnClick gives it the longer of the two
    // cooldowns.
    if ((*turret)->Data->type != turretData->type) SetColdDown(SpawnTurretColdDown());
}

void TurretUIItem::OnUpgrade(const GameBase::EventParams& param) {
    if (!turretData || param.empty()) return;
    // This event carries the record by value, not a pointer as the spawn event does.
    const auto* record = std::any_cast<TurretData>(&param[0]);
    if (record && record->type == turretData->type) SetTurretInfo(*record);
}

void TurretUIItem::SetColdDown(float seconds) {
    // End times are compared, not lengths. At time 10 with an end at 15, a request for 3 seconds
    // would end at 13 and is dropped, while one for 8 moves the end to 18 and the length to 8.
    const float until = GameController::GameTime() + seconds;
    if (until <= m_nextSpawnTime) return;
    m_nextSpawnTime = until;
    m_coldDown = seconds;
}

bool TurretUIItem::IsColdDown() const {
    return GameController::GameTime() <= m_nextSpawnTime;
}

void TurretUIItem::Update() {
    if (!turretData) return;
    const float now = GameController::GameTime();
    Engine::UI::Slider* slider = coldDown.Get();
    if (IsColdDown()) {
        if (slider) {
            slider->GetSceneObject()->SetActive(true);
            const float left = m_nextSpawnTime - now;
            // The bar fills up as time passes: with 1 second left of 4 it stands at 1 - 1/4 =
            // 0.75. A zero length shows a full bar and avoids the division.
            slider->SetValueWithoutNotify(m_coldDown > 0.0f ? 1.0f - left / m_coldDown : 1.0f);
        }
        Show(cost, false);
        ShowState(true, false);
        return;
    }
    if (slider) slider->GetSceneObject()->SetActive(false);
    Show(cost, true);
    ClassicMode* mode = ClassicMode::Instance();
    const CarDock* car = mode ? mode->PlayerCar.Get() : nullptr;
    const int carried = car && car->TurretList ? static_cast<int>(car->TurretList->size()) : 0;
    // Without a mode the car does not count as full, and the price alone decides.
    const bool full = mode && carried >= mode->maxTurretCount;
    const bool poor = m_resource < turretData->resourceCost;
    ShowState(full || poor, !(full || poor));
}

void TurretUIItem::ShowState(bool grey, bool showHighLight) {
    m_grey = grey;
    m_highLight = showHighLight;
    // A null material takes the grey off both pictures again.
    const std::shared_ptr<Engine::Material> material = grey ? m_grayMat : nullptr;
    if (Engine::UI::Image* img = turretImg.Get()) img->material = material;
    if (Engine::UI::Image* img = icon.Get()) img->material = material;
    Engine::UI::UIAnimation* glow = highLight.Get();
    if (!glow) return;
    Engine::SceneObject* obj = glow->GetSceneObject();
    if (showHighLight) {
        // This runs every frame, so the glow is started only when it is not already playing.
        if (!obj->ActiveSelf()) obj->SetActive(true);
        if (!glow->IsPlaying()) glow->Play();
    } else if (obj->ActiveSelf()) {
        glow->Stop();
        obj->SetActive(false);
    }
}

} // namespace Varkoss
