#pragma once
#include "Engine/Core/Log.h"
#include "Engine/Core/Object.h"
#include "Lumet/Analysis/AnalysisManager.h"
#include "Varkoss/Data/SkillData.h"
#include "Varkoss/Data/SkillSetting.h"
#include "Varkoss/Entity/CreatureDock.h"
#include "Varkoss/Entity/Module.h"
#include "Varkoss/World/GameWorld.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Varkoss {

/// Stand-in for a skill until the skills library lands: it keeps its record and its cooldown on
/// the battle clock, and a cast only starts the cooldown (and logs it): no shield, heal or pulse
/// yet. The skills library replaces it with the abstract skill and one class per SkillType.
class Skill {
public:
    virtual ~Skill() = default;

    /// The skill's record for its level (its own copy).
    std::shared_ptr<SkillData> Data;
    /// The creature that owns and casts it (the car).
    Engine::Ref<CreatureDock> Creature;

    /// The battle clock, seconds.
    static float Time() { return GameWorld::GameTime(); }
    /// Seconds of cooldown left; 0 once it may be cast again.
    float ColdDown() const { return std::max(m_nextCastTime - Time(), 0.0f); }

    virtual void Init(CreatureDock* creature) { Creature = Engine::Ref<CreatureDock>(creature); }
    /// False while cooling down; otherwise starts the cooldown of Data.coldDown seconds and
    /// returns true.
    bool Cast() {
        if (Time() < m_nextCastTime) return false;
        m_nextCastTime = Time() + (Data ? Data->coldDown : 0.0f);
        Engine::Log::Info("[stand-in] skill type " + std::to_string(Data ? Data->type : 0) +
                          " cast: no effect until the skills are built");
        if (Data) {
            using Lumet::Analysis::AnalysisDefine;
            Lumet::Analysis::AnalysisManager::Instance()->Event(AnalysisDefine::EVENT_POWER_USE,
                                                                {AnalysisDefine::PARAM_TYPE, "Turret",
                                                                 AnalysisDefine::PARAM_NAME, Data->type,
                                                                 AnalysisDefine::PARAM_LEVEL, Data->level});
        }
        return true;
    }

    /// A skill of the record (copied); null without one.
    static std::shared_ptr<Skill> Make(const SkillData* data) {
        if (!data) return nullptr;
        auto skill = std::make_shared<Skill>();
        skill->Data = data->Clone();
        return skill;
    }
    /// The skill of the settings record of that type and level; null without one.
    static std::shared_ptr<Skill> GetSkill(int type, int level) {
        auto table = SkillSetting::Asset();
        return Make(table ? table->GetSkillByTypeAndLevel(type, level) : nullptr);
    }

private:
    float m_nextCastTime = 0.0f;
};

/// The creature's skills, at most one per skill type. A stand-in with the skill stand-in above
/// (same name, same ModuleType value 23) until the skills library replaces both.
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
