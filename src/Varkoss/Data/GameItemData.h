#pragma once

namespace Varkoss {

/// A pickup dropped on the battlefield.
struct GameItemData {
    int type = 0; ///< item template number

    template <class V> void VisitFields(V& v) { v("type", type); }
};

} // namespace Varkoss
