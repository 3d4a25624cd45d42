/*
 * Hands out increasing instance ids and kills each object's life on destruction.
 */
#include "Engine/Core/Object.h"

namespace Engine {
namespace {
uint64_t g_nextInstanceId = 1;
}

Object::Object() : m_life(LifePtr::Make()), m_instanceId(g_nextInstanceId++) {}

Object::~Object() {
    m_life->Kill();
}

} // namespace Engine
