#include "Engine/Core/Object.h"

namespace Engine {
namespace {
uint64_t g_nextInstanceId = 1;
}

Object::Object() : m_life(std::make_shared<Lifetime>()), m_instanceId(g_nextInstanceId++) {}

Object::~Object() {
    m_life->alive = false;
}

} // namespace Engine
