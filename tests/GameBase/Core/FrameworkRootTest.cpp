/*
 * Tests how the framework's long-lived objects come into being and how long they last: the
 * GameMain root, its managers, singletons, settings assets and the resource cache. The fixture
 * points the global resource root at a temporary folder with small JSON files, and unloads the
 * settings so that each test reads them afresh. The usual pattern is to ask for an instance, ask
 * again and compare the two, then reset or restart something and check whether the instance
 * survives. Two tests at the end do without the fixture.
 */
#include "Engine/Resources/Resources.h"
#include "Engine/Resources/TypeRegistry.h"
#include "EngineFixture.h"
#include "GameBase/ErrorInfo.h"
#include "GameBase/GameBaseSetting.h"
#include "GameBase/GameBaseTypes.h"
#include "GameBase/GameMain.h"
#include "GameBase/LocalAsset.h"
#include "GameBase/ManagerBase.h"
#include "GameBase/MonoSingleton.h"
#include "GameBase/ResourceManager.h"
#include "GameBase/Singleton.h"

#include <fstream>

using namespace GameBase;

namespace {

// Empty on purpose: Instance comes from the base template, which takes the class itself as its
// argument.
class ScoreManager : public ManagerBase<ScoreManager> {};

class Director : public MonoSingleton<Director> {};

// Shared by both settings classes below and set to zero in SetUp, so a test can tell how many Init
// calls it caused.
int g_inits = 0;
class CountedSetting : public LocalAsset<CountedSetting> {
public:
    // Relative to the resource root and without the extension; SetUp writes the matching file as
    // Setting/CountedSetting.json.
    static constexpr ResourceAttribute Resource{"Setting/CountedSetting"};
    int value = 0;
    void Init() override { ++g_inits; }
    template <class V> void VisitFields(V& v) { v("value", value); }
};

class MissingSetting : public LocalAsset<MissingSetting> {
public:
    static constexpr ResourceAttribute Resource{"Setting/DoesNotExist"};
    // Counts as well, so that an Init call on an asset that failed to load would show up in
    // g_inits.
    void Init() override { ++g_inits; }
};

class FrameworkRootTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The type names have to be known before a load, because each JSON file names its type in
        // a "type" member.
        RegisterGameBaseTypes();
        Engine::TypeRegistry::Register<CountedSetting>("CountedSetting");
        m_assets = std::make_unique<TestSupport::TempDir>();
        Engine::Resources::SetRoot(m_assets->Path());
        std::filesystem::create_directories(m_assets->Path() / "Setting");
        std::filesystem::create_directories(m_assets->Path() / "Asset/Setting");
        // The stream is a temporary, so it is flushed and closed at the end of the statement and
        // the file is complete before anything reads it.
        std::ofstream(m_assets->Path() / "Setting/CountedSetting.json")
            << R"({"type": "CountedSetting", "value": 3})";
        std::ofstream(m_assets->Path() / "Asset/Setting/GameBaseSetting.json")
            << R"({"type": "GameBaseSetting", "fps": 30, "enableLog": false})";
        // Loaded settings are held statically and would carry over from an earlier test, hiding
        // the files just written.
        GameBaseSetting::Unload();
        CountedSetting::Unload();
        g_inits = 0;
    }
    void TearDown() override {
        GameBaseSetting::Unload();
        // The resource root is global too, so it goes back to the project's assets before other
        // tests run.
        Engine::Resources::SetRoot(VARKOSS_SOURCE_DIR "/assets");
        EngineTest::TearDown();
    }
    std::unique_ptr<TestSupport::TempDir> m_assets;
};

TEST_F(FrameworkRootTest, RootStartsFirstKeepsAliveAndCountsRealTime) {
    GameMain* root = GameMain::Instance();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetSceneObject()->Name(), "GameMain");
    EXPECT_TRUE(root->GetSceneObject()->KeepAlive());
    EXPECT_EQ(RT().GetBackend().TargetFrameRate(), 30) << "fps comes from GameBaseSetting";
    EXPECT_EQ(GameMain::Instance(), root);
    RT().GetTime().timeScale = 0.0f;
    Step(30);
    // At the 30 frames a second taken from the settings file, 30 steps make one second, even with
    // the time scale at 0.
    EXPECT_NEAR(root->GameTime(), 1.0f, 1e-4) << "real time: the time scale does not touch it";
    RT().LoadScene();
    EXPECT_EQ(GameMain::Instance(), root) << "survives a scene change";
}

TEST_F(FrameworkRootTest, ManagersAreMadeOnceAsChildrenOfTheRoot) {
    ScoreManager* a = ScoreManager::Instance();
    // Asking through the root finds the manager that Instance has already made, instead of adding
    // a second one.
    ScoreManager* b = GameMain::Instance()->AddManager<ScoreManager>();
    EXPECT_EQ(a, b);
    Engine::SceneObject* root = GameMain::Instance()->GetSceneObject();
    // Counts every child instead of stopping at the first match, so a duplicate would be noticed.
    int named = 0;
    for (size_t i = 0; i < root->ChildCount(); ++i)
        named += root->GetChild(i)->Name() == "ScoreManager";
    EXPECT_EQ(named, 1);
    EXPECT_EQ(a->GetSceneObject()->Parent(), root);
}

