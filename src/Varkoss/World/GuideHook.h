#pragma once
#include "Engine/Core/RuntimeLocal.h"

#include <functional>
#include <utility>

namespace Varkoss {

/// How the game controller starts the tutorial, which sits floors above it: the program installs
/// the start for the run. Without one (simulations, battle tests) no guide runs.
class GuideHook {
public:
    using Starter = std::function<void()>;

    static void Install(Starter start) { Engine::RuntimeLocal<Slot>::Get().start = std::move(start); }
    /// Starts the guide of the run; nothing when none is installed.
    static void InitGuide() {
        if (const Starter& start = Engine::RuntimeLocal<Slot>::Get().start) start();
    }

private:
    struct Slot {
        Starter start;
    };
};

} // namespace Varkoss
