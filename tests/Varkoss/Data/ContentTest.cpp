// The authored content under assets/: every table loads cleanly through the real loader, and
// every id a record names exists.
#include "BattleFixture.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Physics2D.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Resources/Layers.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Resources/Template.h"
#include "Engine/Resources/TypeRegistry.h"
#include "EngineFixture.h"
#include "GameBase/GameBaseTypes.h"
#include "Varkoss/Battle/Wall.h"
#include "Varkoss/Combat/BulletDock.h"
#include "Varkoss/Combat/LaserDock.h"
#include "Varkoss/Data/AudioSetting.h"
#include "Varkoss/Data/BuffSetting.h"
#include "Varkoss/Data/BulletSetting.h"
#include "Varkoss/Data/CarSetting.h"
#include "Varkoss/Data/DataTypes.h"
#include "Varkoss/Data/EnemySetting.h"
#include "Varkoss/Data/GameItemSetting.h"
#include "Varkoss/Data/GameSetting.h"
#include "Varkoss/Data/GuideSetting.h"
#include "Varkoss/Data/ItemSetting.h"
#include "Varkoss/Data/LevelSetting.h"
#include "Varkoss/Data/LevelUpSetting.h"
#include "Varkoss/Data/ObstacleSetting.h"
#include "Varkoss/Data/ParamText.h"
#include "Varkoss/Data/PathSetting.h"
#include "Varkoss/Data/PlayerLevelSetting.h"
#include "Varkoss/Data/ShootSetting.h"
#include "Varkoss/Data/SkillSetting.h"
#include "Varkoss/Data/SkinSetting.h"
#include "Varkoss/Data/TeamPosSetting.h"
#include "Varkoss/Data/TurretSetting.h"
#include "Varkoss/Data/VFXSetting.h"
#include "Varkoss/Data/WaveSetting.h"
#include "Varkoss/Data/WingmanSetting.h"
#include "Varkoss/Enemy/EnemyDock.h"
#include "Varkoss/Entity/ModuleType.h"
#include "Varkoss/Vehicle/CarDock.h"
#include "Varkoss/Vehicle/TurretDock.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace Varkoss;

namespace {

// The lobby starts every battle with these kinds equipped.
constexpr int LOBBY_TURRETS[] = {5, 1, 2, 3};
// NewProfileAndLobbyLoadoutAreAuthored looks these kinds up in the skill table, so a kind listed
// here needs at least one skill record there.
constexpr int LOBBY_SKILLS[] = {1, 2, 3};

// The helpers report with EXPECT and carry on, so one run lists the bad records instead of
// stopping at the first. Their "where" and "table" arguments name the record or table at fault,
// because the checks inside are shared by many callers.
class ContentTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const char* assets = std::getenv("VARKOSS_ASSETS");
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against an
        // unset root.
        ASSERT_NE(assets, nullptr) << "tests run with VARKOSS_ASSETS set to the source tree's assets/";
        // The root has to stand before the first table is asked for, since resource paths and the
        // directory walk below both start from it.
        Engine::Resources::SetRoot(assets);
        GameBase::RegisterGameBaseTypes();
        // Registration comes before loading because the file walk passes over files whose type
        // TypeRegistry::Find does not know. Without it the game's own records would go unchecked.
        RegisterDataTypes();
    }

    // ASSERT cannot be used in a function that returns a value, so a missing table is reported
    // here and the null pointer is still returned. Callers that keep the pointer stop on it with
    // their own ASSERT_TRUE.
    template <class T> std::shared_ptr<const T> Table() {
        auto table = T::Asset();
        EXPECT_NE(table, nullptr) << T::Resource.ResPath;
        return table;
    }

    /// Every whole number of a "|" list; fails on pieces that are not one (the game would skip them).
    static std::vector<int> Ids(const std::string& text, const std::string& where) {
        std::vector<int> ids;
        // A blank field means the record names nothing, which is allowed. Fields that must not be
        // blank are checked by the caller.
        if (text.empty()) return ids;
        for (auto piece : ParamText::Split(text)) {
            auto id = ParamText::ParseInt(piece);
            EXPECT_TRUE(id.has_value()) << where << ": '" << piece << "' in '" << text << "' is not an id";
            // A bad piece is reported and left out, and the rest are kept: "5|x|7" gives one
            // failure and returns 5 and 7.
            if (id) ids.push_back(*id);
        }
        return ids;
    }

    template <class T> static void ExpectUniqueIds(const std::vector<T>& list, const char* table) {
        // insert() returns false in its second member when the id is already in the set, so the
        // second record with an id is the one reported.
        std::set<int> seen;
        for (const T& r : list)
            EXPECT_TRUE(seen.insert(r.id).second) << table << ": id " << r.id << " twice";
    }

    /// Levels of each kind run 1..max without gaps, and GetMaxLevel agrees.
    template <class Index> static void ExpectFullLevels(const Index& index, const char* table) {
        // An empty index would make the loop below pass without checking anything.
        EXPECT_FALSE(index.Kinds().empty()) << table;
        for (const auto& [kind, levels] : index.Kinds()) {
            int expect = 1;
            for (const auto& [level, record] : levels) {
                EXPECT_EQ(level, expect) << table << " kind " << kind << " misses level " << expect;
                // Counting resumes from the level found, not from the one expected, so one gap
                // gives one failure. Levels 1, 2, 4 report that 3 is missing and then expect 5.
                // This relies on the levels being visited in ascending order.
                expect = level + 1;
            }
            // When levels run 1..n without gaps, the number of records equals the highest level,
            // so the size serves as the expected maximum.
            EXPECT_EQ(index.MaxLevel(kind), static_cast<int>(levels.size()));
        }
    }

    // Checks the fields that cars, turrets, enemies and wingmen share through CreatureData. Fields
    // that belong to one kind only, such as fragmentID or spawnPos, are checked by the calling
    // test.
    void ExpectCreatureRefs(const CreatureData& c, const std::string& where) {
        auto shoots = ShootSetting::Asset();
        auto skills = SkillSetting::Asset();
        for (int id : Ids(c.attackType, where + " attackType"))
            EXPECT_NE(shoots->GetDataByID(id), nullptr) << where << ": shot " << id;
        for (int id : Ids(c.subShootType, where + " subShootType"))
            EXPECT_NE(shoots->GetDataByID(id), nullptr) << where << ": sub shot " << id;
        for (int id : Ids(c.skills, where + " skills"))
            EXPECT_NE(skills->GetDataByID(id), nullptr) << where << ": skill " << id;
        for (int code : Ids(c.ability, where + " ability"))
            EXPECT_TRUE(code >= 1 && code <= 3) << where << ": ability " << code;
        // A creature with both shot lists blank never shoots, so it may leave attack speed and
        // target kinds unset. One entry in either list makes both required.
        if (!c.attackType.empty() || !c.subShootType.empty()) {
            EXPECT_GT(c.atkSpeed, 0) << where << ": a shooter needs an attack speed";
            EXPECT_FALSE(c.ability.empty()) << where << ": a shooter needs target kinds";
        }
        EXPECT_GT(c.maxHealth, 0) << where;
        // Free parameters that name other records.
        auto enemies = EnemySetting::Asset();
        // These keys are optional, and a creature without them is skipped. A value may hold
        // several ids, each of which must be an enemy record.
        for (const char* key : {"SpawnEnemyID", "TeamID"})
            if (auto v = c.GetCustomValue(key)) {
                for (int id : Ids(*v, where + " " + key))
                    EXPECT_NE(enemies->GetDataByID(id), nullptr) << where << ": " << key;
            }
        // Unlike the keys above, this one is read as a single number through GetInt, not as a
        // list. The raw text is used only in the failure message.
        if (auto v = c.GetCustomValue("QueueID")) {
            EXPECT_NE(TeamPosSetting::Asset()->GetDataByID(c.GetInt("QueueID")), nullptr)
                << where << ": formation " << *v;
        }
        if (auto v = c.GetCustomValue("WingmanID")) {
            for (int id : Ids(*v, where + " WingmanID"))
                EXPECT_NE(WingmanSetting::Asset()->GetDataByID(id), nullptr) << where << ": wingman " << id;
        }
    }

    /// The shot ids a creature fires, main and sub.
    static std::vector<int> ShotIds(const CreatureData& c, const std::string& where) {
        // Ids that occur in both lists, or twice in one, are kept twice here. The caller collects
        // them in a set.
        std::vector<int> ids = Ids(c.attackType, where + " attackType");
        for (int id : Ids(c.subShootType, where + " subShootType"))
            ids.push_back(id);
        return ids;
    }

    // The two texts are parallel lists: the number at a position is the amount of the item at the
    // same position. "1|2" with "100" fails on 2 against 1, while two blank texts pass as no
    // reward.
    void ExpectReward(const std::string& ids, const std::string& nums, const std::string& where) {
        auto items = ItemSetting::Asset();
        const auto idList = Ids(ids, where + " reward");
        const auto numList = Ids(nums, where + " rewardNum");
        EXPECT_EQ(idList.size(), numList.size()) << where;
        for (int id : idList)
            EXPECT_NE(items->GetDataByID(id), nullptr) << where << ": reward item " << id;
        for (int n : numList)
            EXPECT_GT(n, 0) << where;
    }
};

} // namespace

