#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "GameBase/EventManager.h"

#include <glm/glm.hpp>

namespace Varkoss {

/// The battle camera (added once to the main camera by the campaign set-up): follows the car
/// inside the map's limits and shakes for 15 frames when the car is hurt ("OnHurt"). The limits
/// are measured again whenever the screen changes size; on an axis where the map is smaller than
/// the view the map is centred; and the camera may pass the map's top and bottom edges by what
/// the HUD covers there, so the car at an edge stays clear of the HUD's panels.
class GameCamera : public Engine::Component {
public:
    /// Frames one shake lasts.
    static constexpr int QUAKE_FRAMES = 15;
    /// Largest shake offset on each axis, world units.
    static constexpr float QUAKE_RANGE = 0.1f;
    /// Camera z while following (it looks along +z).
    static constexpr float CAMERA_Z = -100.0f;

    /// What the camera follows, or null.
    Engine::Ref<Engine::SceneObject> follow;
    /// Farthest the camera centre may go from the map centre on each axis, world units.
    glm::vec2 extents{0.0f};
    /// The shake offset; zero at rest.
    glm::vec3 offset{0.0f};
    /// Screen pixels the HUD covers along the top (x) and the bottom (y) edge; set by the battle
    /// screen as it lays out.
    glm::vec2 hudInsets{0.0f};

    void Follow(Engine::SceneObject* target) { follow = target; }
    void StopFollow() { follow = nullptr; }
    /// extents = half the running map's "BG" bounds minus half the visible area.
    void RefreshExtends();
    /// Restarts the shake and vibrates the device once.
    void Quake();
    /// Event-bus handler: param[0] is the hurt creature's health module; shakes for the player.
    void OnHurt(const GameBase::EventParams& param);
    /// Follows the new car where it followed the old one, or nothing.
    void OnPlayerReplaced(const GameBase::EventParams& param);

    /// The camera centre for a followed point: clamped to the limits (the HUD's insets added
    /// above and below; centred where the map is the smaller) and offset.
    glm::vec3 FollowPosition(const glm::vec2& target) const;

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

    template <class V> void VisitFields(V& v) {
        v("follow", follow);
        v("extents", extents);
        v("offset", offset);
    }

private:
    Engine::Routine QuakeRoutine();

    /// Measures the view and the limits again when the screen's size is not the one last seen.
    void CheckScreenSize();

    glm::ivec2 m_screenSize{0};
    Engine::RoutineId m_quake{};
    bool m_quaking = false;
    GameBase::EventManager::EventDelegate m_onHurt;
    GameBase::EventManager::EventDelegate m_onPlayerReplaced;
    Engine::Ref<GameBase::EventManager> m_eventBus;
};

} // namespace Varkoss
