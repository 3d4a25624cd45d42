/*
 * Turns the waves text into ids, so "3||x|5" gives 3 and 5.
 */
#include "Varkoss/Data/LevelData.h"

#include "Varkoss/Data/ParamText.h"

namespace Varkoss {

std::vector<int> LevelData::WaveIDs() const {
    return ParamText::ParseIntList(waves);
}

} // namespace Varkoss
