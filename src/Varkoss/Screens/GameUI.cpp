/*
 * Runs the battle HUD over the ClassicMode in progress. OnGameStart stores the mode, binds its
 * wave, tool box and kill values to handlers that rewrite the labels, and draws the rest once;
 * game events then keep it current, while Update swaps the upgrade button with the level panel.
 * Handlers that read battle state fetch it through Mode(), which gives null when the stored mode
 * is not the running one. Countdown and boss banners are routines put in a shared task queue,
 * holding the screen by Ref because it can go while they wait.
 */
#include "Varkoss/Screens/GameUI.h"

#include "Engine/Core/PointerEventData.h"
#include "Engine/Core/RectTransform.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Render/Camera.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/UISystem.h"
#include "GameBase/ResourceManager.h"
#include "GameBase/TaskQueueManager.h"
#include "GameBase/Tool/Tween/TweenExt.h"
#include "GameBase/UI/UIManager.h"
#include "GameBase/Util/SceneObjectExt.h"
#include "Lumet/Analysis/AnalysisManager.h"
#include "Varkoss/Battle/ClassicMode.h"
#include "Varkoss/Battle/GameController.h"
#include "Varkoss/Combat/CreatureHealthModule.h"
#include "Varkoss/Combat/DamageText.h"
#include "Varkoss/Data/CarSetting.h"
#include "Varkoss/Progress/PlayerDataManager.h"
#include "Varkoss/Screens/BattleKeys.h"
#include "Varkoss/Screens/HudInsets.h"
#include "Varkoss/Screens/PauseUI.h"
#include "Varkoss/Screens/RushBtn.h"
#include "Varkoss/Screens/ScreenRoot.h"
#include "Varkoss/Screens/SkillItem.h"
#include "Varkoss/Screens/TurretUIItem.h"
#include "Varkoss/Vehicle/CarDock.h"
#include "Varkoss/Vehicle/CreatureSkillModule.h"
#include "Varkoss/Vehicle/ToolBoxDock.h"
#include "Varkoss/World/GameEvent.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <string>

