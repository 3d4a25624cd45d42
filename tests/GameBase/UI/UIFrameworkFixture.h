#pragma once
// Windows, a panel and a headless engine with media for the UI framework's tests. The test
// templates live in assets/Prefab/UI/Windows/Test* and Panels/Test*.
#include "Engine/Backend/Sdl/Media.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/PointerEventData.h"
#include "Engine/Core/RectTransform.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Resources/TypeRegistry.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/UISystem.h"
#include "EngineFixture.h"
#include "GameBase/EventManager.h"
#include "GameBase/GameBaseTypes.h"
#include "GameBase/GameMain.h"
#include "GameBase/ResourceAttribute.h"
#include "GameBase/UI/UIFrameworkTypes.h"
#include "GameBase/UI/UIManager.h"

#include <memory>
#include <string>
#include <vector>

namespace UIFrameworkTest {

using GameBase::UI::UIManager;
using GameBase::UI::UIPanel;
using GameBase::UI::UIWindow;

/// The example screen: a full-screen backdrop with a button that opens TestDialog.
class TestLobby : public UIWindow {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Prefab/UI/Windows/TestLobby"};
};

/// A masked dialog that closes on a tap on its mask (as the tip window does) and listens to
/// "OnTestNotice" by declaration.
class TestDialog : public UIWindow, public GameBase::IDeclaresEventHandlers {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Prefab/UI/Windows/TestDialog"};
    int maskClicks = 0;
    int notices = 0;
    void OnMaskClick(Engine::PointerEventData&) override {
        ++maskClicks;
        Close();
    }
    void OnNotice(const GameBase::EventParams&) { ++notices; }
    void DeclareEventHandlers(std::vector<GameBase::DeclaredHandler>& out) override {
        out.push_back({"OnTestNotice", GameBase::EventManager::EventDelegate(this, &TestDialog::OnNotice)});
    }
};

class TestPanel : public UIPanel {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Prefab/UI/Panels/TestPanel"};
};

/// Its template holds no window.
class NoWindowWindow : public UIWindow {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Prefab/UI/Windows/TestNoWindow"};
};

/// Its template does not exist.
class MissingWindow : public UIWindow {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Prefab/UI/Windows/TestMissing"};
};

/// Windows placed in the scene by the tests, one class per number.
template <int N> class PlacedWindow : public UIWindow {};

/// Writes down focus changes.
class FocusProbe : public GameBase::UI::UIElement {
public:
    std::vector<std::string>* log = nullptr;
    void OnFocus() override { log->push_back(GetSceneObject()->Name() + ":focus"); }
    void OnLostFocus() override { log->push_back(GetSceneObject()->Name() + ":lost"); }
};

inline void RegisterTestTypes() {
    Engine::TypeRegistry::Register<TestLobby>("TestLobby");
    Engine::TypeRegistry::Register<TestDialog>("TestDialog");
    Engine::TypeRegistry::Register<TestPanel>("TestPanel");
}

/// A headless engine with input, drawing, UI and sound, GameMain, and a UI root tagged "UIRoot"
/// whose canvas scales from 720 × 1280 (the headless screen is 720 × 1280).
class UIFrameworkTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Resources::SetRoot(VARKOSS_SOURCE_DIR "/assets");
        Engine::RegisterMediaTypes();
        GameBase::RegisterGameBaseTypes();
        GameBase::UI::RegisterUIFrameworkTypes();
        RegisterTestTypes();
        media = Engine::InstallMedia(RT(), true);
        BuildRoot();
        GameBase::GameMain::Instance();
    }
    void TearDown() override {
        media.reset();
        EngineTest::TearDown();
    }

    void BuildRoot() {
        root = RT().CreateObject("UIRoot");
        root->SetTag(Engine::UI::UISystem::kRootTag);
        rootCanvas = root->AddComponent<Engine::UI::Canvas>();
        root->AddComponent<Engine::UI::GraphicRaycaster>();
    }
    void SetScreen(int width, int height) { media->render->SetScreenSize(width, height); }
    UIManager& Manager() { return *UIManager::Instance(); }
    Engine::InputSystem& Input() { return *media->input; }

    /// A window of its own class placed under the UI root, covering it.
    template <int N> PlacedWindow<N>* Place() {
        Engine::SceneObject* obj = RT().CreateObject("Placed" + std::to_string(N), root);
        Engine::RectTransform& r = obj->UseRectTransform();
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.sizeDelta = {0, 0};
        return obj->AddComponent<PlacedWindow<N>>();
    }
    std::vector<UIWindow*> StackWindows() {
        std::vector<UIWindow*> out;
        Manager().GetWindowStack().GetWindows(out);
        return out;
    }
    std::vector<UIWindow*> Route() {
        std::vector<UIWindow*> out;
        Manager().GetRoute(out);
        return out;
    }
    /// The screen point (pixels, origin bottom-left) at the centre of an object's rectangle.
    glm::vec2 CentreOf(Engine::SceneObject* obj) {
        media->ui->UpdateLayout();
        glm::vec3 c[4];
        obj->GetRectTransform()->WorldCorners(c);
        return glm::vec2(c[0] + c[2]) * 0.5f;
    }
    /// Taps a screen point and lets the press and release land.
    void Tap(glm::vec2 at) {
        Input().InjectClick(at);
        Step(3);
    }

    std::unique_ptr<Engine::MediaSystems> media;
    Engine::SceneObject* root = nullptr;
    Engine::UI::Canvas* rootCanvas = nullptr;
};

} // namespace UIFrameworkTest
