#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Object.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIEvent.h"

#include <string>
#include <string_view>

namespace Engine::UI {

/// A single-line text field. A tap gives it the focus; while focused it takes the text the input
/// system delivers (typed keys, an IME's committed words: UTF-8, Chinese included) at its caret,
/// shows what the IME is still composing at the caret, and reads Backspace and Delete (one whole
/// character each), Left/Right/Home/End (the caret) and Enter (submit, which also ends the edit).
/// A press anywhere else ends the edit. `characterLimit` counts characters, not bytes. The text
/// shows in `textComponent` (with a blinking caret while focused); `placeholder` shows while the
/// field is empty and not being edited. Headless, text comes in through InputSystem::InjectText.
class TextInput : public Component {
public:
    std::string text;
    /// Most characters the text may hold; 0: no limit.
    int characterLimit = 0;
    bool interactable = true;
    /// Where the text shows; by default the first label on a child.
    Ref<Text> textComponent;
    Ref<SceneObject> placeholder;
    /// Seconds the caret is shown, then hidden, in turn.
    float caretBlinkSeconds = 0.5f;

    UIEvent<const std::string&> onValueChanged;
    /// Enter: the text as it stands.
    UIEvent<const std::string&> onSubmit;
    /// The edit ended (Enter, a press elsewhere, the field hidden).
    UIEvent<const std::string&> onEndEdit;

    /// The current runtime's focused field, or null.
    static TextInput* Focused();
    bool IsFocused() const;
    /// Takes the focus (from any other field) and asks the platform for text input.
    void Focus();
    /// Ends the edit (onEndEdit) when focused.
    void Unfocus();

    /// Sets the text (control characters dropped, cut at the limit); caret to the end.
    void SetText(std::string_view value);
    void SetTextWithoutNotify(std::string_view value);
    /// Characters before the caret.
    size_t CaretPosition() const { return m_caret; }
    void SetCaretPosition(size_t characters);
    /// What the IME is composing (not part of the text yet).
    const std::string& Composition() const { return m_composition; }
    /// Inserts at the caret as many whole characters as the limit leaves room for.
    void Insert(std::string_view utf8);
    /// Removes the character before the caret.
    void Backspace();
    /// Removes the character after the caret.
    void DeleteForward();
    /// onSubmit, then the edit ends.
    void Submit();
    /// What the label shows: the text, the composition at the caret and the caret when shown.
    std::string DisplayText() const;

    /// Characters (code points) in valid UTF-8.
    static size_t CharacterCount(std::string_view utf8);
    /// Valid UTF-8 of a single line: malformed bytes and control characters dropped.
    static std::string Clean(std::string_view utf8);

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;

    template <class V> void VisitFields(V& v) {
        v("text", text);
        v("characterLimit", characterLimit);
        v("interactable", interactable);
        v("textComponent", textComponent);
        v("placeholder", placeholder);
        v("caretBlinkSeconds", caretBlinkSeconds);
    }

private:
    /// Byte offset of a character index.
    size_t ByteOffset(size_t characters) const;
    void Changed();
    void RestartBlink();
    void Refresh();
    bool CaretShown() const;

    size_t m_caret = 0;
    std::string m_composition;
    double m_blinkStart = 0.0;
};

} // namespace Engine::UI