namespace Varkoss {

namespace {

using IntAction = GameBase::EventValue<int>::Action;
using PointerHandler = GameBase::UI::TouchEventHelper::PointerHandler;

// Accepts null, so callers can pass an unset reference straight in. The ActiveSelf test drops
// calls that change nothing, which matters because Update comes through here each frame.
void SetShown(Engine::SceneObject* obj, bool shown) {
    if (obj && obj->ActiveSelf() != shown) obj->SetActive(shown);
}

void SetText(const Engine::Ref<Engine::UI::Text>& label, const std::string& text) {
    if (Engine::UI::Text* l = label.Get()) l->text = text;
}

/// Plays from the start: a running animation restarts, a stopped one plays.
void Restart(Engine::UI::UIAnimation* anim) {
    if (!anim) return;
    if (anim->IsPlaying())
        anim->Rewind();
    else
        anim->Play();
}

/// Screen pixels per canvas unit of the canvas an object draws on (1 without one).
float CanvasScale(const Engine::SceneObject& obj) {
    const auto* canvas = obj.GetComponentInParent<Engine::UI::Canvas>();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // The result is used as a divisor in BeginDragEvent, so a zero or negative scale is replaced
    // by 1.
    return scale > 0.0f ? scale : 1.0f;
}

} // namespace

// ---- finding the screen --------------------------------------------------------------------

GameUI* GameUI::Current() {
    return s_current.Get();
}

GameUI* GameUI::OpenScreen() {
    Engine::Runtime* rt = Engine::Runtime::TryCurrent();
    if (!rt) return nullptr;
    // The screen root has to be in place before the window is opened.
    ScreenRoot::Ensure(*rt);
    return GameBase::UI::UIManager::Instance()->OpenWindow<GameUI>();
}

// Gives the centre of a control as the midpoint of two opposite corners, which holds wherever its
// pivot is. Without a RectTransform the plain transform position is used.
glm::vec2 GameUI::ScreenPoint(const Engine::SceneObject& control) {
    // The corners are read straight after this, so a layout still pending from this frame has to
    // be applied first.
    if (auto* ui = Engine::UI::UISystem::Of(control.GetRuntime())) ui->UpdateLayout();
    const Engine::RectTransform* rect = control.GetRectTransform();
    if (!rect) return glm::vec2(control.GetTransform().Position());
    glm::vec3 corners[4];
    rect->WorldCorners(corners);
    return glm::vec2(corners[0] + corners[2]) * 0.5f;
}

Engine::SceneObject* GameUI::PauseButton() const {
    return PauseBtn ? PauseBtn->GetSceneObject() : nullptr;
}

Engine::SceneObject* GameUI::UpgradeButton() const {
    return UpgradeBtn ? UpgradeBtn->GetSceneObject() : nullptr;
}

Engine::SceneObject* GameUI::RushButtonObject() const {
    return RushButton ? RushButton->GetSceneObject() : nullptr;
}

// Lists the shown items in child order. Inactive children are passed over, as LayoutRow does when
// it places them.
std::vector<TurretUIItem*> GameUI::TurretItems() const {
    std::vector<TurretUIItem*> out;
    if (Engine::SceneObject* row = TurretItemParent.Get())
        for (size_t i = 0; i < row->ChildCount(); ++i)
            if (row->GetChild(i)->ActiveSelf())
                if (auto* item = row->GetChild(i)->GetComponent<TurretUIItem>()) out.push_back(item);
    return out;
}

std::vector<SkillItem*> GameUI::SkillItems() const {
    std::vector<SkillItem*> out;
    if (Engine::SceneObject* row = SkillParent.Get())
        for (size_t i = 0; i < row->ChildCount(); ++i)
            if (row->GetChild(i)->ActiveSelf())
                if (auto* item = row->GetChild(i)->GetComponent<SkillItem>()) out.push_back(item);
    return out;
}

// Where the tool box icon lies in the world, as the target of a flying box. A hidden icon gives
// nullopt before the cached point is looked at, so a point from earlier in the frame is not handed
// out for it.
std::optional<glm::vec3> GameUI::ToolBoxIconWorldPoint() {
    Engine::SceneObject* icon = ToolBoxIcon.Get();
    if (!icon || !icon->ActiveInHierarchy()) return std::nullopt;
    const uint64_t frame = GetSceneObject()->GetRuntime().GetTime().frameCount;
    // The point is worked out once per frame, since several boxes may ask for it and ScreenPoint
    // forces a layout update. Without a main camera it stays empty, and the next call tries again
    // even in the same frame.
    if (frame != m_iconFrame || !m_iconPoint) {
        m_iconFrame = frame;
        m_iconPoint.reset();
        if (Engine::Camera* cam = Engine::Camera::Main()) {
            const glm::vec2 screen = ScreenPoint(*icon);
            const glm::vec3 world = cam->ScreenToWorldPoint(glm::vec3(screen, 0.0f));
            // Depth is dropped so that the target lies in the z = 0 plane.
            m_iconPoint = glm::vec3(world.x, world.y, 0.0f);
        }
    }
    return m_iconPoint;
}

ClassicMode* GameUI::Mode() const {
    // The mode is gone once the battle it ran has been retired.
    ClassicMode* running = ClassicMode::Instance();
    // The stored pointer is compared and not dereferenced, so it may be stale here. Callers must
    // take the mode from this result rather than from m_classicMode.
    return running == m_classicMode ? running : nullptr;
}

// ---- life ----------------------------------------------------------------------------------

void GameUI::Awake() {
    UIWindow::Awake();
    s_current = Engine::Ref<GameUI>(this);
    if (Engine::UI::Button* pause = PauseBtn.Get())
        m_pauseListener = pause->onClick.AddListener([self = Engine::Ref<GameUI>(this)] {
            // The listener holds a Ref and tests it, so a click that arrives after the screen is
            // gone does nothing.
            if (self) self->OnPauseBtnClick();
        });
    if (Engine::UI::Button* upgrade = UpgradeBtn.Get())
        m_upgradeListener = upgrade->onClick.AddListener([self = Engine::Ref<GameUI>(this)] {
            if (self) self->OnUpgradeBtnClick();
        });
    if (GameBase::UI::TouchEventHelper* board = TouchBoard.Get()) {
        // OnDestroy removes these by building a handler from the same object and method, so the
        // two lists have to stay in step.
        board->BeginDragEvent.Add(PointerHandler(this, &GameUI::BeginDragEvent));
        board->DragEvent.Add(PointerHandler(this, &GameUI::OnDragEvent));
        board->EndDragEvent.Add(PointerHandler(this, &GameUI::EndDragEvent));
    }
    // The desktop keys act exactly while the screen shows.
    if (!GetSceneObject()->GetComponent<BattleKeys>()) GetSceneObject()->AddComponent<BattleKeys>();
}

void GameUI::OnDisable() {
    // Runs before the board's own OnDisable, which drops the gesture silently: without the end
    // the car would steer on by itself once the screen is back (a pause taken mid-drag).
    GameBase::UI::TouchEventHelper* board = TouchBoard.Get();
    // A board that is not mid-drag has no gesture to finish, and sending an end anyway would
    // notify listeners of a drag that never began.
    if (!board || board->Status() != GameBase::UI::TouchStatus::Dragging) return;
    Engine::PointerEventData lifted;
    // No real pointer event exists at this moment, so one is made up that lifts at the point of
    // the press, with no offset between the two.
    lifted.position = lifted.pressPosition = board->PressedPos;
    board->DoEndDrag(lifted);
}

void GameUI::OnDestroy() {
    if (Engine::UI::Button* pause = PauseBtn.Get()) pause->onClick.RemoveListener(m_pauseListener);
    if (Engine::UI::Button* upgrade = UpgradeBtn.Get()) upgrade->onClick.RemoveListener(m_upgradeListener);
    if (GameBase::UI::TouchEventHelper* board = TouchBoard.Get()) {
        board->BeginDragEvent.Remove(PointerHandler(this, &GameUI::BeginDragEvent));
        board->DragEvent.Remove(PointerHandler(this, &GameUI::OnDragEvent));
        board->EndDragEvent.Remove(PointerHandler(this, &GameUI::EndDragEvent));
    }
    // Has to run while this object is still whole, as the bound actions carry a raw pointer to it.
    UnbindValues();
    // Stopped here so that neither tween goes on driving the banner after the screen is destroyed.
    if (m_levelUpMove) m_levelUpMove->Stop();
    if (m_levelUpFade) m_levelUpFade->Stop();
    // A newer screen may have taken over s_current in its own Awake; clearing it without this test
    // would lose that one.
    if (s_current.Get() == this) s_current.Reset();
    UIWindow::OnDestroy();
}

// Pairs event names with methods. Spawn and despawn share one handler because it recounts the
// car's turret list instead of adding or subtracting one.
void GameUI::DeclareEventHandlers(std::vector<GameBase::DeclaredHandler>& out) {
    using Handler = GameBase::EventManager::EventDelegate;
    out.push_back({GameEvent::OnGameStart, Handler(this, &GameUI::OnGameStart)});
    out.push_back({GameEvent::OnSpawnTurret, Handler(this, &GameUI::OnTurretCountChange)});
    out.push_back({GameEvent::OnDespawnTurret, Handler(this, &GameUI::OnTurretCountChange)});
    out.push_back({GameEvent::OnTurretUpgrade, Handler(this, &GameUI::OnTurretUpgrade)});
    out.push_back({GameEvent::OnLevelUp, Handler(this, &GameUI::OnLevelUp)});
    out.push_back({GameEvent::OnNextWave, Handler(this, &GameUI::OnNextWave)});
    out.push_back({GameEvent::OnBossWave, Handler(this, &GameUI::OnBossWave)});
    out.push_back({GameEvent::OnSpawnBoss, Handler(this, &GameUI::OnSpawnBoss)});
    out.push_back({CreatureHealthModule::ON_HURT, Handler(this, &GameUI::OnHit)});
    out.push_back({GameEvent::OnToolBoxFly, Handler(this, &GameUI::OnToolBoxFly)});
}

void GameUI::OnToolBoxFly(const GameBase::EventParams& param) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. Hence two
    // tests follow: one for a payload of the wrong type, one for a null dock inside the right
    // type.
    ToolBoxDock* const* box = param.empty() ? nullptr : std::any_cast<ToolBoxDock*>(&param.front());
    if (!box || !*box) return;
    (*box)->SetFlightTarget([self = Engine::Ref<GameUI>(this)]() -> std::optional<glm::vec3> {
        return self ? self->ToolBoxIconWorldPoint() : std::nullopt;
    });
}

