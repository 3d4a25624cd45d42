#pragma once

namespace Varkoss {

/// Declared; nothing uses it yet.
enum class SceneInitState : int {
    InitScene = 0,
    InitRole = 1,
};

} // namespace Varkoss
