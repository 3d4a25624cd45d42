#pragma once
#include <string>
#include <vector>

namespace Varkoss {

/// One wave of a level: which enemies it spawns, how many, how fast, and what it does to the
/// battle. `enemyIDList` and `weightList` are built by Init and changed while a battle runs.
class WaveData {
public:
    int id = 0;           ///< also the checkpoint value saved in the profile
    float time = 0;       ///< not read during play
    float spawnDelay = 0; ///< seconds between two spawns
    int target = 0;       ///< kills shown as the wave's goal
    int enemyAmount = 0;  ///< enemies spawned in total
    std::string enemy;    ///< "|" list of enemy ids
    std::string weight;   ///< "|" list of spawn weights, one per enemy id
    bool isBossWave = false;
    int bossID = 0;
    int bossAmount = 0;
    bool isRandom = false; ///< declared; not read
    int ifLevelUp = 0;     ///< above 0: the battle levels up when the wave starts
    int ifEnhance = 0;     ///< above 0: the wave's enemies are powered up by enhanceCoe
    float enhanceCoe = 0;
    int waveLimit = 0;        ///< above 0: most of the wave's spawned enemies alive at once
    int ifReset = 0;          ///< above 0: the car's turrets are taken back when the wave is cleared
    bool recordPoint = false; ///< checkpoint: progress is saved when the wave is cleared

    std::vector<int> enemyIDList; ///< parsed from `enemy` by Init
    std::vector<int> weightList;  ///< parsed from `weight` by Init; current weights

    /// Parses both lists afresh, trimming the longer to the shorter with a warning.
    void Init();
    /// Sets weightList[index] back to its authored weight (as parsed by the last Init); no-op outside the
    /// list.
    void ResetWeight(int index);

    template <class V> void VisitFields(V& v) {
        v("id", id);
        v("time", time);
        v("spawnDelay", spawnDelay);
        v("target", target);
        v("enemyAmount", enemyAmount);
        v("enemy", enemy);
        v("weight", weight);
        v("isBossWave", isBossWave);
        v("bossID", bossID);
        v("bossAmount", bossAmount);
        v("isRandom", isRandom);
        v("ifLevelUp", ifLevelUp);
        v("ifEnhance", ifEnhance);
        v("enhanceCoe", enhanceCoe);
        v("waveLimit", waveLimit);
        v("ifReset", ifReset);
        v("recordPoint", recordPoint);
    }

private:
    std::vector<int> m_authoredWeights; // weightList as Init left it, for ResetWeight
};

} // namespace Varkoss
