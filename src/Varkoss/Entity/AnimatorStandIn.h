#pragma once
#include "Engine/Core/Component.h"

namespace Varkoss {

/// Stand-in for the engine's animation controller until it lands: only the playback speed the
/// creature docks freeze on pause. Templates name it "AnimatorStandIn"; the real animator
/// replaces it (and CreatureDock.animator's type) when it exists.
class AnimatorStandIn : public Engine::Component {
public:
    /// Playback speed factor; 0 freezes the animation.
    float speed = 1.0f;

    template <class V> void VisitFields(V& v) { v("speed", speed); }
};

} // namespace Varkoss
