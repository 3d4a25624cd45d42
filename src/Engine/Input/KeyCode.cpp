/*
 * Translates between key names and KeyCode values in both directions. One table, indexed by the
 * enumerator's number, holds the main name of each key; a second holds extra spellings that are
 * accepted when reading a name but not given back. FromName searches the main table, then the
 * extra one, through the same case-insensitive comparison, while Name indexes straight into the
 * main table. A main name therefore survives a round trip, but an extra spelling comes back
 * changed: "esc" gives KeyCode::Escape, whose name is "Escape". Both tables are compile-time
 * constants, so calls share no changing state and need no order.
 */
#include "Engine/Input/KeyCode.h"

#include <array>
#include <cctype>

namespace Engine {
namespace {
// The order must match the KeyCode enumerators exactly, because position is the only link between
// a name and its key: KeyCode::W is 23 and kNames[23] is "W". A key added in the middle of the
// enum needs its name at the same place here, or the names after it shift by one. Too many names
// fail to compile, but too few compile and leave empty names at the end, and FromName would then
// match an empty string to one of those keys.
constexpr std::array<std::string_view, static_cast<size_t>(KeyCode::Count)> kNames = {"None",
                                                                                      "A",
                                                                                      "B",
                                                                                      "C",
                                                                                      "D",
                                                                                      "E",
                                                                                      "F",
                                                                                      "G",
                                                                                      "H",
                                                                                      "I",
                                                                                      "J",
                                                                                      "K",
                                                                                      "L",
                                                                                      "M",
                                                                                      "N",
                                                                                      "O",
                                                                                      "P",
                                                                                      "Q",
                                                                                      "R",
                                                                                      "S",
                                                                                      "T",
                                                                                      "U",
                                                                                      "V",
                                                                                      "W",
                                                                                      "X",
                                                                                      "Y",
                                                                                      "Z",
                                                                                      "Alpha0",
                                                                                      "Alpha1",
                                                                                      "Alpha2",
                                                                                      "Alpha3",
                                                                                      "Alpha4",
                                                                                      "Alpha5",
                                                                                      "Alpha6",
                                                                                      "Alpha7",
                                                                                      "Alpha8",
                                                                                      "Alpha9",
                                                                                      "Space",
                                                                                      "Escape",
                                                                                      "Return",
                                                                                      "Tab",
                                                                                      "Backspace",
                                                                                      "Delete",
                                                                                      "Insert",
                                                                                      "Home",
                                                                                      "End",
                                                                                      "PageUp",
                                                                                      "PageDown",
                                                                                      "UpArrow",
                                                                                      "DownArrow",
                                                                                      "LeftArrow",
                                                                                      "RightArrow",
                                                                                      "LeftShift",
                                                                                      "RightShift",
                                                                                      "LeftControl",
                                                                                      "RightControl",
                                                                                      "LeftAlt",
                                                                                      "RightAlt",
                                                                                      "F1",
                                                                                      "F2",
                                                                                      "F3",
                                                                                      "F4",
                                                                                      "F5",
                                                                                      "F6",
                                                                                      "F7",
                                                                                      "F8",
                                                                                      "F9",
                                                                                      "F10",
                                                                                      "F11",
                                                                                      "F12",
                                                                                      "Minus",
                                                                                      "Equals",
                                                                                      "Comma",
                                                                                      "Period",
                                                                                      "Slash",
                                                                                      "Semicolon",
                                                                                      "Quote",
                                                                                      "LeftBracket",
                                                                                      "RightBracket",
                                                                                      "Backslash",
                                                                                      "BackQuote"};

// An extra spelling for a key; several may lead to the same key, as "Ctrl" and "Control" do.
struct Alias {
    std::string_view name;
    KeyCode key;
};
// A modifier named without a side means the left key alone, so "Shift" does not stand for
// RightShift. Order does not matter here while the spellings are distinct, but one that repeats a
// main name would never be reached, since FromName tries kNames first.
constexpr Alias kAliases[] = {
    {"Up", KeyCode::UpArrow},       {"Down", KeyCode::DownArrow},   {"Left", KeyCode::LeftArrow},
    {"Right", KeyCode::RightArrow}, {"Enter", KeyCode::Return},     {"Esc", KeyCode::Escape},
    {"Shift", KeyCode::LeftShift},  {"Ctrl", KeyCode::LeftControl}, {"Control", KeyCode::LeftControl},
    {"Alt", KeyCode::LeftAlt},      {"0", KeyCode::Alpha0},         {"1", KeyCode::Alpha1},
    {"2", KeyCode::Alpha2},         {"3", KeyCode::Alpha3},         {"4", KeyCode::Alpha4},
    {"5", KeyCode::Alpha5},         {"6", KeyCode::Alpha6},         {"7", KeyCode::Alpha7},
    {"8", KeyCode::Alpha8},         {"9", KeyCode::Alpha9},
};

// Compares whole names byte by byte, ignoring case as std::tolower sees it in the current C
// locale.
bool SameName(std::string_view a, std::string_view b) {
    // Equal lengths let the loop index both views with one bound, and keep a prefix from matching:
    // "F1" is not "F11".
    if (a.size() != b.size()) return false;
    // The casts matter because std::tolower is undefined for negative values other than EOF, and a
    // plain char holding a non-ASCII byte can be negative.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    // Two empty names also end here and count as equal.
    return true;
}
} // namespace

// A linear search on each call, with no trimming, so " W" with a leading space finds nothing. Code
// that asks for the same key often can keep the KeyCode and skip the search.
KeyCode KeyNames::FromName(std::string_view name) {
    // Slot 0 is skipped because it belongs to None, which is also the result when nothing matches.
    // The index is itself the key's value, so the cast needs no lookup: "w" matches slot 23 and
    // becomes KeyCode::W.
    for (size_t i = 1; i < kNames.size(); ++i)
        if (SameName(kNames[i], name)) return static_cast<KeyCode>(i);
    // Reached only when no main name fits. "5" differs in length from both "F5" and "Alpha5", so
    // it falls through to here and gives KeyCode::Alpha5.
    for (auto& a : kAliases)
        if (SameName(a.name, name)) return a.key;
    // An unknown name, an empty one and "None" itself all end here, so the caller cannot tell them
    // apart.
    return KeyCode::None;
}

// The view points into a string literal, so it stays valid for the whole run and the caller owns
// nothing.
std::string_view KeyNames::Name(KeyCode key) {
    const size_t i = static_cast<size_t>(key);
    // KeyCode::Count and larger values cast from integers read as "None" rather than past the
    // table; the enum's underlying type is unsigned, so no lower check is needed.
    return i < kNames.size() ? kNames[i] : kNames[0];
}

} // namespace Engine
