/*
 * Judges a profile and returns the first complaint as text, an empty string meaning that it
 * passed. CheckShape needs nothing but the profile. CheckForLoad runs it first, adds checks on
 * counters and duplicates, then looks kinds, levels and items up in five setting tables, and last
 * writes the profile out and reads it back through PlayerCodec. The order matters: the length caps
 * come before the per-entry loops of CheckForLoad, and the lower bounds on slots and owned levels
 * before the table lookups, which test just existence and the upper end.
 */
#include "Varkoss/Progress/PlayerLimits.h"

#include "Varkoss/Data/CarSetting.h"
#include "Varkoss/Data/ItemSetting.h"
#include "Varkoss/Data/PlayerLevelSetting.h"
#include "Varkoss/Data/SkillSetting.h"
#include "Varkoss/Data/TurretSetting.h"
#include "Varkoss/Progress/BaseItem.h"
#include "Varkoss/Progress/PlayerCodec.h"

#include <cmath>
#include <set>
#include <string_view>

namespace Varkoss {

namespace {

using OwnedList = std::vector<std::pair<int, int>>;

// The index counts from 0, so At("turretsType", 2) gives "turretsType[2]", the third slot.
std::string At(const char* name, size_t index) {
    return std::string(name) + "[" + std::to_string(index) + "]";
}

// The number of code points of valid UTF-8 without control characters, or an error.
std::string CheckName(std::string_view text, size_t& chars) {
    // Set before any return, so an empty text passes with a count of 0. After an error it holds
    // the characters accepted up to that point.
    chars = 0;
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the first byte give the length of the sequence: 0xC3 >> 5 is 6, so two
        // bytes. A continuation byte such as 0x80 in this place matches no case and gets 0.
        const size_t length = lead < 0x80           ? 1
                              : (lead >> 5) == 0x6  ? 2
                              : (lead >> 4) == 0xe  ? 3
                              : (lead >> 3) == 0x1e ? 4
                                                    : 0;
        // The length is held against the end of the text before the inner loop reads the following
        // bytes, so a sequence cut off at the end is refused instead of read past.
        if (length == 0 || i + length > text.size()) return "is not valid UTF-8";
        // The shifted mask keeps the payload bits of the first byte: for length 2 it is 0x1f. The
        // bytes 0xC3 0xA9 give 3, then (3 << 6) | 0x29, which is 0xE9.
        char32_t cp = length == 1 ? lead : lead & (0x7f >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) return "is not valid UTF-8";
            cp = (cp << 6) | (next & 0x3f);
        }
        // The smallest code point that needs each length, indexed by the length itself; entry 0 is
        // a filler. It refuses overlong forms: 0xC0 0x80 decodes to 0, below the 0x80 that two
        // bytes must reach.
        constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < smallest[length] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
            return "is not valid UTF-8";
        // Two ranges are refused: below 0x20, and 0x7f to 0x9f, which is DEL and the C1 controls.
        // The second can arrive as two bytes, so the test is on the decoded value and not on
        // single bytes.
        if (cp < 0x20 || (cp >= 0x7f && cp <= 0x9f)) return "holds a control character";
        i += length;
        ++chars;
    }
    return {};
}

std::string CheckSlots(const char* name, const std::vector<int>& slots, size_t most) {
    if (slots.size() > most)
        return std::string(name) + ": " + std::to_string(slots.size()) + " slots, the game has at most " +
               std::to_string(most);
    // Just the sign is tested here, since no table is at hand in CheckShape; whether a kind exists
    // is left to CheckEquipped.
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i] < 0) return At(name, i) + ": a kind is 0 (empty) or above";
    return {};
}

// Equipped kinds exist in the table, each in one slot at most. (A new profile equips its first
// turret and skill before the repair grants them, so owning is not asked.)
template <class Table>
std::string CheckEquipped(const char* name, const std::vector<int>& slots, const Table& table,
                          const char* tableName) {
    std::set<int> seen;
    for (size_t i = 0; i < slots.size(); ++i) {
        const int kind = slots[i];
        // Empty slots are passed over before the set sees them, otherwise two of them would count
        // as a duplicate. Slots {3, 0, 0, 3} fail at index 3, because of the second 3.
        if (kind == 0) continue;
        if (!seen.insert(kind).second)
            return At(name, i) + ": kind " + std::to_string(kind) + " is in two slots";
        // A highest level of 0 is how the table answers for a kind it does not have.
        if (table.GetMaxLevel(kind) == 0)
            return At(name, i) + ": kind " + std::to_string(kind) + " is not in " + tableName;
    }
    return {};
}