TEST_F(ContentTest, EveryTableLoadsWithoutAWarning) {
    // The capture has to exist before the first table is loaded, or a warning logged during
    // loading would be missed.
    TestSupport::LogCapture log;
    Table<AudioSetting>();
    Table<BuffSetting>();
    Table<BulletSetting>();
    Table<CarSetting>();
    Table<EnemySetting>();
    Table<GameItemSetting>();
    Table<GuideSetting>();
    Table<ItemSetting>();
    Table<LevelSetting>();
    Table<LevelUpSetting>();
    Table<ObstacleSetting>();
    Table<PathSetting>();
    Table<PlayerLevelSetting>();
    Table<ShootSetting>();
    Table<SkillSetting>();
    Table<TeamPosSetting>();
    Table<TurretSetting>();
    Table<VFXSetting>();
    Table<WaveSetting>();
    Table<WingmanSetting>();
    Table<GameSetting>();
    Table<SkinSetting>();

    // Every other record file under assets/ whose type this program knows loads cleanly too.
    int loaded = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Engine::Resources::Root())) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        // The last argument turns exceptions off, so broken JSON comes back as a discarded value
        // and the next line can name the file.
        const Engine::Json json = Engine::Json::parse(in, nullptr, false);
        ASSERT_FALSE(json.is_discarded()) << entry.path() << " is not valid JSON";
        // The tests run in this order because contains() and the lookup only make sense on an
        // object. A file without a text "type" is not a record and is passed over.
        if (!json.is_object() || !json.contains("type") || !json["type"].is_string()) continue;
        if (!Engine::TypeRegistry::Find(json["type"].get<std::string>())) continue; // another library's type
        // Turns a file path into the form Load expects: relative to the root, without extension,
        // with forward slashes on every platform. For example Setting/ObstacleSetting.json under
        // the root becomes "Setting/ObstacleSetting".
        std::string resPath = std::filesystem::relative(entry.path(), Engine::Resources::Root())
                                  .replace_extension()
                                  .generic_string();
        EXPECT_NE(Engine::Resources::Load(resPath), nullptr) << resPath;
        ++loaded;
    }
    // The 22 tables requested above set the floor. Without it, a walk that matched no files would
    // pass.
    EXPECT_GE(loaded, 22);
    // Both the table loads and the walk are covered, since the capture spans them. Anything above
    // a plain log line fails and is printed with its level and text.
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.type, Engine::LogType::Log) << Engine::Log::TypeName(line.type) << ": " << line.text;
}

