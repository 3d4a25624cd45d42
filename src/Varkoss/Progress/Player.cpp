/*
 * Makes starting profiles and compares two profiles by value. CreateDefault changes three fields
 * of a default-made Player, and SameValues goes through the saved fields by hand.
 */
#include "Varkoss/Progress/Player.h"

#include <bit>
#include <cstdint>

namespace Varkoss {

namespace {

// Order matters: the same items in another order make the bags differ.
bool SameItems(const std::vector<SavedItemData>& a, const std::vector<SavedItemData>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].id != b[i].id || a[i].num != b[i].num) return false;
    return true;
}

// Comparing bits makes a NaN equal to itself and 0.0 different from -0.0, unlike the == operator.
bool SameFloat(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

} // namespace

Player Player::CreateDefault(int initalCar, int initalTurret, int initalSkill) {
    Player player;
    player.carType = initalCar;
    // The kind goes in the first slot and the others start empty, with the same five turret and
    // three skill slots as the member defaults.
    player.turretsType = {initalTurret, 0, 0, 0, 0};
    player.skillsType = {initalSkill, 0, 0};
    return player;
}

bool Player::SameValues(const Player& o) const {
    // Lists the same 29 fields as Player::Visit. A field added there must be added here too, or a
    // change to it goes unnoticed.
    return level.Value() == o.level.Value() && playerName.Value() == o.playerName.Value() &&
           exp.Value() == o.exp.Value() && gold.Value() == o.gold.Value() &&
           diamond.Value() == o.diamond.Value() && engineModule.Value() == o.engineModule.Value() &&
           armingModule.Value() == o.armingModule.Value() && toolCase.Value() == o.toolCase.Value() &&
           lastLoginTime == o.lastLoginTime && signCount == o.signCount && lastSignDay == o.lastSignDay &&
           maxCompletedLevel == o.maxCompletedLevel && maxCompletedWave == o.maxCompletedWave &&
           totalCollectedToolBox == o.totalCollectedToolBox && maxKillOneTurn == o.maxKillOneTurn &&
           recordedLevel == o.recordedLevel && curGuideIndex == o.curGuideIndex && carType == o.carType &&
           turretsType == o.turretsType && skillsType == o.skillsType && ownedCarList == o.ownedCarList &&
           ownedTurretList == o.ownedTurretList && ownedSkillList == o.ownedSkillList &&
           SameItems(itemList, o.itemList) && maxSkillSlot == o.maxSkillSlot &&
           SameFloat(controlSensity, o.controlSensity) && SameFloat(AEVolume, o.AEVolume) &&
           SameFloat(BGMVolume, o.BGMVolume) && onlyMoveWhenControl == o.onlyMoveWhenControl;
}

} // namespace Varkoss
