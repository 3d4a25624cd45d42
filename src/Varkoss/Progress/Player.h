#pragma once
#include "GameBase/EventValue.h"
#include "Varkoss/Progress/SavedItemData.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Varkoss {

/// The player's whole saved progress. Fields are in declaration order, which is also their
/// order in the saved stream; a default-made Player is a new profile whose equipped car,
/// first turret and first skill are kind 1 (see CreateDefault for the settings' kinds).
class Player {
public:
    GameBase::EventValue<int> level{1};
    /// Null is a legal saved value (nullopt), distinct from an empty name.
    GameBase::EventValue<std::optional<std::string>> playerName{std::optional<std::string>("Player")};
    /// Total experience since the start, not per level.
    GameBase::EventValue<int> exp;
    GameBase::EventValue<int> gold;
    GameBase::EventValue<int> diamond;
    GameBase::EventValue<int> engineModule;
    GameBase::EventValue<int> armingModule;
    GameBase::EventValue<int> toolCase;
    int lastLoginTime = 0;
    int signCount = 0;
    int lastSignDay = 0;
    int maxCompletedLevel = 0;
    int maxCompletedWave = 0;
    int totalCollectedToolBox = 0;
    int maxKillOneTurn = 0;
    int recordedLevel = 1;
    int curGuideIndex = 0;
    int carType = 1;
    /// Turret kind per mounting slot; 0 is an empty slot.
    std::vector<int> turretsType{1, 0, 0, 0, 0};
    /// Skill kind per skill slot; 0 is an empty slot.
    std::vector<int> skillsType{1, 0, 0};
    /// (kind, level) pairs.
    std::vector<std::pair<int, int>> ownedCarList{{1, 1}};
    std::vector<std::pair<int, int>> ownedTurretList;
    std::vector<std::pair<int, int>> ownedSkillList;
    /// The item bag, in the order items first entered it.
    std::vector<SavedItemData> itemList;
    int maxSkillSlot = 1;
    float controlSensity = 0.0f;
    /// Sound-effect volume, 0 = off.
    float AEVolume = 1.0f;
    /// Music volume, 0 = off.
    float BGMVolume = 1.0f;
    bool onlyMoveWhenControl = false;

    /// A new profile with the settings' initial car, turret and skill kinds; car kind 1 is
    /// owned at level 1 whatever `initalCar` says.
    static Player CreateDefault(int initalCar, int initalTurret, int initalSkill);

    /// Calls v(name, field) for the 29 saved fields, in saved order.
    template <class V> void VisitFields(V& v) { Visit(*this, v); }
    template <class V> void VisitFields(V& v) const { Visit(*this, v); }

    /// Every saved value equal (floats bit for bit; item counts included); listeners ignored.
    bool SameValues(const Player& other) const;

private:
    template <class Self, class V> static void Visit(Self& self, V& v) {
        v("level", self.level);
        v("playerName", self.playerName);
        v("exp", self.exp);
        v("gold", self.gold);
        v("diamond", self.diamond);
        v("engineModule", self.engineModule);
        v("armingModule", self.armingModule);
        v("toolCase", self.toolCase);
        v("lastLoginTime", self.lastLoginTime);
        v("signCount", self.signCount);
        v("lastSignDay", self.lastSignDay);
        v("maxCompletedLevel", self.maxCompletedLevel);
        v("maxCompletedWave", self.maxCompletedWave);
        v("totalCollectedToolBox", self.totalCollectedToolBox);
        v("maxKillOneTurn", self.maxKillOneTurn);
        v("recordedLevel", self.recordedLevel);
        v("curGuideIndex", self.curGuideIndex);
        v("carType", self.carType);
        v("turretsType", self.turretsType);
        v("skillsType", self.skillsType);
        v("ownedCarList", self.ownedCarList);
        v("ownedTurretList", self.ownedTurretList);
        v("ownedSkillList", self.ownedSkillList);
        v("itemList", self.itemList);
        v("maxSkillSlot", self.maxSkillSlot);
        v("controlSensity", self.controlSensity);
        v("AEVolume", self.AEVolume);
        v("BGMVolume", self.BGMVolume);
        v("onlyMoveWhenControl", self.onlyMoveWhenControl);
    }
};

} // namespace Varkoss
