/*
 * Exercises object pooling: Spawn hands out an instance made from a template or copied from a live
 * object, Despawn disables it and keeps it for reuse, and a lifetime makes the pool return it by
 * itself. A reused instance is the same SceneObject, so the tests set plain Ref, which follows the
 * object, against MakeRef, which follows one life. PoolProbe records the order of disables, which
 * shows the order of returns. Time passes through stepped frames, and destroyed objects are gone
 * once the frame ends. The last test covers ObjPool, a separate free list for plain objects.
 */
#include "Engine/Resources/Template.h"
#include "Engine/Resources/TypeRegistry.h"
#include "EngineFixture.h"
#include "GameBase/GameBaseTypes.h"
#include "GameBase/ObjPool.h"
#include "GameBase/Pool/PoolManager.h"

#include <string>
#include <vector>

using Engine::SceneObject;
using GameBase::Pool;
using GameBase::PoolManager;

namespace {

// Records when instances are returned (disabled), in order.
std::vector<SceneObject*> g_disabled;

// Makes pool activity visible from outside: enables rises by one with each activation, so an
// instance reused once shows 2, and OnDisable appends its object to the shared g_disabled.
class PoolProbe : public Engine::Component {
public:
    int enables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { g_disabled.push_back(GetSceneObject()); }
    template <class V> void VisitFields(V& v) { v("enables", enables); }
};

// Returns another instance of the same pool when its own object is returned (a car taking its
// wingmen with it).
class TakesBuddyAlong : public Engine::Component {
public:
    Pool* pool = nullptr;
    Engine::Ref<SceneObject> buddy;
    // Runs inside the pool's own handling of the first return, so this Despawn re-enters the pool
    // while it is still busy with another instance.
    void OnDisable() override {
        if (buddy) pool->Despawn(buddy.Get());
    }
};

class PoolTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameBase::RegisterGameBaseTypes();
        // Templates name their components by string, so PoolProbe has to be registered before
        // MakeTemplate refers to it.
        Engine::TypeRegistry::Register<PoolProbe>("PoolProbe");
        // The list is global and holds raw pointers; entries from an earlier test would point into
        // a runtime that is gone.
        g_disabled.clear();
        m_bullet = MakeTemplate("Bullet");
        m_effect = MakeTemplate("Effect");
        m_parent = RT().CreateObject("GameTrans");
    }
    void TearDown() override {
        g_disabled.clear();
        EngineTest::TearDown();
    }
    static std::shared_ptr<Engine::Template> MakeTemplate(const std::string& name) {
        return Engine::Template::FromJson({{"name", name}, {"components", {{{"type", "PoolProbe"}}}}},
                                          "Test/" + name);
    }
    PoolManager& Pools() { return *PoolManager::Instance(); }
    // Steps whole frames until about `seconds` of real time have passed.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    std::shared_ptr<Engine::Template> m_bullet, m_effect;
    SceneObject* m_parent = nullptr;
};

} // namespace