std::string CheckOwned(const char* name, const OwnedList& owned) {
    std::set<int> seen;
    for (size_t i = 0; i < owned.size(); ++i) {
        const auto [kind, level] = owned[i];
        // Tested here because CheckOwnedInTable compares with the upper end alone: a level of 0 or
        // below would pass there.
        if (level < 1) return At(name, i) + ": an owned level starts at 1";
        if (!seen.insert(kind).second)
            return At(name, i) + ": kind " + std::to_string(kind) + " is listed twice";
    }
    return {};
}

// Every owned kind has a row at its level; `maxLevel` of an unknown kind is 0.
template <class Table>
std::string CheckOwnedInTable(const char* name, const OwnedList& owned, const Table& table,
                              const char* tableName) {
    for (size_t i = 0; i < owned.size(); ++i) {
        const auto [kind, level] = owned[i];
        const int most = table.GetMaxLevel(kind);
        // The unknown kind is told apart first; without this it would be reported as going up to
        // level 0.
        if (most == 0) return At(name, i) + ": kind " + std::to_string(kind) + " is not in " + tableName;
        if (level > most)
            return At(name, i) + ": kind " + std::to_string(kind) + " goes up to level " +
                   std::to_string(most) + " in " + tableName;
    }
    return {};
}

std::string Missing(const char* table) {
    return std::string(table) + " is missing or broken, so the kinds cannot be checked";
}

} // namespace

std::string PlayerLimits::CheckShape(const Player& p) {
    if (p.level.Value() < 1) return "level: the level starts at 1";
    // A profile without a name passes, and so does an empty name.
    if (const auto& name = p.playerName.Value()) {
        size_t chars = 0;
        if (std::string why = CheckName(*name, chars); !why.empty()) return "playerName: " + why;
        if (chars > MAX_NAME_CHARS)
            return "playerName: " + std::to_string(chars) + " characters, at most " +
                   std::to_string(MAX_NAME_CHARS);
    }
    // Name and value are paired so that one loop can test them all and still say which field
    // failed. Counters such as gold and exp are not in this list; CheckForLoad tests those.
    const std::pair<const char*, int> records[] = {
        {"signCount", p.signCount},
        {"lastSignDay", p.lastSignDay},
        {"maxCompletedLevel", p.maxCompletedLevel},
        {"maxCompletedWave", p.maxCompletedWave},
        {"totalCollectedToolBox", p.totalCollectedToolBox},
        {"maxKillOneTurn", p.maxKillOneTurn},
        {"recordedLevel", p.recordedLevel},
        {"curGuideIndex", p.curGuideIndex},
    };
    for (const auto& [name, value] : records)
        if (value < 0) return std::string(name) + ": " + std::to_string(value) + " is below 0";
    if (std::string why = CheckSlots("turretsType", p.turretsType, MAX_TURRET_SLOTS); !why.empty())
        return why;
    if (std::string why = CheckSlots("skillsType", p.skillsType, MAX_SKILL_SLOTS); !why.empty()) return why;
    // Pointers, so that the lists are not copied just to read their sizes.
    const std::pair<const char*, const OwnedList*> owned[] = {{"ownedCarList", &p.ownedCarList},
                                                              {"ownedTurretList", &p.ownedTurretList},
                                                              {"ownedSkillList", &p.ownedSkillList}};
    for (const auto& [name, list] : owned)
        if (list->size() > MAX_OWNED)
            return std::string(name) + ": " + std::to_string(list->size()) + " entries, at most " +
                   std::to_string(MAX_OWNED);
    if (p.itemList.size() > MAX_ITEMS)
        return "itemList: " + std::to_string(p.itemList.size()) + " entries, at most " +
               std::to_string(MAX_ITEMS);
    // The lower bound is tested first and the limit is cast to int, so the comparison stays
    // signed; as size_t, a negative value would turn into a huge one.
    if (p.maxSkillSlot < 1 || p.maxSkillSlot > static_cast<int>(MAX_SKILL_SLOTS))
        return "maxSkillSlot: " + std::to_string(p.maxSkillSlot) + " is not 1 to " +
               std::to_string(MAX_SKILL_SLOTS);
    const std::pair<const char*, float> volumes[] = {{"AEVolume", p.AEVolume}, {"BGMVolume", p.BGMVolume}};
    // Written as a negated "inside the range" because NaN fails every comparison: it is refused
    // here, while a test for below 0 or above 1 would let it through.
    for (const auto& [name, value] : volumes)
        if (!(value >= 0.0f && value <= 1.0f)) return std::string(name) + ": a volume lies between 0 and 1";
    // NaN and both infinities are refused; any finite value passes, negative ones included.
    if (!std::isfinite(p.controlSensity)) return "controlSensity: not a finite number";
    return {};
}