// ---- battle start --------------------------------------------------------------------------

void GameUI::OnGameStart(const GameBase::EventParams&) {
    auto* mode = GameController::HasInstance()
                     ? dynamic_cast<ClassicMode*>(GameController::Instance()->GameMode())
                     : nullptr;
    if (!mode) return;
    // Must come before m_classicMode is replaced, because UnbindValues finds the old mode through
    // it. If the same mode starts again, this keeps its values from being bound twice.
    UnbindValues();
    // Set before binding and before the draw calls below: they go through Mode(), which would give
    // null and leave the labels blank.
    m_classicMode = mode;
    BindValues();
    SetShown(BossHealthBar ? BossHealthBar->GetSceneObject() : nullptr, false);
    // These two are event handlers that ignore their parameters, so an empty list is enough to
    // make them draw the opening values.
    OnTurretCountChange({});
    OnTurretUpgrade({});
    BuildTurretItems();
    InitSkills();
    UpdateLevel();
    if (Engine::UI::UIAnimation* flash = HurtAnime.Get()) {
        flash->Stop();
        // The alpha is cleared by hand so that a flash cut off midway leaves no tint on the new
        // battle.
        if (auto* img = flash->GetSceneObject()->GetComponent<Engine::UI::Image>()) img->color.a = 0.0f;
    }
    // A battle that ended mid-countdown left its banners up.
    SetShown(NextWaveTip.Get(), false);
    SetShown(BossWarning.Get(), false);
    SetShown(JoyStick.Get(), false);
    SetLevelUpAlpha(0.0f);
}

