#include "EngineFixture.h"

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

} // namespace
