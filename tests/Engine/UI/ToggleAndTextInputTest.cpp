/*
 * Drives the Toggle and TextInput widgets with injected clicks, keys, text and IME compositions,
 * then checks their state and the callbacks they raise. Injected input is taken up by the frames
 * that follow, so a Step comes between it and the checks, while direct calls such as SetText or
 * DeleteForward are checked with no frame in between. Widgets are built with the shared fixture's
 * Box and hit by screen position, so the tapped points have to match the rectangles.
 */
#include "Engine/UI/Text.h"
#include "Engine/UI/TextInput.h"
#include "Engine/UI/Toggle.h"
#include "UIFixture.h"

namespace {

using Engine::UI::TextInput;

class ToggleAndTextInputTest : public UITest::UITestBase {
protected:
    /// A 200 × 40 field at (200, 300) with a label and a placeholder.
    TextInput* Field(int limit = 0) {
        // Spans x 100 to 300 and y 280 to 320, so a tap at (200, 300) hits it and one at (50, 50)
        // misses.
        Engine::SceneObject* box = Box("Field", nullptr, {200, 300}, {200, 40});
        box->AddComponent<Engine::UI::Image>();
        Engine::SceneObject* hint = Box("Placeholder", box, {0, 0}, {200, 40});
        hint->AddComponent<Engine::UI::Text>()->text = "名字";
        Box("Label", box, {0, 0}, {200, 40})->AddComponent<Engine::UI::Text>();
        auto* field = box->AddComponent<TextInput>();
        field->placeholder = hint;
        // The default of 0 leaves the length open: one test holds five characters with it.
        field->characterLimit = limit;
        return field;
    }
    void Tap(glm::vec2 at) {
        input->InjectClick(at);
        Step(3);
    }
};

TEST_F(ToggleAndTextInputTest, ATapFlipsTheToggleAndReportsEachChangeOnce) {
    Engine::SceneObject* obj = Box("Switch", nullptr, {100, 100}, {80, 40});
    auto* toggle = obj->AddComponent<Engine::UI::Toggle>();
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });

    Tap({100, 100});
    EXPECT_TRUE(toggle->IsOn());
    Step(30); // the knob has slid over
    EXPECT_FLOAT_EQ(toggle->KnobPosition(), 1.0f);
    Tap({100, 100});
    EXPECT_FALSE(toggle->IsOn());
    toggle->SetIsOn(false); // no change, no call
    toggle->SetIsOnWithoutNotify(true);
    // No frame runs between the silent set and this check, so the knob has to jump to its end
    // instead of sliding there.
    EXPECT_FLOAT_EQ(toggle->KnobPosition(), 1.0f);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    toggle->interactable = false;
    Tap({100, 100});
    EXPECT_TRUE(toggle->IsOn());
    Tap({300, 300}); // off the switch
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ToggleAndTextInputTest, TypedTextGoesInAtTheCaretAndBackspaceTakesWholeCharacters) {
    TextInput* field = Field();
    EXPECT_TRUE(field->placeholder->ActiveSelf());
    // Text that arrives while nothing is focused is dropped, not kept for later: after the tap the
    // field holds just what is typed from then on.
    input->InjectText("ignored"); // not focused yet
    Step(2);
    EXPECT_EQ(field->text, "");

    Tap({200, 300});
    ASSERT_TRUE(field->IsFocused());
    EXPECT_EQ(TextInput::Focused(), field);
    EXPECT_TRUE(input->TextInputWanted());
    EXPECT_FALSE(field->placeholder->ActiveSelf());
    input->InjectText("车手A");
    Step(2);
    EXPECT_EQ(field->text, "车手A");
    // The caret counts characters: this text has 3 of them but 3 + 3 + 1 = 7 bytes.
    EXPECT_EQ(field->CaretPosition(), 3u);

    input->InjectKeyPress(Engine::KeyCode::Backspace);
    Step(3);
    EXPECT_EQ(field->text, "车手");
    input->InjectKeyPress(Engine::KeyCode::Backspace);
    Step(3);
    EXPECT_EQ(field->text, "车"); // a three-byte character, gone in one press

    // From caret 0 the new character lands in front and the caret ends up behind it, so
    // DeleteForward takes 车 and leaves 赛.
    field->SetCaretPosition(0);
    input->InjectText("赛");
    Step(2);
    EXPECT_EQ(field->text, "赛车");
    field->DeleteForward();
    EXPECT_EQ(field->text, "赛");

    // The IME's composition shows at the caret but is not text until committed.
    input->InjectComposition("sai");
    Step(2);
    EXPECT_EQ(field->Composition(), "sai");
    EXPECT_EQ(field->text, "赛");
    // Searched for instead of compared, because the displayed text can also hold the caret while
    // the field is being edited.
    EXPECT_NE(field->textComponent->text.find("赛sai"), std::string::npos);
    input->InjectKeyPress(Engine::KeyCode::Backspace); // the IME's, not the field's
    Step(3);
    EXPECT_EQ(field->text, "赛");
    // Committing puts the final text in at the caret and clears the pending composition.
    input->InjectText("赛");
    Step(2);
    EXPECT_EQ(field->text, "赛赛");
    EXPECT_EQ(field->Composition(), "");

    // Malformed bytes and control characters never get in.
    field->Insert("a\n\xff\xc3(b");
    EXPECT_EQ(field->text, "赛赛a(b");
}

