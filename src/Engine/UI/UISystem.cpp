/*
 * Keeps one sorted list of the graphics on the active canvases and uses it both to draw them and
 * to find what a touch hits. Canvases enter and leave through Add and Remove, and Rebuild lays
 * them out, collects their graphics and sorts them. OnInput marks the list stale and gives each
 * touch to HandleTouch, which finds the target with Raycast and sends events up the hierarchy with
 * Bubble. Handlers may change the scene, so m_dirty is set after each dispatch and the next
 * Raycast rebuilds. DrawOverlay rebuilds once more before drawing.
 */
#include "Engine/UI/UISystem.h"

#include "Engine/Core/RectTransform.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Render/RenderSystem.h"
#include "Engine/Render/Screen.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Graphic.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

UISystem::UISystem(Runtime& runtime) : m_runtime(&runtime) {
    runtime.AddSubsystem(this);
    ConnectOverlay();
    std::vector<Canvas*> canvases;
    // Canvases enabled before this system existed are picked up here; Add ignores one that is
    // already listed.
    runtime.FindObjectsOfType(canvases);
    for (Canvas* c : canvases)
        if (c->IsActiveAndEnabled()) Add(c);
    m_items.reserve(256);
}

UISystem::~UISystem() {
    // After OnShutdown the runtime pointer may dangle, so nothing may be reached through it.
    if (m_runtimeGone) return;
    // The render system may have been replaced or destroyed since, so m_overlayOf is used only if
    // it is still the runtime's current one.
    if (m_overlayOf && RenderSystem::Of(*m_runtime) == m_overlayOf) m_overlayOf->RemoveOverlay(this);
    m_runtime->RemoveSubsystem(this);
}

UISystem* UISystem::Of(Runtime& runtime) {
    return runtime.GetSubsystem<UISystem>();
}

SceneObject* UISystem::FindRoot(Runtime& runtime) {
    return runtime.FindWithTag(kRootTag);
}

void UISystem::OnShutdown(Runtime&) {
    m_runtimeGone = true;
}

void UISystem::ConnectOverlay() {
    RenderSystem* rs = RenderSystem::Of(*m_runtime);
    // This runs at every OnInput, so a render system that arrives later is still found; the
    // comparison keeps the overlay from being added twice to the same one.
    if (rs == m_overlayOf) return;
    if (rs) rs->AddOverlay(this);
    m_overlayOf = rs;
}

void UISystem::Add(Canvas* c) {
    if (std::find(m_canvases.begin(), m_canvases.end(), c) == m_canvases.end()) m_canvases.push_back(c);
    m_dirty = true;
}

void UISystem::Remove(Canvas* c) {
    m_canvases.erase(std::remove(m_canvases.begin(), m_canvases.end(), c), m_canvases.end());
    m_dirty = true;
}

glm::ivec2 UISystem::ScreenSize() const {
    if (RenderSystem* rs = RenderSystem::Of(*m_runtime)) return rs->ScreenSize();
    return {Screen::kDefaultWidth, Screen::kDefaultHeight};
}

void UISystem::LayoutTree(SceneObject* obj) {
    for (size_t i = 0; i < obj->ChildCount(); ++i) {
        SceneObject* child = obj->GetChild(i);
        // An inactive child cuts off its whole subtree. A child without a RectTransform is passed
        // over, but its own children are still laid out.
        if (!child->ActiveSelf()) continue;
        if (RectTransform* r = child->GetRectTransform()) r->UpdateLayout();
        LayoutTree(child);
    }
}

void UISystem::UpdateLayout() {
    const glm::ivec2 screen = ScreenSize();
    for (Canvas* c : m_canvases) {
        // Nested canvases get no scale of their own here; LayoutTree reaches them as part of their
        // root's tree.
        if (!c->IsRootCanvas()) continue;
        // The scale that fits the reference resolution to the screen, between width and height.
        const glm::vec2 ref = glm::max(c->referenceResolution, glm::vec2(1.0f));
        // Blending logarithms makes the mix a ratio: a screen 2 times the reference width and 8
        // times its height, at match 0.5, gives 2^((1 + 3) / 2) = 4, not the plain average 5.
        const float lw = std::log2(screen.x / ref.x), lh = std::log2(screen.y / ref.y);
        const float match = std::clamp(c->matchWidthOrHeight, 0.0f, 1.0f);
        c->m_scale = std::exp2(lw + (lh - lw) * match);
        SceneObject* obj = c->GetSceneObject();
        RectTransform* r = obj->GetRectTransform();
        if (!r) continue;
        // With both anchors at one point, sizeDelta is the full size. Screen size divided by the
        // scale, then scaled up again by localScale, covers the screen exactly.
        r->anchorMin = r->anchorMax = r->pivot = {0.5f, 0.5f};
        r->anchoredPosition = {0, 0};
        r->sizeDelta = glm::vec2(screen) / c->m_scale;
        r->localRotation = glm::quat(1, 0, 0, 0);
        glm::vec3 parentScale = obj->Parent() ? obj->Parent()->GetTransform().LossyScale() : glm::vec3(1.0f);
        // Dividing by the parent's scale cancels it: for a canvas scale of 2 under a parent scaled
        // 0.5, the local scale is 4. The lower bound avoids division by zero.
        r->localScale = glm::vec3(c->m_scale) / glm::max(glm::abs(parentScale), glm::vec3(1e-6f));
        r->SetPosition({screen.x * 0.5f, screen.y * 0.5f, 0.0f});
        LayoutTree(obj);
    }
}