void GameUI::BindValues() {
    ClassicMode* mode = m_classicMode;
    if (!mode) return;
    mode->GameWave.Bind(IntAction(this, &GameUI::OnWaveChange), true);
    mode->ToolBox.Bind(IntAction(this, &GameUI::OnGameResChange), true);
    mode->waveKillCount.Bind(IntAction(this, &GameUI::OnKillCountChange), true);
}

void GameUI::UnbindValues() {
    // The mode unbinds everything when its battle ends; this covers a screen that goes first.
    if (ClassicMode* mode = Mode()) {
        mode->GameWave.UnBind(IntAction(this, &GameUI::OnWaveChange));
        mode->ToolBox.UnBind(IntAction(this, &GameUI::OnGameResChange));
        mode->waveKillCount.UnBind(IntAction(this, &GameUI::OnKillCountChange));
    }
}

// Fills the row with one item per equipped turret. The records are gathered first because
// CreateChild needs the final number, and so that item i matches record i with no gaps.
void GameUI::BuildTurretItems() {
    Engine::SceneObject* row = TurretItemParent.Get();
    auto tmpl = GameBase::ResourceManager::Instance()->Load<TurretUIItem>(true);
    if (!row || !tmpl) return;
    auto* manager = PlayerDataManager::Instance();
    std::vector<const TurretData*> records;
    for (int type : manager->PlayerInfo().turretsType) {
        // Type 0 is left out, and so is a type the player has no owned record for. Slots {3, 0, 5}
        // with both turrets owned give two items, for 3 and 5.
        if (type == 0) continue;
        if (const TurretData* owned = manager->GetOwnedTurretData(type)) records.push_back(owned);
    }
    // The callback captures a local vector by reference, so it must not be kept for use after this
    // call.
    SceneObjectExt::CreateChild(row->GetTransform(), static_cast<int>(records.size()), *tmpl,
                                [&records](int i, Engine::SceneObject* child) {
                                    if (auto* item = child->GetComponent<TurretUIItem>())
                                        item->SetTurretInfo(*records[static_cast<size_t>(i)]);
                                });
    LayoutRow(*row, 1.0f);
}

// Rebuilds the skill row from the car's current skills. OnLevelUp calls it again, as the set may
// have changed by then.
void GameUI::InitSkills() {
    Engine::SceneObject* row = SkillParent.Get();
    ClassicMode* mode = Mode();
    CarDock* car = mode ? mode->PlayerCar.Get() : nullptr;
    if (!row || !SkillPrefab) return;
    auto* skills = car ? car->GetModule<CreatureSkillModule>() : nullptr;
    // Without a car or a skill module the count is 0. CreateChild is still called, and the
    // callback, which dereferences skills, has no index to run for.
    const int count = skills ? static_cast<int>(skills->SkillDict.size()) : 0;
    SceneObjectExt::CreateChild(row->GetTransform(), count, *SkillPrefab,
                                [skills](int i, Engine::SceneObject* child) {
                                    if (auto* item = child->GetComponent<SkillItem>())
                                        item->SetSkill(skills->SkillDict[static_cast<size_t>(i)].second);
                                });
    // Skills line up leftwards from the row's right edge, next to the rush button.
    LayoutRow(*row, -1.0f);
}

