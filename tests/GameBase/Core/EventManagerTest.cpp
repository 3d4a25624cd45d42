/*
 * Covers the event bus, the delegates it stores and the observable EventValue. The bus finds
 * handlers by the type of a key as well as its value, and removes them by delegate equality, so
 * much here rests on when two delegates count as equal. Other tests change the handler list while
 * a broadcast is walking it and pin down which handlers then run. The EventValue tests follow one
 * list of received values through binding, setting and unbinding, and check what is saved.
 */
#include "GameBase/EventManager.h"
#include "Engine/Resources/JsonFields.h"
#include "EngineFixture.h"
#include "GameBase/EventValue.h"

using namespace GameBase;

namespace {

// OnGamePause and Other::One share the number 1, and a test also registers the string "1", so a
// bus that compared bare values would mix them up.
enum class Battle { OnGameStart = 0, OnGamePause = 1 };
enum class Other { One = 1 };

struct Listener {
    std::vector<std::string> got;
    void OnPause(const EventParams&) { got.push_back("pause"); }
    void OnOne(const EventParams&) { got.push_back("one"); }
    // The parameter has to be an int in first place: both at and any_cast throw otherwise.
    void OnHurt(const EventParams& p) {
        got.push_back("hurt:" + std::to_string(std::any_cast<int>(p.at(0))));
    }
};

class EventManagerTest : public TestSupport::EngineTest {};

TEST_F(EventManagerTest, KeysOfDifferentTypesNeverMeet) {
    EventManager* bus = EventManager::Instance();
    Listener l;
    bus->Register(Battle::OnGamePause, EventManager::EventDelegate(&l, &Listener::OnPause));
    bus->Register(Other::One, EventManager::EventDelegate(&l, &Listener::OnOne));
    bus->Register("1", EventManager::EventDelegate(&l, &Listener::OnOne));
    bus->Broadcast(Battle::OnGamePause);
    EXPECT_EQ(l.got, (std::vector<std::string>{"pause"}));
    bus->Broadcast(Other::One);
    // No handler is registered under this key, so the broadcast passes without effect.
    bus->Broadcast("OnHurt", {5});
    EXPECT_EQ(l.got, (std::vector<std::string>{"pause", "one"}));
}

TEST_F(EventManagerTest, TwiceRegisteredOnceUnregisteredLeavesOneCall) {
    EventManager* bus = EventManager::Instance();
    Listener l;
    EventManager::EventDelegate h(&l, &Listener::OnHurt);
    bus->Register("OnHurt", h);
    // Built anew, yet equal to h, since both name the same object and method. The bus keeps
    // duplicates, so the key now has two entries and one Unregister takes away just one.
    bus->Register("OnHurt", EventManager::EventDelegate(&l, &Listener::OnHurt));
    bus->Unregister("OnHurt", EventManager::EventDelegate(&l, &Listener::OnHurt));
    bus->Broadcast("OnHurt", {7});
    EXPECT_EQ(l.got, (std::vector<std::string>{"hurt:7"}));
    bus->Unregister("OnHurt", h);
    // String literals are filed under std::string. Once the last handler is gone, the key type
    // itself disappears from the bus.
    EXPECT_FALSE(bus->HasKeyType(typeid(std::string))) << "empty lists and maps are dropped";
    bus->Unregister("OnHurt", h); // nothing registered: nothing happens
    bus->Broadcast("Nobody");
}

TEST_F(EventManagerTest, SelfRemovalDuringBroadcastSkipsTheNextAndAddsRunNow) {
    EventManager* bus = EventManager::Instance();
    std::vector<std::string> calls;
    // The handler has to pass its own delegate to Unregister, so it reaches it through this
    // pointer, which is set once the delegate exists.
    EventManager::EventDelegate* selfRef = nullptr;
    EventManager::EventDelegate self([&](const EventParams&) {
        calls.push_back("self");
        bus->Unregister(Battle::OnGameStart, *selfRef);
    });
    selfRef = &self;
    EventManager::EventDelegate second([&](const EventParams&) { calls.push_back("second"); });
    EventManager::EventDelegate third([&](const EventParams&) {
        calls.push_back("third");
        static bool once = false;
        if (!once) {
            once = true;
            bus->Register(Battle::OnGameStart,
                          EventManager::EventDelegate([&](const EventParams&) { calls.push_back("late"); }));
        }
    });
    bus->Register(Battle::OnGameStart, self);
    bus->Register(Battle::OnGameStart, second);
    bus->Register(Battle::OnGameStart, third);
    bus->Broadcast(Battle::OnGameStart);
    // The list starts as self, second, third. When self leaves, second slides into the place
    // already visited and the walk goes on to third. The handler that third appends is still
    // reached, because the walk sees the list as it is now, not as it was at the start.
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "third", "late"}));
}