void UISystem::Collect(SceneObject* obj, int layer, bool raycastable) {
    if (!obj->ActiveInHierarchy()) return;
    // Layer and raycastable are settled before any graphic is added, so the order of components on
    // the object does not matter. Both are passed by value, so a change reaches this object and
    // its descendants but not its siblings.
    for (auto& comp : obj->Components()) {
        Component* c = comp.get();
        if (auto* canvas = dynamic_cast<Canvas*>(c); canvas && canvas->IsActiveAndEnabled()) {
            // Such a canvas lifts its subtree into a new layer that is sorted against all others.
            // A root canvas already got its layer in Rebuild.
            if (canvas->overrideSorting && !canvas->IsRootCanvas()) {
                layer = static_cast<int>(m_layers.size());
                m_layers.push_back({canvas->sortingOrder, static_cast<uint32_t>(m_layers.size())});
            }
        } else if (auto* ray = dynamic_cast<GraphicRaycaster*>(c); ray && ray->IsActiveAndEnabled()) {
            raycastable = true;
        }
    }
    for (auto& comp : obj->Components())
        if (auto* g = dynamic_cast<Graphic*>(comp.get()); g && g->IsActiveAndEnabled())
            m_items.push_back({g, layer, static_cast<uint32_t>(m_items.size()), raycastable});
    // Children are collected after their parent, so within a layer they draw on top of it and are
    // hit first.
    for (size_t i = 0; i < obj->ChildCount(); ++i)
        Collect(obj->GetChild(i), layer, raycastable);
}

void UISystem::Rebuild() {
    // Layout comes first because hit tests and drawing through the new list rely on current
    // rectangles.
    UpdateLayout();
    m_layers.clear();
    m_items.clear();
    for (Canvas* c : m_canvases) {
        if (!c->IsRootCanvas() || !c->IsActiveAndEnabled()) continue;
        const int layer = static_cast<int>(m_layers.size());
        m_layers.push_back({c->sortingOrder, static_cast<uint32_t>(m_layers.size())});
        Collect(c->GetSceneObject(), layer, false);
    }
    // Layers by sorting order (ties by scene order), inside a layer scene order. Every key is
    // distinct, so a plain sort (which allocates nothing) gives the one right order.
    std::sort(m_items.begin(), m_items.end(), [this](const Item& a, const Item& b) {
        // Item.layer is an index, not a sorting order. Layers created with orders 0, 5, 0 are
        // drawn first, third, second.
        const Layer& la = m_layers[a.layer];
        const Layer& lb = m_layers[b.layer];
        if (la.order != lb.order) return la.order < lb.order;
        if (la.sequence != lb.sequence) return la.sequence < lb.sequence;
        return a.sequence < b.sequence;
    });
    m_dirty = false;
}

void UISystem::DrawOrder(std::vector<Graphic*>& out) {
    out.clear();
    for (auto& item : m_items)
        out.push_back(item.graphic);
}

Graphic* UISystem::Raycast(glm::vec2 screen) {
    // Several touches in one frame share a list unless an event was dispatched between them.
    if (m_dirty) Rebuild();
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        Graphic* g = it->graphic;
        if (it->raycastable && g->raycastTarget && g->IsActiveAndEnabled() && g->HitTest(screen)) return g;
    }
    return nullptr;
}

bool UISystem::IsPointerOverUI(int pointerId) const {
    for (auto& p : m_pointers)
        if (p.active && p.pointerId == pointerId) return static_cast<bool>(p.pressed);
    return false;
}

namespace {

using Hook = void (Component::*)(PointerEventData&);

// Calls the hook on each component of the object, then its parents, until one uses the event.
// Returns the object where it was used, or null.
SceneObject* Bubble(SceneObject* start, PointerEventData& e, Hook hook) {
    // The same event data serves every event of a pointer, so the mark left by the previous one
    // must be cleared.
    e.used = false;
    for (Ref<SceneObject> obj = start; obj;) {
        SceneObject* o = obj.Get();
        // Handlers may add or remove components, so the size is read again at each step and the
        // references tell whether an object still exists.
        for (size_t i = 0; i < o->Components().size(); ++i) {
            Ref<Component> c = o->Components()[i].get();
            if (!c->IsActiveAndEnabled()) continue;
            (c.Get()->*hook)(e);
            if (!obj) return nullptr; // destroyed by its own handler
        }
        if (e.used) return o;
        obj = o->Parent();
    }
    return nullptr;
}

} // namespace

