/*
 * Creates instances for a pool from either a template asset or a live scene object, and defines
 * the expiry order that its productions follow.
 */
#include "GameBase/Pool/Product.h"

#include "Engine/Core/Log.h"
#include "GameBase/Pool/Production.h"

namespace GameBase {

Product::Product(std::shared_ptr<const Engine::Template> tmpl, float timer)
    : timer(timer), m_template(std::move(tmpl)) {}

Product::Product(const Engine::SceneObject& original, float timer)
    : timer(timer), m_original(const_cast<Engine::SceneObject*>(&original)) {}

// With expiries equal at 5.0, index 2 comes before index 7 and the result is -1.
// ProductionSet::Before must keep the same order, because the heap never calls this function.
int Product::Compare(const Production& a, const Production& b) {
    const float ea = a.ExpireTime();
    const float eb = b.ExpireTime();
    if (ea < eb) return -1;
    if (ea > eb) return 1;
    if (&a == &b) return 0;
    return a.Index() < b.Index() ? -1 : (a.Index() > b.Index() ? 1 : 0);
}

// Each constructor fills only one source, so without a template the weakly held original is the
// only one left.
Engine::SceneObject* Product::CreateInstance(Engine::SceneObject* parent) const {
    if (m_template) return Engine::Instantiate(*m_template, parent);
    if (Engine::SceneObject* original = m_original.Get()) return Engine::Instantiate(*original, parent);
    Engine::Log::Error("Pool: the object this product copies has been destroyed");
    return nullptr;
}

} // namespace GameBase
