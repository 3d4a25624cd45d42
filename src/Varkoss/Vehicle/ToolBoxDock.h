#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Render/SpriteRenderer.h"
#include "GameBase/ResourceAttribute.h"
#include "Varkoss/Entity/ActorDock.h"

#include <functional>
#include <glm/glm.hpp>
#include <optional>

namespace Varkoss {

class GameModeBase;

/// The battle's currency on the ground: lies where it was dropped until the car comes within
/// collectDis, then flies to the HUD's tool-box counter and adds its worth to the mode's count.
/// Spawned by the campaign mode (enemy deaths, recycled turrets); uncollected boxes go after 30 s.
class ToolBoxDock : public ActorDock {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Prefab/Actor/ToolBox/ToolBox"};
    /// Seconds an uncollected box stays (pool time: it stops while the battle is paused).
    static constexpr float LIFETIME = 30.0f;
    /// collectDis after SetCollectDealy: collected from anywhere once the delay is over.
    static constexpr float DELAYED_COLLECT_DIS = 99.0f;

    /// Collection has started.
    bool caught = false;
    /// How many tool boxes this pickup is worth.
    int num = 0;
    /// Battle-clock time before which it cannot be collected.
    float collectTime = 0.0f;
    /// Pick-up radius, world units.
    float collectDis = 0.0f;
    /// Its picture, chosen by num.
    Engine::Ref<Engine::SpriteRenderer> spriteRenderer;

    /// caught = false, collectDis = GameSetting.getToolBoxDis, then the default modules.
    void Init(const InitParams& param) override;
    /// num and the picture: steelSprite[0] for ≤ 2, [1] for 3 to 9, [2] for 10 and more.
    void SetNum(int amount);
    /// Not collectable for `delaySec` of battle time, then collectable from anywhere.
    void SetCollectDealy(float delaySec);
    /// Starts the flight to the HUD (broadcasting OnToolBoxFly with the box, so the screen can
    /// hand it a target); it counts once, at the end of the flight.
    void Collect();
    /// Where the flight ends while this answers a point: the battle screen's tool-box icon.
    /// Without one (or when it answers none) the box flies to the car.
    void SetFlightTarget(std::function<std::optional<glm::vec3>()> target) {
        m_flightTarget = std::move(target);
    }

    /// What ClassicMode.SpawnToolBox does: null for num ≤ 0; else a box from the mode's pool (30 s
    /// lifetime) at position plus up to ±0.5 in x and y, initialised and worth num.
    static ToolBoxDock* SpawnInMode(GameModeBase& mode, int amount, const glm::vec3& position);

    /// Pops in: scale 0 tweened to 1 over 0.4 s with a bounce.
    void OnEnable() override;
    /// The pick-up check and the flight, each frame in every state the box is ticked in.
    void Update() override;

    template <class V> void VisitFields(V& v) {
        ActorDock::VisitFields(v);
        v("spriteRenderer", spriteRenderer);
    }

private:
    /// The world point under the HUD's tool-box icon (the car when no battle screen is shown).
    glm::vec3 FlightTarget();
    Engine::Routine Flight();
    void Arrive();

    std::function<std::optional<glm::vec3>()> m_flightTarget;
};

} // namespace Varkoss
