#include "Engine/Core/RectTransform.h"
#include "Engine/Physics/BoxCollider2D.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/UISystem.h"
#include "GameBase/UI/BlockRayCast.h"
#include "GameBase/UI/TouchEventHelper.h"
#include "Varkoss/Data/GameSetting.h"
#include "Varkoss/Vehicle/CarMoveModule.h"
#include "Varkoss/Vehicle/PlayerControlModule.h"
#include "VehicleFixture.h"

#include <cmath>

using namespace Varkoss;
using namespace VehicleTest;

namespace {

/// Writes the car's heading at each physics step, after the car's own step.
class HeadingRecorder : public Engine::Component {
public:
    Engine::Ref<CarDock> car;
    std::vector<float> headings;
    int ExecutionOrder() const override { return 2000; }
    void FixedUpdate() override {
        if (CarDock* c = car.Get()) headings.push_back(Heading(c->GetTransform()));
    }
};

class CarTest : public VehicleFixture {
protected:
    /// A static wall on the obstacle layer: `size` wide and tall, centred at `centre`.
    Engine::SceneObject* Wall(glm::vec2 centre, glm::vec2 size) {
        Engine::SceneObject* wall = RT().CreateObject("Wall");
        wall->SetLayer(Engine::Layers::NameToLayer("StaticObstacle"));
        wall->GetTransform().SetPosition(glm::vec3(centre, 0.0f));
        wall->AddComponent<Engine::BoxCollider2D>()->size = size;
        return wall;
    }
    CarMoveModule& Move(CarDock* car) { return *car->GetModule<CarMoveModule>(); }

    /// A touch board over the screen rectangle between two anchors, made the mode's TouchBoard
    /// (a battle takes the battle screen's), with the UI that delivers the touches to it.
    GameBase::UI::TouchEventHelper* TouchBoard(glm::vec2 anchorMin, glm::vec2 anchorMax) {
        m_ui = std::make_unique<Engine::UI::UISystem>(RT());
        Engine::SceneObject* root = RT().CreateObject("UIRoot");
        root->UseRectTransform();
        root->AddComponent<Engine::UI::Canvas>();
        root->AddComponent<Engine::UI::GraphicRaycaster>();
        Engine::SceneObject* obj = RT().CreateObject("TouchBoard", root);
        Engine::RectTransform& rect = obj->UseRectTransform();
        rect.anchorMin = anchorMin;
        rect.anchorMax = anchorMax;
        rect.sizeDelta = {0.0f, 0.0f};
        obj->AddComponent<GameBase::UI::BlockRayCast>()->color = Engine::Color::Clear();
        auto* board = obj->AddComponent<GameBase::UI::TouchEventHelper>();
        Mode().TouchBoard = board;
        return board;
    }

