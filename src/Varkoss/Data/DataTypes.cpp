/*
 * Pairs C++ data types with text names in the engine's TypeRegistry, in one straight run without
 * branches. The settings tables come first, then the records and other parts that such tables
 * hold. Nothing is stored here: the whole effect is what the calls leave in the registry. The long
 * include list brings in the class definitions that the Register template is instantiated with, so
 * a new entry needs both its header and its line below.
 */
#include "Varkoss/Data/DataTypes.h"

#include "Engine/Resources/TypeRegistry.h"
#include "Varkoss/Data/AnimCurve.h"
#include "Varkoss/Data/AudioSetting.h"
#include "Varkoss/Data/BuffAddAtkData.h"
#include "Varkoss/Data/BuffAddAtkSpeedData.h"
#include "Varkoss/Data/BuffData.h"
#include "Varkoss/Data/BuffFreezeData.h"
#include "Varkoss/Data/BuffSetting.h"
#include "Varkoss/Data/BulletData.h"
#include "Varkoss/Data/BulletSetting.h"
#include "Varkoss/Data/CarData.h"
#include "Varkoss/Data/CarSetting.h"
#include "Varkoss/Data/CreatureData.h"
#include "Varkoss/Data/CurveKey.h"
#include "Varkoss/Data/EnemyData.h"
#include "Varkoss/Data/EnemySetting.h"
#include "Varkoss/Data/GameItemData.h"
#include "Varkoss/Data/GameItemSetting.h"
#include "Varkoss/Data/GameSetting.h"
#include "Varkoss/Data/GuideData.h"
#include "Varkoss/Data/GuideSetting.h"
#include "Varkoss/Data/ItemData.h"
#include "Varkoss/Data/ItemSetting.h"
#include "Varkoss/Data/LevelData.h"
#include "Varkoss/Data/LevelObstacleData.h"
#include "Varkoss/Data/LevelSetting.h"
#include "Varkoss/Data/LevelUpData.h"
#include "Varkoss/Data/LevelUpSetting.h"
#include "Varkoss/Data/ObstacleData.h"
#include "Varkoss/Data/ObstacleSetting.h"
#include "Varkoss/Data/PathData.h"
#include "Varkoss/Data/PathSetting.h"
#include "Varkoss/Data/PlayerLevelData.h"
#include "Varkoss/Data/PlayerLevelSetting.h"
#include "Varkoss/Data/ShootData.h"
#include "Varkoss/Data/ShootSetting.h"
#include "Varkoss/Data/SkillData.h"
#include "Varkoss/Data/SkillSetting.h"
#include "Varkoss/Data/SkinSetting.h"
#include "Varkoss/Data/TeamPosData.h"
#include "Varkoss/Data/TeamPosSetting.h"
#include "Varkoss/Data/TurretData.h"
#include "Varkoss/Data/TurretSetting.h"
#include "Varkoss/Data/VFXSetting.h"
#include "Varkoss/Data/WaveData.h"
#include "Varkoss/Data/WaveSetting.h"
#include "Varkoss/Data/WingmanData.h"
#include "Varkoss/Data/WingmanSetting.h"

namespace Varkoss {

void RegisterDataTypes() {
    using Engine::TypeRegistry;
    // Settings tables, loaded as assets by resource path.
    TypeRegistry::Register<AudioSetting>("AudioSetting");
    // The name is a string literal separate from the class, so renaming the class in C++ does not
    // change it. Anything that refers to the type by text depends on the literal, not on the class
    // name.
    TypeRegistry::Register<BuffSetting>("BuffSetting");
    TypeRegistry::Register<BulletSetting>("BulletSetting");
    // CarSetting, like EnemySetting, also has a kind and level index. VisitFields lists just the
    // record vector, so the index has to be rebuilt by Init from the loaded records.
    TypeRegistry::Register<CarSetting>("CarSetting");
    TypeRegistry::Register<EnemySetting>("EnemySetting");
    TypeRegistry::Register<GameItemSetting>("GameItemSetting");
    TypeRegistry::Register<GuideSetting>("GuideSetting");
    TypeRegistry::Register<ItemSetting>("ItemSetting");
    TypeRegistry::Register<LevelSetting>("LevelSetting");
    TypeRegistry::Register<LevelUpSetting>("LevelUpSetting");
    TypeRegistry::Register<ObstacleSetting>("ObstacleSetting");
    TypeRegistry::Register<PathSetting>("PathSetting");
    TypeRegistry::Register<PlayerLevelSetting>("PlayerLevelSetting");
    TypeRegistry::Register<ShootSetting>("ShootSetting");
    TypeRegistry::Register<SkillSetting>("SkillSetting");
    TypeRegistry::Register<TeamPosSetting>("TeamPosSetting");
    TypeRegistry::Register<TurretSetting>("TurretSetting");
    TypeRegistry::Register<VFXSetting>("VFXSetting");
    TypeRegistry::Register<WaveSetting>("WaveSetting");
    TypeRegistry::Register<WingmanSetting>("WingmanSetting");
    // GameSetting embeds two AnimCurve values, a type that has its own entry among the records
    // below.
    TypeRegistry::Register<GameSetting>("GameSetting");
    TypeRegistry::Register<SkinSetting>("SkinSetting");
    // Records, for tools that name them (the spreadsheet export and import).
    TypeRegistry::Register<CreatureData>("CreatureData");
    // CarData derives from CreatureData and visits its base first, so its fields come out as
    // customData, then the shared creature fields, then the car's own. EnemyData follows the same
    // order.
    TypeRegistry::Register<CarData>("CarData");
    TypeRegistry::Register<TurretData>("TurretData");
    TypeRegistry::Register<EnemyData>("EnemyData");
    TypeRegistry::Register<ObstacleData>("ObstacleData");
    TypeRegistry::Register<WingmanData>("WingmanData");
    TypeRegistry::Register<BulletData>("BulletData");
    TypeRegistry::Register<ShootData>("ShootData");
    TypeRegistry::Register<SkillData>("SkillData");
    TypeRegistry::Register<BuffData>("BuffData");
    // The two boost records visit the time and muti of BuffData before their own addRate.
    TypeRegistry::Register<BuffAddAtkData>("BuffAddAtkData");
    TypeRegistry::Register<BuffAddAtkSpeedData>("BuffAddAtkSpeedData");
    // Has the same fields as BuffData but is a distinct type, so it gets a name of its own.
    TypeRegistry::Register<BuffFreezeData>("BuffFreezeData");
    TypeRegistry::Register<WaveData>("WaveData");
    TypeRegistry::Register<LevelData>("LevelData");
    TypeRegistry::Register<PathData>("PathData");
    TypeRegistry::Register<AnimCurve>("AnimCurve");
    TypeRegistry::Register<CurveKey>("CurveKey");
    TypeRegistry::Register<TeamPosData>("TeamPosData");
    TypeRegistry::Register<LevelUpData>("LevelUpData");
    TypeRegistry::Register<PlayerLevelData>("PlayerLevelData");
    // A battlefield pickup holding just a type number, not to be confused with ItemData below,
    // which names and pictures a bag item.
    TypeRegistry::Register<GameItemData>("GameItemData");
    // GuideData derives from CustomedData directly, not through CreatureData, so customData is
    // followed at once by id, type and desc.
    TypeRegistry::Register<GuideData>("GuideData");
    TypeRegistry::Register<LevelObstacleData>("LevelObstacleData");
    TypeRegistry::Register<ItemData>("ItemData");
}

} // namespace Varkoss
