#pragma once
#include "Varkoss/Data/CustomedData.h"
#include "Varkoss/Data/RecordEnums.h"

#include <memory>
#include <string>

namespace Varkoss {

/// One level of one skill kind; free parameters (Heal, Radius, BulletID…) feed the skill.
class SkillData : public CustomedData {
public:
    int id = 0;
    int type = 0; ///< SkillType number
    int level = 0;
    int quality = 0;
    int cost = 0; ///< tool boxes paid to cast in a battle
    std::string name;
    float coldDown = 0; ///< seconds between casts
    std::string skillImg;
    std::string desc; ///< text with {coldDown}, {level} and {Key} placeholders, see GetDesc
    int price = 0;
    int fragmentID = 0;
    int fragment = 0;
    SkillLockType lockType = SkillLockType::None;
    int lockCoe = 0;

    SkillType Type() const { return static_cast<SkillType>(type); }
    std::shared_ptr<SkillData> Clone() const { return std::make_shared<SkillData>(*this); }

    /// `desc` with "{coldDown}" and "{level}" replaced by their values, then "{Key}" by the
    /// value of each free parameter Key.
    std::string GetDesc() const;

    template <class V> void VisitFields(V& v) {
        CustomedData::VisitFields(v);
        v("id", id);
        v("type", type);
        v("level", level);
        v("quality", quality);
        v("cost", cost);
        v("name", name);
        v("coldDown", coldDown);
        v("skillImg", skillImg);
        v("desc", desc);
        v("price", price);
        v("fragmentID", fragmentID);
        v("fragment", fragment);
        v("lockType", lockType);
        v("lockCoe", lockCoe);
    }
};

} // namespace Varkoss
