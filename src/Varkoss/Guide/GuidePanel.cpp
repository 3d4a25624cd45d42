/*
 * Lays the tutorial's text box and highlight frame over the rest of the interface, turning screen
 * pixels into the panel's own units. Focus measures the target and the panel with ScreenRect,
 * divides by Scale and writes the frame's rectangle, while the text methods work in panel units
 * from the start and pass through Clamp. Open hides the box, the frame and the arrow, so each Show
 * method switches on what it needs.
 */
#include "Varkoss/Guide/GuidePanel.h"

#include "Engine/Core/RectTransform.h"
#include "Engine/Core/Runtime.h"
#include "Engine/UI/UISystem.h"

#include <algorithm>

namespace Varkoss {
namespace {

void SetShown(Engine::SceneObject* obj, bool shown) {
    if (obj && obj->ActiveSelf() != shown) obj->SetActive(shown);
}

Engine::RectTransform* RectOf(Engine::SceneObject* obj) {
    return obj ? obj->GetRectTransform() : nullptr;
}

} // namespace

void GuidePanel::Open() {
    UIPanel::Open();
    SetToTop(SORT_ORDER);
    StopAnimations();
    SetShown(textContainer.Get(), false);
    SetShown(hightLightRect.Get(), false);
    // The arrow is hidden apart from its frame: Focus shows the frame again for a control to tap,
    // and the arrow must not appear with it.
    if (Engine::SceneObject* frame = hightLightRect.Get()) SetShown(frame->Find("Arrow"), false);
}

void GuidePanel::Close() {
    StopAnimations();
    UIPanel::Close();
}

// Going back to time 0 after the stop keeps an animation cut off half-way from leaving its pose
// for the next time the panel is used.
void GuidePanel::StopAnimations() {
    if (auto* blink = hightLightBlink.Get()) {
        blink->Stop();
        blink->Sample(0.0f);
    }
    if (auto* swipe = guideSwipe.Get()) {
        swipe->Stop();
        swipe->Sample(0.0f);
    }
}

void GuidePanel::ScreenRect(const Engine::SceneObject& target, glm::vec2& min, glm::vec2& max) {
    // The layout is brought up to date first, since a target moved or shown this frame could still
    // report its old corners.
    if (auto* ui = Engine::UI::UISystem::Of(target.GetRuntime())) ui->UpdateLayout();
    const Engine::RectTransform* rect = target.GetRectTransform();
    // An object without a rectangle counts as a point, so a frame focused on it gets size zero.
    if (!rect) {
        min = max = glm::vec2(target.GetTransform().Position());
        return;
    }
    // UI world space is screen pixels.
    glm::vec3 corners[4];
    rect->WorldCorners(corners);
    // Corners 0 and 2 lie opposite each other; taking the smaller and larger value per axis keeps
    // min below max even for a mirrored rectangle.
    min = glm::min(glm::vec2(corners[0]), glm::vec2(corners[2]));
    max = glm::max(glm::vec2(corners[0]), glm::vec2(corners[2]));
}

// Compares the panel's width on screen with its width in units: 1920 pixels for 1280 units gives
// 1.5. The fallback of 1 keeps Focus from dividing by zero.
float GuidePanel::Scale() const {
    const Engine::RectTransform* rect = GetSceneObject()->GetRectTransform();
    if (!rect || rect->Size().x <= 0.0f) return 1.0f;
    glm::vec2 min, max;
    ScreenRect(*GetSceneObject(), min, max);
    return max.x > min.x ? (max.x - min.x) / rect->Size().x : 1.0f;
}

glm::vec2 GuidePanel::Clamp(const glm::vec2& position) const {
    const Engine::RectTransform* panel = GetSceneObject()->GetRectTransform();
    const Engine::RectTransform* box = RectOf(textContainer.Get());
    if (!panel || !box) return position;
    // A panel of 800 x 600 and a box of 200 x 100 leave room (292, 242) either way from the
    // middle, so x = 350 becomes 292. A box larger than the panel gets room 0 and is centred on
    // that axis.
    const glm::vec2 room = glm::max((panel->Size() - box->Size()) * 0.5f - SCREEN_MARGIN, glm::vec2(0.0f));
    return glm::clamp(position, -room, room);
}

void GuidePanel::ShowText(const std::string& content, const glm::vec2& position) {
    Engine::SceneObject* box = textContainer.Get();
    if (!box) return;
    if (auto* text = guideText.Get()) text->text = content;
    SetShown(box, true);
    if (Engine::RectTransform* rect = box->GetRectTransform()) {
        // Centred anchors and pivot make anchoredPosition count from the middle, which is the
        // origin Clamp works with.
        rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0.5f};
        // A box beside a control at the screen's edge would hang off it: it stays on screen.
        rect->anchoredPosition = Clamp(position);
        rect->UpdateLayout();
    }
}

