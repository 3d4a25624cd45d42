#pragma once
#include "Engine/Core/Routine.h"
#include "Varkoss/Enemy/EnemyDock.h"
#include "Varkoss/Entity/Module.h"

#include <glm/glm.hpp>

namespace Varkoss {

/// A laser emplacement at the map's edge: it points into the map and leaves ("Dead") once its
/// "ExistTime" has run out.
class EnemyMapLaserModule : public Module<EnemyDock> {
public:
    explicit EnemyMapLaserModule(EnemyDock& dock) : Module<EnemyDock>(dock) {}

    /// Rotation about z, degrees, of an emplacement at `position` on a map of half size
    /// `extends`: 90 right of it, −90 left of it, else 180 above it, else 0.
    static float FacingAngle(const glm::vec2& position, const glm::vec2& extends);

    float DespawnTime() const { return m_despawnTime; }

    /// Faces into the map at once, and again at the end of the frame: the wave spawner places
    /// an enemy only after its Init.
    void Init(const InitParams& param) override;
    void Update() override;

private:
    Engine::Routine Orient();
    void TurnIntoMap();

    bool m_turned = false;
    float m_despawnTime = 0.0f;
};

} // namespace Varkoss