TEST_F(PoolTest, AReturnedInstanceIsReusedAndItsEarlierLifeReadsAsGone) {
    Pool& pool = Pools()["ClassicModePool"];
    std::vector<SceneObject*> inits;
    // Called with the instance on a fresh Spawn and on a reuse alike, so per-life setup can go
    // there.
    auto init = [&](SceneObject* obj) { inits.push_back(obj); };
    SceneObject* first = pool.Spawn(m_bullet, m_parent, init);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Parent(), m_parent);
    EXPECT_TRUE(first->ActiveSelf());
    auto firstLife = pool.MakeRef(first);
    auto firstProbe = pool.MakeRef(first->GetComponent<PoolProbe>());
    Engine::Ref<SceneObject> plain(first);

    pool.Despawn(first);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_FALSE(firstLife) << "returned: that life is over";
    SceneObject* other = RT().CreateObject("Elsewhere");
    SceneObject* again = pool.Spawn(m_bullet, other, init);
    EXPECT_EQ(again, first) << "the same object comes back";
    EXPECT_EQ(again->Parent(), m_parent) << "a reused instance keeps the parent it was made under";
    EXPECT_EQ(again->GetComponent<PoolProbe>()->enables, 2);
    EXPECT_EQ(inits, (std::vector<SceneObject*>{first, first}));
    EXPECT_FALSE(firstLife) << "nor is the new life confused with the old one";
    EXPECT_FALSE(firstProbe);
    EXPECT_TRUE(plain) << "a plain Ref only knows the object still exists";
    EXPECT_TRUE(pool.MakeRef(again));
    // The object is in its second life, which tells it apart from firstLife although the pointer
    // is equal.
    EXPECT_EQ(pool.FindProduction(again)->Generation(), 2u);

    EXPECT_NE(pool.Spawn(m_effect, m_parent), first) << "another template has its own instances";
    EXPECT_NE(pool.Spawn(m_bullet, m_parent), first) << "a live instance is not handed out twice";
    EXPECT_EQ(pool.InstanceCount(), 3u);
}

TEST_F(PoolTest, CopiesOfALiveObjectArePooledLikeATemplate) {
    Pool& pool = Pools()["DemoModePool"];
    SceneObject* original = RT().CreateObject("Prototype");
    original->AddComponent<PoolProbe>();
    // With an inactive original, the copy is active below because Spawn turns it on, not because
    // it copied the state.
    original->SetActive(false);
    SceneObject* copy = pool.Spawn(*original, m_parent);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, original);
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_TRUE(copy->GetComponent<PoolProbe>());
    EXPECT_FALSE(original->ActiveSelf()) << "the original is untouched";
    pool.Despawn(copy);
    // The original itself acts as the key, so a second Spawn from it finds the returned copy.
    EXPECT_EQ(pool.Spawn(*original, m_parent), copy);
}

TEST_F(PoolTest, LifetimesReturnTheEarliestExpiryFirstAndTiesInCreationOrder) {
    RT().GetTime().timeScale = 0.5f; // real seconds: the time scale does not stretch lifetimes
    Pool& pool = Pools()["ClassicModePool"];
    Step(1);
    // Lifetimes are given out of expiry order, so returns in spawn order would fail the checks
    // below.
    SceneObject* twoSec = pool.Spawn(m_bullet, m_parent, nullptr, 2.0f);
    SceneObject* oneSec = pool.Spawn(m_bullet, m_parent, nullptr, 1.0f);
    SceneObject* tieA = pool.Spawn(m_effect, m_parent, nullptr, 1.5f);
    SceneObject* tieB = pool.Spawn(m_effect, m_parent, nullptr, 1.5f);
    SceneObject* forever = pool.Spawn(m_effect, m_parent);
    // 57 frames, just short of 1 second; the 6 after it make 63, or 1.05 s, and the next 60 make
    // 123, or 2.05 s, past both 1.5 and 2.0.
    StepSeconds(0.95f);
    EXPECT_TRUE(g_disabled.empty());
    StepSeconds(0.1f);
    EXPECT_EQ(g_disabled, (std::vector<SceneObject*>{oneSec}));
    StepSeconds(1.0f);
    EXPECT_EQ(g_disabled, (std::vector<SceneObject*>{oneSec, tieA, tieB, twoSec}));
    StepSeconds(30.0f);
    EXPECT_TRUE(forever->ActiveSelf()) << "no lifetime by default";
    // Both ties are free here and tieA was returned first. oneSec cannot match, as it came from
    // another template.
    EXPECT_EQ(pool.Spawn(m_effect, m_parent), tieA) << "reuse takes the earliest-expired returned instance";
}

