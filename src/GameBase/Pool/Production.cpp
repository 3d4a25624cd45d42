/*
 * Ties one pooled instance to the PoolLife that it shares with its PoolRefs.
 */
#include "GameBase/Pool/Production.h"

namespace GameBase {

Production::Production(Product* product, Engine::SceneObject* obj, int index)
    : m_product(product), m_obj(obj), m_objectId(obj->InstanceId()), m_index(index),
      m_life(std::make_shared<PoolLife>()) {}

// A PoolRef can keep the life block after this record is gone, so clearing it here makes Get
// return null.
Production::~Production() {
    m_life->alive = false;
    m_life->spawned = false;
    m_life->record = nullptr;
    m_life->pool = nullptr;
}

} // namespace GameBase
