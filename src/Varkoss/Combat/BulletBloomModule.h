#pragma once
#include "Engine/Resources/Template.h"
#include "Varkoss/Combat/BulletDock.h"
#include "Varkoss/Entity/Module.h"

#include <memory>

namespace Varkoss {

/// On every hit ("Hit") the bullet bursts into SPLINTER_COUNT splinters spread evenly around it,
/// each a bullet of the same record that does not splinter again.
class BulletBloomModule : public Module<BulletDock> {
public:
    static constexpr int SPLINTER_COUNT = 20;
    /// Seconds a splinter lives unless it hits first.
    static constexpr float SPLINTER_LIFETIME = 5.0f;

    explicit BulletBloomModule(BulletDock& dock) : Module<BulletDock>(dock) {}

    void OnHit();

    void Awake() override;
    void Init(const InitParams& param) override;

private:
    std::shared_ptr<Engine::Template> m_bulletTmpl;
    InitParams m_params; ///< reused for every splinter
};

} // namespace Varkoss
