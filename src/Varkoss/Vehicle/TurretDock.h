#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Resources/Template.h"
#include "Varkoss/Data/TurretData.h"
#include "Varkoss/Entity/CreatureDock.h"

#include <memory>

namespace Varkoss {

class CarDock;

/// A towed gun carriage in the car's chain. Its weapons are, as a rule, add-on creature docks
/// initialised with the turret's own record and team; the turret itself carries the chain link,
/// health, TurretControlModule and, for healers, TurretHealModule.
class TurretDock : public CreatureDock {
public:
    /// Front hitch pin and rear hitch point; their distance is the natural hitch distance.
    Engine::Ref<Engine::SceneObject> headPos;
    Engine::Ref<Engine::SceneObject> tailPos;
    /// The turret's own record (a clone); set by Init.
    std::shared_ptr<TurretData> Data;
    /// The dock in front: the car for the first turret, else the turret in front.
    Engine::Ref<CreatureDock> Previous;
    /// The turret behind, or null.
    Engine::Ref<TurretDock> Next;
    /// The car towing the chain.
    Engine::Ref<CarDock> Head;
    /// List position when it was added.
    int PosIndex = 0;

    CreatureData* CData() const override { return Data.get(); }
    void SetCData(std::shared_ptr<CreatureData> data) override;

    /// params[0] is the TurretData. Not dead and unhitched; default modules, then the add-ons,
    /// all with the params.
    void Init(const InitParams& param) override;
    /// Data becomes the same kind's record one level up, when the table has one.
    void LevelUp();

    /// The turret's template: "Prefab/Actor/Turret/Turret{prefabID or type}". Null when it does not load.
    static std::shared_ptr<Engine::Template> GetObj(const TurretData& data);

    template <class V> void VisitFields(V& v) {
        CreatureDock::VisitFields(v);
        v("headPos", headPos);
        v("tailPos", tailPos);
    }
};

} // namespace Varkoss
