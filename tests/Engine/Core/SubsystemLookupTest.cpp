#include "EngineFixture.h"

using namespace Engine;

namespace {

struct Audio : Subsystem {};
struct Physics : Subsystem {};
struct FastPhysics : Physics {};

class SubsystemLookupTest : public TestSupport::EngineTest {};

// Look-ups are remembered per type: every change of the list, and every new runtime, must show.
TEST_F(SubsystemLookupTest, FollowsAddsRemovesAndRuntimes) {
    Audio audio;
    FastPhysics physics;
    EXPECT_EQ(RT().GetSubsystem<Audio>(), nullptr);
    RT().AddSubsystem(&audio);
    EXPECT_EQ(RT().GetSubsystem<Audio>(), &audio) << "a null answer is not kept past an add";
    EXPECT_EQ(RT().GetSubsystem<Physics>(), nullptr);
    RT().AddSubsystem(&physics);
    EXPECT_EQ(RT().GetSubsystem<Physics>(), &physics) << "found through its base";
    EXPECT_EQ(RT().GetSubsystem<Audio>(), &audio);
    RT().RemoveSubsystem(&audio);
    EXPECT_EQ(RT().GetSubsystem<Audio>(), nullptr);
    EXPECT_EQ(RT().GetSubsystem<Physics>(), &physics);
    RT().RemoveSubsystem(&physics);

    RT().AddSubsystem(&audio);
    ASSERT_EQ(RT().GetSubsystem<Audio>(), &audio);
    RestartRuntime(); // the old runtime goes with audio still on its list
    EXPECT_EQ(RT().GetSubsystem<Audio>(), nullptr) << "a new runtime does not see the last one's";
}

} // namespace
