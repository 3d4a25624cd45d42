#pragma once
#include "GameBase/ManagerBase.h"
#include "GameBase/Pool/Pool.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace GameBase {

/// The pools by name. Updates every activated pool each frame with the unscaled frame time,
/// and destroys every pool when it goes. Game modes use their own pools and release them when
/// they end; outside a mode the "default" pool serves.
class PoolManager : public ManagerBase<PoolManager> {
public:
    static constexpr const char* DEFAULT_POOL = "default";

    /// The "default" pool, made on first use.
    Pool& DefaultPool();
    /// The pool of that name, made empty if absent. Valid until the pool is released.
    Pool& operator[](std::string_view name);
    /// A new pool; null (and the error "缓存池已存在") when the name is taken.
    Pool* CreatePool(std::string_view name);
    /// The pool of that name, or null.
    Pool* FindPool(std::string_view name) const;
    size_t PoolCount() const { return m_poolDict.size(); }

    /// Spawn on the default pool. Note the default lifetime 0: returned at the next update.
    Engine::SceneObject* Spawn(const std::shared_ptr<Engine::Template>& tmpl, Engine::SceneObject* parent,
                               const Pool::InitAction& init = nullptr, float lifeTime = 0.0f);
    Engine::SceneObject* Spawn(const Engine::SceneObject& original, Engine::SceneObject* parent,
                               const Pool::InitAction& init = nullptr, float lifeTime = 0.0f);
    /// Despawn on the default pool.
    void Despawn(Engine::SceneObject* obj, bool isDestroy = false);

    /// Forgets the pool and destroys (end of frame) every instance it holds, live and returned.
    /// A later operator[] with the name gives a new empty pool.
    void ReleasePool(std::string_view name);
    void ReleasePool(Pool* pool);

    void Update() override;
    void OnDestroy() override;

private:
    Pool* Add(std::string_view name);

    std::map<std::string, Pool*, std::less<>> m_poolDict;
    std::vector<std::unique_ptr<Pool>> m_pools;    ///< update order; a released slot is null until compacted
    std::vector<std::unique_ptr<Pool>> m_released; ///< released during Update, freed after it
    Pool* m_defaultPool = nullptr;
    bool m_updating = false;
};

} // namespace GameBase