TEST_F(ContentTest, EveryKindHasEveryLevelAndUniqueIds) {
    auto cars = Table<CarSetting>();
    auto turrets = Table<TurretSetting>();
    auto skills = Table<SkillSetting>();
    auto enemies = Table<EnemySetting>();
    // The tables are dereferenced right below, so a missing one must stop the test here.
    ASSERT_TRUE(cars && turrets && skills && enemies);
    ExpectFullLevels(cars->carDict, "CarSetting");
    ExpectFullLevels(turrets->turretDict, "TurretSetting");
    ExpectFullLevels(skills->skillDict, "SkillSetting");
    ExpectFullLevels(enemies->enemyDict, "EnemySetting");
    ExpectUniqueIds(cars->carList, "CarSetting");
    ExpectUniqueIds(turrets->turretList, "TurretSetting");
    ExpectUniqueIds(skills->skillList, "SkillSetting");
    ExpectUniqueIds(enemies->enemyList, "EnemySetting");
    ExpectUniqueIds(Table<BulletSetting>()->bulletList, "BulletSetting");
    ExpectUniqueIds(Table<ShootSetting>()->shootList, "ShootSetting");
    ExpectUniqueIds(Table<WaveSetting>()->waveList, "WaveSetting");
    ExpectUniqueIds(Table<LevelSetting>()->levelList, "LevelSetting");
    ExpectUniqueIds(Table<ItemSetting>()->itemList, "ItemSetting");
    ExpectUniqueIds(Table<PathSetting>()->pathList, "PathSetting");

    // Battle levels and player levels run 1..n as well.
    auto levelUp = Table<LevelUpSetting>();
    // The order in the file matters as well as the values: index 0 must hold level 1, index 1
    // level 2, and so on.
    for (size_t i = 0; i < levelUp->dataList.size(); ++i)
        EXPECT_EQ(levelUp->dataList[i].level, static_cast<int>(i + 1));
    EXPECT_GE(levelUp->dataList.size(), 5u);
    auto playerLevels = Table<PlayerLevelSetting>();
    // The number of player levels is fixed here, so extending the table means changing this line
    // too.
    EXPECT_EQ(playerLevels->GetMaxLevel(), 10);
    for (int lv = 1; lv <= playerLevels->GetMaxLevel(); ++lv) {
        const PlayerLevelData* row = playerLevels->GetPlayerLevelData(lv);
        ASSERT_NE(row, nullptr) << "player level " << lv;
        EXPECT_GT(row->carrigeLimit, 0);
        // Level 1 has no row before it. For the others exp must strictly rise, so two levels with
        // equal exp fail. The row before was already asserted to exist on the previous turn of the
        // loop.
        if (lv > 1) {
            EXPECT_GT(row->exp, playerLevels->GetPlayerLevelData(lv - 1)->exp);
        }
        ExpectReward(row->reward, row->rewardNum, "player level " + std::to_string(lv));
    }
}

// Follows the references between tables: shots to bullets, bullets to paths, creatures to shots
// and skills, and upgradable records to their fragment items. A dangling id is reported with the
// record that names it.
TEST_F(ContentTest, EveryNamedIdExists) {
    auto bullets = Table<BulletSetting>();
    auto shoots = Table<ShootSetting>();
    auto items = Table<ItemSetting>();
    ASSERT_TRUE(bullets && shoots && items);

    for (const ShootData& s : shoots->shootList) {
        EXPECT_NE(bullets->GetBulletDataByID(s.bulletID), nullptr)
            << "shot " << s.id << ": bullet " << s.bulletID;
        // None is excluded, so every shot must have a pattern. The upper bound is TargetShoot: a
        // pattern declared after it fails here until the bound is moved.
        EXPECT_TRUE(s.type > ShootType::None && s.type <= ShootType::TargetShoot) << "shot " << s.id;
    }
    for (const BulletData& b : bullets->bulletList) {
        // Only a pathID above 0 counts as a reference. Other values mean the bullet names no path.
        if (b.pathID > 0) {
            EXPECT_NE(Table<PathSetting>()->GetDataByID(b.pathID), nullptr) << "bullet " << b.id;
        }
        // Here None is accepted, unlike the shot type above, because a bullet need not carry a
        // buff.
        EXPECT_TRUE(b.buff >= BuffType::None && b.buff <= BuffType::AddAtkSpeed) << "bullet " << b.id;
        // Equal values pass, which describes a bullet with one fixed speed.
        EXPECT_GE(b.maxSpeed, b.minSpeed) << "bullet " << b.id;
    }
    // A lobbed shell without a flight path never leaves the muzzle.
    for (const ShootData& s : shoots->shootList)
        if (s.type == ShootType::TargetShoot) {
            EXPECT_GT(bullets->GetBulletDataByID(s.bulletID)->pathID, 0) << "shot " << s.id;
        }

    for (const CarData& c : Table<CarSetting>()->carList) {
        ExpectCreatureRefs(c, "car " + std::to_string(c.id));
        EXPECT_NE(items->GetDataByID(c.fragmentID), nullptr) << "car " << c.id << ": fragment";
    }
    for (const TurretData& t : Table<TurretSetting>()->turretList) {
        ExpectCreatureRefs(t, "turret " + std::to_string(t.id));
        EXPECT_NE(items->GetDataByID(t.fragmentID), nullptr) << "turret " << t.id << ": fragment";
        // With this lock type lockCoe is read as a turret kind, and a maximum level above 0 shows
        // that the kind has records. Only the level 1 record of each turret is examined.
        if (t.level == 1 && t.lockType == TurretLockType::Turret) {
            EXPECT_GT(Table<TurretSetting>()->GetMaxLevel(t.lockCoe), 0) << "turret " << t.id << ": lock";
        }
    }
    for (const EnemyData& e : Table<EnemySetting>()->enemyList) {
        ExpectCreatureRefs(e, "enemy " + std::to_string(e.id));
        // An enemy's spawnPos is a code from 0 to 4, both ends included.
        EXPECT_TRUE(e.spawnPos >= 0 && e.spawnPos <= 4) << "enemy " << e.id;
    }
    for (const WingmanData& w : Table<WingmanSetting>()->wingmanList)
        ExpectCreatureRefs(w, "wingman " + std::to_string(w.id));
    // itemType is held against the length of the item list and not looked up by id: with three
    // items, 1 to 3 pass and 4 fails. Zero or less means the obstacle names no item.
    for (const ObstacleData& o : Table<ObstacleSetting>()->obstacleList)
        if (o.itemType > 0) {
            EXPECT_LE(o.itemType, static_cast<int>(Table<GameItemSetting>()->itemList.size()))
                << "obstacle " << o.id;
        }
    for (const SkillData& s : Table<SkillSetting>()->skillList) {
        EXPECT_TRUE(s.Type() > SkillType::None && s.Type() <= SkillType::IceBullet) << "skill " << s.id;
        EXPECT_NE(items->GetDataByID(s.fragmentID), nullptr) << "skill " << s.id << ": fragment";
        // Only skills that fire a bullet carry this value, and those without it are skipped. The
        // bullet is named directly, without a shot record in between.
        if (s.HasCustomValue("BulletID")) {
            EXPECT_NE(bullets->GetBulletDataByID(s.GetInt("BulletID")), nullptr) << "skill " << s.id;
        }
        if (s.lockType == SkillLockType::Turret) {
            EXPECT_GT(Table<TurretSetting>()->GetMaxLevel(s.lockCoe), 0) << "skill " << s.id << ": lock";
        }
        // An opening brace left in the finished description would be shown to the player as it
        // stands, so none may remain.
        EXPECT_EQ(s.GetDesc().find('{'), std::string::npos) << "skill " << s.id << ": " << s.GetDesc();
    }
    for (const GuideData& g : Table<GuideSetting>()->guideList)
        if (g.HasCustomValue("TurretType")) {
            EXPECT_GT(Table<TurretSetting>()->GetMaxLevel(g.GetInt("TurretType")), 0) << "guide " << g.id;
        }

    for (int id = 1; id <= 5; ++id)
        EXPECT_NE(items->GetDataByID(id), nullptr) << "currency item " << id;
}

