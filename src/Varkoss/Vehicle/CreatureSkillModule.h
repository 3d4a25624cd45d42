#pragma once
#include "Varkoss/Combat/Skill.h"
#include "Varkoss/Data/SkillData.h"
#include "Varkoss/Entity/CreatureDock.h"
#include "Varkoss/Entity/Module.h"

#include <memory>
#include <utility>
#include <vector>

namespace Varkoss {

/// The creature's skills, at most one per skill type.
class CreatureSkillModule : public Module<CreatureDock> {
public:
    explicit CreatureSkillModule(CreatureDock& dock) : Module<CreatureDock>(dock) {}

    /// Skill type → skill, in the order the skills were added (the battle screen lays its skill
    /// buttons out in this order).
    std::vector<std::pair<int, std::shared_ptr<Skill>>> SkillDict;

    /// Every new life of the creature starts without skills.
    void Init(const InitParams& param) override {
        (void)param;
        SkillDict.clear();
    }

    /// Stores the skill under its type and initialises it on this creature; nothing when a
    /// skill of that type is already there (or without a skill or a record).
    void AddSkill(std::shared_ptr<Skill> skill) {
        if (!skill || !skill->Data || GetSkill(skill->Data->type)) return;
        skill->Init(Dock());
        SkillDict.emplace_back(skill->Data->type, std::move(skill));
    }
    /// A skill of the record (copied), added as above.
    void AddSkill(const SkillData& data) { AddSkill(Skill::Make(&data)); }

    /// The skill of that type, or null.
    Skill* GetSkill(int type) const {
        for (const auto& [t, skill] : SkillDict)
            if (t == type) return skill.get();
        return nullptr;
    }
    /// Casts the skill of that type; false when there is none or it did not cast.
    bool UseSkill(int type) {
        Skill* skill = GetSkill(type);
        return skill && skill->Cast();
    }
};

} // namespace Varkoss
