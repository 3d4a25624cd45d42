#pragma once
#include <string>
#include <vector>

namespace Varkoss {

/// One campaign level: its map, its waves in play order and its victory reward.
struct LevelData {
    int id = 0;
    int mapID = 0; ///< map template number ("Prefab/Level/Map" + mapID)
    std::string name;
    std::string waves;     ///< "|" list of wave ids in play order
    float timeLimit = 0;   ///< declared; not read
    std::string reward;    ///< "|" list of item ids paid on victory
    std::string rewardNum; ///< "|" list of the amounts, same length as `reward`
    int initialTool = 0;   ///< tool boxes at the start

    /// The wave ids of `waves` that parse as integers, in play order.
    std::vector<int> WaveIDs() const;

    template <class V> void VisitFields(V& v) {
        v("id", id);
        v("mapID", mapID);
        v("name", name);
        v("waves", waves);
        v("timeLimit", timeLimit);
        v("reward", reward);
        v("rewardNum", rewardNum);
        v("initialTool", initialTool);
    }
};

} // namespace Varkoss