// A pattern or bullet kind that no creature or skill can reach never shows up in a battle.
TEST_F(ContentTest, EveryPatternAndBulletTemplateIsInPlay) {
    // Works from the users down: the shots that creatures list give the patterns and bullet
    // templates in play, and skills add the templates of their own bullets. The sets are then
    // compared with the full ranges, and the shot table is checked for records nobody fires.
    auto shoots = Table<ShootSetting>();
    auto bullets = Table<BulletSetting>();
    ASSERT_TRUE(shoots && bullets);
    // patterns holds ShootType values as int and templates holds BulletData::type, so both can be
    // compared with plain counting loops at the end.
    std::set<int> shotIds, patterns, templates;
    auto collect = [&](const CreatureData& c, const std::string& where) {
        for (int id : ShotIds(c, where))
            shotIds.insert(id);
    };
    for (const CarData& c : Table<CarSetting>()->carList)
        collect(c, "car " + std::to_string(c.id));
    for (const TurretData& t : Table<TurretSetting>()->turretList)
        collect(t, "turret " + std::to_string(t.id));
    for (const EnemyData& e : Table<EnemySetting>()->enemyList)
        collect(e, "enemy " + std::to_string(e.id));
    for (const WingmanData& w : Table<WingmanSetting>()->wingmanList)
        collect(w, "wingman " + std::to_string(w.id));
    // Ids without a record are passed over without a failure, because EveryNamedIdExists already
    // reports them.
    for (int id : shotIds)
        if (const ShootData* shot = shoots->GetDataByID(id)) {
            patterns.insert(static_cast<int>(shot->type));
            if (const BulletData* b = bullets->GetBulletDataByID(shot->bulletID)) templates.insert(b->type);
        }
    // A skill goes straight to a bullet, so it can bring a template into play but never a pattern
    // or a shot id.
    for (const SkillData& s : Table<SkillSetting>()->skillList)
        if (s.HasCustomValue("BulletID")) {
            if (const BulletData* b = bullets->GetBulletDataByID(s.GetInt("BulletID")))
                templates.insert(b->type);
        }

    // Counts through the enum as integers, which depends on the patterns from Single to
    // TargetShoot having consecutive values.
    for (int type = static_cast<int>(ShootType::Single); type <= static_cast<int>(ShootType::TargetShoot);
         ++type)
        EXPECT_TRUE(patterns.count(type)) << "no creature fires shot pattern " << type;
    // Bullet templates are numbered 1 to 13 here. A new template is not covered until the bound is
    // raised.
    for (int type = 1; type <= 13; ++type)
        EXPECT_TRUE(templates.count(type)) << "no record fires bullet template " << type;
    // The check in the other direction: a shot record that no car, turret, enemy or wingman lists
    // fails, even if its pattern and bullet are used by another shot.
    for (const ShootData& s : shoots->shootList)
        EXPECT_TRUE(shotIds.count(s.id)) << "shot " << s.id << " (" << s.name << ") is fired by nobody";
}

