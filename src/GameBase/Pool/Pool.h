#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Resources/Template.h"
#include "GameBase/Pool/PoolRef.h"
#include "GameBase/Pool/Product.h"
#include "GameBase/Pool/Production.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

namespace GameBase {

/// A named pool of scene objects: for every template it has spawned, one Product with the live
/// instances ordered by expiry and the returned ones ready for reuse. A live instance may have
/// a lifetime (real seconds, counted only while the pool is activated) after which the pool
/// returns it itself. Returned instances are deactivated, never destroyed, until the pool is.
/// Spawning a template that has returned instances allocates nothing. Main thread only.
///
/// Reentrancy: the enable and disable hooks that Spawn and Despawn run may spawn, despawn or
/// release this pool; the pool's state is consistent before each hook runs.
class Pool {
public:
    /// The default lifetime: none.
    static constexpr float NO_LIFETIME = std::numeric_limits<float>::max();
    /// Called with the instance once it is live, before Spawn returns.
    using InitAction = std::function<void(Engine::SceneObject*)>;

    explicit Pool(std::string name = {});
    /// Destroys every instance it still holds.
    ~Pool();
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    const std::string& Name() const { return m_name; }
    /// While false, no lifetime runs out (paused or guided battles).
    bool IsActivated() const { return m_isActivated; }
    void SetActivated(bool activated) { m_isActivated = activated; }

    /// A live instance of the template: the earliest-expired returned one (kept under the parent
    /// it was made under), else a new one under `parent`. Null when the template is null or
    /// cannot be built (logged). The pool owns the instance; do not destroy it yourself.
    Engine::SceneObject* Spawn(const std::shared_ptr<Engine::Template>& tmpl, Engine::SceneObject* parent,
                               const InitAction& init = nullptr, float lifeTime = NO_LIFETIME);
    /// The same, with copies of a live object as the template.
    Engine::SceneObject* Spawn(const Engine::SceneObject& original, Engine::SceneObject* parent,
                               const InitAction& init = nullptr, float lifeTime = NO_LIFETIME);

    /// Returns the instance (deactivated, ready for reuse) or, with isDestroy, destroys it at the
    /// end of the frame. An object this pool does not hold logs "无法找到对象实例的记录".
    void Despawn(Engine::SceneObject* obj, bool isDestroy = false);
    /// The component's scene object; nothing happens for a null component.
    void Despawn(Engine::Component* component, bool isDestroy = false);
    /// Returns the instance of a live reference made by this pool, without looking the object
    /// up; false (nothing done) when the reference is empty, over or of another pool.
    template <class T> bool Despawn(const PoolRef<T>& ref) {
        T* target = ref.Get();
        if (!target || !ref.m_life || ref.m_life->pool != this || !ref.m_life->record) return false;
        Production* p = ref.m_life->record;
        Engine::SceneObject* obj = p->Obj();
        if (!obj) return false;
        Return(*p, obj);
        return true;
    }

    /// Advances every product's clock and returns the instances whose lifetime ran out.
    /// The pool manager calls this each frame while the pool is activated.
    void Update(float unscaledDtSec);
    /// Destroys (end of frame) every instance, live and returned, and forgets every product.
    void Destroy();

    /// The record of an instance this pool holds, or null.
    const Production* FindProduction(const Engine::SceneObject* obj) const;
    const Product* FindProduct(const Engine::Template& tmpl) const;
    const Product* FindProduct(const Engine::SceneObject& original) const;
    /// Instances held, live and returned.
    size_t InstanceCount() const { return m_instanceDict.size(); }
    size_t ProductCount() const { return m_products.size(); }

    /// A weak reference to the current life of `target` (a scene object or a component of
    /// one): it reads null once the instance is returned, reused or destroyed. For an object
    /// this pool does not hold, it reads null only once the object is destroyed.
    template <class T> PoolRef<T> MakeRef(T* target) const {
        if (!target) return {};
        const Production* p = nullptr;
        if constexpr (std::is_base_of_v<Engine::SceneObject, T>)
            p = FindProduction(target);
        else
            p = FindProduction(target->GetSceneObject());
        return PoolRef<T>(target, p ? p->m_life : nullptr);
    }

private:
    using ProductKey = std::variant<const Engine::Template*, uint64_t>;

    Product* FindProduct(const ProductKey& key) const;
    Production* Find(const Engine::SceneObject* obj) const;
    Engine::SceneObject* SpawnFrom(Product& product, Engine::SceneObject* parent, const InitAction& init,
                                   float lifeTime);
    /// Drops the record of an instance (which may already be gone) from its set and the pool.
    void Forget(Production* p);
    /// Takes a live instance out of play and back into its product's returned ones.
    void Return(Production& p, Engine::SceneObject* obj);

    // The records by instance id, for look-up: open addressing with linear probing, so a find
    // touches one slot and the record rather than a hash node chain. Capacity a power of two.
    struct IdSlot {
        uint64_t id = 0;
        Production* p = nullptr; ///< null: free
    };
    Production* IndexFind(uint64_t id) const;
    void IndexInsert(uint64_t id, Production* p);
    void IndexErase(uint64_t id);

    std::string m_name;
    bool m_isActivated = true;
    std::unordered_map<ProductKey, Product*> m_productDict;
    std::vector<std::unique_ptr<Product>> m_products; ///< in creation order; walked by index
    std::unordered_map<uint64_t, std::unique_ptr<Production>> m_instanceDict; ///< by instance id
    std::vector<IdSlot> m_index; ///< the same records as m_instanceDict
    size_t m_indexCount = 0;
    /// The record Find last gave: a despawn right after a FindProduction check skips the hash.
    /// Cleared whenever a record is freed.
    mutable Production* m_lastFound = nullptr;
    /// Replaced by Destroy: an update or spawn in progress sees it dead and stops.
    Engine::LifePtr m_life;
};

} // namespace GameBase
