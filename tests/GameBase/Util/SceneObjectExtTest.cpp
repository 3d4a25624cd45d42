/*
 * Runs the scene-object helpers against a live runtime: getting or adding a component, turning an
 * object so that its local up follows a direction, and bringing a parent to a wanted number of
 * shown children. Each test builds its own objects through the fixture's runtime and reads the
 * outcome back from the scene tree. The longer child-list test makes its calls on one parent, so
 * each call starts from the children the last one left.
 */
#include "GameBase/Util/SceneObjectExt.h"
#include "Engine/Resources/TypeRegistry.h"
#include "EngineFixture.h"

using namespace Engine;

namespace {

class Marker : public Component {};

class SceneObjectExtTest : public TestSupport::EngineTest {};

TEST_F(SceneObjectExtTest, GetOrAddComponentAddsOnce) {
    SceneObject* obj = RT().CreateObject("O");
    Marker* m = SceneObjectExt::GetOrAddComponent<Marker>(obj);
    // Goes in through the transform this time and must find the component that the first call
    // added to the object.
    EXPECT_EQ(SceneObjectExt::GetOrAddComponent<Marker>(obj->GetTransform()), m);
    EXPECT_EQ(obj->Components().size(), 1u);
}

TEST_F(SceneObjectExtTest, FaceToDir) {
    SceneObject* obj = RT().CreateObject("O");
    struct Case {
        glm::vec3 dir;
        // Angle from local up, counter-clockwise positive: (1, 1) lies at 45 degrees from the x
        // axis, and 45 - 90 = -45.
        float degrees;
    } cases[] = {{{1, 0, 0}, -90}, {{-1, 0, 0}, 90}, {{0, 1, 0}, 0}, {{0, -1, 0}, 180}, {{1, 1, 0}, -45}};
    for (auto& c : cases) {
        SceneObjectExt::FaceToDir(obj->GetTransform(), c.dir);
        float z = obj->GetTransform().EulerZ();
        // The remainder folds whole turns away, so an angle read as 270 still matches -90: the
        // difference of 360 leaves 0.
        EXPECT_NEAR(std::fabs(std::remainder(z - c.degrees, 360.0f)), 0.0f, 1e-3)
            << c.dir.x << "," << c.dir.y;
        glm::vec3 up = obj->GetTransform().Up();
        EXPECT_NEAR(glm::dot(up, glm::normalize(c.dir)), 1.0f, 1e-4) << "local up points along the direction";
    }
}

TEST_F(SceneObjectExtTest, CreateChildShowsCopiesAndHides) {
    SceneObject* parent = RT().CreateObject("List");
    for (int i = 0; i < 3; ++i)
        RT().CreateObject("item" + std::to_string(i), parent);
    TypeRegistry::Register<Marker>("TestMarker");
    SceneObject* model = RT().CreateObject("Model");
    model->AddComponent<Marker>();
    std::vector<int> indices;
    auto record = [&](int i, SceneObject*) { indices.push_back(i); };

    // Three children exist and five are asked for, so two are copied from the model, yet the
    // callback runs for the old ones too.
    SceneObjectExt::CreateChild(parent->GetTransform(), 5, model, record);
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 3, 4}));
    ASSERT_EQ(parent->ChildCount(), 5u);
    EXPECT_TRUE(parent->GetChild(4)->GetComponent<Marker>()) << "copies of the model";

    indices.clear();
    SceneObjectExt::CreateChild(parent->GetTransform(), 7, nullptr, record);
    EXPECT_EQ(indices.size(), 5u) << "without a model nothing is created";
    EXPECT_EQ(parent->ChildCount(), 5u);

    // Surplus children are switched off, not destroyed, so indices 2 to 4 can still be read.
    SceneObjectExt::CreateChild(parent->GetTransform(), 2);
    EXPECT_TRUE(parent->GetChild(1)->ActiveSelf());
    EXPECT_FALSE(parent->GetChild(2)->ActiveSelf());
    EXPECT_FALSE(parent->GetChild(4)->ActiveSelf());

    SceneObjectExt::CreateChild(parent->GetTransform(), 0);
    for (size_t i = 0; i < parent->ChildCount(); ++i)
        EXPECT_FALSE(parent->GetChild(i)->ActiveSelf());
}

TEST_F(SceneObjectExtTest, CreateChildCopiesAModelThatIsOneOfTheChildren) {
    // A list whose first entry is also the model for the rest (a row of stars).
    TypeRegistry::Register<Marker>("TestMarker");
    SceneObject* parent = RT().CreateObject("Stars");
    SceneObject* first = RT().CreateObject("Star", parent);
    first->UseRectTransform(); // a UI entry: its copy is read with a rect and a position
    first->GetTransform().localPosition = glm::vec3(12.0f, -3.0f, 0.0f);
    first->AddComponent<Marker>();
    // The model is child 0 itself, so four copies join it. Each must be taken from the star alone,
    // without children gathered on the way.
    SceneObjectExt::CreateChild(parent->GetTransform(), 5, first);
    ASSERT_EQ(parent->ChildCount(), 5u);
    for (size_t i = 0; i < parent->ChildCount(); ++i) {
        EXPECT_TRUE(parent->GetChild(i)->GetComponent<Marker>()) << i;
        EXPECT_EQ(parent->GetChild(i)->ChildCount(), 0u) << i << ": a copy holds no copies";
        EXPECT_EQ(parent->GetChild(i)->GetTransform().localPosition, glm::vec3(12.0f, -3.0f, 0.0f)) << i;
    }
}

} // namespace