TEST_F(ContentTest, LevelsNameWavesAndWavesNameEnemies) {
    auto levels = Table<LevelSetting>();
    auto waves = Table<WaveSetting>();
    auto enemies = Table<EnemySetting>();
    ASSERT_TRUE(levels && waves && enemies);
    ASSERT_GE(levels->levelList.size(), 2u);

    // Declared outside the level loop, so a wave shared by two levels fails just like one repeated
    // within a level.
    std::set<int> usedWaves;
    for (const LevelData& level : levels->levelList) {
        const std::string where = "level " + std::to_string(level.id);
        const auto waveIds = Ids(level.waves, where + " waves");
        // A level without waves ends the test, since the index arithmetic and the flags below have
        // nothing to work on.
        ASSERT_FALSE(waveIds.empty()) << where;
        EXPECT_GT(level.initialTool, 0) << where;
        ExpectReward(level.reward, level.rewardNum, where);
        // Collected over all waves of one level and reset for the next, so every level must show
        // each of the four features itself.
        bool boss = false, checkpoint = false, enhanced = false, limited = false;
        for (size_t i = 0; i < waveIds.size(); ++i) {
            // The wave is fetched through a pointer to const, which is another reason for the copy
            // below: Init() runs on the copy.
            const WaveData* found = waves->GetWave(waveIds[i]);
            ASSERT_NE(found, nullptr) << where << ": wave " << waveIds[i];
            EXPECT_TRUE(usedWaves.insert(found->id).second)
                << "wave " << found->id << " is used twice: checkpoints would mix";
            // Work on a copy: the table's lists belong to the battle.
            WaveData wave = *found;
            // A fresh capture for each wave, opened just before Init(), ties any warning to the
            // wave named in the message.
            TestSupport::LogCapture log;
            wave.Init();
            EXPECT_EQ(log.Count(Engine::LogType::Warning), 0) << "wave " << wave.id;
            int weights = 0;
            for (int id : wave.enemyIDList)
                EXPECT_NE(enemies->GetDataByID(id), nullptr) << "wave " << wave.id << ": enemy " << id;
            for (int w : wave.weightList)
                weights += w;
            // Single weights may be 0 as long as the sum is positive: 0 and 3 pass, 0 and 0 fail
            // because no enemy could ever be drawn.
            EXPECT_GT(weights, 0) << "wave " << wave.id;
            EXPECT_GT(wave.enemyAmount, 0) << "wave " << wave.id;
            // bossID and bossAmount are checked only on a boss wave, so other waves may leave them
            // unset.
            if (wave.isBossWave) {
                EXPECT_NE(enemies->GetDataByID(wave.bossID), nullptr)
                    << "wave " << wave.id << ": boss " << wave.bossID;
                EXPECT_GT(wave.bossAmount, 0) << "wave " << wave.id;
            }
            // A checkpoint at the last wave would leave a resumed battle no wave to begin.
            if (wave.recordPoint) {
                // With three waves the indices 0 and 1 may be checkpoints, while index 2 fails
                // because 3 is not less than 3.
                EXPECT_LT(i + 1, waveIds.size()) << "wave " << wave.id;
            }
            boss |= wave.isBossWave;
            checkpoint |= wave.recordPoint;
            // An enhanced wave counts only if its coefficient is above 1, since a factor of 1
            // would change nothing.
            enhanced |= wave.ifEnhance > 0 && wave.enhanceCoe > 1;
            limited |= wave.waveLimit > 0;
        }
        // The four features may be spread over different waves of the level.
        EXPECT_TRUE(boss && checkpoint && enhanced && limited)
            << where << " lacks a boss, checkpoint, enhanced or limited wave";
    }
}

TEST_F(ContentTest, NewProfileAndLobbyLoadoutAreAuthored) {
    auto game = Table<GameSetting>();
    auto cars = Table<CarSetting>();
    auto turrets = Table<TurretSetting>();
    auto skills = Table<SkillSetting>();
    ASSERT_TRUE(game && cars && turrets && skills);
    // A maximum level above 0 is the test for a kind having any records, here and in the lookups
    // below.
    EXPECT_GT(cars->GetMaxLevel(game->initalCar), 0);
    EXPECT_GT(cars->GetMaxLevel(1), 0); // a new profile always owns car kind 1
    EXPECT_GT(turrets->GetMaxLevel(game->initalTurret), 0);
    EXPECT_GT(skills->GetMaxLevel(game->initalSkill), 0);
    for (int kind : LOBBY_TURRETS)
        EXPECT_GT(turrets->GetMaxLevel(kind), 0) << "turret kind " << kind;
    for (int kind : LOBBY_SKILLS)
        EXPECT_GT(skills->GetMaxLevel(kind), 0) << "skill kind " << kind;
    // Exactly three sprites are expected, so adding or removing one means changing this line.
    EXPECT_EQ(game->steelSprite.size(), 3u);

    bool healer = false;
    for (const TurretData& t : turrets->turretList)
        healer |= t.healRate > 0;
    // One turret record that heals, of any kind or level, is enough.
    EXPECT_TRUE(healer);

    // The first battle can place the starting turret with the boxes it starts with.
    const LevelData* first = Table<LevelSetting>()->GetLevel(1);
    ASSERT_NE(first, nullptr);
    // Compared with the level 1 cost, since that is the turret a new player places first. Having
    // exactly that many boxes is enough.
    EXPECT_GE(first->initialTool, turrets->GetTurretByTypeAndLevel(game->initalTurret, 1)->resourceCost);
}

// ---- content in a battle: templates built through the real loaders -----------------------------

namespace {

/// What a shot pattern needs from its bullet template and from the creature firing it.
enum Need : unsigned {
    LASER = 1u << 0,        ///< a LaserDock the pattern stretches
    FLAME = 1u << 1,        ///< a bullet that burns while touching
    SHELL = 1u << 2,        ///< a lobbed shell and its "_Target" marker
    FLIES = 1u << 3,        ///< a bullet that hits on contact and moves or grows
    SEARCH = 1u << 4,       ///< the shooter's search module picks the target, or nothing fires
    WARNING = 1u << 5,      ///< the shooter's VFX object, or nothing fires
    LASER_TIME = 1u << 6,   ///< a "LaserTime" above 0, or the beam never burns
    ENDLESS = 1u << 7,      ///< never ends a cycle: once picked it keeps the creature for good
    SHOOT_POINTS = 1u << 8, ///< fires through Shoot(): as a sub pattern it needs sub shoot points
};

// Joins the flags of each pattern with OR and the tests pick them out with AND: AimShoot is 8 + 32
// + 256 = 296, and 296 & WARNING gives 32, so the warning check runs. The tests read the map with
// at(), which throws for a pattern without an entry, so a new ShootType needs a row here before a
// record uses it.
const std::map<ShootType, unsigned> PATTERN_NEEDS = {
    {ShootType::Single, FLIES | SHOOT_POINTS},
    {ShootType::Continuous, FLIES | SHOOT_POINTS},
    {ShootType::FanShape, FLIES},
    {ShootType::MutiLaser, LASER | ENDLESS},
    {ShootType::Simple, FLIES},
    {ShootType::AimLaser, LASER | LASER_TIME},
    {ShootType::AimShoot, FLIES | WARNING | SHOOT_POINTS},
    {ShootType::Flame, FLAME | ENDLESS},
    {ShootType::Lightning, LASER | SEARCH},
    {ShootType::TargetShoot, SHELL | SEARCH},
};

// Looks only at the module list authored on the dock, so a module attached in any other way does
// not count.
bool Lists(const Dock& dock, ModuleType type) {
    return std::find(dock.DefaultModule.begin(), dock.DefaultModule.end(), type) != dock.DefaultModule.end();
}

// Builds real objects from the authored templates and inspects their docks, to compare what a
// record asks for with what its template carries.
class ContentBattleTest : public TestSupport::BattleTest {
protected:
    /// A template the way an asset's template field loads it.
    static std::shared_ptr<Engine::Template> Load(const std::string& path) {
        return Engine::LoadAssetForField<Engine::Template>(path);
    }