TEST_F(PoolTest, AnInactivePoolHoldsLifetimesUntilItIsActivatedAgain) {
    Pool& pool = Pools()["ClassicModePool"];
    Step(1);
    // The lifetime runs 0.5 s before the pause and 0.4 s after it, 0.9 in total; the last 0.2
    // brings it to 1.1, past the limit of 1.0. The 10 s in between do not count.
    SceneObject* box = pool.Spawn(m_bullet, m_parent, nullptr, 1.0f);
    StepSeconds(0.5f);
    pool.SetActivated(false);
    StepSeconds(10.0f);
    EXPECT_TRUE(box->ActiveSelf()) << "paused: the lifetime stands still";
    pool.SetActivated(true);
    StepSeconds(0.4f);
    EXPECT_TRUE(box->ActiveSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(box->ActiveSelf()) << "returned once its remaining half second had passed";
}

TEST_F(PoolTest, ReleasingAPoolDestroysLiveAndReturnedInstances) {
    Pool& pool = Pools()["ClassicModePool"];
    Engine::Ref<SceneObject> live(pool.Spawn(m_bullet, m_parent));
    Engine::Ref<SceneObject> returned(pool.Spawn(m_bullet, m_parent));
    pool.Despawn(returned.Get());
    auto liveLife = pool.MakeRef(live.Get());
    Pools().ReleasePool("ClassicModePool");
    // A pool reference ends with the release itself, before the frame step that the plain Refs are
    // given.
    EXPECT_FALSE(liveLife);
    EXPECT_EQ(Pools().FindPool("ClassicModePool"), nullptr);
    Step(1);
    EXPECT_FALSE(live);
    EXPECT_FALSE(returned);
    Pool& fresh = Pools()["ClassicModePool"];
    EXPECT_EQ(fresh.InstanceCount(), 0u);
    EXPECT_EQ(fresh.ProductCount(), 0u);
    EXPECT_NE(fresh.Spawn(m_bullet, m_parent), nullptr);
}

TEST_F(PoolTest, DespawnKeepsOneReturnedCopyAndWarnsAboutStrangers) {
    Pool& pool = Pools()["ClassicModePool"];
    SceneObject* obj = pool.Spawn(m_bullet, m_parent);
    pool.Despawn(obj);
    // A second return must not add a second entry: with two, the two Spawn calls below would both
    // hand out obj.
    pool.Despawn(obj);
    EXPECT_EQ(pool.FindProduct(*m_bullet)->RecycledSet.Count(), 1u);
    EXPECT_EQ(pool.Spawn(m_bullet, m_parent), obj);
    EXPECT_NE(pool.Spawn(m_bullet, m_parent), obj);

    TestSupport::LogCapture log;
    SceneObject* stranger = RT().CreateObject("Stranger");
    pool.Despawn(stranger);
    pool.Despawn(static_cast<Engine::Component*>(nullptr)); // nothing at all
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1);
    EXPECT_TRUE(log.Contains("无法找到对象实例的记录"));
    EXPECT_TRUE(stranger->ActiveSelf());
    EXPECT_EQ(pool.InstanceCount(), 2u);
}