// Places the shown children end to end from the row's origin, with direction 1 going right and -1
// going left. For widths 100 and 80 the offsets are 0 and 100 + ROW_SPACING. Inactive children
// take up no room.
void GameUI::LayoutRow(Engine::SceneObject& row, float direction) {
    float offset = 0.0f;
    for (size_t i = 0; i < row.ChildCount(); ++i) {
        Engine::SceneObject* child = row.GetChild(i);
        Engine::RectTransform* rect = child->GetRectTransform();
        if (!child->ActiveSelf() || !rect) continue;
        rect->anchoredPosition = {direction * offset, 0.0f};
        offset += rect->sizeDelta.x + ROW_SPACING;
    }
}

// ---- labels --------------------------------------------------------------------------------

void GameUI::OnWaveChange(const int& wave) {
    ClassicMode* mode = Mode();
    if (!mode) return;
    SetText(CurWave, std::to_string(wave));
    SetShown(CurWaveBoss.Get(), mode->CurWave && mode->CurWave->isBossWave);
    // In a list of 10, wave 3 shows 4 as next and reads entry 3, while wave 10 has no next. The
    // sign is tested before the cast, since a negative number would turn into a huge index.
    const bool hasNext = wave >= 0 && static_cast<size_t>(wave) < mode->WaveList.size();
    if (hasNext) {
        SetText(NextWave, std::to_string(wave + 1));
        SetShown(NextWave ? NextWave->GetSceneObject() : nullptr, true);
        SetShown(NextWaveBoss.Get(), mode->WaveList[static_cast<size_t>(wave)].isBossWave);
    } else {
        SetShown(NextWave ? NextWave->GetSceneObject() : nullptr, false);
        SetShown(NextWaveBoss.Get(), false);
    }
}

void GameUI::OnGameResChange(const int& num) {
    SetText(GameRes, std::to_string(num));
    // Restarted on each change, so quick pickups replay the icon's animation instead of waiting
    // for the last one to end.
    Restart(ResImgAnime.Get());
}

void GameUI::OnKillCountChange(const int& count) {
    ClassicMode* mode = Mode();
    Engine::UI::Slider* bar = WaveProgress.Get();
    if (!mode || !bar || !mode->CurWave) return;
    const int target = mode->CurWave->target;
    // The bar shows the share of the wave's kill target: 15 of 20 gives 0.75. A target of 0 shows
    // an empty bar and avoids the division.
    bar->SetValue(target != 0 ? static_cast<float>(count) / static_cast<float>(target) : 0.0f);
}

void GameUI::OnTurretCountChange(const GameBase::EventParams&) {
    ClassicMode* mode = Mode();
    if (!mode) return;
    const CarDock* car = mode->PlayerCar.Get();
    // Counted afresh from the car, with 0 when there is no car or no list yet.
    const size_t carried = car && car->TurretList ? car->TurretList->size() : 0;
    SetText(TurretCount, std::to_string(carried) + " / " + std::to_string(mode->maxTurretCount));
}

void GameUI::OnTurretUpgrade(const GameBase::EventParams&) {
    ClassicMode* mode = Mode();
    if (!mode) return;
    const std::string cost = std::to_string(mode->GetUpgradeCost());
    SetText(UpgradeCost, cost);
    // The price appears in two places, on the upgrade button and in the info panel, and both are
    // written together so they can't differ.
    SetText(UpgradeCost2, cost);
}

void GameUI::UpdateLevel() {
    ClassicMode* mode = Mode();
    const CarDock* car = mode ? mode->PlayerCar.Get() : nullptr;
    if (!car || !car->Data) return;
    const int level = car->Data->level;
    auto cars = CarSetting::Asset();
    // If the car settings can't be loaded, the top level is taken to be the current one, so the
    // labels read "Max" and the cost line is hidden.
    const int top = cars ? cars->GetMaxLevel(car->Data->type) : level;
    if (level >= top) {
        SetText(LevelText, "Max");
        SetText(NextLevelText, "Max");
    } else {
        SetText(LevelText, std::to_string(level));
        SetText(NextLevelText, "Lv" + std::to_string(level));
    }
    // At "Max" there is no next car level to price: the info panel drops its cost line (the
    // cost label with the title and icon beside it).
    if (Engine::UI::Text* cost = UpgradeCost2.Get())
        if (Engine::SceneObject* panel = cost->GetSceneObject()->Parent())
            for (const char* part : {"CostTitle", "ToolIcon"})
                SetShown(panel->Find(part), level < top);
    SetShown(UpgradeCost2 ? UpgradeCost2->GetSceneObject() : nullptr, level < top);
}