    /// Every creature dock of the built template that carries a shoot module, plain or fired by
    /// animation events (the dock or its add-ons).
    static std::vector<CreatureDock*> Weapons(Engine::SceneObject& obj) {
        // The returned pointers belong to the built object and are valid only until it is
        // destroyed.
        std::vector<CreatureDock*> docks, weapons;
        obj.GetComponentsInChildren(docks, true);
        for (CreatureDock* d : docks)
            if (Lists(*d, ModuleType::CreatureShootModule) || Lists(*d, ModuleType::EnemyEventShootModule))
                weapons.push_back(d);
        return weapons;
    }

    // Checks one creature in two steps: collect the patterns its record fires, then build its
    // template and test every weapon dock against the needs of every pattern. An ASSERT here
    // leaves only this function, so the calling loop goes on to the next record.
    void ExpectShooterFits(const CreatureData& record, const std::shared_ptr<Engine::Template>& tmpl,
                           const std::string& where) {
        auto shoots = ShootSetting::Asset();
        std::vector<std::pair<ShootType, bool>> patterns; // type, main
        // The flag records which list a pattern came from, as sub patterns may need other shoot
        // points and may not be endless. Ids that are invalid or have no shot record are dropped
        // here, since ContentTest reports them.
        for (bool main : {true, false})
            for (auto piece : ParamText::Split(main ? record.attackType : record.subShootType))
                if (auto id = ParamText::ParseInt(piece))
                    if (const ShootData* shot = shoots->GetDataByID(*id))
                        patterns.emplace_back(shot->type, main);
        // A creature that fires nothing needs no template or shoot module, so it passes even when
        // tmpl is null.
        if (patterns.empty()) return;
        ASSERT_NE(tmpl, nullptr) << where << ": no template";
        Engine::SceneObject* obj = Engine::Instantiate(*tmpl);
        ASSERT_NE(obj, nullptr) << where;
        const std::vector<CreatureDock*> weapons = Weapons(*obj);
        ASSERT_FALSE(weapons.empty()) << where << ": fires shots but has no shoot module";
        // The endless check needs the total number of main patterns, so they are counted before
        // the loop.
        const auto mains = std::count_if(patterns.begin(), patterns.end(), [](auto& p) { return p.second; });
        for (const auto& [type, main] : patterns) {
            const unsigned needs = PATTERN_NEEDS.at(type);
            const std::string what = where + " pattern " + std::to_string(static_cast<int>(type));
            if (needs & ENDLESS) {
                // MutiLaser as the only main pattern passes, also with sub patterns beside it.
                // With Single next to it mains is 2 and it fails, and as a sub pattern it fails
                // because main is false.
                EXPECT_TRUE(main && mains == 1)
                    << what << " never gives way: it must be the only main pattern";
            }
            if (needs & LASER_TIME) {
                EXPECT_GT(record.GetFloat("LaserTime"), 0.0f) << what;
            }
            for (CreatureDock* w : weapons) {
                // Only a sub pattern that fires through Shoot() uses the sub points. A sub Single
                // is checked on subShootPos, while a sub FanShape, which lacks SHOOT_POINTS, is
                // checked on shootPos like a main one.
                const auto& points = (main || !(needs & SHOOT_POINTS)) ? w->shootPos : w->subShootPos;
                EXPECT_FALSE(points.empty()) << what << ": no shoot point on " << w->GetSceneObject()->Name();
                // A list of the right length can still hold references that did not resolve, so
                // each entry is tested too.
                for (const auto& p : points)
                    EXPECT_TRUE(p) << what << ": a shoot point of " << w->GetSceneObject()->Name()
                                   << " is unresolved";
                if (needs & SEARCH) {
                    EXPECT_TRUE(Lists(*w, ModuleType::ActorSearchEnemyModule))
                        << what << ": no search module";
                }
                if (needs & WARNING) {
                    EXPECT_TRUE(w->VFX) << what << ": no VFX object to warn with";
                }
            }
        }
        RT().Destroy(obj);
    }
};

} // namespace