TEST_F(PoolTest, ADestroyedInstanceIsNeverHandedOutAgain) {
    struct Case {
        const char* how;
        void (*destroy)(Engine::Runtime&, Pool&, SceneObject* obj);
    };
    const Case cases[] = {
        {"despawned with isDestroy after it was returned",
         [](Engine::Runtime&, Pool& pool, SceneObject* obj) {
             pool.Despawn(obj);
             pool.Despawn(obj, true);
         }},
        {"destroyed with its parent while returned",
         [](Engine::Runtime& rt, Pool& pool, SceneObject* obj) {
             pool.Despawn(obj);
             rt.Destroy(obj->Parent());
         }},
        {"destroyed from outside while live",
         [](Engine::Runtime& rt, Pool&, SceneObject* obj) { rt.Destroy(obj); }},
    };
    for (const Case& c : cases) {
        // The case text doubles as pool name, giving each case an empty pool, so the count of 1
        // further down is not disturbed by the others.
        Pool& pool = Pools()[c.how];
        SceneObject* parent = RT().CreateObject("Parent");
        // The 0.5 s lifetime runs out within the 60 frames stepped below, so a timer left behind
        // for a dead instance would strike during that step.
        Engine::Ref<SceneObject> old(pool.Spawn(m_bullet, parent, nullptr, 0.5f));
        c.destroy(RT(), pool, old.Get());
        Step(60); // the frame's end destroys it; the lifetime runs out meanwhile
        ASSERT_FALSE(old) << c.how;
        // Same template as the destroyed instance: if its record were still free for reuse, Spawn
        // would pick it here.
        SceneObject* next = pool.Spawn(m_bullet, m_parent);
        ASSERT_TRUE(next) << c.how;
        EXPECT_TRUE(next->ActiveInHierarchy()) << c.how;
        EXPECT_EQ(pool.InstanceCount(), 1u) << c.how << ": the dead record is gone";
        const auto* record = pool.FindProduction(next); // never the freed record of the old one
        ASSERT_TRUE(record) << c.how;
        EXPECT_EQ(record->Obj(), next) << c.how;
    }
}

TEST_F(PoolTest, EveryHeldInstanceIsFoundAfterManyOthersAreDestroyed) {
    // Enough instances to grow the record index several times; destroying every third one
    // in spawn order, then the rest of a block backwards, leaves holes all over its probe runs.
    Pool& pool = Pools()["crowd"];
    std::vector<SceneObject*> held;
    for (int i = 0; i < 300; ++i)
        held.push_back(pool.Spawn(m_bullet, m_parent));
    std::vector<SceneObject*> kept;
    // The filter mirrors the two destroy loops: 100 multiples of three and 33 others in 200 to 249
    // go, which leaves 167, starting with held[1].
    for (size_t i = 0; i < held.size(); ++i) {
        const bool drop = i % 3 == 0 || (i >= 200 && i < 250);
        if (!drop) kept.push_back(held[i]);
    }
    for (size_t i = 0; i < held.size(); i += 3)
        pool.Despawn(held[i], true);
    // Counting down with an unsigned index works because the bound is 200; with a bound of 0 the
    // condition would stay true.
    for (size_t i = 249; i >= 200; --i)
        if (i % 3 != 0) pool.Despawn(held[i], true);
    EXPECT_EQ(pool.InstanceCount(), kept.size());
    for (SceneObject* obj : kept) {
        const auto* record = pool.FindProduction(obj);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->Obj(), obj);
    }
    Step(1); // the destroyed ones go; the rest can still be returned and handed out again
    for (SceneObject* obj : kept)
        pool.Despawn(obj);
    EXPECT_EQ(pool.Spawn(m_bullet, m_parent), kept.front()) << "the earliest made comes back first";
    EXPECT_EQ(pool.InstanceCount(), kept.size());
}

TEST_F(PoolTest, ADisableHookMayReturnAnotherInstanceOfTheSamePool) {
    Pool& pool = Pools()["ClassicModePool"];
    // The car's lifetime triggers the return from the pool's update, so the nested Despawn of the
    // wingman arrives while an expired instance is being handled.
    SceneObject* car = pool.Spawn(m_bullet, m_parent, nullptr, 0.5f);
    SceneObject* wingman = pool.Spawn(m_effect, m_parent);
    auto* along = car->AddComponent<TakesBuddyAlong>();
    along->pool = &pool;
    along->buddy = wingman;
    StepSeconds(0.6f);
    EXPECT_FALSE(car->ActiveSelf());
    EXPECT_FALSE(wingman->ActiveSelf());
    EXPECT_EQ(pool.FindProduct(*m_bullet)->RecycledSet.Count(), 1u);
    EXPECT_EQ(pool.FindProduct(*m_effect)->RecycledSet.Count(), 1u);
    EXPECT_EQ(pool.FindProduct(*m_effect)->ActivatedSet.Count(), 0u);
}

