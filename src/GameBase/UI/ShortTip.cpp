/*
 * Shows a one-line message, either through an installed shower or on a plate built under the UI
 * root. Show finds or adds the component, lets Build make the plate and label, sets the text and
 * restarts m_left; Update then counts m_left down, fades the plate and hides it. The component
 * sits on the root and switches only the child plate, so hiding the tip does not stop its own
 * Update.
 */
#include "GameBase/UI/ShortTip.h"

#include "Engine/Core/RectTransform.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/RuntimeLocal.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/UISystem.h"
#include "GameBase/UI/UIManager.h"

#include <algorithm>

namespace GameBase::UI {

namespace {
const Engine::Color BACK_COLOR{0.1f, 0.15f, 0.22f, 1.0f};

// Kept per runtime through RuntimeLocal, so a shower set in one runtime does not take the lines of
// another.
struct TipRoute {
    ShortTip::Shower shower;
};

// Prefers the root the UIManager already holds and searches only when it has none. Null when no
// runtime is current.
Engine::SceneObject* UiRoot() {
    Engine::Runtime* rt = Engine::Runtime::TryCurrent();
    if (!rt) return nullptr;
    if (Engine::SceneObject* root = UIManager::Instance()->UIRoot.Get()) return root;
    return Engine::UI::UISystem::FindRoot(*rt);
}
} // namespace

void ShortTip::SetShower(Shower shower) {
    Engine::RuntimeLocal<TipRoute>::Get().shower = std::move(shower);
}

ShortTip* ShortTip::Current() {
    Engine::SceneObject* root = UiRoot();
    return root ? root->GetComponent<ShortTip>() : nullptr;
}

void ShortTip::Show(const std::string& text) {
    if (const Shower& shower = Engine::RuntimeLocal<TipRoute>::Get().shower) {
        shower(text);
        return;
    }
    Engine::SceneObject* root = UiRoot();
    if (!root) return;
    ShortTip* tip = root->GetComponent<ShortTip>();
    if (!tip) tip = root->AddComponent<ShortTip>();
    tip->Build();
    Engine::UI::Text* label = tip->m_label.Get();
    if (!label) return;
    label->text = text;
    tip->m_left = TIP_SEC;
    label->GetSceneObject()->Parent()->SetActive(true);
    // Run once at once to bring the alpha back to full: a plate reused after a fade still carries
    // its last, nearly clear colour.
    tip->Update();
}

void ShortTip::Build() {
    // Makes the plate only once; if the label has been destroyed the Ref is null and a new one is
    // built.
    if (m_label) return;
    Engine::SceneObject* root = GetSceneObject();
    Engine::Runtime& rt = root->GetRuntime();
    Engine::SceneObject* back = rt.CreateObject("ShortTip", root);
    Engine::RectTransform& rect = back->UseRectTransform();
    // The middle of the screen, where the eye is, in either screen shape.
    rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
    rect.pivot = {0.5f, 0.5f};
    rect.sizeDelta = {440.0f, 64.0f};
    auto* layer = back->AddComponent<Engine::UI::Canvas>();
    layer->overrideSorting = true;
    layer->sortingOrder = SORTING_ORDER;
    auto* plate = back->AddComponent<Engine::UI::Image>();
    plate->color = BACK_COLOR;
    plate->raycastTarget = false; // never takes a press meant for the window under it
    Engine::SceneObject* text = rt.CreateObject("Label", back);
    Engine::RectTransform& textRect = text->UseRectTransform();
    textRect.anchorMin = {0.0f, 0.0f};
    textRect.anchorMax = {1.0f, 1.0f};
    textRect.sizeDelta = {-24.0f, 0.0f};
    auto* label = text->AddComponent<Engine::UI::Text>();
    label->fontSize = 28;
    label->alignment = Engine::UI::TextAnchor::MiddleCenter;
    label->wrap = false;
    label->color = Engine::Color{1.0f, 0.86f, 0.4f, 1.0f};
    label->raycastTarget = false;
    m_label = label;
    // Hidden until Show has put a text on it.
    back->SetActive(false);
}

std::string ShortTip::Text() const {
    const Engine::UI::Text* label = m_label.Get();
    // The time left decides, because the label keeps its old text after the plate is hidden.
    return label && m_left > 0.0f ? label->text : std::string();
}

void ShortTip::Update() {
    Engine::UI::Text* label = m_label.Get();
    if (!label) return;
    Engine::SceneObject* back = label->GetSceneObject()->Parent();
    if (m_left <= 0.0f) {
        if (back->ActiveSelf()) back->SetActive(false);
        return;
    }
    // Full until the last FADE_SEC seconds: with 1.6 s left, 1.6 / 0.4 = 4 is clamped to 1, and
    // with 0.1 s left the alpha is 0.25.
    const float alpha = std::clamp(m_left / FADE_SEC, 0.0f, 1.0f);
    label->color.a = alpha;
    if (auto* plate = back->GetComponent<Engine::UI::Image>()) plate->color.a = BACK_COLOR.a * alpha;
    m_left -= GetSceneObject()->GetRuntime().GetTime().unscaledDeltaTime;
}

} // namespace GameBase::UI
