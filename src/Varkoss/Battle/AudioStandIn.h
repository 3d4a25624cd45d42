#pragma once
#include "Engine/Core/Log.h"

#include <string>

namespace Varkoss {

/// Stand-in for the audio manager's volumes and music until the media layer lands: logs what
/// the controller would set and play.
struct AudioStandIn {
    static void SetVolumes(float aeVolume, float bgmVolume) {
        Engine::Log::Info("[stand-in] AudioManager: AEVolume = " + std::to_string(aeVolume) +
                          ", BGMVolume = " + std::to_string(bgmVolume));
    }
    static void PlayMainBGM() {
        Engine::Log::Info("[stand-in] AudioManager: would play AudioSetting.MainBGM");
    }
};

} // namespace Varkoss