TEST_F(ContentBattleTest, EveryShotFiresABulletItsPatternCanUse) {
    TestSupport::LogCapture log;
    auto bullets = BulletSetting::Asset();
    for (const ShootData& shot : ShootSetting::Asset()->shootList) {
        // Adds the shot's id and name to every failure in this turn of the loop, as most of the
        // checks below do not name it.
        SCOPED_TRACE("shot " + std::to_string(shot.id) + " " + shot.name);
        const BulletData* data = bullets->GetBulletDataByID(shot.bulletID);
        ASSERT_NE(data, nullptr);
        auto tmpl = BulletDock::GetObj(*data);
        ASSERT_NE(tmpl, nullptr) << "bullet template " << data->type;
        Engine::SceneObject* obj = Engine::Instantiate(*tmpl);
        ASSERT_NE(obj, nullptr);
        auto* dock = obj->GetComponent<BulletDock>();
        ASSERT_NE(dock, nullptr);
        const unsigned needs = PATTERN_NEEDS.at(shot.type);
        // Works both ways: a laser pattern must have a LaserDock, and any other pattern must not
        // have one.
        EXPECT_EQ(dynamic_cast<LaserDock*>(dock) != nullptr, (needs & LASER) != 0);
        if (needs & FLAME) {
            EXPECT_TRUE(Lists(*dock, ModuleType::BulletFlameModule));
            EXPECT_GT(data->damage, 0.0f);
        }
        if (needs & SHELL) {
            EXPECT_TRUE(Lists(*dock, ModuleType::BulletTargetAttackModule));
            // The marker is a template of its own, found by the bullet's type plus the "_Target"
            // suffix.
            EXPECT_NE(BulletDock::GetObj(data->type, "_Target"), nullptr) << "shell marker";
        }
        if (needs & FLIES) {
            EXPECT_TRUE(Lists(*dock, ModuleType::BulletCollideModule)) << "hits nothing";
            // Either module is enough to leave the muzzle, and the checks below then ask for the
            // number that drives it: speed for moving, attackRange for growing. A bullet with both
            // modules needs both.
            EXPECT_TRUE(Lists(*dock, ModuleType::BulletMoveModule) ||
                        Lists(*dock, ModuleType::BulletScaleModule))
                << "stays at the muzzle";
            EXPECT_GT(data->damage, 0.0f);
            if (Lists(*dock, ModuleType::BulletMoveModule)) {
                EXPECT_GT(data->speed, 0.0f);
            }
            if (Lists(*dock, ModuleType::BulletScaleModule)) {
                EXPECT_GT(data->attackRange, 0.0f);
            }
        }
        RT().Destroy(obj);
    }
    // Only errors fail this test. Warnings logged while building the bullets are let through.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0);
}

TEST_F(ContentBattleTest, EveryShooterTemplateCarriesWhatItsPatternsNeed) {
    TestSupport::LogCapture log;
    for (const CarData& c : CarSetting::Asset()->carList)
        ExpectShooterFits(c, CarDock::GetObj(c), "car " + std::to_string(c.id));
    for (const TurretData& t : TurretSetting::Asset()->turretList)
        ExpectShooterFits(t, TurretDock::GetObj(t), "turret " + std::to_string(t.id));
    for (const EnemyData& e : EnemySetting::Asset()->enemyList)
        ExpectShooterFits(e, EnemyDock::GetObj(e), "enemy " + std::to_string(e.id));
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0);
}

// The ground sets the play area and the camera's limits; its edge must hold the car in, and the
// swallowing bounds must lie outside it or they would eat enemies in the middle of the fight.
TEST_F(ContentBattleTest, EveryLevelMapHasGroundInsideClosedWalls) {
    // Looked up once by name, then compared with the layer index of each object the rays hit.
    const int obstacle = Engine::Layers::NameToLayer("StaticObstacle");
    // Several levels may share a map, and the set makes sure each map is built and measured once.
    std::set<int> maps;
    for (const LevelData& level : LevelSetting::Asset()->levelList)
        maps.insert(level.mapID);
    for (int mapID : maps) {
        const std::string path = "Prefab/Level/Map" + std::to_string(mapID);
        SCOPED_TRACE(path);
        auto tmpl = Load(path);
        ASSERT_NE(tmpl, nullptr);
        Engine::SceneObject* map = Engine::Instantiate(*tmpl);
        ASSERT_NE(map, nullptr);
        Engine::SceneObject* bg = map->Find("BG");
        ASSERT_NE(bg, nullptr);
        auto* ground = bg->GetComponent<Engine::SpriteRenderer>();
        ASSERT_NE(ground, nullptr);
        glm::vec2 lo, hi;
        ground->GetBounds(lo, hi);
        // The rays start on the axes through the origin and take these half sizes as the distance
        // to the edge, so the ground has to be centred on the origin for the measurement to hold.
        const glm::vec2 half = (hi - lo) * 0.5f;
        // A half size above 5 means a ground more than 10 units across. This catches a sprite that
        // failed to load its size before the rays give confusing results.
        ASSERT_GT(half.x, 5.0f);
        ASSERT_GT(half.y, 5.0f);
        Step(1); // colliders join the physics world

        // Rays from the middle lines out through each side, at eleven places along it.
        struct Side {
            // dir is where the ray goes and along is the line its starting points lie on. reach is
            // the half size of the ground in direction dir, span the half size in direction along.
            glm::vec2 dir, along;
            float reach, span;
        };
        for (const Side side :
             {Side{{0, 1}, {1, 0}, half.y, half.x}, Side{{0, -1}, {1, 0}, half.y, half.x},
              Side{{1, 0}, {0, 1}, half.x, half.y}, Side{{-1, 0}, {0, 1}, half.x, half.y}}) {
            for (int i = 0; i <= 10; ++i) {
                // i / 5 - 1 runs from -1 to 1 in steps of 0.2, and 0.95 keeps the outer rays off
                // the corners. With a span of 10 the starting points are -9.5, -7.6 and so on up
                // to 9.5.
                const glm::vec2 origin = side.along * (side.span * 0.95f * (i / 5.0f - 1.0f));
                bool edge = false, bound = false;
                // All hits are needed, not just the nearest, because the edge wall and the
                // swallowing bound lie behind each other on the same ray. The bound must be within
                // 30 units of the edge to be found.
                for (const auto& hit : Engine::Physics2D::RaycastAll(origin, side.dir, side.reach + 30.0f)) {
                    Engine::SceneObject* obj = hit.GetSceneObject();
                    if (!obj || obj->Layer() != obstacle) continue;
                    // The Wall component tells a swallowing bound from a plain wall block on the
                    // same layer. A plain block counts as the edge only within 1 unit of the
                    // ground's border: with a reach of 12, a hit at 12.6 counts and one at 13 does
                    // not, nor does a crate further in.
                    if (obj->GetComponent<Wall>()) {
                        EXPECT_GT(hit.distance, side.reach) << obj->Name() << " swallows inside the ground";
                        bound = true;
                    } else if (std::abs(hit.distance - side.reach) < 1.0f) {
                        edge = true;
                    }
                }
                EXPECT_TRUE(edge) << "gap in the wall at " << origin.x << "," << origin.y << " towards "
                                  << side.dir.x << "," << side.dir.y;
                EXPECT_TRUE(bound) << "nothing swallows what leaves at " << origin.x << "," << origin.y;
            }
        }
        // Removed before the next map is built, so its colliders cannot answer the next map's
        // rays.
        RT().Destroy(map);
    }
}

