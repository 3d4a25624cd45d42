/*
 * Keeps one reusable label on a dark plate under the screen's object and drives it with a
 * countdown. Show creates the component and its objects when needed, sets the text, refills the
 * countdown and runs Update once, so the new text appears at full strength straight away. From
 * then on Update fades the plate and the label together and hides them when the time is up.
 */
#include "Varkoss/Screens/HudTip.h"

#include "Engine/Core/RectTransform.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/UI/Image.h"
#include "Varkoss/Screens/GameUI.h"

#include <algorithm>

namespace Varkoss {

namespace {
const Engine::Color BACK_COLOR{0.05f, 0.08f, 0.13f, 0.88f};
}

HudTip* HudTip::Of(const GameUI& screen) {
    return screen.GetSceneObject()->GetComponent<HudTip>();
}

void HudTip::Show(GameUI& screen, const std::string& text) {
    HudTip* tip = Of(screen);
    if (!tip) tip = screen.GetSceneObject()->AddComponent<HudTip>();
    tip->Build();
    Engine::UI::Text* label = tip->m_label.Get();
    if (!label) return;
    label->text = text;
    tip->m_left = TIP_SEC;
    label->GetSceneObject()->Parent()->SetActive(true);
    tip->Update();
}

void HudTip::Build() {
    // Lets Show call this every time: the objects are made only while there is no label.
    if (m_label) return;
    Engine::SceneObject* screen = GetSceneObject();
    Engine::SceneObject* back = screen->GetRuntime().CreateObject("Tip", screen);
    Engine::RectTransform& rect = back->UseRectTransform();
    // Centred, above the rows of buttons at the bottom in either screen shape.
    rect.anchorMin = rect.anchorMax = {0.5f, 0.0f};
    // With the pivot on the lower edge, the 300 units are measured to the bottom of the plate,
    // whatever its height.
    rect.pivot = {0.5f, 0.0f};
    rect.anchoredPosition = {0.0f, 300.0f};
    rect.sizeDelta = {420.0f, 56.0f};
    auto* plate = back->AddComponent<Engine::UI::Image>();
    plate->color = BACK_COLOR;
    plate->raycastTarget = false; // a tip never takes a press meant for the board
    Engine::SceneObject* text = screen->GetRuntime().CreateObject("Label", back);
    Engine::RectTransform& textRect = text->UseRectTransform();
    textRect.anchorMin = {0.0f, 0.0f};
    textRect.anchorMax = {1.0f, 1.0f};
    textRect.sizeDelta = {0.0f, 0.0f};
    auto* label = text->AddComponent<Engine::UI::Text>();
    label->fontSize = 26;
    label->alignment = Engine::UI::TextAnchor::MiddleCenter;
    label->wrap = false;
    label->color = Engine::Color{1.0f, 0.86f, 0.4f, 1.0f};
    label->raycastTarget = false;
    m_label = label;
    back->SetActive(false);
}

std::string HudTip::Text() const {
    const Engine::UI::Text* label = m_label.Get();
    return label && m_left > 0.0f ? label->text : std::string();
}

void HudTip::Update() {
    Engine::UI::Text* label = m_label.Get();
    if (!label) return;
    Engine::SceneObject* back = label->GetSceneObject()->Parent();
    // The countdown may end slightly below zero. The plate is hidden on the update after that,
    // while Text is already empty.
    if (m_left <= 0.0f) {
        if (back->ActiveSelf()) back->SetActive(false);
        return;
    }
    // Above 0.4 s left the clamp holds alpha at 1, so the first 1.2 s are steady. At 0.2 s alpha
    // is 0.5 and the plate's is 0.88 * 0.5 = 0.44.
    const float alpha = std::clamp(m_left / FADE_SEC, 0.0f, 1.0f);
    label->color.a = alpha;
    if (auto* plate = back->GetComponent<Engine::UI::Image>()) plate->color.a = BACK_COLOR.a * alpha;
    m_left -= GetSceneObject()->GetRuntime().GetTime().unscaledDeltaTime;
}

} // namespace Varkoss
