#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Resources/Template.h"

#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace GameBase {
class Pool;
namespace UI {
class TouchEventHelper;
}
} // namespace GameBase

namespace Varkoss {

class ActorDock;

/// One way to play (the campaign battle, the garage showcase): builds and runs it. The
/// controller owns the running mode and only calls it; a mode ends by calling
/// GameController::EndGame at the end of its own EndGame. Actors reach it as GameWorld::Mode().
/// (ActorDock is only named here: references to it are made by callers, which know it.)
class GameModeBase {
public:
    /// The default lifetime of a spawn: never returned by the pool itself.
    static constexpr float NO_LIFETIME = std::numeric_limits<float>::max();

    GameModeBase() = default;
    virtual ~GameModeBase() = default;
    GameModeBase(const GameModeBase&) = delete;
    GameModeBase& operator=(const GameModeBase&) = delete;

    /// The battle screen's touch area, set by the mode.
    Engine::Ref<GameBase::UI::TouchEventHelper> TouchBoard;
    /// The mode's object pool, owned by the pool manager; null once the mode released it.
    GameBase::Pool* Pool = nullptr;
    /// The mode's own clock, advanced by GameUpdate; nothing reads it.
    float GameTime = 0.0f;
    Engine::Ref<Engine::SceneObject> GameMap;
    /// Members of each team: 1 the player's side, 2 the enemies.
    std::map<int, std::vector<Engine::Ref<ActorDock>>> TeamDict;

    /// The player's entity, or null.
    virtual ActorDock* Player() const;
    virtual void SetPlayer(Engine::Ref<ActorDock> player);
    virtual void Init() = 0;
    virtual void Start() = 0;
    virtual void Pause() = 0;
    virtual void Continue() = 0;
    /// Each frame while the state is Gaming, with the engine's frame time (not scaled by timeScale).
    virtual void GameUpdate(float deltaTime) { GameTime += deltaTime; }
    virtual void Summary() = 0;
    virtual void EndGame() = 0;

    /// Appends the actor to the team's list, making the list if the team has none.
    void AddTeamActor(int teamID, Engine::Ref<ActorDock> actor);

    /// An instance of the template from the mode's pool under GameController.GameTrans
    /// (GameWorld::SpawnParent); with
    /// `time`, the pool returns it by itself after that many real seconds. Null when the mode
    /// has no pool or the template does not build (logged). The pool owns the instance.
    Engine::SceneObject* Spawn(const std::shared_ptr<Engine::Template>& tmpl) {
        return Spawn(tmpl, NO_LIFETIME);
    }
    Engine::SceneObject* Spawn(const std::shared_ptr<Engine::Template>& tmpl, float time);

private:
    Engine::Ref<ActorDock> m_player;
};

} // namespace Varkoss
