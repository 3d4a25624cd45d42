#include "Varkoss/Combat/BulletFlight.h"

#include "Engine/Core/Prefetch.h"
#include "Engine/Core/WorkerPool.h"
#include "Varkoss/Combat/BulletMoveModule.h"
#include "Varkoss/World/GameWorld.h"

namespace Varkoss {

namespace {
// How many bullets ahead the pass asks for memory: far enough that a bullet's module and
// transform have arrived by the time the pass reaches it.
constexpr size_t kFetchAhead = 8;
// A crowded battle flies its bullets in runs of at least this many on the worker threads too:
// a bullet's move reads and writes only its own module and transform.
constexpr uint32_t kFlyersPerRun = 2048;
} // namespace

void BulletFlight::FixedUpdate() {
    if (!GameWorld::IsGaming()) return;
    m_walking = true;
    const auto count = static_cast<uint32_t>(m_flying.size());
    Engine::WorkerPool::Shared().For(count, kFlyersPerRun, [this](uint32_t begin, uint32_t end) {
        for (uint32_t i = begin; i < end; ++i) {
            if (i + kFetchAhead < end) {
                const Flyer& ahead = m_flying[i + kFetchAhead];
                Engine::PrefetchLines(ahead.module);
                Engine::PrefetchLines(ahead.transform);
            }
            const Flyer& flyer = m_flying[i];
            if (flyer.module) flyer.module->MoveForward(*flyer.transform);
        }
    });
    m_walking = false;
    CloseHoles();
}

void BulletFlight::Join(BulletMoveModule& module) {
    if (module.m_flight.Get() == this) return;
    if (BulletFlight* other = module.m_flight.Get()) other->Leave(module);
    module.m_flight = this;
    module.m_flightSlot = static_cast<int>(m_flying.size());
    m_flying.push_back({&module, &module.GetTransform()});
}

void BulletFlight::Leave(BulletMoveModule& module) {
    const int slot = module.m_flightSlot;
    module.m_flightSlot = -1;
    module.m_flight.Reset();
    if (slot < 0 || static_cast<size_t>(slot) >= m_flying.size() || m_flying[slot].module != &module) return;
    if (m_walking) {
        // The pass's index must not skip anyone: leave a hole, closed when the pass ends.
        m_flying[slot].module = nullptr;
        ++m_holes;
        return;
    }
    // Swap the last flyer into the slot: the order of flight within a step does not matter.
    if (static_cast<size_t>(slot) + 1 < m_flying.size()) {
        m_flying[slot] = m_flying.back();
        m_flying[slot].module->m_flightSlot = slot;
    }
    m_flying.pop_back();
}

void BulletFlight::CloseHoles() {
    if (m_holes == 0) return;
    size_t kept = 0;
    for (const Flyer& flyer : m_flying) {
        if (!flyer.module) continue;
        flyer.module->m_flightSlot = static_cast<int>(kept);
        m_flying[kept++] = flyer;
    }
    m_flying.resize(kept);
    m_holes = 0;
}

} // namespace Varkoss
