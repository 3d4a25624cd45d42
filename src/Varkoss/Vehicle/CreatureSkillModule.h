#pragma once
#include "Varkoss/Data/SkillData.h"
#include "Varkoss/Entity/CreatureDock.h"
#include "Varkoss/Entity/Module.h"

#include <map>
#include <memory>

namespace Varkoss {

/// Stand-in for the creature's skill module until skills are built: it only keeps the skill
/// records a creature holds, by skill type, so the car can carry and upgrade them; nothing is
/// cast. The skills library replaces this class (same name, same ModuleType value 23).
class CreatureSkillModule : public Module<CreatureDock> {
public:
    explicit CreatureSkillModule(CreatureDock& dock) : Module<CreatureDock>(dock) {}

    /// Skill type → the creature's own copy of its record.
    std::map<int, std::shared_ptr<SkillData>> skillDict;

    /// Adds or replaces the skill of the record's type.
    void AddSkill(const SkillData& data) { skillDict[data.type] = std::make_shared<SkillData>(data); }
    /// The record held for a type, or null.
    const SkillData* GetSkill(int type) const {
        auto it = skillDict.find(type);
        return it == skillDict.end() ? nullptr : it->second.get();
    }
};

} // namespace Varkoss
