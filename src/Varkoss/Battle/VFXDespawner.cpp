#include "Varkoss/Battle/VFXDespawner.h"

#include "Engine/Core/SceneObject.h"
#include "GameBase/GameMain.h"
#include "GameBase/Pool/Pool.h"
#include "Varkoss/World/GameWorld.h"

namespace Varkoss {
namespace {

float AppTime() {
    GameBase::GameMain* main = GameBase::GameMain::Instance();
    return main ? main->GameTime() : 0.0f;
}

} // namespace

void VFXDespawner::OnEnable() {
    despawnTime = AppTime() + time;
}

void VFXDespawner::Update() {
    if (AppTime() <= despawnTime) return;
    Engine::SceneObject* obj = GetSceneObject();
    GameBase::Pool* pool = GameWorld::Pool();
    // An effect the pool does not hold (placed in a scene, or made by another pool) just goes out.
    if (pool && pool->FindProduction(obj))
        pool->Despawn(obj);
    else
        obj->SetActive(false);
}

} // namespace Varkoss