// Checks each frame because the upgrade depends on time as well as on the tool box count, and no
// event marks the moment the wait runs out.
void GameUI::Update() {
    ClassicMode* mode = Mode();
    if (!mode) return;
    // Holding exactly the cost is enough, but the time must be strictly past nextUpgradeTime. With
    // a cost of 30, a count of 30 and a next time of 10, the button shows from the first frame
    // after 10.
    const bool canUpgrade =
        mode->ToolBox.Value() >= mode->GetUpgradeCost() && GameController::GameTime() > mode->nextUpgradeTime;
    SetShown(UpgradeButton(), canUpgrade);
    SetShown(LevelInfo.Get(), !canUpgrade);
    // Reported after the two toggles, so that it sees the controls as they stand this frame.
    HudInsets::Report(*this);
}

// ---- level up ------------------------------------------------------------------------------

void GameUI::SetLevelUpAlpha(float alpha) {
    Engine::UI::Image* banner = LevelUpTip.Get();
    if (!banner) return;
    std::vector<Engine::UI::Graphic*> parts;
    banner->GetSceneObject()->GetComponentsInChildren(parts, true);
    for (Engine::UI::Graphic* g : parts)
        g->color.a = alpha;
}

void GameUI::OnLevelUp(const GameBase::EventParams&) {
    if (Engine::UI::Image* banner = LevelUpTip.Get()) {
        using GameBase::Tool::Tween::TweenExt;
        // A second level-up can come while the banner is still rising. Both old tweens must stop
        // before the reset below, or they would go on writing position and alpha against the new
        // ones.
        if (m_levelUpMove) m_levelUpMove->Stop();
        if (m_levelUpFade) m_levelUpFade->Stop();
        banner->color = Engine::Color::White();
        SetLevelUpAlpha(1.0f);
        Engine::RectTransform* rect = banner->GetSceneObject()->GetRectTransform();
        if (rect) rect->anchoredPosition = {0.0f, 0.0f};
        m_levelUpMove = TweenExt::DoAnchoredPos(banner->GetTransform(), {0.0f, LEVEL_UP_RISE}, LEVEL_UP_SEC);
        // The banner's label fades with it.
        m_levelUpFade = TweenExt::DoAction<Engine::UI::Image>(
            *banner,
            [self = Engine::Ref<GameUI>(this)](Engine::UI::Image&, float f) {
                // Held nearly opaque through most of the second, so it can be read.
                if (GameUI* ui = self.Get()) ui->SetLevelUpAlpha(1.0f - f * f * f);
            },
            LEVEL_UP_SEC);
    }
    // Kept outside the banner block, so skills, level and cost are refreshed even when the screen
    // has no banner.
    InitSkills();
    UpdateLevel();
    // The cost follows the car's level, and a free level-up raises no turret record.
    OnTurretUpgrade({});
}

// ---- countdown and boss warning ------------------------------------------------------------

void GameUI::ShowDigit(int digit) {
    Engine::UI::Image* num = NextWaveNum.Get();
    const size_t index = static_cast<size_t>(digit - 1);
    if (num && digit >= 1 && index < NumImages.size()) num->sprite = NumImages[index];
}

// Queues one step per digit. With three steps begun at time t0, digit 3 lasts until t0 + 1, digit
// 2 until t0 + 2 and digit 1 until t0 + 3.
void GameUI::OnNextWave(const GameBase::EventParams&) {
    SetShown(NextWaveTip.Get(), true);
    ShowDigit(COUNT_DOWN_STEPS); // not the last digit of the previous countdown
    // The steps share one start time and carry absolute deadlines, so a step that ends a little
    // late in its frame doesn't push back the ones after it.
    const float t0 = GameController::GameTime();
    auto* queue = GameBase::TaskQueueManager::Instance();
    for (int k = 1; k <= COUNT_DOWN_STEPS; ++k)
        queue->Enqueue(
            ClassicMode::WAVE_COUNT_DOWN_QUEUE,
            CountDownStep(Engine::Ref<GameUI>(this), t0 + static_cast<float>(k), COUNT_DOWN_STEPS + 1 - k));
}