    std::unique_ptr<Engine::UI::UISystem> m_ui;
};

TEST_F(CarTest, HeadOnIntoAWallTheCarTurnsAwayTenDegreesAStepUntilParallel) {
    CarDock* car = SpawnCar();
    Wall({0.0f, 3.0f}, {20.0f, 1.0f}); // lower face at y = 2.5
    auto* rec = RT().CreateObject("Recorder")->AddComponent<HeadingRecorder>();
    rec->car = car;
    const float radius = Move(car).Radius();
    float highest = -1e9f;
    for (int i = 0; i < 150; ++i) {
        Step();
        highest = std::max(highest, car->GetTransform().Position().y);
    }
    // It may overlap by one physics step's travel before the contact reports, never more.
    const float stepTravel = car->Data->moveSpeed * 0.02f;
    EXPECT_LT(highest + radius, 2.5f + stepTravel + 0.01f) << "pushed back out of the wall each step";
    EXPECT_GT(Move(car).TouchCount(), 0) << "still sliding along it";

    // Every heading change is a 10° turn (never past parallel), all the same way.
    std::vector<float> turns;
    for (size_t i = 1; i < rec->headings.size(); ++i) {
        const float d = rec->headings[i] - rec->headings[i - 1];
        if (std::abs(d) > 1e-3f) turns.push_back(d);
    }
    ASSERT_EQ(turns.size(), 9u);
    for (float t : turns)
        EXPECT_NEAR(std::abs(t), 10.0f, 1e-3f);
    for (float t : turns)
        EXPECT_EQ(std::signbit(t), std::signbit(turns[0]));
    EXPECT_NEAR(std::abs(rec->headings.back()), 90.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(Move(car).MoveDir(), car->GetTransform().Up()), 1.0f, 1e-5f);
}

TEST_F(CarTest, AgainstAWallTheCarCannotBeSteeredIntoIt) {
    CarDock* car = SpawnCar();
    Wall({0.0f, 3.0f}, {20.0f, 1.0f});
    Step(150);
    ASSERT_GT(Move(car).TouchCount(), 0);
    const glm::vec3 normal = glm::normalize(Move(car).WallNormal());
    EXPECT_NEAR(normal.y, -1.0f, 1e-3f) << "from the wall towards the car";

    const float before = Heading(car->GetTransform());
    Move(car).TurnToDir({0.3f, 1.0f, 0.0f}); // into the wall
    EXPECT_FLOAT_EQ(Heading(car->GetTransform()), before);
    Move(car).TurnToDir({0.0f, -1.0f, 0.0f}); // away from it
    EXPECT_NE(Heading(car->GetTransform()), before);
}

TEST_F(CarTest, ACarSteeredAwayFromAWallComesFree) {
    // A long wall ahead, and a corner of two walls: steered away by the keys, the car leaves.
    struct Case {
        const char* name;
        bool corner;
        glm::vec2 away;
    };
    const Case cases[] = {
        {"wall", false, {0.0f, -1.0f}},
        {"corner", true, {-1.0f, -1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CarDock* car = SpawnCar();
        std::vector<Engine::SceneObject*> walls = {Wall({0.0f, 3.0f}, {20.0f, 1.0f})};
        if (c.corner) walls.push_back(Wall({2.0f, 0.0f}, {1.0f, 20.0f})); // left face at x = 1.5
        Step(150);
        ASSERT_GT(Move(car).TouchCount(), 0) << "pinned against it first";
        using K = Engine::KeyCode;
        std::vector<K> keys;
        if (c.away.x < 0) keys.push_back(K::A);
        if (c.away.x > 0) keys.push_back(K::D);
        if (c.away.y < 0) keys.push_back(K::S);
        for (K k : keys)
            Input().InjectKey(k, true);
        Step(90);
        for (K k : keys)
            Input().InjectKey(k, false);
        Step(30);
        EXPECT_EQ(Move(car).TouchCount(), 0);
        EXPECT_LT(car->GetTransform().Position().y, 2.5f - Move(car).Radius() - 0.5f) << "well clear of it";
        Mode().Pool->Despawn(car->GetSceneObject());
        for (Engine::SceneObject* wall : walls)
            RT().Destroy(wall);
        Step(1);
    }
}

TEST_F(CarTest, RushCostsEnergyEachFrameAndEndsWhenItRunsOut) {
    CarDock* car = SpawnCar();
    CarMoveModule& move = Move(car);
    const auto setting = GameSetting::Asset();
    const float base = move.Speed();
    ASSERT_EQ(base, car->Data->moveSpeed);
    EXPECT_FLOAT_EQ(car->Energy(), car->Data->energy) << "a full pool at start";

    EXPECT_FALSE(move.IsTrailShown());
    move.Rush();
    move.Rush(); // a second press adds nothing
    EXPECT_FLOAT_EQ(move.Speed(), base + setting->rushSpeedRate * base);
    EXPECT_TRUE(move.IsTrailShown()) << "a rush shows its trail";
    car->SetEnergy(50.0f); // below full, so the recovery is never cut off
    Step(30);
    const float perFrame = (setting->rushEnergyCost - car->Data->energyRecovery) * kFrame;
    EXPECT_NEAR(car->Energy(), 50.0f - 30 * perFrame, 1e-3f);
    EXPECT_TRUE(move.IsRush());

    car->SetEnergy(0.3f); // less than a frame's cost (0.5)
    Step();
    EXPECT_FALSE(move.IsRush());
    EXPECT_FALSE(move.IsTrailShown());
    EXPECT_EQ(move.Speed(), base) << "back to exactly the base speed";
    EXPECT_NEAR(car->Energy(), 0.3f + car->Data->energyRecovery * kFrame, 1e-4f) << "nothing charged";
    move.EndRush();
    EXPECT_EQ(move.Speed(), base);

    car->ChangeEnergy(1e6f);
    EXPECT_EQ(car->Energy(), car->Data->energy);
    car->ChangeEnergy(-1e6f);
    EXPECT_EQ(car->Energy(), 0.0f);
}

TEST_F(CarTest, KeysTurnTheCarAtItsTurnSpeed) {
    struct Case {
        std::vector<Engine::KeyCode> keys;
        float heading; ///< where the car ends, degrees (counter-clockwise from up)
    };
    using K = Engine::KeyCode;
    const Case cases[] = {
        {{K::W, K::D}, -45.0f}, // the upper right diagonal
        {{K::A}, 90.0f},
        {{K::W, K::S}, 0.0f}, // W and S cancel: nothing to turn to
        {{K::A, K::D, K::W}, 0.0f},
        // The arrows steer as the letters do, and mix with them.
        {{K::UpArrow, K::RightArrow}, -45.0f},
        {{K::LeftArrow}, 90.0f},
        {{K::W, K::DownArrow}, 0.0f},
        {{K::A, K::LeftArrow, K::UpArrow}, 45.0f},
    };
    for (const Case& c : cases) {
        CarDock* car = SpawnCar();
        for (K k : c.keys)
            Input().InjectKey(k, true);
        Step(2);
        const float firstTurn = std::abs(Heading(car->GetTransform()));
        EXPECT_LE(firstTurn, car->Data->turnSpeed * kFrame * 2 + 1e-3f) << "turns at its turn speed";
        Step(60);
        EXPECT_NEAR(Heading(car->GetTransform()), c.heading, 0.01f);
        for (K k : c.keys)
            Input().InjectKey(k, false);
        Step();
        Mode().Pool->Despawn(car->GetSceneObject());
    }
}

TEST_F(CarTest, OnlyADragOnTheTouchBoardSteersTheCar) {
    // The board covers the left half of the 720 × 1280 screen, as the battle screen's board lies
    // under its buttons: touches elsewhere never reach it.
    GameBase::UI::TouchEventHelper* board = TouchBoard({0.0f, 0.0f}, {0.5f, 1.0f});
    CarDock* car = SpawnCar();
    auto* control = car->GetModule<PlayerControlModule>();
    ASSERT_EQ(control->TouchBoard(), board);

    Input().InjectPointerDown({600, 300});
    Input().InjectPointerMove({500, 300}, 0, 1);
    Step(30);
    EXPECT_FALSE(control->IsDrag()) << "the drag began off the board";
    EXPECT_NEAR(Heading(car->GetTransform()), 0.0f, 0.01f);
    Input().InjectPointerUp({500, 300});
    Step(2);

    Input().InjectPointerDown({300, 300});
    Input().InjectPointerMove({200, 300}, 0, 1); // to the left
    Step(3);
    EXPECT_TRUE(control->IsDrag());
    EXPECT_EQ(control->MoveDir(), glm::vec2(-100, 0)) << "pointer minus the board's pressed position";
    Step(60);
    EXPECT_NEAR(Heading(car->GetTransform()), 90.0f, 0.01f);
    Input().InjectPointerUp({200, 300});
    Step(2);
    EXPECT_FALSE(control->IsDrag());
}

} // namespace
