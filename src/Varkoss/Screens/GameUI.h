#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Resources/Template.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIAnimation.h"
#include "GameBase/EventManager.h"
#include "GameBase/ResourceAttribute.h"
#include "GameBase/Tool/Tween/Tweener.h"
#include "GameBase/UI/TouchEventHelper.h"
#include "GameBase/UI/UIWindow.h"

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

namespace Engine {
struct PointerEventData;
}

namespace Varkoss {

class ClassicMode;
class RushBtn;
class SkillItem;
class TurretUIItem;

/// The battle screen, shown while a campaign battle runs: wave counter and kill progress, tool
/// boxes held (collected boxes fly to its icon), turrets against the limit, the car's battle
/// level and the cost of "upgrade all", the 5-4-3-2-1 countdown before each wave and the boss
/// warning (both on the task queue "WaveCountDown", ahead of the mode's next-wave task), the
/// level-up banner, the hurt flash, the damage numbers and a joystick drawn where the player
/// drags. Its controls: pause, "upgrade all", one button per equipped turret type, one per skill
/// of the car, and rush. Its touch board is the full-screen drag surface that steers the car;
/// every control lies above it, so a press on a control never steers.
///
/// Opened by the classic mode when a battle is set up, hidden while the pause window shows,
/// closed at the end of the battle; the UI manager keeps the one instance for the whole run and
/// its rows reuse their buttons from battle to battle.
///
/// Pressing a control from outside (the autopilot, tests): take the control's scene object
/// (PauseButton(), UpgradeButton(), RushButton(), TurretItems(), SkillItems()), ask ScreenPoint
/// for the centre of its rectangle and inject a touch there.
class GameUI : public GameBase::UI::UIWindow, public GameBase::IDeclaresEventHandlers {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Prefab/UI/Windows/GameUI"};
    static constexpr int COUNT_DOWN_STEPS = 5;
    static constexpr float BOSS_WARNING_SEC = 3.0f;
    /// Canvas units from the joystick's centre to its knob.
    static constexpr float JOYSTICK_RADIUS = 50.0f;
    /// The level-up banner rises this far (canvas units) while it fades, over LEVEL_UP_SEC.
    static constexpr float LEVEL_UP_RISE = 50.0f;
    static constexpr float LEVEL_UP_SEC = 1.0f;
    /// Frames FadeTimeScale takes.
    static constexpr int FADE_TIME_SCALE_FRAMES = 20;
    /// Gap between the buttons of a row, canvas units.
    static constexpr float ROW_SPACING = 10.0f;

    // ---- the template's parts ----------------------------------------------------------------
    Engine::Ref<GameBase::UI::TouchEventHelper> TouchBoard;
    Engine::Ref<Engine::UI::Button> PauseBtn;
    Engine::Ref<Engine::UI::Button> UpgradeBtn;
    /// Shown exactly while the upgrade button is hidden.
    Engine::Ref<Engine::SceneObject> LevelInfo;
    Engine::Ref<Engine::UI::Text> UpgradeCost;
    Engine::Ref<Engine::UI::Text> UpgradeCost2;
    Engine::Ref<Engine::UI::Slider> WaveProgress;
    Engine::Ref<Engine::UI::Slider> BossHealthBar;
    Engine::Ref<Engine::SceneObject> JoyStick;
    Engine::Ref<Engine::SceneObject> JoyStickHandle;
    Engine::Ref<Engine::UI::Text> CurWave;
    Engine::Ref<Engine::UI::Text> NextWave;
    Engine::Ref<Engine::SceneObject> CurWaveBoss;
    Engine::Ref<Engine::SceneObject> NextWaveBoss;
    Engine::Ref<Engine::UI::UIAnimation> ResImgAnime;
    Engine::Ref<Engine::UI::Text> GameRes;
    Engine::Ref<Engine::UI::Text> TurretCount;
    std::shared_ptr<Engine::Template> SkillPrefab;
    Engine::Ref<Engine::SceneObject> SkillParent;
    Engine::Ref<Engine::SceneObject> ToolBoxIcon;
    Engine::Ref<Engine::SceneObject> TurretItemParent;
    Engine::Ref<Engine::SceneObject> DamageParent;
    Engine::Ref<Engine::UI::Image> LevelUpTip;
    /// Its image starts fully transparent.
    Engine::Ref<Engine::UI::UIAnimation> HurtAnime;
    /// Reserved; not used.
    Engine::Ref<Engine::UI::Image> CanUpgradeTip;
    Engine::Ref<Engine::SceneObject> BossWarning;
    Engine::Ref<Engine::UI::Text> LevelText;
    Engine::Ref<Engine::UI::Text> NextLevelText;
    Engine::Ref<Engine::SceneObject> NextWaveTip;
    Engine::Ref<Engine::UI::Image> NextWaveNum;
    /// Digit sprites: index n − 1 shows the digit n (1 to 5).
    std::vector<std::shared_ptr<Engine::Sprite>> NumImages;
    /// The rush button.
    Engine::Ref<RushBtn> RushButton;

    // ---- finding the screen and its controls ------------------------------------------------
    /// The battle screen the UI manager made (one per run), or null; makes nothing.
    static GameUI* Current();
    /// Opens the battle screen through the UI manager, made the first time (a UI root is made
    /// when the scene has none); null when it cannot be made.
    static GameUI* OpenScreen();
    /// Screen pixels (origin bottom-left, as touches are) at the centre of a UI object's
    /// rectangle, laid out now: a touch injected there presses that control.
    static glm::vec2 ScreenPoint(const Engine::SceneObject& control);
    Engine::SceneObject* PauseButton() const;
    Engine::SceneObject* UpgradeButton() const;
    Engine::SceneObject* RushButtonObject() const;
    /// The turret buttons shown, left to right (borrowed; they live with the screen).
    std::vector<TurretUIItem*> TurretItems() const;
    /// The skill buttons shown, in the car's skill order (borrowed).
    std::vector<SkillItem*> SkillItems() const;
    /// The world point under the tool-box icon (through the main camera, z 0); none while the
    /// screen is hidden or without a camera. Measured at most once a frame.
    std::optional<glm::vec3> ToolBoxIconWorldPoint();
    /// The running mode the screen was set up for, or null once it is gone.
    ClassicMode* Mode() const;