// A gap narrower than the car between a crate or barrel and a wall block (or another of them) is
// a pocket the car wedges in for good, its slide along one block turning it into the other.
// Blocks stand touching or a car's width apart. Read from the authored files: boxes unrotated.
TEST(MapContentTest, NoPocketBesideABlockingObstacle) {
    // This test has no engine fixture: it works on the JSON alone and takes the source folder
    // fixed at build time, not the environment variable that ContentTest reads.
    const std::filesystem::path assets = VARKOSS_SOURCE_DIR "/assets";
    auto read = [&](const std::string& rel) {
        std::ifstream in(assets / rel);
        return Engine::Json::parse(in, nullptr, false);
    };
    // An axis-aligned box given by its centre and half its size on each axis.
    struct Box {
        glm::vec2 at, half;
        std::string name;
    };
    // The solid child ("StaticObstacle") of each obstacle record, by record id.
    std::map<int, glm::vec2> blockHalf;
    const Engine::Json records = read("Setting/ObstacleSetting.json");
    for (const auto& record : records["obstacleList"]) {
        // A record's type picks the prefab file, so type 3 reads Obstacle3.json. Records of the
        // same type share one prefab but get their own entry under their id.
        const Engine::Json obstacle =
            read("Prefab/Actor/Obstacle/Obstacle" + std::to_string(record["type"].get<int>()) + ".json");
        // Stores the collider's full size despite the map's name; it is halved when an obstacle is
        // placed below. A prefab without a "StaticObstacle" child gets no entry, which later marks
        // it as not blocking.
        for (const auto& child : obstacle.value("children", Engine::Json::array()))
            if (child.value("layer", "") == "StaticObstacle")
                for (const auto& c : child["components"])
                    if (c["type"] == "BoxCollider2D")
                        blockHalf[record["id"].get<int>()] = {c["size"][0], c["size"][1]};
    }
    // With no sizes found, the loops below would have nothing to compare and the test would pass
    // empty.
    ASSERT_FALSE(blockHalf.empty());
    // Comes to 1.44 units: twice 0.62 plus 0.2. Gaps of this width or more count as passable.
    const float carWidth = 2.0f * 0.62f + 0.2f;
    int maps = 0;
    for (const auto& file : std::filesystem::directory_iterator(assets / "Prefab/Level")) {
        // rfind with start position 0 can match only at the beginning, so this keeps just the
        // files whose name starts with "Map".
        if (file.path().filename().string().rfind("Map", 0) != 0) continue;
        ++maps;
        SCOPED_TRACE(file.path().filename().string());
        const Engine::Json map = read("Prefab/Level/" + file.path().filename().string());
        std::vector<Box> walls, obstacles;
        // Obstacles are listed in the map's LevelObstacles component by record id and position.
        // Ids without an entry in blockHalf do not block the car and are left out.
        for (const auto& c : map.value("components", Engine::Json::array()))
            if (c["type"] == "LevelObstacles")
                for (const auto& e : c["obstacleList"])
                    if (auto it = blockHalf.find(e["id"].get<int>()); it != blockHalf.end())
                        obstacles.push_back({{e["pos"][0], e["pos"][1]},
                                             it->second * 0.5f,
                                             "obstacle " + std::to_string(e["id"].get<int>())});
        // A wall's own position is taken as its place on the map and the position of the "Walls"
        // group is not added, so the group has to sit at the origin.
        for (const auto& group : map["children"])
            if (group["name"] == "Walls")
                for (const auto& w : group["children"])
                    for (const auto& c : w["components"])
                        if (c["type"] == "BoxCollider2D")
                            walls.push_back({{w["position"][0], w["position"][1]},
                                             glm::vec2(c["size"][0], c["size"][1]) * 0.5f,
                                             w["name"].get<std::string>()});
        for (size_t i = 0; i < obstacles.size(); ++i) {
            const Box& a = obstacles[i];
            std::vector<Box> others = walls;
            // Only obstacles after this one are added, so each pair is measured once and none is
            // compared with itself. Two walls are never compared with each other.
            others.insert(others.end(), obstacles.begin() + static_cast<long>(i) + 1, obstacles.end());
            for (const Box& b : others) {
                // The free space on each axis separately. A negative value means the boxes overlap
                // when seen along that axis.
                const glm::vec2 d = glm::abs(a.at - b.at) - a.half - b.half;
                // Boxes apart on both axes are measured corner to corner, otherwise the larger
                // value is the gap. With half sizes of 1, centres (0, 0) and (3, 0) give d = (1,
                // -2) and a gap of 1, a pocket. Centres (0, 0) and (2, 0) give 0, which is
                // touching and passes. Centres (0, 0) and (3, 3) give about 1.41, still under
                // 1.44.
                const float gap = d.x > 0.0f && d.y > 0.0f ? glm::length(d) : std::max(d.x, d.y);
                EXPECT_FALSE(gap > 0.0f && gap < carWidth)
                    << gap << "-unit pocket between " << a.name << " at (" << a.at.x << ", " << a.at.y
                    << ") and " << b.name;
            }
        }
    }
    // Guards against passing with few or no map files read.
    EXPECT_GE(maps, 10);
}