TEST_F(ToggleAndTextInputTest, TheLimitCountsCharactersNotBytes) {
    TextInput* field = Field(4);
    field->Focus();
    input->InjectText("一二三");
    Step(2);
    // One place of the four is left, so 四 goes in and the rest is cut; the insertion is not
    // refused as a whole.
    input->InjectText("四五六");
    Step(2);
    EXPECT_EQ(field->text, "一二三四");
    EXPECT_EQ(TextInput::CharacterCount(field->text), 4u);
    input->InjectKeyPress(Engine::KeyCode::Backspace);
    Step(3);
    input->InjectText("ab");
    Step(2);
    EXPECT_EQ(field->text, "一二三a");
    field->SetText("甲乙丙丁戊己");
    EXPECT_EQ(field->text, "甲乙丙丁");
    EXPECT_EQ(field->CaretPosition(), 4u);
}

TEST_F(ToggleAndTextInputTest, EnterSubmitsAndAPressElsewhereEndsTheEdit) {
    TextInput* field = Field();
    std::vector<std::string> submitted, ended, changed;
    field->onSubmit.AddListener([&](const std::string& t) { submitted.push_back(t); });
    field->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
    field->onValueChanged.AddListener([&](const std::string& t) { changed.push_back(t); });

    Tap({200, 300});
    input->InjectText("名字");
    Step(2);
    input->InjectKeyPress(Engine::KeyCode::Return);
    Step(3);
    EXPECT_EQ(submitted, (std::vector<std::string>{"名字"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"名字"}));
    // A string injected in one piece raises one change call, not one per character.
    EXPECT_EQ(changed, (std::vector<std::string>{"名字"}));
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(input->TextInputWanted());
    EXPECT_EQ(field->textComponent->text, "名字"); // no caret once the edit ends

    Tap({200, 300});
    ASSERT_TRUE(field->IsFocused());
    Tap({50, 50}); // nothing there
    EXPECT_FALSE(field->IsFocused());
    // Losing focus to a press elsewhere adds an end-of-edit call but no submit.
    EXPECT_EQ(ended.size(), 2u);
    EXPECT_EQ(submitted.size(), 1u);

    Tap({200, 300});
    field->GetSceneObject()->SetActive(false); // a hidden field lets go
    EXPECT_EQ(TextInput::Focused(), nullptr);
}

} // namespace