void GuidePanel::ShowTextOnTop(const std::string& content, const Engine::SceneObject& target) {
    const Engine::RectTransform* rect = target.GetRectTransform();
    const Engine::RectTransform* box = RectOf(textContainer.Get());
    if (!rect || !box) return ShowText(content);
    // Half of both heights lifts the box until its lower edge meets the target's upper edge: 100
    // and 60 units give a lift of 80.
    ShowText(content, rect->anchoredPosition + glm::vec2(0.0f, rect->Size().y + box->Size().y) * 0.5f);
}

void GuidePanel::ShowTextOnLeft(const std::string& content, const Engine::SceneObject& target) {
    const Engine::RectTransform* rect = target.GetRectTransform();
    const Engine::RectTransform* box = RectOf(textContainer.Get());
    if (!rect || !box) return ShowText(content);
    const glm::vec2 left =
        Clamp(rect->anchoredPosition - glm::vec2(rect->Size().x + box->Size().x, 0.0f) * 0.5f);
    // A narrow screen has no room beside the target: above it, rather than over it.
    const glm::vec2 gap = glm::abs(left - rect->anchoredPosition) - (rect->Size() + box->Size()) * 0.5f;
    // A gap is negative where the two rectangles overlap on that axis, and only an overlap on both
    // axes means the box covers the target.
    if (gap.x < 0.0f && gap.y < 0.0f) return ShowTextOnTop(content, target);
    ShowText(content, left);
}

void GuidePanel::Focus(const Engine::SceneObject& target) {
    Engine::SceneObject* frame = hightLightRect.Get();
    Engine::RectTransform* rect = RectOf(frame);
    if (!rect) return;
    SetShown(frame, true);
    glm::vec2 min, max, panelMin, panelMax;
    ScreenRect(target, min, max);
    ScreenRect(*GetSceneObject(), panelMin, panelMax);
    const float scale = Scale();
    rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0.5f};
    // Half the difference of the sums is the distance between the two centres in pixels. A target
    // from 300 to 600 on a panel from 0 to 1920 at scale 1.5 lands at (900 - 1920) / 2 / 1.5 =
    // -340 units.
    rect->anchoredPosition = ((min + max) - (panelMin + panelMax)) * 0.5f / scale;
    // With both anchors at one point, sizeDelta is the size itself: 300 pixels at scale 1.5 become
    // 200 units.
    rect->sizeDelta = (max - min) / scale;
    rect->UpdateLayout();
}

void GuidePanel::ShowClickTarget(const Engine::SceneObject& target) {
    Focus(target);
    if (auto* blink = hightLightBlink.Get()) blink->Play();
}

void GuidePanel::ShowDragTarget(const Engine::SceneObject& target) {
    Focus(target);
    if (Engine::SceneObject* frame = hightLightRect.Get()) SetShown(frame->Find("Arrow"), true);
    if (auto* swipe = guideSwipe.Get()) swipe->Play();
}

} // namespace Varkoss
