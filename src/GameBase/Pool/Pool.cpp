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

Pool::Pool(std::string name) : m_name(std::move(name)), m_life(std::make_shared<Engine::Lifetime>()) {}

Pool::~Pool() {
    Destroy();
    m_life->alive = false;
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
    if (p->m_state != Production::State::Active) return; // already returned (or returning)
    p->m_product->ActivatedSet.Erase(p);
    p->m_state = Production::State::Returning;
    p->m_life->spawned = false;
    std::shared_ptr<PoolLife> life = p->m_life;
    obj->SetActive(false); // disable hooks may spawn, despawn, destroy it or release the pool
    if (!life->alive || p->m_state != Production::State::Returning) return;
    p->m_state = Production::State::Recycled;
    p->m_product->RecycledSet.Insert(p);
}

void Pool::Update(float unscaledDtSec) {
    std::shared_ptr<Engine::Lifetime> life = m_life;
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
            if (!life->alive) return; // a hook destroyed this pool
        }
    }
}

void Pool::Destroy() {
    m_life->alive = false;
    m_life = std::make_shared<Engine::Lifetime>();
    // Detach everything first: destroy hooks that come back to this pool find it empty.
    m_lastFound = nullptr;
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
    auto it = m_instanceDict.find(obj->InstanceId());
    if (it == m_instanceDict.end() || it->second->Obj() != obj) return nullptr;
    m_lastFound = it->second.get();
    return m_lastFound;
}

const Production* Pool::FindProduction(const Engine::SceneObject* obj) const {
    return obj ? Find(obj) : nullptr;
}

} // namespace GameBase
