#pragma once
#include "Varkoss/Progress/Player.h"

#include <cstddef>
#include <string>

namespace Varkoss {

/// What a profile may hold. A saved profile is outside input: the reader of the store and
/// `varkoss profile load` refuse the same shapes, so nothing loaded by hand is lost at the next
/// start and a hostile store costs no more than a real profile.
class PlayerLimits {
public:
    /// Turret slots: five in the garage; the car carries up to eight at the top player level.
    static constexpr size_t MAX_TURRET_SLOTS = 8;
    /// Skill slots: three, and `maxSkillSlot` opens 1 to 3 of them.
    static constexpr size_t MAX_SKILL_SLOTS = 3;
    /// Entries of each owned list and of the item bag; the tables hold a few dozen kinds.
    static constexpr size_t MAX_OWNED = 256;
    static constexpr size_t MAX_ITEMS = 1024;
    /// A name, in characters (UTF-8 code points).
    static constexpr size_t MAX_NAME_CHARS = 64;

    /// Shape and ranges every profile keeps, whatever the tables say: slot and list lengths, a
    /// name of valid UTF-8 without control characters, levels and records not below their start.
    /// Empty when the profile holds, else "field: why".
    static std::string CheckShape(const Player& player);

    /// CheckShape, plus what only the game's own operations produce (no negative counts, no kind
    /// listed twice, currencies kept in their fields), plus the settings
    /// tables (every kind and level exists), plus a saved form that reads back equal.
    /// For a profile loaded by hand.
    static std::string CheckForLoad(const Player& player);
};

} // namespace Varkoss
