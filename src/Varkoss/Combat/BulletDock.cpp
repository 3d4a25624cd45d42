/*
 * Gives a bullet its record, its link to the battle pool and its template lookup. Init copies the
 * record before the base class initialises the modules, because they read BData in their own Init.
 * Despawn returns the bullet by the pool reference taken at Init, and falls back to a lookup or to
 * plain deactivation. GetObj keeps loaded templates by type and suffix.
 */
#include "Varkoss/Combat/BulletDock.h"

#include "Engine/Core/RuntimeLocal.h"

#include "GameBase/Pool/Pool.h"
#include "GameBase/ResourceManager.h"
#include "Varkoss/World/GameWorld.h"

#include <map>
#include <utility>

namespace Varkoss {

namespace {
// An any_cast matches the exact stored type only, so each accepted form is tried in turn. The
// result is borrowed from the parameters and must be copied while they live; a null result leaves
// the caller's record as it was.
const BulletData* BulletRecordOf(const InitParams& param) {
    if (param.empty()) return nullptr;
    const std::any& first = param.front();
    if (auto* p = std::any_cast<const BulletData*>(&first)) return *p;
    if (auto* p = std::any_cast<BulletData*>(&first)) return *p;
    if (auto* p = std::any_cast<BulletData>(&first)) return p;
    if (auto* p = std::any_cast<std::shared_ptr<BulletData>>(&first)) return p->get();
    if (auto* p = std::any_cast<std::shared_ptr<const BulletData>>(&first)) return p->get();
    return nullptr;
}
} // namespace

void BulletDock::Init(const InitParams& param) {
    if (const BulletData* data = BulletRecordOf(param)) BData = *data;
    // A pooled object is used for many lives, so the reference of the previous one is dropped even
    // when no controller exists to make a new one.
    m_self.Reset();
    if (GameWorld::HasController())
        if (GameBase::Pool* pool = GameWorld::Pool()) m_self = pool->MakeRef(GetSceneObject());
    ActorDock::Init(param);
}

void BulletDock::Despawn() {
    Engine::SceneObject* obj = GetSceneObject();
    if (!GameWorld::HasController()) {
        obj->SetActive(false);
        return;
    }
    GameBase::Pool* pool = GameWorld::Pool();
    // The quick way out; when the reference does not lead to a despawn, the object itself is
    // looked up below.
    if (pool->Despawn(m_self)) return;
    if (pool->FindProduction(obj))
        pool->Despawn(obj);
    else
        obj->SetActive(false); // not pooled (made by hand): just take it out of play
}

std::shared_ptr<Engine::Template> BulletDock::GetObj(const BulletData& data) {
    return GetObj(data.type, "");
}

std::shared_ptr<Engine::Template> BulletDock::GetObj(int type, const char* suffix) {
    // Asked once per kind and run: every shot of a volley finds its template without building a path.
    struct TemplateCache {
        std::map<std::pair<int, std::string>, std::shared_ptr<Engine::Template>, std::less<>> byKind;
    };
    auto& cache = Engine::RuntimeLocal<TemplateCache>::Get().byKind;
    std::pair<int, std::string> key{type, suffix ? suffix : ""};
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto tmpl = GameBase::ResourceManager::Instance()->Load<Engine::Template>(
        PATH_PREFIX + std::to_string(type) + key.second, true);
    // A null result is stored too, so a missing template is not requested again. Type 3 with
    // suffix "_Target" loads "Prefab/Actor/Bullet/Bullet3_Target".
    cache.emplace(std::move(key), tmpl);
    return tmpl;
}

} // namespace Varkoss
