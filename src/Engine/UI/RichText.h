#pragma once
#include "Engine/Math/Color.h"

#include <string_view>
#include <vector>

namespace Engine::UI {

/// One character of a label with its colour.
struct RichChar {
    char32_t codepoint;
    Color color;
};

/// Turns UTF-8 label text into characters. With `rich`, <color=#RRGGBB[AA]>…</color> and
/// <color=red>…</color> (nesting allowed) colour their text, and <b>, <i>, <size=…> with their
/// closing tags are taken out (drawn plain). Anything else, a malformed tag included, is shown
/// as written. Bytes that are not UTF-8 show as U+FFFD.
class RichText {
public:
    static void Parse(std::string_view utf8, const Color& baseColor, bool rich, std::vector<RichChar>& out);
    /// Named colours of rich text ("red", "yellow", …); false when the name is unknown.
    static bool NamedColor(std::string_view name, Color& out);
    /// Decodes one UTF-8 character at `i`, moving `i` past it.
    static char32_t DecodeUtf8(std::string_view s, size_t& i);
};

} // namespace Engine::UI
