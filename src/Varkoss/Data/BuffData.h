#pragma once

namespace Varkoss {

/// What every buff kind holds.
struct BuffData {
    float time = 0;    ///< duration, seconds
    bool muti = false; ///< declared; not read

    template <class V> void VisitFields(V& v) {
        v("time", time);
        v("muti", muti);
    }
};

} // namespace Varkoss