TEST_F(FrameworkRootTest, ManagerPlacedInTheSceneIsAdopted) {
    auto* placed = RT().CreateObject("Placed")->AddComponent<ScoreManager>();
    // A new runtime in each test: the static instance from an earlier test reads null now.
    EXPECT_EQ(ScoreManager::Instance(), placed);
    // The adopted manager stays on the object it was placed on, so no child named after the class
    // is made under the root.
    EXPECT_EQ(GameMain::Instance()->GetSceneObject()->Find("ScoreManager"), nullptr);
}

TEST_F(FrameworkRootTest, MonoSingletonFoundOrAddedToRootAndFirstOneWins) {
    auto* first = RT().CreateObject("D1")->AddComponent<Director>();
    auto* second = RT().CreateObject("D2")->AddComponent<Director>();
    EXPECT_EQ(Director::Instance(), first);
    EXPECT_TRUE(Engine::IsValid(second)) << "a second one stays alive, it just is not the singleton";
    // Both directors go with the old runtime, so the next request finds none and has to make one.
    RestartRuntime();
    Director* made = Director::Instance();
    // The new singleton is a component on the root object itself, whereas a manager gets a child
    // object of its own.
    EXPECT_EQ(made->GetSceneObject(), GameMain::Instance()->GetSceneObject());
}

TEST_F(FrameworkRootTest, SettingsAssetLoadsOnceAndInitsOnce) {
    auto a = CountedSetting::Asset();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->value, 3);
    EXPECT_EQ(CountedSetting::Asset(), a);
    EXPECT_EQ(g_inits, 1);
    // Has to exist before the load below, since it checks a message logged during that call.
    TestSupport::LogCapture log;
    EXPECT_EQ(MissingSetting::Asset(), nullptr);
    EXPECT_EQ(g_inits, 1) << "Init is not called on a missing asset";
    EXPECT_TRUE(log.Contains("找不到需要读取的资源:Setting/DoesNotExist"));
}

TEST_F(FrameworkRootTest, ResourceManagerCacheAndTypes) {
    ResourceManager* rm = ResourceManager::Instance();
    // The last argument turns caching on: the object is stored under its path and handed out
    // again.
    auto first = rm->Load<CountedSetting>("Setting/CountedSetting", true);
    auto second = rm->Load<CountedSetting>("Setting/CountedSetting", true);
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second) << "cached: the same object";
    // The path is found in the cache, but the object there is a CountedSetting, so the typed load
    // gives null.
    EXPECT_EQ(rm->Load<GameBaseSetting>("Setting/CountedSetting", true), nullptr)
        << "a cached object of another type";
    EXPECT_NE(rm->Load<CountedSetting>("Setting/CountedSetting", false), first)
        << "without cache: loaded anew";
    TestSupport::LogCapture log;
    // The untyped load reports failure just by returning null. The typed one below also logs the
    // path, and the two are checked in this order so that the error count is still zero here.
    EXPECT_EQ(rm->Load("Setting/Nothing", false), nullptr);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0) << "the untyped load without cache says nothing";
    EXPECT_EQ(rm->Load<CountedSetting>("Setting/Nothing", false), nullptr);
    EXPECT_TRUE(log.Contains("找不到需要读取的资源:Setting/Nothing"));
    rm->Release("Setting/CountedSetting");
    // Release removed the entry for this path, so the cached load has to build another object.
    EXPECT_NE(rm->Load<CountedSetting>("Setting/CountedSetting", true), first);
    rm->ReleaseAll();
    EXPECT_EQ(rm->CachedCount(), 0u);
}

TEST(ErrorInfoTest, Codes) {
    EXPECT_TRUE(ErrorInfo::None.IsSuccess());
    // The smallest int, written as a subtraction because 2147483648 does not fit in an int.
    EXPECT_TRUE(ErrorInfo::Unknown.Is(-2147483647 - 1));
    EXPECT_FALSE(ErrorInfo::Unknown.IsSuccess());
    EXPECT_TRUE(ErrorInfo(-10003).Is(-10003));
}

struct Counter {
    int value = 0;
};
TEST(SingletonTest, MadeOnFirstUseKeptForTheRunAndNewInTheNextRuntime) {
    // No fixture here: the test makes its own runtimes, because it needs to end one and start
    // another.
    auto run = [] {
        return std::make_unique<Engine::Runtime>(std::make_unique<Engine::HeadlessBackend>(60));
    };
    auto first = run();
    Counter* c = Singleton<Counter>::Instance();
    c->value = 5;
    EXPECT_EQ(Singleton<Counter>::Instance(), c);
    EXPECT_EQ(Singleton<Counter>::Instance()->value, 5);
    // Replaces the instance, so `c` from above must not be used after this.
    Singleton<Counter>::ResetInstance();
    EXPECT_EQ(Singleton<Counter>::Instance()->value, 0) << "a reset makes a new one";
    Singleton<Counter>::Instance()->value = 7;
    // The old runtime is destroyed before the next one is made, so the two do not overlap.
    first.reset();
    auto second = run();
    EXPECT_EQ(Singleton<Counter>::Instance()->value, 0) << "a new runtime starts clean";
}

} // namespace
