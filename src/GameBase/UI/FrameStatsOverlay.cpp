/*
 * Builds a small tree of canvas, panel and label once per runtime, then averages frame times into
 * the label. The component sits on the root, which stays active, while SetShown switches only the
 * panel, so Update still runs and hears the key when the counter is hidden. Update gathers time,
 * frame count and longest frame until a window is full, writes one line and starts again. SetShown
 * clears the same counters, so a reading never mixes in frames from before the counter was shown.
 */
#include "GameBase/UI/FrameStatsOverlay.h"

#include "Engine/Core/RectTransform.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace GameBase::UI {

// An overlay already in the runtime is returned as it is, so calling this again adds no second
// root.
FrameStatsOverlay* FrameStatsOverlay::Install(Engine::Runtime& runtime) {
    std::vector<FrameStatsOverlay*> found;
    runtime.FindObjectsOfType(found);
    if (!found.empty()) return found.front();

    Engine::SceneObject* root = runtime.CreateObject("FrameStats");
    root->SetKeepAlive(true);
    root->UseRectTransform();
    auto* canvas = root->AddComponent<Engine::UI::Canvas>();
    canvas->sortingOrder = SORTING_ORDER;

    Engine::SceneObject* panel = runtime.CreateObject("Panel", root);
    Engine::RectTransform& rect = panel->UseRectTransform();
    // Top right, under the battle screen's top panels and clear of the cards in the middle.
    rect.anchorMin = rect.anchorMax = rect.pivot = {1.0f, 1.0f};
    // Anchor and pivot are the top right corner, so negative offsets move the panel inward: 16
    // units left and 136 down.
    rect.anchoredPosition = {-16.0f, -136.0f};
    rect.sizeDelta = {280.0f, 30.0f};
    auto* back = panel->AddComponent<Engine::UI::Image>();
    back->color = Engine::Color{0.0f, 0.0f, 0.0f, 0.6f};
    back->raycastTarget = false;

    Engine::SceneObject* text = runtime.CreateObject("Label", panel);
    Engine::RectTransform& textRect = text->UseRectTransform();
    textRect.anchorMin = {0.0f, 0.0f};
    textRect.anchorMax = {1.0f, 1.0f};
    // The size is added to the stretched anchors: the label is 280 - 12 = 268 units wide.
    textRect.sizeDelta = {-12.0f, 0.0f};
    auto* label = text->AddComponent<Engine::UI::Text>();
    label->fontSize = 20;
    label->alignment = Engine::UI::TextAnchor::MiddleLeft;
    label->wrap = false;
    label->color = Engine::Color{0.6f, 1.0f, 0.6f, 1.0f};
    label->raycastTarget = false;

    auto* stats = root->AddComponent<FrameStatsOverlay>();
    stats->m_label = label;
    // Needs m_label set first, since SetShown returns early without a label and would leave the
    // panel visible.
    stats->SetShown(false);
    return stats;
}

bool FrameStatsOverlay::Shown() const {
    const Engine::UI::Text* label = m_label.Get();
    return label && label->GetSceneObject()->Parent()->ActiveSelf();
}

void FrameStatsOverlay::SetShown(bool shown) {
    Engine::UI::Text* label = m_label.Get();
    if (!label) return;
    label->GetSceneObject()->Parent()->SetActive(shown);
    m_reading.clear();
    label->text = "… fps";
    m_elapsed = 0.0f;
    m_longest = 0.0f;
    m_frames = 0;
}

void FrameStatsOverlay::Update() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::F3)) SetShown(!Shown());
    if (!Shown()) return;
    const float dt = GetSceneObject()->GetRuntime().GetTime().unscaledDeltaTime;
    m_elapsed += dt;
    m_longest = std::max(m_longest, dt);
    ++m_frames;
    if (m_elapsed < WINDOW_SEC) return;
    char line[64];
    // At least one frame and WINDOW_SEC seconds have been counted here, so neither division meets
    // a zero. For 31 frames over 0.51 s the mean is about 0.01645 s, printed as 61 fps and 16.5
    // ms.
    const float mean = m_elapsed / static_cast<float>(m_frames);
    std::snprintf(line, sizeof line, "%.0f fps  %.1f ms (max %.1f)", 1.0f / mean, mean * 1000.0f,
                  m_longest * 1000.0f);
    m_reading = line;
    if (Engine::UI::Text* label = m_label.Get()) label->text = m_reading;
    m_elapsed = 0.0f;
    m_longest = 0.0f;
    m_frames = 0;
}

} // namespace GameBase::UI