// Uses the same queue as the countdown, so the warning takes its turn behind steps already waiting
// instead of covering them.
void GameUI::OnBossWave(const GameBase::EventParams&) {
    GameBase::TaskQueueManager::Instance()->Enqueue(ClassicMode::WAVE_COUNT_DOWN_QUEUE,
                                                    BossWarningStep(Engine::Ref<GameUI>(this)));
}

void GameUI::OnSpawnBoss(const GameBase::EventParams&) {}

// Shows a digit, then waits for its deadline. The Ref is taken by value because a reference
// parameter could dangle once the coroutine suspends. The wait goes on even if the screen has
// gone, so the queue keeps its timing.
Engine::Routine GameUI::CountDownStep(Engine::Ref<GameUI> ui, float until, int digit) {
    if (GameUI* shown = ui.Get()) shown->ShowDigit(digit);
    while (GameController::GameTime() < until)
        co_yield nullptr;
    // Digit 1 is the last step and takes the banner down. The Ref is resolved again because the
    // screen may have been destroyed during the wait.
    if (digit == 1)
        if (GameUI* shown = ui.Get()) SetShown(shown->NextWaveTip.Get(), false);
}

Engine::Routine GameUI::BossWarningStep(Engine::Ref<GameUI> ui) {
    // Measured from when the routine's body starts, unlike CountDownStep, whose deadline is passed
    // in, so time spent behind other steps need not shorten the warning.
    const float until = GameController::GameTime() + BOSS_WARNING_SEC;
    if (GameUI* shown = ui.Get()) SetShown(shown->BossWarning.Get(), true);
    while (GameController::GameTime() < until)
        co_yield nullptr;
    if (GameUI* shown = ui.Get()) SetShown(shown->BossWarning.Get(), false);
    // Keeps the step unfinished for one more resume after the banner is hidden.
    co_yield nullptr;
}

// ---- hurt ----------------------------------------------------------------------------------

void GameUI::OnHit(const GameBase::EventParams& param) {
    ClassicMode* mode = Mode();
    // The payload is the health module, the damage and its kind, in that order. Anything shorter
    // or of other types is ignored: a float for the damage, say, makes the cast below give null.
    if (!mode || param.size() < 3) return;
    auto* const* module = std::any_cast<CreatureHealthModule*>(&param[0]);
    const int* hurt = std::any_cast<int>(&param[1]);
    const int* kind = std::any_cast<int>(&param[2]);
    if (!module || !*module || !hurt || !kind) return;
    // A crowd far off screen is hit thousands of times a second: numbers nobody could see are
    // not made at all.
    if (DamageText::OnScreen((*module)->GetTransform().Position()))
        DamageText::Spawn(**module, *hurt, *kind, DamageParent.Get());
    // Outside the on-screen test: the flash concerns the player's own car and doesn't depend on
    // whether a number was drawn.
    if ((*module)->Dock() == mode->PlayerCar.Get()) Restart(HurtAnime.Get());
}

// ---- controls ------------------------------------------------------------------------------

void GameUI::OnPauseBtnClick() {
    // The mode is paused just while a battle is being played. The screen change below happens
    // either way.
    if (GameController::HasInstance() && GameController::Instance()->IsGaming())
        if (GameModeBase* mode = GameController::Instance()->GameMode()) mode->Pause();
    Close();
    PauseUI::Show();
    using Lumet::Analysis::AnalysisDefine;
    Lumet::Analysis::AnalysisManager::Instance()->Event(AnalysisDefine::EVENT_BUTTON_CLICK,
                                                        {AnalysisDefine::PARAM_TYPE, "PauseBtn"});
}

void GameUI::OnUpgradeBtnClick() {
    if (ClassicMode* mode = Mode()) mode->UpgradeAll();
}

