#pragma once
#include "Varkoss/Combat/BulletDock.h"
#include "Varkoss/Entity/Module.h"

namespace Varkoss {

/// A shockwave: grows from scale START_SCALE at attackRange / trackTime units per second and
/// despawns on reaching attackRange. Damage comes from the template's contact module.
class BulletScaleModule : public Module<BulletDock> {
public:
    static constexpr float START_SCALE = 0.5f;

    explicit BulletScaleModule(BulletDock& dock) : Module<BulletDock>(dock) {}

    /// Growth rate, scale units per second.
    float time = 0.0f;
    float Scale() const { return m_scale; }

    void Init(const InitParams& param) override;
    void Update() override;

private:
    float m_scale = START_SCALE;
};

} // namespace Varkoss
