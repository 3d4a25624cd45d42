#include "Engine/Core/RectTransform.h"
#include "Engine/Core/SceneObject.h"
#include "EngineFixture.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

using namespace Engine;

namespace {

struct Level {
    glm::vec3 position;
    float degreesZ;
    glm::vec3 tilt; ///< a second rotation axis, so not every level turns about z alone
    glm::vec3 scale;
};

/// The world map of a chain as the product of each level's translate·rotate·scale matrix.
glm::mat4 MatrixOf(const Transform& t) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), t.localPosition) * glm::mat4_cast(t.localRotation) *
                  glm::scale(glm::mat4(1.0f), t.localScale);
    return t.Parent() ? MatrixOf(*t.Parent()) * m : m;
}

void ExpectNear(const glm::vec3& got, const glm::vec3& want, float tol, const char* what) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], want[i], tol * std::max(1.0f, std::abs(want[i]))) << what << " axis " << i;
}

class TransformTest : public TestSupport::EngineTest {
protected:
    /// A chain of objects, root first; returns the deepest.
    SceneObject* Chain(const std::vector<Level>& levels) {
        SceneObject* parent = nullptr;
        for (const Level& l : levels) {
            SceneObject* o = RT().CreateObject("L", parent);
            Transform& t = o->GetTransform();
            t.localPosition = l.position;
            t.localRotation = glm::angleAxis(glm::radians(l.degreesZ), glm::vec3(0, 0, 1)) *
                              glm::angleAxis(glm::length(l.tilt), glm::normalize(l.tilt + glm::vec3(1e-9f)));
            t.localScale = l.scale;
            parent = o;
        }
        return parent;
    }
};

TEST_F(TransformTest, ChainedLevelsAgreeWithTheMatrixProduct) {
    const std::vector<std::vector<Level>> hierarchies = {
        // uniform scales, turns about z only (the game's usual case)
        {{{100, -40, 0}, 30, {0, 0, 0}, {2, 2, 2}}, {{3, 1, 0}, -75, {0, 0, 0}, {0.5f, 0.5f, 1}}},
        // non-uniform scale above a rotated child: shear in the world map
        {{{-5, 7, 1}, 10, {0, 0, 0}, {3, 0.25f, 1}},
         {{1, 2, 0}, 45, {0, 0, 0}, {1, 1, 1}},
         {{0.5f, -2, 0}, 200, {0, 0, 0}, {1.5f, 4, 1}}},
        // mirrored (negative) scales and tilted axes, four deep
        {{{0, 0, 3}, 90, {0.3f, 0, 0}, {-1, 2, 1}},
         {{4, -4, 0}, -120, {0, 0.5f, 0.2f}, {1, -0.5f, 2}},
         {{-1, 0, 2}, 15, {0, 0, 0}, {-2, -2, -2}},
         {{2, 3, -1}, 170, {0.1f, 0.1f, 0.1f}, {0.75f, 1.25f, -1}}},
    };
    const glm::vec3 points[] = {{0, 0, 0}, {1, -2, 0.5f}, {-30, 12, 4}};
    for (size_t h = 0; h < hierarchies.size(); ++h) {
        SCOPED_TRACE("hierarchy " + std::to_string(h));
        SceneObject* leaf = Chain(hierarchies[h]);
        const Transform& t = leaf->GetTransform();
        const glm::mat4 m = MatrixOf(t);
        const glm::mat4 inv = glm::inverse(m);
        ExpectNear(t.Position(), glm::vec3(m[3]), 1e-5f, "Position");
        for (const glm::vec3& p : points) {
            ExpectNear(t.TransformPoint(p), glm::vec3(m * glm::vec4(p, 1)), 1e-5f, "TransformPoint");
            ExpectNear(t.InverseTransformPoint(p), glm::vec3(inv * glm::vec4(p, 1)), 1e-4f,
                       "InverseTransformPoint");
            ExpectNear(t.InverseTransformPoint(t.TransformPoint(p)), p, 1e-4f, "round trip");
        }

        // Setting world values on the leaf lands where the matrix says.
        Transform& leafT = leaf->GetTransform();
        const glm::vec3 target{12, -7, 0.5f};
        leafT.SetPosition(target);
        ExpectNear(glm::vec3(MatrixOf(leafT)[3]), target, 1e-4f, "SetPosition");
        const glm::quat world = glm::angleAxis(glm::radians(33.0f), glm::normalize(glm::vec3(0.2f, 0, 1)));
        leafT.SetRotation(world);
        EXPECT_NEAR(std::abs(glm::dot(leafT.Rotation(), world)), 1.0f, 1e-5f) << "SetRotation";
        EXPECT_NEAR(glm::length(leafT.localRotation), 1.0f, 1e-6f) << "local rotation stays unit";
    }
}

TEST_F(TransformTest, ZeroScaleParentGivesFiniteLocalValues) {
    // A parent shrunk to nothing (a pop-in tween's first frame) must not leave NaN in its child's
    // local position once the child is placed in world space: NaN would stick after the scale returns.
    SceneObject* child = Chain({{{5, 5, 0}, 30, {0, 0, 0}, {0, 2, 1}}, {{1, 1, 0}, 0, {0, 0, 0}, {1, 1, 1}}});
    Transform& t = child->GetTransform();
    t.SetPosition({9, 1, 0});
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(std::isfinite(t.localPosition[i])) << "axis " << i;
    EXPECT_EQ(t.localPosition.x, 0.0f) << "the collapsed axis reads 0";
    t.GetSceneObject()->Parent()->GetTransform().localScale = {1, 2, 1};
    ExpectNear(t.TransformPoint({0, 0, 0}), glm::vec3(MatrixOf(t)[3]), 1e-5f, "after the scale returns");
}

TEST_F(TransformTest, ComponentsFollowTheirObjectOntoARectTransform) {
    SceneObject* obj = RT().CreateObject("UI");
    auto* before = obj->AddComponent<Component>();
    obj->GetTransform().localPosition = {4, 5, 0};
    RectTransform& rect = obj->UseRectTransform();
    auto* after = obj->AddComponent<Component>();
    EXPECT_EQ(&before->GetTransform(), &rect) << "a component made before the swap sees the new transform";
    EXPECT_EQ(&after->GetTransform(), &rect);
    EXPECT_EQ(before->GetTransform().localPosition, glm::vec3(4, 5, 0));
}

} // namespace