void UISystem::HandleTouch(const Touch& touch) {
    PointerState* state = nullptr;
    for (auto& p : m_pointers)
        if (p.active && p.pointerId == touch.fingerId) state = &p;
    const double now = m_runtime->GetTime().unscaledTime;

    if (touch.phase == TouchPhase::Began || !state) {
        if (touch.phase != TouchPhase::Began) return; // a touch from before the UI existed
        for (auto& p : m_pointers)
            if (!p.active) {
                state = &p;
                break;
            }
        // With every slot taken, the touch is ignored.
        if (!state) return;
        *state = PointerState{};
        state->active = true;
        state->pointerId = touch.fingerId;
        PointerEventData& d = state->data;
        d.pointerId = touch.fingerId;
        // The press is where the finger went down, even when it moved on within the same frame.
        d.position = d.pressPosition = touch.pressPosition;
        d.pressTime = static_cast<float>(now);
        Graphic* hit = Raycast(touch.pressPosition);
        // The slot stays taken with nothing pressed, so the later moves of this finger send no
        // events, even over a graphic.
        if (!hit) return;
        state->pressed = hit->GetSceneObject();
        state->eligibleForClick = true;
        d.pressTarget = hit->GetSceneObject();
        // The hit object and the one that uses the press can differ, such as a label inside a
        // button. Later events still start at the label, while the button decides what counts as a
        // click.
        SceneObject* consumer = Bubble(hit->GetSceneObject(), d, &Component::OnPointerDown);
        state->consumer = consumer;
        if (consumer) d.pressTarget = consumer;
        m_dirty = true;
        if (touch.position == touch.pressPosition) return;
        // That move follows the press as a move of its own.
    }

    PointerEventData& d = state->data;
    d.delta = touch.position - d.position;
    d.position = touch.position;
    SceneObject* pressed = state->pressed.Get();
    d.pressTarget = state->consumer ? state->consumer.Get() : pressed;

    if ((touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Began) && pressed) {
        // Distance is measured from the press, so slow moves add up: with a threshold of 10, an
        // offset of (6, 8) is just enough. Once begun, a drag rules out a click even if the finger
        // returns.
        if (!state->dragging && glm::length(touch.position - d.pressPosition) >= dragThreshold) {
            state->dragging = true;
            state->eligibleForClick = false;
            d.dragging = true;
            Bubble(pressed, d, &Component::OnBeginDrag);
            m_dirty = true;
        }
        // OnBeginDrag may have destroyed the object, so it is fetched again. The move that starts
        // the drag also sends its own OnDrag.
        if (state->dragging && (pressed = state->pressed.Get()) && d.delta != glm::vec2(0.0f)) {
            Bubble(pressed, d, &Component::OnDrag);
            m_dirty = true;
        }
        return;
    }

    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
        // Up comes first, then either a click or the end of a drag, never both; a canceled touch
        // gets no click. The object is fetched again before each, since a handler may destroy it.
        if (pressed) {
            Bubble(pressed, d, &Component::OnPointerUp);
            m_dirty = true;
        }
        if (state->eligibleForClick && touch.phase == TouchPhase::Ended && (pressed = state->pressed.Get())) {
            SceneObject* taker = state->consumer ? state->consumer.Get() : pressed;
            Graphic* over = Raycast(touch.position);
            SceneObject* overObj = over ? over->GetSceneObject() : nullptr;
            // Releasing on any descendant of the taker counts too, so a press on a button's
            // background may end on its label.
            if (overObj && (overObj == taker || overObj->IsChildOf(taker))) {
                Bubble(pressed, d, &Component::OnPointerClick);
                m_dirty = true;
            }
        }
        if (state->dragging && (pressed = state->pressed.Get())) {
            Bubble(pressed, d, &Component::OnEndDrag);
            m_dirty = true;
        }
        *state = PointerState{};
    }
}

void UISystem::OnInput(Runtime& runtime) {
    ConnectOverlay();
    // Anything may have moved since the last frame, so the first Raycast must not use the old
    // list.
    m_dirty = true;
    InputSystem* input = InputSystem::Of(runtime);
    if (!input || input->TouchCount() == 0) {
        // Pointers whose touch vanished (input removed) end quietly.
        if (!input)
            for (auto& p : m_pointers)
                p = PointerState{};
        return;
    }
    for (int i = 0; i < input->TouchCount(); ++i)
        HandleTouch(input->GetTouch(i));
}

void UISystem::DrawOverlay(DrawList& list) {
    Rebuild();
    list.AddClip({});
    const glm::ivec2 screen = ScreenSize();
    // UI coordinates start at the bottom and this transform flips them to start at the top: on a
    // screen 600 high, y = 100 becomes 500.
    UIDrawContext ctx{list, Affine2D{glm::mat2(1, 0, 0, -1), glm::vec2(0, static_cast<float>(screen.y))}};
    for (auto& item : m_items)
        item.graphic->Draw(ctx);
}

} // namespace Engine::UI
