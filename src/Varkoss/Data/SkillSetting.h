#pragma once
#include "GameBase/LocalAsset.h"
#include "Varkoss/Data/KindLevelIndex.h"
#include "Varkoss/Data/SkillData.h"

#include <vector>

namespace Varkoss {

/// Every skill kind, one record per level.
class SkillSetting : public GameBase::LocalAsset<SkillSetting> {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Setting/SkillSetting"};

    std::vector<SkillData> skillList;
    /// kind → level → record; built by Init, not stored in the asset.
    KindLevelIndex<SkillData> skillDict;

    void Init() override { skillDict.Build(skillList, "SkillSetting"); }

    /// The first record with that id, or null. Points into the table.
    const SkillData* GetDataByID(int id) const;
    /// The record of a kind at a level, or null when either is absent.
    const SkillData* GetSkillByTypeAndLevel(int type, int level) const { return skillDict.Get(type, level); }
    /// Number of levels recorded for the kind (levels run 1, 2, … without gaps); 0 for an unknown kind.
    int GetMaxLevel(int type) const { return skillDict.MaxLevel(type); }

    template <class V> void VisitFields(V& v) { v("skillList", skillList); }
};

} // namespace Varkoss