TEST_F(EventManagerTest, LastHandlerRemovingItselfDoesNotBreakTheWalk) {
    EventManager* bus = EventManager::Instance();
    int calls = 0;
    EventManager::EventDelegate* ref = nullptr;
    EventManager::EventDelegate only([&](const EventParams&) {
        ++calls;
        // This empties the list for the key while the broadcast is still in it; the walk has to
        // end cleanly, and the second broadcast finds no handler.
        bus->Unregister("Solo", *ref);
    });
    ref = &only;
    bus->Register("Solo", only);
    bus->Broadcast("Solo");
    bus->Broadcast("Solo");
    EXPECT_EQ(calls, 1);
}

class DeclaringWidget : public Engine::Component, public IDeclaresEventHandlers {
public:
    int starts = 0, hurts = 0;
    void OnGameStart(const EventParams&) { ++starts; }
    void OnHit(const EventParams&) { ++hurts; }
    // Lists pairs of key and handler, so that one Register call with the component covers them
    // all. Enum and string keys may be mixed, and one method may serve several keys.
    void DeclareEventHandlers(std::vector<DeclaredHandler>& out) override {
        out.push_back({Battle::OnGameStart, {this, &DeclaringWidget::OnGameStart}});
        out.push_back({"OnHurt", {this, &DeclaringWidget::OnHit}});
        out.push_back({Battle::OnGamePause, {this, &DeclaringWidget::OnHit}});
    }
};

TEST_F(EventManagerTest, RegistrationByDeclaration) {
    EventManager* bus = EventManager::Instance();
    auto* w = RT().CreateObject("W")->AddComponent<DeclaringWidget>();
    bus->Register(w);
    bus->Broadcast(Battle::OnGameStart);
    bus->Broadcast("OnHurt", {1});
    bus->Broadcast(Battle::OnGamePause);
    EXPECT_EQ(w->starts, 1);
    // OnHit is declared for both "OnHurt" and OnGamePause, so one broadcast of each makes two.
    EXPECT_EQ(w->hurts, 2);
    bus->Unregister(w);
    bus->Broadcast(Battle::OnGameStart);
    EXPECT_EQ(w->starts, 1);
    EXPECT_EQ(bus->HandlerCount("OnHurt"), 0u);
}

TEST(EventValueTest, ListenersOnEverySetBindNowUnbindLatest) {
    EventValue<int> v(3);
    std::vector<int> seen;
    EventValue<int>::Action a([&](const int& x) { seen.push_back(x); });
    // With true as the second argument the listener is called during Bind with the current value,
    // before any change.
    v.Bind(a, true);
    EXPECT_EQ(seen, (std::vector<int>{3})) << "callNow";
    v.SetValue(3);
    EXPECT_EQ(seen.size(), 2u) << "the same value still notifies";
    // The same action bound twice is called twice per change, which is where the pair of 4s comes
    // from.
    v.Bind(a);
    v.SetValue(4);
    EXPECT_EQ(seen, (std::vector<int>{3, 3, 4, 4}));
    v.UnBind(a);
    // One binding is left after the UnBind, so Invoke adds a single 4 and brings the total to
    // five.
    v.Invoke();
    EXPECT_EQ(seen.back(), 4);
    EXPECT_EQ(seen.size(), 5u);
    v.UnBindAll();
    v.SetValue(9);
    EXPECT_EQ(seen.size(), 5u);
    // The value still changes when no listener is left to hear of it.
    EXPECT_EQ(v.ToString(), "9");
}

TEST(EventValueTest, SavedFormIsOneValueMemberWithoutListeners) {
    EventValue<int> v(42);
    // Bound so that the check below can show that listeners leave no trace in the saved form.
    v.Bind(EventValue<int>::Action([](const int&) {}));
    Engine::JsonWriteContext wctx;
    nlohmann::json saved = Engine::WriteFields(v, wctx);
    EXPECT_EQ(saved, (nlohmann::json{{"Value", 42}}));
    EventValue<int> back;
    Engine::JsonReadContext rctx;
    ASSERT_TRUE(Engine::ReadFields(saved, back, rctx));
    EXPECT_EQ(back.Value(), 42);
    EXPECT_EQ(back.ListenerCount(), 0u);
    EventValue<std::string> name;
    EXPECT_EQ(name.Value(), "");
}

} // namespace

namespace {
TEST(DelegateTest, CallablesOfDifferentTypesAreNeverEqual) {
    GameBase::Delegate<int> a([](int) {});
    GameBase::Delegate<int> b([](int) {});
    GameBase::Delegate<int> a2 = a;
    // Every lambda expression has a type of its own, even with the same text, so these two differ.
    // To unregister a lambda later, keep the delegate or a copy of it.
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a == a2);
}
} // namespace
