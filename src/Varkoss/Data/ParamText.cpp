/*
 * Parses and formats authored text. Split cuts a list into views, ParseIntList hands each one to
 * ParseInt, and the typed parsers trim blanks before they accept a value that uses up the whole
 * remaining text. The views from Split point into the caller's characters, which must outlive
 * them.
 */
#include "Varkoss/Data/ParamText.h"

#include <charconv>
#include <cmath>

namespace Varkoss {

namespace {
std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}
} // namespace

// n separators give n + 1 pieces: "1||2|" gives "1", "", "2" and "".
std::vector<std::string_view> ParamText::Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            // After a trailing separator start equals text.size(), which substr accepts and
            // returns as an empty piece.
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::vector<int> ParamText::ParseIntList(std::string_view text) {
    std::vector<int> values;
    for (auto piece : Split(text))
        if (auto v = ParseInt(piece)) values.push_back(*v);
    return values;
}

std::optional<int> ParamText::ParseInt(std::string_view text) {
    // Designers type these by hand: surrounding blanks and a leading '+' are accepted.
    text = TrimSpaces(text);
    // from_chars reads a leading '-' but rejects '+'.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Stopping early counts as failure: "12a" and "2.5" leave characters unread, while an
    // out-of-range number sets ec.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<float> ParamText::ParseFloat(std::string_view text) {
    text = TrimSpaces(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    float value = 0;
    auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // from_chars reads "inf" and "nan" without an error, so isfinite has to reject them.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<bool> ParamText::ParseBool(std::string_view text) {
    text = TrimSpaces(text);
    // Only a is lowered, so b must be passed in lower case.
    auto equalsNoCase = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            char c = a[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != b[i]) return false;
        }
        return true;
    };
    if (equalsNoCase(text, "true")) return true;
    if (equalsNoCase(text, "false")) return false;
    return std::nullopt;
}

std::string ParamText::FormatFloat(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return "0";
    // to_chars writes no terminating zero, so the end pointer sets the length.
    return std::string(buffer, end);
}

} // namespace Varkoss
