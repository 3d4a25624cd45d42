/*
 * Turns a wave's authored id and weight text into two parallel integer lists and keeps a copy of
 * the weights, so that a weight changed during play can be put back. Init has to run before
 * ResetWeight has anything to restore.
 */
#include "Varkoss/Data/WaveData.h"

#include "Engine/Core/Log.h"
#include "Varkoss/Data/ParamText.h"

#include <algorithm>

namespace Varkoss {

void WaveData::Init() {
    enemyIDList = ParamText::ParseIntList(enemy);
    weightList = ParamText::ParseIntList(weight);
    if (enemyIDList.size() != weightList.size()) {
        Engine::Log::Warning("敌人ID和权重数量不匹配,舍弃多余部分");
        // Index i must mean the same enemy in both lists: 3 ids with 2 weights leave 2 pairs.
        const size_t shorter = std::min(enemyIDList.size(), weightList.size());
        enemyIDList.resize(shorter);
        weightList.resize(shorter);
    }
    if (enemyIDList.empty() || weightList.empty()) Engine::Log::Warning("敌人ID或者权重未配置");
    m_authoredWeights = weightList;
}

void WaveData::ResetWeight(int index) {
    if (index < 0 || static_cast<size_t>(index) >= weightList.size()) return;
    // Kept from Init so a reset during play allocates nothing.
    if (static_cast<size_t>(index) < m_authoredWeights.size())
        weightList[static_cast<size_t>(index)] = m_authoredWeights[static_cast<size_t>(index)];
}

} // namespace Varkoss
