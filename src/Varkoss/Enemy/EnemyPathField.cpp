/*
 * Keeps one path field for the current map and pushes enemies out of its blocks. Refresh does the
 * upkeep at most once per frame: it notices a new map by comparing references, rebuilds when an
 * obstacle's standing has changed, and passes on the field and the car's position. AddObstacle
 * only records an obstacle and sets a flag, which a later Refresh acts on. HoldBack calls Refresh
 * itself, so it needs no earlier call in the frame. The static methods share their state through
 * RuntimeLocal.
 */
#include "Varkoss/Enemy/EnemyPathField.h"

#include "Engine/Core/Object.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/RuntimeLocal.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Physics/BoxCollider2D.h"
#include "Engine/Physics/CircleCollider2D.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Resources/Layers.h"
#include "Engine/Steering/NavAgent.h"
#include "Engine/Steering/SteeringSimulation.h"
#include "Varkoss/Enemy/EnemyBattleLink.h"
#include "Varkoss/Entity/ActorDock.h"
#include "Varkoss/World/GameModeBase.h"
#include "Varkoss/World/GameWorld.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace Varkoss {
namespace {

/// An obstacle placed on a map, and whether it stood when the field was last built.
struct PlacedObstacle {
    Engine::Ref<Engine::SceneObject> obj;
    Engine::Ref<Engine::SceneObject> map;
    bool standing = false;
};

struct FieldState {
    // Shared with the steering simulation, which is given this same pointer.
    std::shared_ptr<Engine::Steering::PathField> field;
    Engine::Ref<Engine::SceneObject> map;
    std::vector<PlacedObstacle> obstacles;
    bool obstaclesChanged = false;
    uint32_t builds = 0;
    // A value no real frame count reaches, so frame 0 is not taken as already done.
    uint64_t frame = UINT64_MAX;
};

bool Standing(const PlacedObstacle& o) {
    return o.obj && o.obj->ActiveInHierarchy();
}

/// The open ground and blocks of a map, with the obstacles placed on it that stand; false when
/// it has no "BG" sprite.
bool Build(Engine::SceneObject& map, std::vector<PlacedObstacle>& obstacles,
           Engine::Steering::PathField& field) {
    Engine::SceneObject* bg = map.Find("BG");
    auto* sprite = bg ? bg->GetComponent<Engine::SpriteRenderer>() : nullptr;
    if (!sprite) return false;
    glm::vec2 lo, hi;
    sprite->GetBounds(lo, hi);
    const int obstacleLayer = Engine::Layers::NameToLayer("StaticObstacle");
    std::vector<Engine::BoxCollider2D*> colliders;
    map.GetComponentsInChildren(colliders);
    for (PlacedObstacle& o : obstacles) {
        // Stored for Refresh, which compares it with the obstacle's present state to see whether a
        // rebuild is due.
        o.standing = o.map.Get() == &map && Standing(o);
        if (o.standing) o.obj->GetComponentsInChildren(colliders);
    }
    std::vector<Engine::Steering::PathField::Box> boxes;
    for (Engine::BoxCollider2D* c : colliders) {
        Engine::SceneObject* obj = c->GetSceneObject();
        if (c->isTrigger || obj->Layer() != obstacleLayer) continue;
        const Engine::Transform& t = obj->GetTransform();
        const glm::vec3 scale = t.LossyScale();
        Engine::Steering::PathField::Box box;
        box.center = glm::vec2(t.TransformPoint(glm::vec3(c->offset, 0.0f)));
        // The absolute value keeps mirrored objects positive: size (2, 1) under scale (-1, 2)
        // gives half extents (1, 1).
        box.halfExtents = 0.5f * glm::abs(c->size * glm::vec2(scale));
        box.angleDeg = t.EulerZ();
        // The far bounds that swallow strays lie wholly outside the open ground.
        const float ca = std::fabs(std::cos(glm::radians(box.angleDeg)));
        const float sa = std::fabs(std::sin(glm::radians(box.angleDeg)));
        // Half size of the axis-aligned rectangle around the turned box: half extents (2, 1) at 90
        // degrees reach (1, 2).
        const glm::vec2 reach(ca * box.halfExtents.x + sa * box.halfExtents.y,
                              sa * box.halfExtents.x + ca * box.halfExtents.y);
        // The comparisons are strict, so a box that just touches the edge is kept.
        if (box.center.x + reach.x < lo.x || box.center.x - reach.x > hi.x || box.center.y + reach.y < lo.y ||
            box.center.y - reach.y > hi.y)
            continue;
        boxes.push_back(box);
    }
    field.Build(lo, hi, EnemyPathField::CELL_SIZE, std::move(boxes), EnemyPathField::CLEARANCE);
    return field.IsBuilt();
}

} // namespace