std::string PlayerLimits::CheckForLoad(const Player& p) {
    // Comes first because the loops below rely on it: the list sizes are capped and negative slot
    // kinds are gone by the time the tables are asked.
    if (std::string why = CheckShape(p); !why.empty()) return why;
    const std::pair<const char*, int> counters[] = {
        {"exp", p.exp.Value()},
        {"gold", p.gold.Value()},
        {"diamond", p.diamond.Value()},
        {"engineModule", p.engineModule.Value()},
        {"armingModule", p.armingModule.Value()},
        {"toolCase", p.toolCase.Value()},
    };
    // A counter of exactly 0 passes. CheckShape does not look at these fields, so a profile with
    // negative gold can pass it and still fail here.
    for (const auto& [name, value] : counters)
        if (value < 0) return std::string(name) + ": " + std::to_string(value) + " is below 0";
    const std::pair<const char*, const OwnedList*> owned[] = {{"ownedCarList", &p.ownedCarList},
                                                              {"ownedTurretList", &p.ownedTurretList},
                                                              {"ownedSkillList", &p.ownedSkillList}};
    for (const auto& [name, list] : owned)
        if (std::string why = CheckOwned(name, *list); !why.empty()) return why;
    std::set<int> items;
    for (size_t i = 0; i < p.itemList.size(); ++i) {
        const auto& item = p.itemList[i];
        // Both ends of the range count as currencies. An item with such an id would be a second
        // balance beside the profile's own field for it.
        if (item.id >= static_cast<int>(BaseItem::Gold) && item.id <= static_cast<int>(BaseItem::ToolCase))
            return At("itemList", i) + ": item " + std::to_string(item.id) +
                   " is a currency, kept in its own field";
        // Unlike an owned level, a count of 0 is accepted.
        if (item.num < 0) return At("itemList", i) + ": a count is 0 or above";
        // Ids alone decide what is a duplicate: {7, 2} and {7, 5} are refused, not added up to 7.
        if (!items.insert(item.id).second)
            return At("itemList", i) + ": item " + std::to_string(item.id) + " is listed twice";
    }

    const auto cars = CarSetting::Asset();
    const auto turrets = TurretSetting::Asset();
    const auto skills = SkillSetting::Asset();
    const auto levels = PlayerLevelSetting::Asset();
    const auto itemTable = ItemSetting::Asset();
    // All five tables must be there before any lookup, so that a table that failed to load is
    // reported as such and not as a profile full of unknown kinds.
    if (!cars) return Missing("Setting/CarSetting");
    if (!turrets) return Missing("Setting/TurretSetting");
    if (!skills) return Missing("Setting/SkillSetting");
    if (!levels) return Missing("Setting/PlayerLevelSetting");
    if (!itemTable) return Missing("Setting/ItemSetting");
    // The lower end, 1, was settled by CheckShape, so together the two tests hold the level within
    // the rows of the table.
    if (p.level.Value() > levels->GetMaxLevel())
        return "level: " + std::to_string(p.level.Value()) + " is above the last player level, " +
               std::to_string(levels->GetMaxLevel());
    // There is no empty value for the car, unlike the slots: 0 is looked up like any other kind.
    // Whether the profile owns the car is not asked.
    if (cars->GetMaxLevel(p.carType) == 0)
        return "carType: car " + std::to_string(p.carType) + " is not in Setting/CarSetting";
    if (std::string why = CheckEquipped("turretsType", p.turretsType, *turrets, "Setting/TurretSetting");
        !why.empty())
        return why;
    if (std::string why = CheckEquipped("skillsType", p.skillsType, *skills, "Setting/SkillSetting");
        !why.empty())
        return why;
    // CheckOwned has already refused levels below 1 and repeated kinds, which leaves existence and
    // the highest level to test in these three lists.
    if (std::string why = CheckOwnedInTable("ownedCarList", p.ownedCarList, *cars, "Setting/CarSetting");
        !why.empty())
        return why;
    if (std::string why =
            CheckOwnedInTable("ownedTurretList", p.ownedTurretList, *turrets, "Setting/TurretSetting");
        !why.empty())
        return why;
    if (std::string why =
            CheckOwnedInTable("ownedSkillList", p.ownedSkillList, *skills, "Setting/SkillSetting");
        !why.empty())
        return why;
    // A second pass over the bag, since the first one ran before the item table was known to be
    // there.
    for (size_t i = 0; i < p.itemList.size(); ++i)
        if (!itemTable->GetDataByID(p.itemList[i].id))
            return At("itemList", i) + ": item " + std::to_string(p.itemList[i].id) +
                   " is not in Setting/ItemSetting";

    // What is saved must be what the next start reads.
    const auto back = PlayerCodec::FromText(PlayerCodec::ToText(p));
    // Text that cannot be parsed at all and text that parses to other values give the same
    // message; the first test also keeps an empty result from being dereferenced.
    if (!back || !back->SameValues(p)) return "the saved form of this profile does not read back the same";
    return {};
}

} // namespace Varkoss
