#include "Engine/UI/Text.h"
#include "Engine/Render/FontLibrary.h"
#include "Engine/UI/RichText.h"
#include "Engine/UI/TextLayout.h"
#include "UIFixture.h"

namespace {

using Engine::Color;
using Engine::UI::RichChar;
using Engine::UI::RichText;

std::string Plain(const std::vector<RichChar>& chars) {
    std::string out;
    for (auto& c : chars)
        out += c.codepoint < 0x80 ? static_cast<char>(c.codepoint) : '?';
    return out;
}

TEST(RichTextTest, ColourTagsColourTheirTextAndOtherTagsShowAsWritten) {
    const Color base{1, 1, 1, 0.5f};
    struct Case {
        const char* in;
        const char* shown;
    } cases[] = {
        {"a<color=#ff0000>b</color>c", "abc"},
        {"<color=red>x<color=#00ff0080>y</color>z</color>", "xyz"},
        {"<b>bold</b> <i>it</i> <size=20>big</size>", "bold it big"},
        {"<color=nosuch>x</color>",
         "<color=nosuch>x</color>"}, // unknown colour: literal, and so is its close
        {"a < b > c", "a < b > c"},
        {"<color=#ff0000>open", "open"},
        {"</color>stray", "</color>stray"},
        {"<unknown>tag", "<unknown>tag"},
    };
    std::vector<RichChar> out;
    for (auto& c : cases) {
        RichText::Parse(c.in, base, true, out);
        EXPECT_EQ(Plain(out), c.shown) << c.in;
    }
    RichText::Parse("<color=red>x<color=#00ff0080>y</color>z</color>w", base, true, out);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].color, (Color{1, 0, 0, 0.5f})); // the label's own alpha still applies
    EXPECT_EQ(out[1].color.g, 1.0f);
    EXPECT_NEAR(out[1].color.a, 0.5f * 128 / 255.0f, 1e-3f);
    EXPECT_EQ(out[2].color.r, 1.0f);
    EXPECT_EQ(out[3].color, base);

    RichText::Parse("<b>x</b>", base, false, out); // rich text off: everything literal
    EXPECT_EQ(Plain(out), "<b>x</b>");
}

TEST(RichTextTest, Utf8DecodesChineseAndReplacesBrokenBytes) {
    std::vector<RichChar> out;
    RichText::Parse("中文", Color::White(), true, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].codepoint, U'中');
    EXPECT_EQ(out[1].codepoint, U'文');
    RichText::Parse(std::string("a\xff\xe4\xb8") + "b", Color::White(), true, out);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[1].codepoint, 0xFFFDu);
    EXPECT_EQ(out[3].codepoint, U'b');
    RichText::Parse("\xc0\xaf", Color::White(), true, out); // an overlong '/'
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].codepoint, 0xFFFDu);
}

// Without a font backend (no SDL here) the library measures Latin at half the size and Chinese
// at the full size: enough to check line breaking and alignment exactly.
TEST(TextLayoutTest, LinesBreakAtWordsOrBetweenChineseCharactersAndAlign) {
    ASSERT_EQ(Engine::FontLibrary::Shared().Backend(), nullptr);
    std::vector<RichChar> chars;
    std::vector<Engine::UI::GlyphQuad> quads;
    glm::vec2 extent;
    Engine::UI::TextLayoutParams p;
    p.pixelSize = 20; // Latin 10 wide, Chinese 20; line height 24
    p.box = {100, 100};

    RichText::Parse("aaaa bbbb cc", Color::White(), true, chars);
    Engine::UI::TextLayout::Build(chars, p, quads, extent);
    EXPECT_EQ(extent, glm::vec2(90, 24 + 20)); // "aaaa bbbb" (90) over "cc"

    RichText::Parse("中文中文中文", Color::White(), true, chars);
    Engine::UI::TextLayout::Build(chars, p, quads, extent);
    EXPECT_EQ(extent, glm::vec2(100, 24 + 20)); // five a line, then one

    RichText::Parse("line1\nline2\n", Color::White(), true, chars);
    Engine::UI::TextLayout::Build(chars, p, quads, extent);
    EXPECT_EQ(extent.y, 2 * 24 + 20);

    p.wrap = false;
    RichText::Parse("aaaa bbbb cc", Color::White(), true, chars);
    Engine::UI::TextLayout::Build(chars, p, quads, extent);
    EXPECT_EQ(extent, glm::vec2(120, 20));
}

class TextComponentTest : public UITest::UITestBase {};

TEST_F(TextComponentTest, LabelsDrawGlyphsFromTheSharedAtlasOnlyWhenThereIsText) {
    auto* label = Box("Label", nullptr, {200, 200}, {200, 50})->AddComponent<Engine::UI::Text>();
    label->text = "";
    render->BuildDrawList();
    const size_t empty = render->GetDrawList().Commands().size();
    label->text = "hi";
    render->BuildDrawList();
    // Without a font backend nothing is inked, so nothing is added either.
    EXPECT_EQ(render->GetDrawList().Commands().size(), empty);
    EXPECT_TRUE(label->Glyphs().empty());
    EXPECT_EQ(label->PreferredSize(), glm::vec2(24, 24));
}

} // namespace
