#include "GameBase/Pool/Pool.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "GameBase/GameMain.h"

namespace GameBase {

namespace {
float Now() {
    return GameMain::Instance()->GameTime();
}
} // namespace

Pool::Pool(std::string name) : m_name(std::move(name)), m_life(Engine::LifePtr::Make()) {}

Pool::~Pool() {
    Destroy();
    m_life->Kill();
}

Engine::SceneObject* Pool::Spawn(const std::shared_ptr<Engine::Template>& tmpl, Engine::SceneObject* parent,
                                 const InitAction& init, float lifeTime) {
    if (!tmpl) {
        Engine::Log::Error("Pool '" + m_name + "': cannot spawn a null template");
        return nullptr;
    }
    Product* product = FindProduct(ProductKey(tmpl.get()));
    if (!product) {
        m_products.push_back(std::make_unique<Product>(tmpl, Now()));
        product = m_products.back().get();
        m_productDict.emplace(ProductKey(tmpl.get()), product);
    }
    return SpawnFrom(*product, parent, init, lifeTime);
}

Engine::SceneObject* Pool::Spawn(const Engine::SceneObject& original, Engine::SceneObject* parent,
                                 const InitAction& init, float lifeTime) {
    // By instance id, not address: a new object at a freed address is another template.
    const ProductKey key(original.InstanceId());
    Product* product = FindProduct(key);
    if (!product) {
        m_products.push_back(std::make_unique<Product>(original, Now()));
        product = m_products.back().get();
        m_productDict.emplace(key, product);
    }
    return SpawnFrom(*product, parent, init, lifeTime);
}

Engine::SceneObject* Pool::SpawnFrom(Product& product, Engine::SceneObject* parent, const InitAction& init,
                                     float lifeTime) {
    // Max is recorded, not enforced: nothing in the game sets it.
    Production* p = nullptr;
    Engine::SceneObject* obj = nullptr;
    while (Production* first = product.RecycledSet.First()) {
        product.RecycledSet.Erase(first);
        obj = first->Obj();
        if (obj && !obj->IsDestroyPending()) {
            p = first;
            break;
        }
        Forget(first); // destroyed behind the pool's back (its parent went, a scene change)
        obj = nullptr;
    }
    if (!p) {
        obj = product.CreateInstance(parent);
        if (!obj) return nullptr;
        auto owned = std::make_unique<Production>(&product, obj, product.CurIndex++);
        p = owned.get();
        m_instanceDict.emplace(obj->InstanceId(), std::move(owned));
        IndexInsert(p->m_objectId, p);
        p->m_life->record = p;
        p->m_life->pool = this;
    }
    p->m_bornTime = Now();
    p->m_lifeTime = lifeTime;
    p->m_state = Production::State::Active;
    ++p->m_life->generation;
    p->m_life->spawned = true;
    // Recorded as live before its enable hooks run, so they may despawn it.
    product.ActivatedSet.Insert(p);
    std::shared_ptr<PoolLife> life = p->m_life;
    obj->SetActive(true);
    if (!life->alive) return nullptr; // the hooks destroyed it or released the pool
    if (init) init(obj);
    // The caller's usual next step is a reference to it: found without the look-up.
    if (life->alive) m_lastFound = p;
    return obj;
}

void Pool::Despawn(Engine::Component* component, bool isDestroy) {
    if (component) Despawn(component->GetSceneObject(), isDestroy);
}

void Pool::Despawn(Engine::SceneObject* obj, bool isDestroy) {
    Production* p = obj ? Find(obj) : nullptr;
    if (!p) {
        Engine::Log::Warning("无法找到对象实例的记录");
        return;
    }
    if (isDestroy) {
        // Out of whichever set holds it: a destroyed object must never be handed out again.
        Forget(p);
        obj->GetRuntime().Destroy(obj);
        return;
    }
    Return(*p, obj);
}

void Pool::Return(Production& p, Engine::SceneObject* obj) {
    if (p.m_state != Production::State::Active) return; // already returned (or returning)
    p.m_product->ActivatedSet.Erase(&p);
    p.m_state = Production::State::Returning;
    p.m_life->spawned = false;
    std::shared_ptr<PoolLife> life = p.m_life;
    obj->SetActive(false); // disable hooks may spawn, despawn, destroy it or release the pool
    if (!life->alive || p.m_state != Production::State::Returning) return;
    p.m_state = Production::State::Recycled;
    p.m_product->RecycledSet.Insert(&p);
}

void Pool::Update(float unscaledDtSec) {
    Engine::LifePtr life = m_life;
    // By index: hooks run by Despawn may add products.
    for (size_t i = 0; i < m_products.size(); ++i) {
        Product& product = *m_products[i];
        product.timer += unscaledDtSec;
        while (Production* first = product.ActivatedSet.First()) {
            if (first->ExpireTime() > product.timer) break;
            if (Engine::SceneObject* obj = first->Obj())
                Despawn(obj);
            else
                Forget(first);
            if (!life->IsAlive()) return; // a hook destroyed this pool
        }
    }
}

void Pool::Destroy() {
    m_life->Kill();
    m_life = Engine::LifePtr::Make();
    // Detach everything first: destroy hooks that come back to this pool find it empty.
    m_lastFound = nullptr;
    m_index.clear();
    m_indexCount = 0;
    auto products = std::move(m_products);
    auto instances = std::move(m_instanceDict);
    m_products.clear();
    m_instanceDict.clear();
    m_productDict.clear();
    for (auto& product : products) {
        for (ProductionSet* set : {&product->ActivatedSet, &product->RecycledSet})
            set->ForEach([](Production* p) {
                if (Engine::SceneObject* obj = p->Obj()) obj->GetRuntime().Destroy(obj);
            });
        product->ActivatedSet.Clear();
        product->RecycledSet.Clear();
    }
    // Instances being returned right now are in neither set.
    for (auto& [id, p] : instances)
        if (Engine::SceneObject* obj = p->Obj()) obj->GetRuntime().Destroy(obj);
}

void Pool::Forget(Production* p) {
    p->m_product->ActivatedSet.Erase(p);
    p->m_product->RecycledSet.Erase(p);
    if (m_lastFound == p) m_lastFound = nullptr;
    IndexErase(p->m_objectId);
    m_instanceDict.erase(p->m_objectId); // frees p; its PoolLife reads dead from now on
}

Product* Pool::FindProduct(const ProductKey& key) const {
    auto it = m_productDict.find(key);
    return it == m_productDict.end() ? nullptr : it->second;
}

const Product* Pool::FindProduct(const Engine::Template& tmpl) const {
    return FindProduct(ProductKey(&tmpl));
}

const Product* Pool::FindProduct(const Engine::SceneObject& original) const {
    return FindProduct(ProductKey(original.InstanceId()));
}

Production* Pool::Find(const Engine::SceneObject* obj) const {
    // Obj() reads null once the object is gone: a new object at its address never matches.
    if (m_lastFound && m_lastFound->Obj() == obj) return m_lastFound;
    Production* p = IndexFind(obj->InstanceId());
    if (!p || p->Obj() != obj) return nullptr;
    m_lastFound = p;
    return p;
}

namespace {
size_t HashId(uint64_t id) {
    // Ids are handed out in sequence: mix them so neighbours do not crowd one run of slots.
    id ^= id >> 33;
    id *= 0xff51afd7ed558ccdULL;
    id ^= id >> 33;
    return static_cast<size_t>(id);
}
} // namespace

Production* Pool::IndexFind(uint64_t id) const {
    if (m_index.empty()) return nullptr;
    const size_t mask = m_index.size() - 1;
    for (size_t i = HashId(id) & mask;; i = (i + 1) & mask) {
        const IdSlot& slot = m_index[i];
        if (!slot.p) return nullptr;
        if (slot.id == id) return slot.p;
    }
}

void Pool::IndexInsert(uint64_t id, Production* p) {
    // At most half full, so probes stay short and a free slot always ends a search.
    if ((m_indexCount + 1) * 2 > m_index.size()) {
        std::vector<IdSlot> old = std::move(m_index);
        m_index.assign(old.empty() ? 64 : old.size() * 2, IdSlot{});
        m_indexCount = 0;
        for (const IdSlot& slot : old)
            if (slot.p) IndexInsert(slot.id, slot.p);
    }
    const size_t mask = m_index.size() - 1;
    size_t i = HashId(id) & mask;
    while (m_index[i].p && m_index[i].id != id)
        i = (i + 1) & mask;
    if (!m_index[i].p) ++m_indexCount;
    m_index[i] = IdSlot{id, p};
}

void Pool::IndexErase(uint64_t id) {
    if (m_index.empty()) return;
    const size_t mask = m_index.size() - 1;
    size_t hole = HashId(id) & mask;
    while (m_index[hole].p && m_index[hole].id != id)
        hole = (hole + 1) & mask;
    if (!m_index[hole].p) return;
    // Shift later members of the run back into the hole, so no search stops short at it.
    for (size_t j = (hole + 1) & mask; m_index[j].p; j = (j + 1) & mask) {
        const size_t home = HashId(m_index[j].id) & mask;
        const bool staysPut = hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
        if (staysPut) continue;
        m_index[hole] = m_index[j];
        hole = j;
    }
    m_index[hole] = IdSlot{};
    --m_indexCount;
}

const Production* Pool::FindProduction(const Engine::SceneObject* obj) const {
    return obj ? Find(obj) : nullptr;
}

} // namespace GameBase
