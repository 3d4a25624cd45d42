/*
 * Finds waves by id in the loaded table, for callers that change the record and for read-only
 * ones.
 */
#include "Varkoss/Data/WaveSetting.h"

#include "Varkoss/Data/RecordFind.h"

namespace Varkoss {

WaveData* WaveSetting::GetWave(int id) {
    return RecordFind::ByID(waveList, id);
}
const WaveData* WaveSetting::GetWave(int id) const {
    return RecordFind::ByID(waveList, id);
}

} // namespace Varkoss
