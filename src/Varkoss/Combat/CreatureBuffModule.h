#pragma once
#include "Varkoss/Combat/Buff.h"
#include "Varkoss/Entity/CreatureDock.h"
#include "Varkoss/Entity/Module.h"

#include <memory>
#include <vector>

namespace Varkoss {

/// The buffs running on a creature, at most one per kind, in order of addition: a new buff of
/// a kind ends the running one and starts afresh. Buffs tick on the battle clock and all end
/// when the creature leaves play.
class CreatureBuffModule : public Module<CreatureDock> {
public:
    explicit CreatureBuffModule(CreatureDock& dock) : Module<CreatureDock>(dock) {}
    ~CreatureBuffModule() override;

    std::vector<std::unique_ptr<Buff>> BuffList;

    static float Time();

    /// A new buff of the kind; nothing for None.
    void AddBuff(BuffType type);
    void AddBuff(std::unique_ptr<Buff> buff);
    /// Ends and removes the buff of that kind, if any.
    void RemoveBuffByType(BuffType type);
    void RemoveBuff(const Buff& buff) { RemoveBuffByType(buff.type); }
    /// The running buff of that kind, or null.
    Buff* FindBuff(BuffType type) const;

    void Init(const InitParams& param) override;
    void Update() override;
    void OnDisable() override;

    /// Adds a buff of the kind to the creature's buff module; a creature without one ignores it.
    static void GiveBuff(CreatureDock& target, BuffType type);

private:
    void EndAll();
    /// Passed over in Update while no buff runs; AddBuff wakes it.
    void IdleWhenEmpty();
};

} // namespace Varkoss
