/*
 * Fills a runtime's scene with sample sprites, a mesh, an animated coin and sparks, then lays a
 * canvas of controls over them. Small helpers create and place the objects, and the two builders
 * string these together. World and controls meet through object names: the UI looks up "Coin" and
 * "ShipOver" by path, so the world has to be built first and those names kept. Afterwards the
 * event handlers do the work: a click counts and flips the coin, the slider sets the ship's spin
 * and the dial, and the toggle rewrites its label.
 */
#include "Engine/Demo/RenderDemo.h"

#include "Engine/Animation/FrameAnimator.h"
#include "Engine/Core/RectTransform.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Demo/DemoComponents.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/ParticleEmitter.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Resources/Resources.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/TextInput.h"
#include "Engine/UI/Toggle.h"
#include "Engine/UI/UIAnimation.h"
#include "Engine/UI/UISystem.h"

#include <cmath>
#include <cstdio>

namespace Engine::Demo {
namespace {

// Makes an object at the scene root, flat at z 0, so what covers what is settled by `order` and
// not by depth. The object is returned so that callers can chain further components onto it.
SceneObject* Sprite2D(Runtime& rt, const char* name, const char* sprite, glm::vec2 pos, int order,
                      float scale = 1.0f) {
    SceneObject* o = rt.CreateObject(name);
    o->GetTransform().localPosition = {pos.x, pos.y, 0};
    o->GetTransform().localScale = {scale, scale, 1};
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Load(sprite);
    r->sortingOrder = order;
    return o;
}

// Both anchors sit on one point, so the anchor span is zero and `size` is the full size, while
// `pos` is the offset from that point of the parent. A widget meant to stretch has its anchors
// overwritten afterwards, as the slider's areas do.
SceneObject* Widget(Runtime& rt, SceneObject* parent, const char* name, glm::vec2 anchor, glm::vec2 pos,
                    glm::vec2 size) {
    SceneObject* o = rt.CreateObject(name, parent);
    RectTransform& r = o->UseRectTransform();
    r.anchorMin = r.anchorMax = anchor;
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    return o;
}

UI::Text* Label(Runtime& rt, SceneObject* parent, const char* name, glm::vec2 anchor, glm::vec2 pos,
                glm::vec2 size, const std::string& text, int fontSize, UI::TextAnchor align,
                Color color = Color::White()) {
    SceneObject* o = Widget(rt, parent, name, anchor, pos, size);
    auto* t = o->AddComponent<UI::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = align;
    t->color = color;
    return t;
}

void BuildWorld(Runtime& rt) {
    SceneObject* cam = rt.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    // Looking a little low, so the world sits above the control panel.
    cam->GetTransform().localPosition = {0, -0.9f, -10};
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 5.0f;
    camera->backgroundColor = {0.07f, 0.09f, 0.16f, 1.0f};

    // A sliced panel behind everything, drawn at a size of its own.
    SceneObject* board = rt.CreateObject("Board");
    board->GetTransform().localPosition = {0, -0.6f, 0};
    auto* sliced = board->AddComponent<SpriteRenderer>();
    sliced->sprite = Sprite::Load("Demo/Sprite/Panel");
    sliced->drawMode = SpriteDrawMode::Sliced;
    sliced->size = {15.0f, 3.4f};
    sliced->sortingLayerName = "Background";

    // PNG crates, with ships (vector sprites) sorted over and under them.
    for (int i = 0; i < 5; ++i)
        Sprite2D(rt, "Crate", "Demo/Sprite/Crate", {-6.0f + i * 1.3f, -0.6f}, 0);
    // The crates stand at x -6, -4.7, -3.4, -2.1 and -0.8 with order 0. This ship shares x -4.7
    // with the second and draws over it at order 5; the next one shares -2.1 with the fourth and
    // goes under it at -5.
    Sprite2D(rt, "ShipOver", "Demo/Sprite/Ship", {-4.7f, -0.2f}, 5, 1.4f)
        ->AddComponent<Spinner>()
        ->degreesPerSecond = 60;
    SceneObject* under = Sprite2D(rt, "ShipUnder", "Demo/Sprite/Ship", {-2.1f, -0.2f}, -5, 1.4f);
    under->GetComponent<SpriteRenderer>()->color = {1.0f, 0.55f, 0.55f, 1.0f};
    SceneObject* flipped = Sprite2D(rt, "ShipFlipped", "Demo/Sprite/Ship", {0.2f, -1.0f}, 1, 0.8f);
    flipped->GetComponent<SpriteRenderer>()->flipY = true;

    // A mesh with a colour per corner.
    SceneObject* hex = rt.CreateObject("Hexagon");
    hex->GetTransform().localPosition = {2.4f, -0.6f, 0};
    auto* mesh = hex->AddComponent<MeshRenderer>();
    const Color corners[6] = {{1, 0.3f, 0.3f, 1}, {1, 0.8f, 0.2f, 1}, {0.3f, 1, 0.4f, 1},
                              {0.2f, 0.8f, 1, 1}, {0.4f, 0.4f, 1, 1}, {1, 0.4f, 1, 1}};
    // Corner i lies at 60 * i degrees on a circle of radius 0.9: corner 0 at (0.9, 0), corner 1
    // near (0.45, 0.78). Position and colour are pushed together so that both arrays stay matched
    // by index.
    for (int i = 0; i < 6; ++i) {
        const float a = glm::radians(60.0f * i);
        mesh->vertices.push_back({std::cos(a) * 0.9f, std::sin(a) * 0.9f});
        mesh->colors.push_back(corners[i]);
    }
    hex->AddComponent<Spinner>()->degreesPerSecond = -30;

    // A frame animation whose frames send "Shine" events.
    SceneObject* coin = Sprite2D(rt, "Coin", "Demo/Sprite/Coin0", {4.6f, -0.6f}, 2, 1.3f);
    auto* animator = coin->AddComponent<FrameAnimator>();
    animator->controller = Resources::Load<AnimatorController>("Demo/Anim/Coin");

    // Sparks rising.
    SceneObject* fx = rt.CreateObject("Sparks");
    fx->GetTransform().localPosition = {6.4f, -1.6f, 0};
    auto* sparks = fx->AddComponent<ParticleEmitter>();
    sparks->sprite = Sprite::Load("Demo/Sprite/Spark");
    sparks->emissionRate = 40;
    sparks->maxParticles = 120;
    sparks->lifetime = {1.0f, 1.8f};
    sparks->speed = {1.0f, 2.2f};
    sparks->spreadAngle = 50;
    sparks->startSize = {0.25f, 0.45f};
    sparks->endSizeScale = 0.3f;
    sparks->startColor = {1.0f, 0.85f, 0.3f, 1.0f};
    sparks->endColor = {1.0f, 0.2f, 0.1f, 0.0f};
    sparks->gravity = {0, -0.6f};
    sparks->sortingLayerName = "Effect";
    // Start with the effect already under way, so the first picture shows it.
    sparks->Emit(30);
}

// Parents are created before their children, as each widget is handed its parent. Starting texts
// and values are set by hand to agree with one another, because the handlers that later keep them
// in step do not run while building.
void BuildUI(Runtime& rt) {
    SceneObject* root = rt.CreateObject("UIRoot");
    root->SetTag(UI::UISystem::kRootTag);
    auto* canvas = root->AddComponent<UI::Canvas>();
    canvas->referenceResolution = {1280, 720};
    canvas->matchWidthOrHeight = 0.0f; // a row of controls: keep it all in narrow windows
    root->AddComponent<UI::GraphicRaycaster>();

    // Offsets are taken from these anchor points, so a negative y moves down from the top edge and
    // a positive y moves up from the bottom one.
    const glm::vec2 top(0.5f, 1.0f), bottom(0.5f, 0.0f);
    Label(rt, root, "Title", top, {0, -40}, {1200, 56},
          "Varkoss render demo: sprites, <color=#ffcc00>coloured text</color>, UI and particles", 34,
          UI::TextAnchor::MiddleCenter);
    Label(rt, root, "Chinese", top, {0, -88}, {1200, 44},
          "中文文本：精灵、按钮、滑块、帧动画与<color=#7fe07f>粒子效果</color>", 28,
          UI::TextAnchor::MiddleCenter, {0.85f, 0.9f, 1.0f, 1.0f});

    // The control panel: a sliced image with a button and a slider.
    SceneObject* panel = Widget(rt, root, "Panel", bottom, {0, 120}, {1160, 190});
    auto* panelImage = panel->AddComponent<UI::Image>();
    panelImage->sprite = Sprite::Load("Demo/Sprite/Panel");
    panelImage->type = UI::ImageType::Sliced;
    panelImage->referencePixelsPerUnit = 48;

    SceneObject* buttonObj = Widget(rt, panel, "Button", {0, 0.5f}, {170, 20}, {240, 76});
    auto* buttonImage = buttonObj->AddComponent<UI::Image>();
    buttonImage->sprite = Sprite::Load("Demo/Sprite/Button");
    buttonImage->type = UI::ImageType::Sliced;
    buttonImage->color = {0.25f, 0.6f, 1.0f, 1.0f};
    auto* button = buttonObj->AddComponent<UI::Button>();
    Label(rt, buttonObj, "Label", {0.5f, 0.5f}, {0, 0}, {240, 76}, "Press me  按我", 28,
          UI::TextAnchor::MiddleCenter);
    auto* pulse = buttonObj->AddComponent<UI::UIAnimation>();
    // Scale goes from 1 to 1.12 at 0.08 and back to 1 at 0.25. Ending on the starting scale leaves
    // the button at its normal size after a press.
    pulse->tracks.push_back(
        {"", "scale", {{0.0f, {1, 1, 1, 0}}, {0.08f, {1.12f, 1.12f, 1, 0}}, {0.25f, {1, 1, 1, 0}}}});
    UI::Text* clicks = Label(rt, panel, "Clicks", {0, 0.5f}, {170, -48}, {300, 36}, "Clicks: 0  点击次数：0",
                             24, UI::TextAnchor::MiddleCenter, {0.9f, 0.9f, 0.9f, 1});

    // Slider: track, fill, handle.
    SceneObject* sliderObj = Widget(rt, panel, "Slider", {0.5f, 0.5f}, {40, 20}, {420, 26});
    auto* track = sliderObj->AddComponent<UI::Image>();
    track->color = {0.1f, 0.12f, 0.18f, 1};
    // The size given here is replaced at once: anchors on the parent's opposite corners with a
    // zero sizeDelta make the area match the slider exactly, also if the slider's size is changed
    // later.
    SceneObject* fillArea = Widget(rt, sliderObj, "Fill Area", {0.5f, 0.5f}, {0, 0}, {420, 26});
    fillArea->GetRectTransform()->anchorMin = {0, 0};
    fillArea->GetRectTransform()->anchorMax = {1, 1};
    fillArea->GetRectTransform()->sizeDelta = {0, 0};
    SceneObject* fill = Widget(rt, fillArea, "Fill", {0, 0}, {0, 0}, {0, 0});
    fill->AddComponent<UI::Image>()->color = {0.35f, 0.85f, 0.45f, 1};
    SceneObject* handleArea = Widget(rt, sliderObj, "Handle Area", {0.5f, 0.5f}, {0, 0}, {420, 26});
    handleArea->GetRectTransform()->anchorMin = {0, 0};
    handleArea->GetRectTransform()->anchorMax = {1, 1};
    handleArea->GetRectTransform()->sizeDelta = {0, 0};
    // The handle stretches over the track's height: 26 + 18 = 44 tall.
    SceneObject* handle = Widget(rt, handleArea, "Handle", {0, 0}, {0, 0}, {44, 18});
    handle->AddComponent<UI::Image>()->sprite = Sprite::Load("Demo/Sprite/Knob");
    auto* slider = sliderObj->AddComponent<UI::Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    // Set silently to half, the same value that the "Speed" text (0.50) and the dial's fillAmount
    // (0.5) are given below; change one and the others must follow.
    slider->SetValueWithoutNotify(0.5f);
    UI::Text* speed =
        Label(rt, panel, "Speed", {0.5f, 0.5f}, {40, -40}, {420, 36}, "Spin speed 0.50  旋转速度", 24,
              UI::TextAnchor::MiddleCenter, {0.9f, 0.9f, 0.9f, 1});

    // A star filled round by the slider's value.
    SceneObject* dial = Widget(rt, panel, "Dial", {1, 0.5f}, {-120, 0}, {130, 130});
    auto* dialImage = dial->AddComponent<UI::Image>();
    dialImage->sprite = Sprite::Load("Demo/Sprite/Star");
    dialImage->type = UI::ImageType::Filled;
    dialImage->fillMethod = UI::FillMethod::Radial360;
    dialImage->fillAmount = 0.5f;

    // A switch and a name field.
    SceneObject* toggleObj = Widget(rt, root, "Toggle", {0, 1}, {80, -150}, {84, 42});
    auto* toggle = toggleObj->AddComponent<UI::Toggle>();
    toggle->SetIsOnWithoutNotify(true);
    UI::Text* toggleLabel = Label(rt, root, "ToggleLabel", {0, 1}, {220, -150}, {180, 36}, "音乐：开", 24,
                                  UI::TextAnchor::MiddleLeft, {0.9f, 0.9f, 0.9f, 1});
    SceneObject* fieldObj = Widget(rt, root, "Name", {0, 1}, {520, -150}, {320, 48});
    fieldObj->AddComponent<UI::Image>()->color = {0.1f, 0.12f, 0.18f, 1};
    UI::Text* hint = Label(rt, fieldObj, "Placeholder", {0.5f, 0.5f}, {0, 0}, {296, 40}, "输入名字…", 24,
                           UI::TextAnchor::MiddleLeft, {0.55f, 0.58f, 0.65f, 1});
    // Same rectangle as the placeholder, so typed words appear where the hint stood. At 296 by 40
    // in a 320 by 48 field it leaves 24 units of width and 8 of height free.
    Label(rt, fieldObj, "Text", {0.5f, 0.5f}, {0, 0}, {296, 40}, "", 24, UI::TextAnchor::MiddleLeft);
    auto* field = fieldObj->AddComponent<UI::TextInput>();
    field->placeholder = hint->GetSceneObject();
    field->characterLimit = 12;
    Ref<UI::Text> toggleLabelRef = toggleLabel;
    toggle->onValueChanged.AddListener([toggleLabelRef](bool on) {
        if (auto* t = toggleLabelRef.Get()) t->text = on ? "音乐：开" : "音乐：关";
    });

    UI::Text* events =
        Label(rt, root, "Events", {1, 1}, {-220, -140}, {420, 30}, "Frame events \"Shine\": 0  帧事件", 20,
              UI::TextAnchor::MiddleRight, {1, 0.9f, 0.5f, 1});
    // This lookup happens once, while building. Without a coin no counter is added and the label
    // stays at 0.
    if (SceneObject* coin = rt.FindByPath("Coin")) coin->AddComponent<ShineCounter>()->label = events;

    // Wiring. Refs keep the handlers safe if the objects go away first.
    Ref<UI::Text> clicksRef = clicks, speedRef = speed;
    Ref<UI::UIAnimation> pulseRef = pulse;
    Ref<UI::Image> dialRef = dialImage;
    // A shared pointer lets the handler change the count through its const capture, gives any
    // copies of the handler one common total, and keeps the number alive as long as they are.
    auto count = std::make_shared<int>(0);
    // The runtime is captured by reference, so it must outlive the button's handlers. The coin is
    // looked up on each click and not kept, so one removed or made anew between clicks is handled.
    button->onClick.AddListener([&rt, clicksRef, pulseRef, count] {
        ++*count;
        if (auto* t = clicksRef.Get())
            t->text = "Clicks: " + std::to_string(*count) + "  点击次数：" + std::to_string(*count);
        if (auto* p = pulseRef.Get()) p->Play();
        if (SceneObject* coin = rt.FindByPath("Coin"))
            if (auto* a = coin->GetComponent<FrameAnimator>()) a->SetTrigger("Flip");
    });
    // At 0.5 the line takes 29 bytes of UTF-8, well within the 64; snprintf would cut a longer one
    // short and still terminate it.
    slider->onValueChanged.AddListener([&rt, speedRef, dialRef](float v) {
        char buf[64];
        std::snprintf(buf, sizeof(buf), "Spin speed %.2f  旋转速度", v);
        if (auto* t = speedRef.Get()) t->text = buf;
        if (auto* d = dialRef.Get()) d->fillAmount = v;
        // The slider value scales to degrees per second: 0 stops the ship, 0.5 gives 120 and 1
        // gives 240.
        if (SceneObject* ship = rt.FindByPath("ShipOver"))
            if (auto* s = ship->GetComponent<Spinner>()) s->degreesPerSecond = 240.0f * v;
    });
}

} // namespace

void BuildRenderDemo(Runtime& runtime) {
    BuildWorld(runtime);
    BuildUI(runtime);
}

} // namespace Engine::Demo