void EnemyPathField::Refresh() {
    FieldState& s = Engine::RuntimeLocal<FieldState>::Get();
    if (!GameWorld::HasController()) return;
    Engine::Component* controller = GameWorld::Controller();
    Engine::Runtime& runtime = controller->GetSceneObject()->GetRuntime();
    const uint64_t frame = runtime.GetTime().frameCount;
    if (frame == s.frame) return;
    // An obstacle added after this frame's pass waits for the next frame's Refresh.
    s.frame = frame;

    GameModeBase* mode = GameWorld::Mode();
    Engine::SceneObject* map = mode ? mode->GameMap.Get() : nullptr;
    Engine::Steering::SteeringSimulation& sim = Engine::Steering::SteeringSimulation::Install(runtime);
    if (map != s.map.Get()) { // a new battle's map (the old one's reference cleared when it went)
        s.map = map;
        s.field.reset();
        // Obstacles of an earlier map are gone with it; the new map's may be placed already.
        std::erase_if(s.obstacles, [map](const PlacedObstacle& o) { return !o.obj || o.map.Get() != map; });
        s.obstaclesChanged = false;
        s.builds = 0;
        if (map) {
            auto field = std::make_shared<Engine::Steering::PathField>();
            ++s.builds;
            if (Build(*map, s.obstacles, *field)) s.field = std::move(field);
        }
        // Also reached with an empty pointer, when there is no new map or its build failed, so
        // that the simulation does not go on with the old map's field.
        sim.SetPathField(s.field);
    }
    // A map whose first build failed is not tried again while it stays current, as s.map already
    // refers to it.
    if (!s.field) return;
    // A few obstacles a map: looking at each once a frame costs next to nothing, while a
    // rebuild happens only when one has been destroyed or placed.
    bool changed = s.obstaclesChanged;
    for (const PlacedObstacle& o : s.obstacles)
        changed = changed || Standing(o) != o.standing;
    if (changed) {
        s.obstaclesChanged = false;
        // Several changes within one frame cost one rebuild and raise the count by one.
        ++s.builds;
        Build(*map, s.obstacles, *s.field); // in place: the simulation keeps its pointer
    }
    if (sim.Field() != s.field.get()) sim.SetPathField(s.field);
    // Comes after any rebuild, so the goal is set on the field as it now stands; without a car no
    // goal is set.
    if (ActorDock* car = EnemyBattleLink::Player())
        s.field->SetGoal(glm::vec2(car->GetTransform().Position()));
}

void EnemyPathField::AddObstacle(ActorDock& obstacle) {
    FieldState& s = Engine::RuntimeLocal<FieldState>::Get();
    GameModeBase* mode = GameWorld::HasController() ? GameWorld::Mode() : nullptr;
    Engine::SceneObject* map = mode ? mode->GameMap.Get() : nullptr;
    Engine::SceneObject* obj = obstacle.GetSceneObject();
    if (!map) return;
    // A reused object keeps its one entry; a second would add its boxes twice.
    auto it = std::find_if(s.obstacles.begin(), s.obstacles.end(),
                           [obj](const PlacedObstacle& o) { return o.obj.Get() == obj; });
    // Entered as not standing: the flag set below, not this value, forces the rebuild that fills
    // it in.
    if (it == s.obstacles.end()) it = s.obstacles.insert(s.obstacles.end(), PlacedObstacle{obj, map, false});
    it->map = map;
    s.obstaclesChanged = true;
}

uint32_t EnemyPathField::Builds() {
    return Engine::RuntimeLocal<FieldState>::Get().builds;
}

Engine::Steering::PathField* EnemyPathField::Field() {
    return Engine::RuntimeLocal<FieldState>::Get().field.get();
}

// The agent's radius goes before the circle's; with neither component the radius passed on is 0.
void EnemyPathField::HoldBack(ActorDock& enemy) {
    Engine::SceneObject* obj = enemy.GetSceneObject();
    float radius = 0.0f;
    if (auto* agent = obj->GetComponent<Engine::Steering::NavAgent>())
        radius = agent->radius;
    else if (auto* circle = obj->GetComponent<Engine::CircleCollider2D>())
        radius = circle->radius;
    HoldBack(enemy, radius);
}

void EnemyPathField::HoldBack(ActorDock& enemy, float radius) {
    Refresh();
    Engine::Steering::PathField* field = Field();
    if (!field) return;
    Engine::Transform& t = enemy.GetTransform();
    const glm::vec3 at = t.Position();
    const glm::vec2 to = field->PushOut(glm::vec2(at), radius);
    // Written only when the push moved the point, which leaves the transform of an unblocked enemy
    // alone.
    if (to.x != at.x || to.y != at.y) t.SetPosition(glm::vec3(to, at.z));
}

} // namespace Varkoss
