/*
 * Gathers log messages into one string, newest first, and shows it in a panel with two buttons
 * built at startup. Messages and button clicks change only the plain fields and raise m_dirty;
 * LateUpdate then copies them into the scene objects, so many messages in one frame cost a single
 * label update. The log subscription made in Awake must be ended in OnDestroy, because its
 * callback holds a bare pointer to this component.
 */
#include "GameBase/DebugInfoHelper.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/RectTransform.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Render/RenderSystem.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

namespace GameBase {
namespace {
// Drop whole characters only: never cut a UTF-8 sequence in half.
size_t CharBoundaryAtOrBefore(const std::string& text, size_t pos) {
    // Bytes of the form 10xxxxxx continue a character, so the position steps back to its lead
    // byte. In a text that is one two-byte character, position 1 becomes 0. A position at the end
    // has no byte to test and is returned unchanged.
    while (pos > 0 && pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80)
        --pos;
    return pos;
}
} // namespace

// Lengths are counted in bytes, and the trim runs before the insert, so the new entry is never cut
// and the text may end above the limit. With the defaults, 50200 bytes are first cut to at most
// 49200.
void DebugInfoHelper::AddEntry(const char* typeName, std::string_view message, std::string_view stackTrace) {
    if (static_cast<int>(logText.size()) > maxTextLength && removeTextLength > 0) {
        // The sizes are unsigned, so a removal larger than the text must give 0 instead of
        // wrapping round to a huge length.
        const size_t keep = logText.size() > static_cast<size_t>(removeTextLength)
                                ? logText.size() - static_cast<size_t>(removeTextLength)
                                : 0;
        logText.resize(CharBoundaryAtOrBefore(logText, keep));
    }
    std::string entry;
    // The extra 16 bytes leave room for the type name, the colon and the two newlines.
    entry.reserve(message.size() + stackTrace.size() + 16);
    entry.append(typeName).append(":").append(message).append("\n").append(stackTrace).append("\n");
    logText.insert(0, entry);
    m_dirty = true;
}

void DebugInfoHelper::ToggleLog() {
    isShowLog = !isShowLog;
    m_dirty = true;
}

void DebugInfoHelper::Clear() {
    logText.clear();
    m_dirty = true;
}

Engine::SceneObject* DebugInfoHelper::MakeBox(const char* name, const PixelRect& rect) {
    Engine::SceneObject* obj = GetSceneObject()->GetRuntime().CreateObject(name, GetSceneObject());
    Engine::RectTransform& r = obj->UseRectTransform();
    // Top-left anchored, so the rectangle stays in pixels from the top-left corner.
    r.anchorMin = r.anchorMax = {0.0f, 1.0f};
    r.pivot = {0.0f, 1.0f};
    // The rectangle's y grows downwards while the anchored position grows upwards, hence the sign
    // change: y = 100 becomes -100.
    r.anchoredPosition = {rect.x, -rect.y};
    r.sizeDelta = {rect.width, rect.height};
    return obj;
}

Engine::SceneObject* DebugInfoHelper::MakeButton(const char* label, const PixelRect& rect,
                                                 void (DebugInfoHelper::*onClick)()) {
    Engine::SceneObject* obj = MakeBox(label, rect);
    auto* image = obj->AddComponent<Engine::UI::Image>();
    image->color = Engine::Color{0.2f, 0.2f, 0.25f, 0.85f};
    auto* button = obj->AddComponent<Engine::UI::Button>();
    button->targetGraphic = image;
    // The click handler goes through a Ref and tests it on each click, so it does nothing once the
    // Ref no longer yields the helper.
    Engine::Ref<DebugInfoHelper> self(this);
    button->onClick.AddListener([self, onClick] {
        if (DebugInfoHelper* helper = self.Get()) (helper->*onClick)();
    });
    Engine::SceneObject* textObj = GetSceneObject()->GetRuntime().CreateObject("Label", obj);
    Engine::RectTransform& r = textObj->UseRectTransform();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.sizeDelta = {0, 0};
    auto* text = textObj->AddComponent<Engine::UI::Text>();
    text->text = label;
    text->fontSize = 32;
    text->alignment = Engine::UI::TextAnchor::MiddleCenter;
    return obj;
}

void DebugInfoHelper::Awake() {
    // No stack trace is passed, so each entry ends with an empty line. The returned number is
    // needed to unsubscribe.
    m_subscription = Engine::Log::Subscribe([this](Engine::LogType type, std::string_view message) {
        AddEntry(Engine::Log::TypeName(type), message);
    });
    // A canvas of its own at one unit per screen pixel, drawn over everything.
    Engine::SceneObject* obj = GetSceneObject();
    obj->UseRectTransform();
    auto* canvas = obj->AddComponent<Engine::UI::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = 30000;
    canvas->matchWidthOrHeight = 0.0f;
    if (auto* render = obj->GetRuntime().GetSubsystem<Engine::RenderSystem>()) {
        const glm::ivec2 screen = render->ScreenSize();
        // Without a render system or a positive screen size, the canvas keeps its own default
        // resolution.
        if (screen.x > 0 && screen.y > 0) canvas->referenceResolution = glm::vec2(screen);
    }
    obj->AddComponent<Engine::UI::GraphicRaycaster>();
    MakeButton("Log", logButtonRect, &DebugInfoHelper::ToggleLog);
    MakeButton("Clear", clearButtonRect, &DebugInfoHelper::Clear);
    Engine::SceneObject* area = MakeBox("LogArea", logAreaRect);
    auto* back = area->AddComponent<Engine::UI::Image>();
    back->color = Engine::Color{0, 0, 0, 0.7f};
    Engine::SceneObject* labelObj = obj->GetRuntime().CreateObject("Text", area);
    Engine::RectTransform& r = labelObj->UseRectTransform();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    // With anchors stretched over the area, a negative size delta shrinks the text box: a 700 by
    // 500 area leaves 684 by 484.
    r.sizeDelta = {-16, -16};
    auto* label = labelObj->AddComponent<Engine::UI::Text>();
    label->fontSize = 18;
    label->richText = false; // log lines are shown as they are
    m_logArea = area;
    m_logLabel = label;
}

// m_dirty starts out true, so the first call already applies isShowLog and hides the panel by
// default.
void DebugInfoHelper::LateUpdate() {
    if (!m_dirty) return;
    m_dirty = false;
    if (Engine::SceneObject* area = m_logArea.Get()) area->SetActive(isShowLog);
    if (Engine::UI::Text* label = m_logLabel.Get()) label->text = logText;
}

void DebugInfoHelper::OnDestroy() {
    if (m_subscription) Engine::Log::Unsubscribe(m_subscription);
    // Zero marks "not subscribed", which the test above relies on.
    m_subscription = 0;
}

} // namespace GameBase
