/*
 * Turns a creature record's text lists into numbers and its ability codes into a collision mask.
 * Each call parses the text again, since no result is kept here.
 */
#include "Varkoss/Data/CreatureData.h"

#include "Engine/Resources/Layers.h"
#include "Varkoss/Data/ParamText.h"

namespace Varkoss {

uint32_t CreatureData::GetLayerOfAbility(int ability) {
    switch (ability) {
    case 1:
        return Engine::Layers::GetMask({"Enemy", "StaticEnemy"});
    case 2:
        return Engine::Layers::GetMask({"AirEnemy"});
    case 3:
        return Engine::Layers::GetMask({"Player"});
    default:
        // Zero adds no bits when GetAbilityMask ORs it in, so an unknown code has no effect.
        return 0;
    }
}

uint32_t CreatureData::GetAbilityMask() const {
    uint32_t mask = 0;
    // Codes 1 and 2 together give Enemy, StaticEnemy and AirEnemy; with no codes the mask stays 0.
    for (int code : AbilityCodes())
        mask |= GetLayerOfAbility(code);
    return mask;
}

std::vector<int> CreatureData::SkillIDs() const {
    return ParamText::ParseIntList(skills);
}
std::vector<int> CreatureData::AttackTypeIDs() const {
    return ParamText::ParseIntList(attackType);
}
std::vector<int> CreatureData::SubShootTypeIDs() const {
    return ParamText::ParseIntList(subShootType);
}
std::vector<int> CreatureData::AbilityCodes() const {
    return ParamText::ParseIntList(ability);
}

} // namespace Varkoss
