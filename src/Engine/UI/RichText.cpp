/*
 * Turns label text into a flat list of code points, each with its final colour. Parse walks the
 * bytes once: a recognised tag changes the colour stack or is swallowed, and everything else goes
 * through DecodeUtf8, which advances the shared index. Malformed input never stops the parse; bad
 * bytes become U+FFFD and unknown tags stay visible as text.
 */
#include "Engine/UI/RichText.h"

#include <cctype>
#include <string>

namespace Engine::UI {
namespace {

struct Named {
    std::string_view name;
    const char* hex;
};
constexpr Named kNamed[] = {
    {"aqua", "00ffff"},    {"black", "000000"},    {"blue", "0000ff"},      {"brown", "a52a2a"},
    {"cyan", "00ffff"},    {"darkblue", "0000a0"}, {"fuchsia", "ff00ff"},   {"green", "008000"},
    {"grey", "808080"},    {"gray", "808080"},     {"lightblue", "add8e6"}, {"lime", "00ff00"},
    {"magenta", "ff00ff"}, {"maroon", "800000"},   {"navy", "000080"},      {"olive", "808000"},
    {"orange", "ffa500"},  {"purple", "800080"},   {"red", "ff0000"},       {"silver", "c0c0c0"},
    {"teal", "008080"},    {"white", "ffffff"},    {"yellow", "ffff00"},
};

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: tolower is undefined for negative char values, which bytes above 0x7F can
    // be.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool ParseColorValue(std::string_view v, Color& out) {
    // Drops one pair of matching quotes, so "red" in quotes and bare red are the same.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') {
        std::string hex(v.substr(1));
        if (hex.size() == 3 || hex.size() == 4) {
            // #RGB / #RGBA shorthand
            std::string wide;
            // Each digit is doubled: f80 becomes ff8800.
            for (char ch : hex)
                wide += std::string(2, ch);
            hex = wide;
        }
        if (hex.size() != 6 && hex.size() != 8) return false;
        for (char ch : hex)
            if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
        auto c = Color::FromHex(hex);
        if (!c) return false;
        out = *c;
        return true;
    }
    return RichText::NamedColor(v, out);
}

} // namespace

bool RichText::NamedColor(std::string_view name, Color& out) {
    for (auto& n : kNamed)
        if (EqualsNoCase(n.name, name)) {
            // Dereferenced unchecked, so each table entry must stay a hex string that FromHex
            // accepts.
            out = *Color::FromHex(n.hex);
            return true;
        }
    return false;
}

// Needs `i` inside the string, and moves it forward by at least one byte, which is what lets
// Parse's loop end.
char32_t RichText::DecodeUtf8(std::string_view s, size_t& i) {
    const unsigned char c0 = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length; 0 marks a stray continuation byte or an invalid
    // lead.
    const int len = c0 < 0x80 ? 1 : (c0 >> 5) == 0x6 ? 2 : (c0 >> 4) == 0xE ? 3 : (c0 >> 3) == 0x1E ? 4 : 0;
    if (len == 0) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the lead byte's payload; each continuation adds six bits. C3 A9 gives 3, then 3 * 64 +
    // 0x29 = 0xE9.
    char32_t cp = len == 1 ? c0 : len == 2 ? (c0 & 0x1F) : len == 3 ? (c0 & 0x0F) : (c0 & 0x07);
    for (int k = 1; k < len; ++k) {
        // A broken sequence counts once: its valid start becomes one replacement character.
        if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) {
            // Stops at the offending byte so the next call reads it afresh: E2 82 41 gives one
            // U+FFFD, then the letter A.
            i += k;
            return 0xFFFD;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not characters.
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    // Advances before the check, so a rejected form such as C0 80 is consumed whole and gives a
    // single replacement.
    i += len;
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

void RichText::Parse(std::string_view s, const Color& baseColor, bool rich, std::vector<RichChar>& out) {
    out.clear();
    // Colours of open <color> tags; small and reused.
    thread_local std::vector<Color> stack;
    // The stack outlives the call, so tags left open by the previous text must be cleared.
    stack.clear();
    size_t i = 0;
    while (i < s.size()) {
        if (rich && s[i] == '<') {
            const size_t close = s.find('>', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view tag = s.substr(i + 1, close - i - 1);
                bool taken = false;
                if (tag.size() > 6 && EqualsNoCase(tag.substr(0, 6), "color=")) {
                    Color c;
                    if (ParseColorValue(tag.substr(6), c)) {
                        stack.push_back(c);
                        taken = true;
                    }
                } else if (EqualsNoCase(tag, "/color")) {
                    // A closing tag with no open colour is not taken and shows as text.
                    if (!stack.empty()) {
                        stack.pop_back();
                        taken = true;
                    }
                } else if (EqualsNoCase(tag, "b") || EqualsNoCase(tag, "/b") || EqualsNoCase(tag, "i") ||
                           EqualsNoCase(tag, "/i") || EqualsNoCase(tag, "/size") ||
                           (tag.size() > 5 && EqualsNoCase(tag.substr(0, 5), "size="))) {
                    // These tags are removed from the text but have no effect, and the size value
                    // is not checked.
                    taken = true;
                }
                // When not taken, only the '<' is emitted and scanning resumes right after it, so
                // in "<x <b>" the inner tag is still recognised.
                if (taken) {
                    i = close + 1;
                    continue;
                }
            }
        }
        const char32_t cp = DecodeUtf8(s, i);
        // The innermost open colour wins. With a base alpha of 0.5, a tag alpha of 0.8 ends up as
        // 0.4.
        Color c = stack.empty() ? baseColor : stack.back();
        // A tag colour keeps the label's own transparency, as the label fades as a whole.
        if (!stack.empty()) c.a *= baseColor.a;
        out.push_back({cp, c});
    }
}

} // namespace Engine::UI
