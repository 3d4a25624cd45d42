/*
 * Keeps named pools in an owning list, with a name map and a cached default pointer beside it that
 * only borrow from that list. Spawn and despawn calls made here go to the default pool, while
 * other pools are reached by name and used directly. The frame update walks the list, so a release
 * during that walk empties its slot and parks the pool until the walk ends.
 */
#include "GameBase/Pool/PoolManager.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"

#include <algorithm>

namespace GameBase {

Pool& PoolManager::DefaultPool() {
    if (!m_defaultPool) m_defaultPool = &(*this)[DEFAULT_POOL];
    return *m_defaultPool;
}

Pool& PoolManager::operator[](std::string_view name) {
    if (Pool* pool = FindPool(name)) return *pool;
    return *Add(name);
}

Pool* PoolManager::CreatePool(std::string_view name) {
    if (FindPool(name)) {
        Engine::Log::Error("缓存池已存在");
        return nullptr;
    }
    return Add(name);
}

Pool* PoolManager::FindPool(std::string_view name) const {
    auto it = m_poolDict.find(name);
    return it == m_poolDict.end() ? nullptr : it->second;
}

Pool* PoolManager::Add(std::string_view name) {
    m_pools.push_back(std::make_unique<Pool>(std::string(name)));
    Pool* pool = m_pools.back().get();
    // The list may reallocate as it grows, but each pool stays at its heap address, so this
    // pointer holds.
    m_poolDict.emplace(std::string(name), pool);
    return pool;
}

Engine::SceneObject* PoolManager::Spawn(const std::shared_ptr<Engine::Template>& tmpl,
                                        Engine::SceneObject* parent, const Pool::InitAction& init,
                                        float lifeTime) {
    return DefaultPool().Spawn(tmpl, parent, init, lifeTime);
}

Engine::SceneObject* PoolManager::Spawn(const Engine::SceneObject& original, Engine::SceneObject* parent,
                                        const Pool::InitAction& init, float lifeTime) {
    return DefaultPool().Spawn(original, parent, init, lifeTime);
}

void PoolManager::Despawn(Engine::SceneObject* obj, bool isDestroy) {
    // An instance spawned from another pool is not found here: it stays live and a warning is
    // logged.
    DefaultPool().Despawn(obj, isDestroy);
}

void PoolManager::ReleasePool(std::string_view name) {
    if (Pool* pool = FindPool(name)) ReleasePool(pool);
}

void PoolManager::ReleasePool(Pool* pool) {
    if (!pool) return;
    // Matched by address before any read through the pointer, so a pool not held here is ignored.
    auto slot = std::find_if(m_pools.begin(), m_pools.end(), [pool](auto& p) { return p.get() == pool; });
    if (slot == m_pools.end()) return;
    m_poolDict.erase(pool->Name());
    if (m_defaultPool == pool) m_defaultPool = nullptr;
    std::unique_ptr<Pool> owned = std::move(*slot);
    owned->Destroy();
    if (m_updating)
        m_released.push_back(std::move(owned)); // its Update may be on the stack; the slot stays null
    else
        m_pools.erase(slot);
}

void PoolManager::Update() {
    const float dt = GetSceneObject()->GetRuntime().GetTime().unscaledDeltaTime;
    m_updating = true;
    // Walked by index with the size read afresh, since hooks may create pools; one added mid-walk
    // is updated this same frame.
    for (size_t i = 0; i < m_pools.size(); ++i)
        if (Pool* pool = m_pools[i].get(); pool && pool->IsActivated()) pool->Update(dt);
    m_updating = false;
    if (!m_released.empty()) {
        m_released.clear();
        std::erase_if(m_pools, [](auto& p) { return !p; });
    }
}

void PoolManager::OnDestroy() {
    m_poolDict.clear();
    m_defaultPool = nullptr;
    auto pools = std::move(m_pools);
    m_pools.clear();
    for (auto& pool : pools)
        if (pool) pool->Destroy();
}

} // namespace GameBase
