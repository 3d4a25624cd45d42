/*
 * Pairs the number and name of each record enumerator, with one EnumMembers overload per
 * enumeration. The argument's value is ignored; its type alone picks the table. The tables repeat
 * RecordEnums.h by hand, so an enumerator added or renumbered there must be changed here too.
 */
#pragma once
#include "Varkoss/Data/RecordEnums.h"

#include <span>
#include <string_view>
#include <utility>

// Member names of the record enumerations, for tools that show them by name (the spreadsheet
// tool). Found by argument-dependent lookup: EnumMembers(SomeEnum{}).

namespace Varkoss {

using EnumMemberList = std::span<const std::pair<int, std::string_view>>;

inline EnumMemberList EnumMembers(EnemyType) {
    // static keeps the array alive after the return: the span only points at it and would dangle
    // over a local array.
    static constexpr std::pair<int, std::string_view> names[] = {{0, "Normal"}};
    return names;
}
inline EnumMemberList EnumMembers(CarLockType) {
    static constexpr std::pair<int, std::string_view> names[] = {
        {0, "None"}, {1, "Car"}, {2, "PlayerLevel"}, {3, "GameLevel"}};
    return names;
}
// Number 1 means Turret here but Car in CarLockType; 2 and 3 agree across the lock types.
inline EnumMemberList EnumMembers(TurretLockType) {
    static constexpr std::pair<int, std::string_view> names[] = {
        {0, "None"}, {1, "Turret"}, {2, "PlayerLevel"}, {3, "GameLevel"}};
    return names;
}
inline EnumMemberList EnumMembers(SkillLockType) {
    static constexpr std::pair<int, std::string_view> names[] = {
        {0, "None"}, {1, "Turret"}, {2, "PlayerLevel"}, {3, "GameLevel"}};
    return names;
}
// AddAtk and AddAtkSpeed are 2 and 3 here but 6 and 5 in SkillType, so the numbers are not
// interchangeable.
inline EnumMemberList EnumMembers(BuffType) {
    static constexpr std::pair<int, std::string_view> names[] = {
        {0, "None"}, {1, "Freeze"}, {2, "AddAtk"}, {3, "AddAtkSpeed"}};
    return names;
}
inline EnumMemberList EnumMembers(ShootType) {
    static constexpr std::pair<int, std::string_view> names[] = {
        {0, "None"},      {1, "Single"},    {2, "Continuous"},  {3, "FanShape"},
        {4, "MutiLaser"}, {5, "Simple"},    {6, "AimLaser"},    {7, "AimShoot"},
        {8, "Flame"},     {9, "Lightning"}, {10, "TargetShoot"}};
    return names;
}
inline EnumMemberList EnumMembers(SkillType) {
    static constexpr std::pair<int, std::string_view> names[] = {
        {0, "None"},    {1, "AddShield"},   {2, "Heal"},   {3, "EMP"},
        {4, "Missile"}, {5, "AddAtkSpeed"}, {6, "AddAtk"}, {7, "IceBullet"}};
    return names;
}

} // namespace Varkoss