// Puts the joystick base where the finger went down. PressedPos is used rather than the event's
// position, as the pointer has already moved by the time a drag is recognised.
void GameUI::BeginDragEvent(Engine::PointerEventData&) {
    Engine::SceneObject* base = JoyStick.Get();
    GameBase::UI::TouchEventHelper* board = TouchBoard.Get();
    if (!base || !board) return;
    SetShown(base, true);
    if (Engine::RectTransform* rect = base->GetRectTransform()) {
        // Anchored at the lower-left corner of the screen: canvas units from there.
        rect->anchorMin = rect->anchorMax = {0.0f, 0.0f};
        // Pixels become canvas units: a press at (300, 150) with a scale of 1.5 places the base at
        // (200, 100).
        rect->anchoredPosition = board->PressedPos / CanvasScale(*base);
        rect->UpdateLayout();
    }
    // The knob keeps its place from the last drag, so it is centred before the first drag event
    // moves it.
    if (Engine::SceneObject* knob = JoyStickHandle.Get())
        if (Engine::RectTransform* rect = knob->GetRectTransform()) rect->anchoredPosition = {0.0f, 0.0f};
}

void GameUI::OnDragEvent(Engine::PointerEventData& e) {
    Engine::SceneObject* base = JoyStick.Get();
    Engine::SceneObject* knob = JoyStickHandle.Get();
    GameBase::UI::TouchEventHelper* board = TouchBoard.Get();
    Engine::RectTransform* rect = knob ? knob->GetRectTransform() : nullptr;
    if (!base || !rect || !board) return;
    // The base sits where the finger went down.
    const glm::vec2 toPointer = e.position - board->PressedPos;
    const float length = glm::length(toPointer);
    // A pointer back on the press point has no direction, and dividing by its length would give
    // NaN. The knob stays where it was.
    if (length <= 0.0f) return;
    // Only the direction counts, so the knob sits on the ring however far the finger goes: (30,
    // 40) has length 50 and gives (0.6, 0.8) times the radius. Dividing by the length also cancels
    // the pixel scale, so no CanvasScale is needed.
    rect->anchoredPosition = toPointer / length * JOYSTICK_RADIUS;
}

void GameUI::EndDragEvent(Engine::PointerEventData&) {
    SetShown(JoyStick.Get(), false);
}

// ---- not called by the battle --------------------------------------------------------------

void GameUI::ChangeSliderHealthRate(Engine::UI::Slider& slider,
                                    const std::vector<std::shared_ptr<Engine::Sprite>>& sprites,
                                    float health) {
    // Written as a negated comparison so that NaN is caught along with zero and below. The slider
    // is hidden here and is not shown again by this method.
    if (!(health > 0.0f)) {
        slider.GetSceneObject()->SetActive(false);
        return;
    }
    if (!sprites.empty() && slider.maxValue != 0.0f) {
        // nearbyint rounds halves to even in the default rounding mode.
        const float at = std::nearbyint(health / slider.maxValue * static_cast<float>(sprites.size() - 1));
        // With 5 sprites and a maximum of 100, health 60 gives 0.6 * 4 = 2.4 and picks sprite 2.
        // The clamp covers health above the maximum, which would point past the end.
        const size_t index =
            static_cast<size_t>(std::clamp(at, 0.0f, static_cast<float>(sprites.size() - 1)));
        if (Engine::SceneObject* fill = slider.fillRect.Get())
            if (auto* img = fill->GetComponent<Engine::UI::Image>()) img->sprite = sprites[index];
    }
    slider.SetValue(health);
}

void GameUI::OnBossHealthChange(float health) {
    if (Engine::UI::Slider* bar = BossHealthBar.Get()) bar->SetValue(health);
}

void GameUI::FadeTimeScale(float scale) {
    StartRoutine(FadeTimeScaleTask(scale));
}

// Moves the time scale in a straight line, one step per resume rather than by elapsed time, since
// the clock itself is being changed.
Engine::Routine GameUI::FadeTimeScaleTask(float scale) {
    const float start = GameController::TimeScale();
    for (int i = 1; i < FADE_TIME_SCALE_FRAMES; ++i) {
        // Each step covers a twentieth of the way from the starting scale: going from 1 to 0, step
        // 1 gives 0.95 and step 10 gives 0.5.
        GameController::SetTimeScale(start + (scale - start) * static_cast<float>(i) * 0.05f);
        co_yield nullptr;
    }
    // Sets the exact target, making up whatever the loop left over and any rounding.
    GameController::SetTimeScale(scale);
}

} // namespace Varkoss
