#pragma once
#include "GameBase/LocalAsset.h"
#include "Varkoss/Data/WaveData.h"

#include <vector>

namespace Varkoss {

/// Every wave of every level.
class WaveSetting : public GameBase::LocalAsset<WaveSetting> {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Setting/WaveSetting"};

    std::vector<WaveData> waveList;

    /// The first wave with that id, or null. Not const: a battle re-runs WaveData::Init on it
    /// and changes its current weights while it runs.
    WaveData* GetWave(int id);
    const WaveData* GetWave(int id) const;

    template <class V> void VisitFields(V& v) { v("waveList", waveList); }
};

} // namespace Varkoss
