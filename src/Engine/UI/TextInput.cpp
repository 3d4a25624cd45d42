/*
 * Edits one line of UTF-8 text, with the caret counted in characters and converted to a byte
 * offset at the moment of each edit. Focus is a single reference per runtime, so taking it first
 * ends the edit of the field that held it. While focused, Update feeds committed text, the IME
 * composition and the editing keys into the same public methods that code can call. Edits then
 * refresh the label before listeners are told, while LateUpdate redraws it so that the caret
 * blinks.
 */
#include "Engine/UI/TextInput.h"

#include "Engine/Core/PointerEventData.h"
#include "Engine/Core/RectTransform.h"
#include "Engine/Core/RuntimeLocal.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/UI/UISystem.h"

#include <cmath>

namespace Engine::UI {

namespace {

/// The one focused field of a runtime.
struct TextFocus {
    // Being focused is defined as being this reference; fields keep no flag of their own that
    // could disagree with it.
    Ref<TextInput> field;
};

/// Length of the UTF-8 sequence a lead byte starts, 0 for a byte that cannot lead.
size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms, and leads above
    // 0xF4 would pass U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

/// The code point of a whole, well-formed sequence at `s`, or -1.
long Decode(std::string_view s, size_t len) {
    // The caller must make sure that len bytes exist; nothing here checks the view's size.
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    for (size_t i = 1; i < len; ++i)
        if ((b(i) & 0xC0) != 0x80) return -1;
    long cp = 0;
    switch (len) {
    case 1:
        return b(0);
    case 2:
        return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3:
        cp = ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        // Rejects overlong forms and UTF-16 surrogates. E4 B8 AD gives 0x4000 | 0xE00 | 0x2D =
        // U+4E2D and passes.
        return cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF) ? -1 : cp;
    case 4:
        cp = ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
        return cp < 0x10000 || cp > 0x10FFFF ? -1 : cp;
    default:
        return -1;
    }
}

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

std::string TextInput::Clean(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const size_t len = SequenceLength(static_cast<unsigned char>(utf8[i]));
        const long cp = len && i + len <= utf8.size() ? Decode(utf8.substr(i, len), len) : -1;
        if (cp < 0) {
            // Skipping a single byte lets decoding resume at the next valid lead, so one broken
            // byte does not swallow the good characters after it.
            ++i;
            continue;
        }
        // Tabs and line breaks are below 0x20 and go too, which keeps the field to a single line.
        if (cp >= 0x20 && cp != 0x7F) out.append(utf8.substr(i, len));
        i += len;
    }
    return out;
}

size_t TextInput::CharacterCount(std::string_view utf8) {
    size_t n = 0;
    for (char c : utf8)
        if (!IsContinuation(c)) ++n;
    return n;
}

// Counts lead bytes until the wanted character. For a one-byte, a three-byte and a one-byte
// character, indices 0, 1, 2 and 3 give offsets 0, 1, 4 and 5; an index past the end gives the
// text's size.
size_t TextInput::ByteOffset(size_t characters) const {
    size_t i = 0;
    for (size_t seen = 0; i < text.size(); ++i) {
        if (IsContinuation(text[i])) continue;
        if (seen == characters) return i;
        ++seen;
    }
    return text.size();
}

TextInput* TextInput::Focused() {
    TextFocus* focus = RuntimeLocal<TextFocus>::Find();
    return focus ? focus->field.Get() : nullptr;
}

bool TextInput::IsFocused() const {
    return Focused() == this;
}

void TextInput::Focus() {
    if (IsFocused()) return;
    // The other field's onEndEdit runs here, before this field becomes the focused one. The
    // platform is asked for text input later, in Update.
    if (TextInput* other = Focused()) other->Unfocus();
    RuntimeLocal<TextFocus>::Get().field = this;
    m_composition.clear();
    RestartBlink();
    Refresh();
}

