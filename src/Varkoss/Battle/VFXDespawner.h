#pragma once
#include "Engine/Core/Component.h"

namespace Varkoss {

/// Lets an effect run out on its own: `time` seconds of the application clock after it was
/// enabled, it goes back to the running mode's pool. The application clock runs on while the
/// battle is paused, so effects also end during a pause.
class VFXDespawner : public Engine::Component {
public:
    /// Seconds the effect stays.
    float time = 1.0f;
    /// Application time at which it goes; set when enabled.
    float despawnTime = 0.0f;

    void OnEnable() override;
    void Update() override;

    template <class V> void VisitFields(V& v) { v("time", time); }
};

} // namespace Varkoss
