#pragma once
#include "Engine/Core/Log.h"

namespace Varkoss {

/// Stand-in for the lobby window until the start screen and lobby are built: logs where the
/// controller would open it.
struct LobbyStandIn {
    static void Open() {
        Engine::Log::Info("[stand-in] GameController: would open the lobby window (LobbyUI)");
    }
};

} // namespace Varkoss
