#include "EngineFixture.h"

#include "Engine/Core/SceneObject.h"

#include <string>
#include <vector>

using namespace Engine;

namespace {

class DispatchTest : public TestSupport::EngineTest {};

// Disables the next component in the list and re-enables it one frame later.
class Toggler : public Component {
public:
    Component* other = nullptr;
    int updates = 0;
    void Update() override {
        ++updates;
        if (other) other->SetEnabled(!other->Enabled());
    }
};

TEST_F(DispatchTest, ComponentsDisabledDuringAWalkAreSkippedAndReturnCleanly) {
    auto* a = RT().CreateObject("A")->AddComponent<Toggler>();
    auto* b = RT().CreateObject("B")->AddComponent<Toggler>();
    a->other = b;
    Step(); // a disables b before b's turn
    EXPECT_EQ(b->updates, 0);
    Step(); // a re-enables b, which joins the walk behind a
    EXPECT_EQ(b->updates, 1);
    Step(); // and disables it again
    EXPECT_EQ(a->updates, 3);
    EXPECT_EQ(b->updates, 1);
    EXPECT_EQ(RT().DispatchCount(), 1u);
}

TEST_F(DispatchTest, ManyComponentsComeAndGoWithoutLosingAny) {
    std::vector<Toggler*> all;
    for (int i = 0; i < 300; ++i)
        all.push_back(RT().CreateObject("T")->AddComponent<Toggler>());
    Step();
    for (int i = 0; i < 300; i += 3)
        all[static_cast<size_t>(i)]->GetSceneObject()->SetActive(false);
    Step();
    EXPECT_EQ(RT().DispatchCount(), 200u);
    for (int i = 0; i < 300; i += 3)
        all[static_cast<size_t>(i)]->GetSceneObject()->SetActive(true);
    Step();
    EXPECT_EQ(RT().DispatchCount(), 300u);
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i]->updates, i % 3 == 0 ? 2 : 3) << i;
}

// Journals the calls it gets: PrefetchFor ahead of its Update, and the Update itself.
class Asker : public Component {
public:
    explicit Asker(bool asks = true) {
        if (asks) AskAheadInWalks();
    }
    std::vector<std::string>* journal = nullptr;
    std::string name;
    SceneObject* destroys = nullptr; ///< destroyed from this one's Update
    void PrefetchFor(FrameHook hook, int depth) const override {
        journal->push_back(name + (hook == kUpdateHook ? " ask" : " ask?") + std::to_string(depth));
    }
    void Update() override {
        journal->push_back(name);
        if (destroys) RT().DestroyImmediate(destroys);
        destroys = nullptr;
    }
    Runtime& RT() const { return GetSceneObject()->GetRuntime(); }
};

TEST_F(DispatchTest, AComponentThatAsksIsToldAheadOfItsHookOnlyWhileItIsWalked) {
    std::vector<std::string> journal;
    std::vector<Asker*> all;
    for (int i = 0; i < 8; ++i) {
        auto* a = RT().CreateObject("A")->AddComponent<Asker>(i != 3); // the fourth never asked
        a->journal = &journal;
        a->name = std::to_string(i);
        all.push_back(a);
    }
    all[0]->destroys = all[5]->GetSceneObject(); // gone before the walk is near it
    Step();
    // At each place the walk asks the one four ahead (depth 0), then the one two ahead (depth 1),
    // then calls the hook: the first few of a walk are not told, nor one that never asked, nor
    // one destroyed meanwhile.
    const std::vector<std::string> want = {"4 ask0", "2 ask1", "0",      "1", "6 ask0", "4 ask1", "2",
                                           "7 ask0", "3",      "6 ask1", "4", "7 ask1", "6",      "7"};
    EXPECT_EQ(journal, want);
}

} // namespace
