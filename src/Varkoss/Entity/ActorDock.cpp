/*
 * Drives an entity and its add-ons as a tree. Init walks down through InitAddOn, and each frame
 * hook runs the dock's own modules first, then calls the same hook on its add-ons. ShouldTick
 * guards every hook, so an add-on follows its parent's call and ignores the engine's.
 */
#include "Varkoss/Entity/ActorDock.h"

#include "Varkoss/World/GameWorld.h"

namespace Varkoss {

void ActorDock::Init(const InitParams& param) {
    AddDefaultModule();
    InitAllModule(param);
    InitAddOn(param);
}

void ActorDock::InitAddOn(const InitParams& param) {
    for (size_t i = 0; i < addOns.size(); ++i) {
        ActorDock* addOn = addOns[i].Get();
        if (!addOn || addOn == this) continue; // a dock listing itself would recurse forever
        addOn->ParentDock = Engine::Ref<ActorDock>(this);
        addOn->m_mayHaveParent = true;
        addOn->Init(param);
    }
    m_hasAddOns = !addOns.empty();
    RefreshFrameHooks(); // add-ons set since the dock was enabled are ticked through it
}

bool ActorDock::ShouldTick() const {
    // An add-on gets past this only while TickAddOns holds m_tickedByParent true around the call.
    // Once ParentDock is null, the engine's own call ticks it again.
    if (m_mayHaveParent && !m_tickedByParent && ParentDock) return false;
    return GameWorld::IsGaming();
}

void ActorDock::TickAddOns(Phase phase) {
    if (!m_hasAddOns) return;
    for (size_t i = 0; i < addOns.size(); ++i) {
        ActorDock* addOn = addOns[i].Get();
        if (!addOn || addOn == this) continue;
        // Must be lowered again after the call, or the engine's call would tick the add-on a
        // second time.
        addOn->m_tickedByParent = true;
        switch (phase) {
        case Phase::Update:
            addOn->Update();
            break;
        case Phase::LateUpdate:
            addOn->LateUpdate();
            break;
        case Phase::FixedUpdate:
            addOn->FixedUpdate();
            break;
        }
        addOn->m_tickedByParent = false;
    }
}

void ActorDock::Update() {
    if (!ShouldTick()) return;
    UpdateModules();
    TickAddOns(Phase::Update);
}

void ActorDock::LateUpdate() {
    if (!ShouldTick()) return;
    LateUpdateModules();
    TickAddOns(Phase::LateUpdate);
}

void ActorDock::FixedUpdate() {
    if (!ShouldTick()) return;
    FixedUpdateModules();
    TickAddOns(Phase::FixedUpdate);
}

} // namespace Varkoss