void TextInput::Unfocus() {
    if (!IsFocused()) return;
    // The focus is dropped before Refresh so the caret disappears, and before onEndEdit so a
    // listener that calls Unfocus again returns at once.
    RuntimeLocal<TextFocus>::Get().field = nullptr;
    m_composition.clear();
    if (InputSystem* input = Input::System()) input->SetTextInputWanted(false);
    Refresh();
    onEndEdit.Invoke(text);
}

void TextInput::SetTextWithoutNotify(std::string_view value) {
    std::string clean = Clean(value);
    if (characterLimit > 0) {
        // Cut at a character boundary.
        size_t seen = 0, i = 0;
        for (; i < clean.size(); ++i) {
            if (IsContinuation(clean[i])) continue;
            // Stops on the lead byte of the first character over the limit, keeping the previous
            // character's continuation bytes: a limit of 2 on characters of 1, 3 and 1 bytes cuts
            // at byte 4.
            if (seen == static_cast<size_t>(characterLimit)) break;
            ++seen;
        }
        clean.resize(i);
    }
    text = std::move(clean);
    m_caret = CharacterCount(text);
    Refresh();
}

void TextInput::SetText(std::string_view value) {
    const std::string before = text;
    SetTextWithoutNotify(value);
    // Compares the cleaned and cut result, so input that differs only in dropped characters raises
    // no event.
    if (text != before) onValueChanged.Invoke(text);
}

void TextInput::SetCaretPosition(size_t characters) {
    m_caret = std::min(characters, CharacterCount(text));
    RestartBlink();
}

void TextInput::Insert(std::string_view utf8) {
    std::string add = Clean(utf8);
    if (characterLimit > 0) {
        const size_t have = CharacterCount(text);
        // The test comes before the subtraction because the counts are unsigned. A limit of 5 with
        // 3 characters leaves room for 2; text already over the limit gets no more but is not
        // shortened.
        const size_t room = have >= static_cast<size_t>(characterLimit) ? 0 : characterLimit - have;
        size_t seen = 0, i = 0;
        for (; i < add.size(); ++i) {
            if (IsContinuation(add[i])) continue;
            if (seen == room) break;
            ++seen;
        }
        add.resize(i);
    }
    if (add.empty()) return;
    text.insert(ByteOffset(m_caret), add);
    m_caret += CharacterCount(add);
    Changed();
}

void TextInput::Backspace() {
    if (m_caret == 0) return;
    // Both offsets are taken before erasing, so all bytes of a multi-byte character go together.
    const size_t from = ByteOffset(m_caret - 1), to = ByteOffset(m_caret);
    text.erase(from, to - from);
    --m_caret;
    Changed();
}

void TextInput::DeleteForward() {
    if (m_caret >= CharacterCount(text)) return;
    const size_t from = ByteOffset(m_caret), to = ByteOffset(m_caret + 1);
    text.erase(from, to - from);
    Changed();
}

void TextInput::Submit() {
    // Listeners of onSubmit run while the field still has the focus; onEndEdit follows from
    // Unfocus.
    onSubmit.Invoke(text);
    Unfocus();
}

void TextInput::Changed() {
    RestartBlink();
    Refresh();
    onValueChanged.Invoke(text);
}

void TextInput::RestartBlink() {
    // Moving the start of the blink to now makes the caret visible right after an edit or caret
    // move.
    if (Runtime* rt = Runtime::TryCurrent()) m_blinkStart = rt->GetTime().unscaledTime;
}

bool TextInput::CaretShown() const {
    if (!IsFocused()) return false;
    Runtime* rt = Runtime::TryCurrent();
    if (!rt || caretBlinkSeconds <= 0.0f) return true;
    // With 0.5 seconds the cycle lasts 1 second: 1.3 seconds after a restart the phase is 0.3 and
    // the caret shows, at 1.7 it is 0.7 and hidden.
    const double phase = std::fmod(rt->GetTime().unscaledTime - m_blinkStart, 2.0 * caretBlinkSeconds);
    return phase < caretBlinkSeconds;
}

std::string TextInput::DisplayText() const {
    const size_t at = ByteOffset(m_caret);
    // The composition is added for display alone; it enters the text once the input system
    // delivers it as committed.
    std::string shown = text.substr(0, at) + m_composition;
    if (CaretShown()) shown += "|";
    return shown + text.substr(at);
}

