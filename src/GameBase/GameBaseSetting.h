#pragma once
#include "GameBase/LocalAsset.h"

namespace GameBase {

/// Framework settings: the frame rate asked of the engine and whether logs go to files.
class GameBaseSetting : public LocalAsset<GameBaseSetting> {
public:
    static constexpr ResourceAttribute Resource{"Asset/Setting/GameBaseSetting"};

    int fps = 60;
    bool enableLog = false;

    template <class V> void VisitFields(V& v) {
        v("fps", fps);
        v("enableLog", enableLog);
    }
};

} // namespace GameBase
