/*
 * Builds the battle's pause panel in code and runs it. Show has Build lay the objects out under
 * the UI root when the manager knows no such window yet, then asks the manager to open it. Awake
 * looks the two buttons up by path and connects their clicks, and OnDestroy removes those
 * listeners by the ids Awake kept. Clicks and keys lead to the same two actions: OnResumeClick or
 * the help card.
 */
#include "Varkoss/Screens/PauseWindowStandIn.h"

#include "Engine/Core/RectTransform.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/UI/Text.h"
#include "GameBase/UI/BlockRayCast.h"
#include "GameBase/UI/UIManager.h"
#include "Lumet/Analysis/AnalysisManager.h"
#include "Varkoss/Battle/GameController.h"
#include "Varkoss/Screens/GameUI.h"
#include "Varkoss/Screens/HelpOverlay.h"

namespace Varkoss {

namespace {

// Both paths are relative to the window's own object and must match the names Build gives; after a
// rename on one side only, Awake finds no button to connect.
constexpr const char* RESUME_PATH = "Frame/Resume";
constexpr const char* HELP_PATH = "Frame/Help";

Engine::SceneObject* Box(Engine::SceneObject* parent, const char* name, glm::vec2 pos, glm::vec2 size) {
    Engine::SceneObject* obj = parent->GetRuntime().CreateObject(name, parent);
    Engine::RectTransform& rect = obj->UseRectTransform();
    rect.anchoredPosition = pos;
    rect.sizeDelta = size;
    return obj;
}

void Label(Engine::SceneObject* parent, const char* text, int size, glm::vec2 pos, glm::vec2 box) {
    auto* label = Box(parent, "Label", pos, box)->AddComponent<Engine::UI::Text>();
    label->text = text;
    label->fontSize = size;
    label->alignment = Engine::UI::TextAnchor::MiddleCenter;
    label->wrap = false;
}

} // namespace

PauseWindowStandIn* PauseWindowStandIn::Show() {
    auto* manager = GameBase::UI::UIManager::Instance();
    if (!manager->GetWindow<PauseWindowStandIn>())
        if (Engine::SceneObject* root = manager->UIRoot.Get()) Build(root);
    return manager->OpenWindow<PauseWindowStandIn>();
}

void PauseWindowStandIn::Build(Engine::SceneObject* root) {
    Engine::SceneObject* obj = root->GetRuntime().CreateObject("PauseWindowStandIn", root);
    Engine::RectTransform& rect = obj->UseRectTransform();
    // Opposite corners as anchors and no extra size stretch the window over its whole parent,
    // whatever the screen size.
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};

    Engine::SceneObject* frame = Box(obj, "Frame", {0.0f, 0.0f}, {420.0f, 300.0f});
    frame->AddComponent<GameBase::UI::BlockRayCast>()->color = Engine::Color{0.12f, 0.16f, 0.23f, 0.96f};
    Label(frame, "暂停", 52, {0.0f, 70.0f}, {380.0f, 80.0f});
    Engine::SceneObject* resume = Box(frame, "Resume", {0.0f, -64.0f}, {240.0f, 84.0f});
    resume->AddComponent<GameBase::UI::BlockRayCast>()->color = Engine::Color{0.24f, 0.61f, 0.35f, 1.0f};
    resume->AddComponent<Engine::UI::Button>();
    Label(resume, "继续", 36, {0.0f, 0.0f}, {220.0f, 70.0f});
    // The help button sits in the frame's upper right corner: its right edge is at 170 + 28 = 198
    // of 210, its top at 110 + 28 = 138 of 150, so 12 units stay free on both sides.
    Engine::SceneObject* help = Box(frame, "Help", {170.0f, 110.0f}, {56.0f, 56.0f});
    help->AddComponent<GameBase::UI::BlockRayCast>()->color = Engine::Color{0.27f, 0.35f, 0.47f, 1.0f};
    help->AddComponent<Engine::UI::Button>();
    Label(help, "?", 36, {0.0f, 0.0f}, {50.0f, 50.0f});

    obj->AddComponent<PauseWindowStandIn>();
}

void PauseWindowStandIn::Awake() {
    UIWindow::Awake();
    Engine::SceneObject* resume = GetSceneObject()->Find(RESUME_PATH);
    Engine::UI::Button* button = resume ? resume->GetComponent<Engine::UI::Button>() : nullptr;
    if (!button) return;
    ResumeBtn = button;
    // The listener holds a Ref and tests it, so a click that comes after the window is gone does
    // nothing.
    m_clickListener = button->onClick.AddListener([self = Engine::Ref<PauseWindowStandIn>(this)] {
        if (self) self->OnResumeClick();
    });
    Engine::SceneObject* help = GetSceneObject()->Find(HELP_PATH);
    if (auto* helpButton = help ? help->GetComponent<Engine::UI::Button>() : nullptr) {
        HelpBtn = helpButton;
        m_helpListener = helpButton->onClick.AddListener([] { HelpOverlay::Show(); });
    }
}

void PauseWindowStandIn::OnEnable() {
    // Update skips this one frame. If P opened the window in frame 500, GetKeyDown still reports P
    // in that frame and would resume at once; from frame 501 on the keys count.
    m_shownFrame = GetSceneObject()->GetRuntime().GetTime().frameCount;
}

void PauseWindowStandIn::Update() {
    // Not the key that opened this window, nor one the help card above it took.
    if (GetSceneObject()->GetRuntime().GetTime().frameCount == m_shownFrame || HelpOverlay::Busy()) return;
    // F1 is tested first: pressed in the same frame as P or Escape, it opens the help and the
    // battle stays paused.
    if (Engine::Input::GetKeyDown(Engine::KeyCode::F1))
        HelpOverlay::Show();
    else if (Engine::Input::GetKeyDown(Engine::KeyCode::P) ||
             Engine::Input::GetKeyDown(Engine::KeyCode::Escape))
        OnResumeClick();
}

void PauseWindowStandIn::OnDestroy() {
    if (Engine::UI::Button* button = ResumeBtn.Get()) button->onClick.RemoveListener(m_clickListener);
    if (Engine::UI::Button* button = HelpBtn.Get()) button->onClick.RemoveListener(m_helpListener);
    UIWindow::OnDestroy();
}

void PauseWindowStandIn::OnResumeClick() {
    Close();
    // A missing controller or mode is passed over; the battle screen opens in either case.
    if (GameController::HasInstance())
        if (GameModeBase* mode = GameController::Instance()->GameMode()) mode->Continue();
    GameBase::UI::UIManager::Instance()->OpenWindow<GameUI>();
    using Lumet::Analysis::AnalysisDefine;
    // P and Escape come through here too, so they are reported under the same name as a click.
    Lumet::Analysis::AnalysisManager::Instance()->Event(AnalysisDefine::EVENT_BUTTON_CLICK,
                                                        {AnalysisDefine::PARAM_TYPE, "ContinueBtn"});
}

} // namespace Varkoss