void TextInput::Refresh() {
    if (Text* label = textComponent.Get()) {
        label->richText = false; // what the player types is shown as typed
        label->text = DisplayText();
    }
    if (SceneObject* hint = placeholder.Get())
        hint->SetActive(text.empty() && m_composition.empty() && !IsFocused());
}

void TextInput::Awake() {
    // Authored text passes the same cleaning and limit as later input, without raising an event.
    SetTextWithoutNotify(text);
}

void TextInput::Start() {
    // By Start the placeholder is known, so the default label is not mistaken for it.
    if (!textComponent)
        for (size_t i = 0; i < GetSceneObject()->ChildCount() && !textComponent; ++i) {
            SceneObject* child = GetSceneObject()->GetChild(i);
            if (child != placeholder.Get())
                if (auto* label = child->GetComponent<Text>()) textComponent = label;
        }
    Refresh();
}

void TextInput::Update() {
    if (!IsFocused()) return;
    InputSystem* input = Input::System();
    if (!input) return;
    if (!interactable) {
        Unfocus();
        return;
    }
    if (!input->TextThisFrame().empty()) Insert(input->TextThisFrame());
    if (input->Composition() != m_composition) {
        m_composition = input->Composition();
        RestartBlink();
    }
    // While the IME composes, these keys are its own.
    if (m_composition.empty()) {
        if (input->GetKeyDown(KeyCode::Backspace)) Backspace();
        if (input->GetKeyDown(KeyCode::Delete)) DeleteForward();
        // The caret is unsigned: 0 - 1 would wrap to a huge index, which SetCaretPosition would
        // clamp to the end of the text.
        if (input->GetKeyDown(KeyCode::LeftArrow) && m_caret > 0) SetCaretPosition(m_caret - 1);
        if (input->GetKeyDown(KeyCode::RightArrow)) SetCaretPosition(m_caret + 1);
        if (input->GetKeyDown(KeyCode::Home)) SetCaretPosition(0);
        if (input->GetKeyDown(KeyCode::End)) SetCaretPosition(CharacterCount(text));
        if (input->GetKeyDown(KeyCode::Return)) {
            Submit();
            // Returning here, as after each Unfocus below, keeps the last line from asking for
            // text input again once the edit is over.
            return;
        }
    }
    // A press that lands anywhere but on this field ends the edit.
    UISystem* ui = UISystem::Of(GetSceneObject()->GetRuntime());
    for (int i = 0; i < input->TouchCount(); ++i) {
        const Touch& touch = input->GetTouch(i);
        if (touch.phase != TouchPhase::Began) continue;
        Graphic* hit = ui ? ui->Raycast(touch.position) : nullptr;
        SceneObject* obj = hit ? hit->GetSceneObject() : nullptr;
        // Hits on descendants, such as the label, count as the field itself. A press that hits no
        // graphic ends the edit as well.
        if (!obj || (obj != GetSceneObject() && !obj->IsChildOf(GetSceneObject()))) {
            Unfocus();
            return;
        }
    }
    glm::vec4 area(0.0f);
    if (const RectTransform* rect = GetSceneObject()->GetRectTransform()) {
        glm::vec3 c[4];
        rect->WorldCorners(c);
        // Origin, width and height, taking c[0] and c[2] as opposite corners. Without a
        // RectTransform the area stays zero.
        area = {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    }
    input->SetTextInputWanted(true, area);
}

void TextInput::LateUpdate() {
    // The caret blinks.
    if (IsFocused()) Refresh();
}

void TextInput::OnDisable() {
    Unfocus();
}

void TextInput::OnDestroy() {
    Unfocus();
}

void TextInput::OnPointerDown(PointerEventData& e) {
    // The press is claimed even when not interactable; the focus waits for the click.
    e.used = true;
}

void TextInput::OnPointerClick(PointerEventData& e) {
    e.used = true;
    if (interactable && IsActiveAndEnabled()) Focus();
}

} // namespace Engine::UI
