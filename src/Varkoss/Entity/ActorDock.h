#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "Varkoss/Entity/Dock.h"

#include <vector>

namespace Varkoss {

/// The dock of every battle entity: a team, a parent entity, a visual body and add-ons (child
/// docks such as gun barrels and turret heads, initialised and ticked through their parent).
/// Its modules run only while the game state is Gaming, so pausing freezes every entity at once.
///
/// Ticking: each frame the parent ticks itself, then each add-on in array order; an add-on whose
/// ParentDock is set ignores the engine's own calls, so it is ticked exactly once, by its parent.
/// The list ticked is the one InitAddOn initialised: add-ons listed later wait for the next Init.
class ActorDock : public Dock {
public:
    /// The entity this dock is an add-on of; set by the parent's InitAddOn; null for top-level ones.
    Engine::Ref<ActorDock> ParentDock;
    /// The visual body: what modules turn, recoil and hit-test.
    Engine::Ref<Engine::SceneObject> body;
    /// The add-on docks, in a fixed order; may be empty.
    std::vector<Engine::Ref<ActorDock>> addOns;
    /// 1 the player's side, 2 the enemies.
    int TeamID = 0;

    /// AddDefaultModule(), InitAllModule(param), then InitAddOn(param).
    void Init(const InitParams& param) override;
    /// Each add-on in order: ParentDock = this, then its Init(param).
    virtual void InitAddOn(const InitParams& param);

    /// With includeSelf, this dock's module of class T if it has one; else that of the first
    /// add-on that has one; null if none has it.
    template <class T> T* GetModuleOfAddOn(bool includeSelf = false) {
        if (includeSelf)
            if (T* own = GetModule<T>()) return own;
        for (auto& addOn : addOns)
            if (ActorDock* dock = addOn.Get(); dock && dock != this)
                if (T* found = dock->GetModule<T>()) return found;
        return nullptr;
    }

    /// Only in Gaming: the enabled modules, then each add-on.
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

    template <class V> void VisitFields(V& v) {
        Dock::VisitFields(v);
        v("body", body);
        v("addOns", addOns);
        v("TeamID", TeamID);
    }

protected:
    /// Add-ons are ticked through their parent: a parent with add-ons is walked in every phase.
    uint8_t ExtraFrameHooks() const override { return addOns.empty() ? 0 : Engine::kAllFrameHooks; }

private:
    enum class Phase { Update, LateUpdate, FixedUpdate };
    /// Whether this call of a frame hook should tick: the parent's call for an add-on, the
    /// engine's otherwise; and only in Gaming.
    bool ShouldTick() const;
    void TickAddOns(Phase phase);
};

} // namespace Varkoss