    // ---- events and values ------------------------------------------------------------------
    void OnGameStart(const GameBase::EventParams& param);
    void OnTurretCountChange(const GameBase::EventParams& param);
    /// A tool box begins its flight: it flies to the tool-box icon while the screen shows it.
    void OnToolBoxFly(const GameBase::EventParams& param);
    void OnTurretUpgrade(const GameBase::EventParams& param);
    void OnLevelUp(const GameBase::EventParams& param);
    void OnNextWave(const GameBase::EventParams& param);
    void OnBossWave(const GameBase::EventParams& param);
    /// Does nothing.
    void OnSpawnBoss(const GameBase::EventParams& param);
    /// "OnHurt" [health module, damage, kind]: a damage number; the hurt flash for the car.
    void OnHit(const GameBase::EventParams& param);
    void OnWaveChange(const int& wave);
    void OnGameResChange(const int& num);
    void OnKillCountChange(const int& count);
    /// Both level labels: "Max" at the car type's top level, else the level and "Lv" + level.
    void UpdateLevel();
    /// One skill button per skill of the car, in the car's order.
    void InitSkills();

    // ---- controls -----------------------------------------------------------------------------
    /// Pauses a running battle, hides this screen, opens the pause window, reports the click.
    void OnPauseBtnClick();
    void OnUpgradeBtnClick();
    // The touch board's drags, drawn as the joystick (the car reads the same board).
    void BeginDragEvent(Engine::PointerEventData& e);
    void OnDragEvent(Engine::PointerEventData& e);
    void EndDragEvent(Engine::PointerEventData& e);

    // ---- not called by the battle -----------------------------------------------------------
    /// health > 0: the slider's fill takes the sprite at health / max × (count − 1) (nearest,
    /// halves to even) and the value becomes health; otherwise the slider is hidden.
    static void ChangeSliderHealthRate(Engine::UI::Slider& slider,
                                       const std::vector<std::shared_ptr<Engine::Sprite>>& sprites,
                                       float health);
    void OnBossHealthChange(float health);
    /// Moves the controller's time scale to `scale` over 20 frames (the last frame sets it exactly).
    void FadeTimeScale(float scale);

    void Awake() override;
    void Update() override;
    /// A hidden touch board never hears the finger lift: a drag in progress ends here.
    void OnDisable() override;
    void OnDestroy() override;
    void DeclareEventHandlers(std::vector<GameBase::DeclaredHandler>& out) override;

    template <class V> void VisitFields(V& v) {
        UIWindow::VisitFields(v);
        v("TouchBoard", TouchBoard);
        v("PauseBtn", PauseBtn);
        v("UpgradeBtn", UpgradeBtn);
        v("LevelInfo", LevelInfo);
        v("UpgradeCost", UpgradeCost);
        v("UpgradeCost2", UpgradeCost2);
        v("WaveProgress", WaveProgress);
        v("BossHealthBar", BossHealthBar);
        v("JoyStick", JoyStick);
        v("JoyStickHandle", JoyStickHandle);
        v("CurWave", CurWave);
        v("NextWave", NextWave);
        v("CurWaveBoss", CurWaveBoss);
        v("NextWaveBoss", NextWaveBoss);
        v("ResImgAnime", ResImgAnime);
        v("GameRes", GameRes);
        v("TurretCount", TurretCount);
        v("SkillPrefab", SkillPrefab);
        v("SkillParent", SkillParent);
        v("ToolBoxIcon", ToolBoxIcon);
        v("TurretItemParent", TurretItemParent);
        v("DamageParent", DamageParent);
        v("LevelUpTip", LevelUpTip);
        v("HurtAnime", HurtAnime);
        v("CanUpgradeTip", CanUpgradeTip);
        v("BossWarning", BossWarning);
        v("LevelText", LevelText);
        v("NextLevelText", NextLevelText);
        v("NextWaveTip", NextWaveTip);
        v("NextWaveNum", NextWaveNum);
        v("NumImages", NumImages);
        v("RushButton", RushButton);
    }

private:
    void BuildTurretItems();
    void BindValues();
    void UnbindValues();
    void ShowDigit(int digit);
    /// The banner and its labels at one transparency.
    void SetLevelUpAlpha(float alpha);
    /// Lays the shown children of a row out side by side from its pivot edge.
    static void LayoutRow(Engine::SceneObject& row, float direction);
    static Engine::Routine CountDownStep(Engine::Ref<GameUI> ui, float until, int digit);
    static Engine::Routine BossWarningStep(Engine::Ref<GameUI> ui);
    static Engine::Routine FadeTimeScaleTask(float scale);

    ClassicMode* m_classicMode = nullptr;
    int m_pauseListener = 0;
    int m_upgradeListener = 0;
    std::shared_ptr<GameBase::Tool::Tween::Tweener> m_levelUpMove;
    std::shared_ptr<GameBase::Tool::Tween::Tweener> m_levelUpFade;
    uint64_t m_iconFrame = 0;
    std::optional<glm::vec3> m_iconPoint;
    static inline Engine::Ref<GameUI> s_current;
};

} // namespace Varkoss