TEST_F(PoolTest, AReferenceReturnsOnlyTheLiveLifeItWasMadeForAndOnlyToItsOwnPool) {
    Pool& pool = Pools()["ClassicModePool"];
    Pool& other = Pools()["Other"];
    SceneObject* obj = pool.Spawn(m_bullet, m_parent);
    auto life = pool.MakeRef(obj);
    EXPECT_FALSE(other.Despawn(life)) << "another pool's instance";
    EXPECT_TRUE(obj->ActiveSelf());
    EXPECT_TRUE(pool.Despawn(life));
    EXPECT_FALSE(obj->ActiveSelf());
    EXPECT_EQ(pool.FindProduct(*m_bullet)->RecycledSet.Count(), 1u);
    EXPECT_EQ(pool.FindProduct(*m_bullet)->ActivatedSet.Count(), 0u);

    // The same object handed out again: the first life's reference must not return the second.
    ASSERT_EQ(pool.Spawn(m_bullet, m_parent), obj);
    EXPECT_FALSE(pool.Despawn(life));
    EXPECT_TRUE(obj->ActiveSelf());
    EXPECT_FALSE(pool.Despawn(GameBase::PoolRef<SceneObject>{}));

    // An object no pool holds gives a reference without a record: nothing to return.
    SceneObject* loose = RT().CreateObject("Loose");
    EXPECT_FALSE(pool.Despawn(pool.MakeRef(loose)));
    EXPECT_TRUE(loose->ActiveSelf());

    // A destroyed instance's reference is over.
    auto second = pool.MakeRef(obj);
    // No frame step follows: the reference is void at once, though the object goes at the end of
    // the frame.
    pool.Despawn(obj, true);
    EXPECT_FALSE(pool.Despawn(second));
}

TEST_F(PoolTest, ManagerNamesPoolsAndItsOwnSpawnDefaultsToLifetimeZero) {
    Pool& named = Pools()["ClassicModePool"];
    EXPECT_EQ(&Pools()["ClassicModePool"], &named);
    TestSupport::LogCapture log;
    // CreatePool refuses a taken name with nullptr and a message, whereas operator[] finds the
    // pool or creates it.
    EXPECT_EQ(Pools().CreatePool("ClassicModePool"), nullptr);
    EXPECT_TRUE(log.Contains("缓存池已存在"));
    EXPECT_NE(Pools().CreatePool("Other"), nullptr);

    // No lifetime is passed: the manager's Spawn then uses 0, while the same call on a Pool gives
    // an instance that does not expire.
    SceneObject* obj = Pools().Spawn(m_bullet, m_parent);
    EXPECT_EQ(Pools().DefaultPool().Name(), "default");
    EXPECT_TRUE(obj->ActiveSelf());
    Step(1);
    EXPECT_FALSE(obj->ActiveSelf()) << "lifetime 0: returned at the next pool update";
}

TEST(ObjPoolTest, HandsBackTheMostRecentlyReturnedObjectAndKeepsOneCopy) {
    GameBase::ObjPool<std::string> pool;
    std::string* a = pool.Request();
    std::string* b = pool.Request();
    EXPECT_NE(a, b);
    pool.GiveBack(a);
    pool.GiveBack(b);
    // The repeated GiveBack of b is ignored, so the free list holds a and b once each and b cannot
    // reach two owners.
    pool.GiveBack(b);
    EXPECT_EQ(pool.FreeCount(), 2u);
    // Last in, first out, unlike Pool, which reuses the earliest returned instance.
    EXPECT_EQ(pool.Request(), b);
    EXPECT_EQ(pool.Request(), a);
    EXPECT_EQ(pool.CreatedCount(), 2u);
    EXPECT_NE(pool.Request(), nullptr);
    EXPECT_EQ(pool.CreatedCount(), 3u) << "a new object once the list is empty";
}
