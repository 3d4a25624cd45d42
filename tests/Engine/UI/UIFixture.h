/*
 * Gives UI tests an engine with input, render and UI systems, a canvas, and helpers that place
 * rectangles and log pointer events. SetUp builds the systems and the canvas, a test adds objects
 * with Box or ImageBox, and recorders attached by Record write into the shared events list.
 * Because they share one list, it also shows the order in which different objects were reached.
 */
#pragma once
#include "Engine/Core/PointerEventData.h"
#include "Engine/Core/RectTransform.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Render/RenderSystem.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/UISystem.h"
#include "Engine/UI/UITypes.h"
#include "EngineFixture.h"

#include <string>
#include <vector>

namespace UITest {

/// Writes down every pointer event its object receives, as "name:event".
class Recorder : public Engine::Component {
public:
    // Not owned. It has to be set before the first event arrives, since Note writes through it;
    // Record points it at the fixture's list.
    std::vector<std::string>* log = nullptr;
    bool consume = false;
    void OnPointerDown(Engine::PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(Engine::PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(Engine::PointerEventData& e) override { Note("click", e); }
    void OnBeginDrag(Engine::PointerEventData& e) override { Note("begin", e); }
    void OnDrag(Engine::PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(Engine::PointerEventData& e) override { Note("end", e); }

private:
    void Note(const char* what, Engine::PointerEventData& e) {
        log->push_back(GetSceneObject()->Name() + ":" + what);
        // Set after logging, so a recorder that consumes an event still leaves its own entry.
        if (consume) e.used = true;
    }
};

/// A 400 × 400 screen with a root canvas at reference size (scale 1) that takes pointer hits.
class UITestBase : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Registered before the first UI component is added further down.
        Engine::UI::RegisterUITypes();
        input = std::make_unique<Engine::InputSystem>(RT());
        render = std::make_unique<Engine::RenderSystem>(RT());
        // Equal to the canvas's reference resolution below, which keeps the scale at 1 and lets
        // tests use the same numbers for canvas units and screen pixels.
        render->SetScreenSize(400, 400);
        ui = std::make_unique<Engine::UI::UISystem>(RT());
        root = RT().CreateObject("Canvas");
        canvas = root->AddComponent<Engine::UI::Canvas>();
        canvas->referenceResolution = {400, 400};
        root->AddComponent<Engine::UI::GraphicRaycaster>();
    }
    void TearDown() override {
        // The systems go in the reverse order of their creation, and before the base teardown,
        // because they were built on what the base set up.
        ui.reset();
        render.reset();
        input.reset();
        EngineTest::TearDown();
    }
    /// An object with a rectangle centred at `centre` (screen pixels) of `size`.
    Engine::SceneObject* Box(const char* name, Engine::SceneObject* parent, glm::vec2 centre,
                             glm::vec2 size) {
        Engine::SceneObject* o = RT().CreateObject(name, parent ? parent : root);
        Engine::RectTransform& r = o->UseRectTransform();
        r.anchorMin = r.anchorMax = {0, 0};
        r.anchoredPosition = centre;
        r.sizeDelta = size;
        // Under a parent, `centre` is an offset from the parent's middle, not a screen position:
        // {0, 0} inside a box at {200, 300} puts the child at (200, 300) as well.
        if (parent) {
            r.anchorMin = r.anchorMax = {0.5f, 0.5f};
            r.anchoredPosition = centre;
        }
        return o;
    }
    Engine::UI::Image* ImageBox(const char* name, Engine::SceneObject* parent, glm::vec2 centre,
                                glm::vec2 size) {
        return Box(name, parent, centre, size)->AddComponent<Engine::UI::Image>();
    }
    Recorder* Record(Engine::SceneObject* o, bool consume = false) {
        auto* r = o->AddComponent<Recorder>();
        r->log = &events;
        r->consume = consume;
        return r;
    }

    std::unique_ptr<Engine::InputSystem> input;
    std::unique_ptr<Engine::RenderSystem> render;
    std::unique_ptr<Engine::UI::UISystem> ui;
    Engine::SceneObject* root = nullptr;
    Engine::UI::Canvas* canvas = nullptr;
    std::vector<std::string> events;
};

} // namespace UITest
