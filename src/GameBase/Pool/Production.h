#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "GameBase/Pool/PoolLife.h"

#include <cstdint>
#include <memory>

namespace GameBase {

class Product;

/// The pool's record of one instance: which product made it, when it was last spawned and for
/// how long. Owned by its Pool for as long as the pool keeps the instance.
class Production {
public:
    Production(Product* product, Engine::SceneObject* obj, int index);
    ~Production();
    Production(const Production&) = delete;
    Production& operator=(const Production&) = delete;

    enum class State { Active, Returning, Recycled };

    Product* GetProduct() const { return m_product; }
    /// The instance; null once it was destroyed (by the pool or from outside).
    Engine::SceneObject* Obj() const { return m_obj.Get(); }
    /// GameMain.GameTime at the last spawn, seconds.
    float BornTime() const { return m_bornTime; }
    /// Seconds of pool time it stays live; the largest float for no lifetime.
    float LifeTime() const { return m_lifeTime; }
    /// When it runs out, on its product's clock: BornTime + LifeTime.
    float ExpireTime() const { return m_bornTime + m_lifeTime; }
    /// Creation number within its product; unique there.
    int Index() const { return m_index; }
    /// Number of the current (or last) life; starts at 1 with the first spawn.
    uint32_t Generation() const { return m_life->generation; }
    State GetState() const { return m_state; }
    /// The scene object's instance id when it was made (the pool's key for it).
    uint64_t ObjectId() const { return m_objectId; }

private:
    friend class Pool;
    friend class ProductionSet;

    Product* m_product;
    Engine::Ref<Engine::SceneObject> m_obj;
    uint64_t m_objectId;
    float m_bornTime = 0.0f;
    float m_lifeTime = 0.0f;
    int m_index;
    State m_state = State::Active;
    int m_slot = -1; ///< position in the one ProductionSet holding it, or -1
    std::shared_ptr<PoolLife> m_life;
};

} // namespace GameBase
