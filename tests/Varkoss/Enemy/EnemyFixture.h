#pragma once
#include "BattleFixture.h"
#include "Engine/Core/Runtime.h"
#include "GameBase/Pool/Pool.h"
#include "Varkoss/Battle/ClassicMode.h"
#include "Varkoss/Battle/GameController.h"
#include "Varkoss/Data/EnemySetting.h"
#include "Varkoss/Enemy/EnemyDock.h"
#include "Varkoss/Enemy/ModuleOfKind.h"
#include "Varkoss/Entity/ActorDock.h"
#include "Varkoss/Vehicle/CarDock.h"

#include <memory>
#include <string>

namespace EnemyTest {

/// A campaign battle of level 1 with the real assets but no waves, and a car that stands still
/// at the origin without guns or turrets, so only the enemies the test spawns act.
class EnemyBattleTest : public TestSupport::BattleTest {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    void SetUp() override {
        BattleTest::SetUp();
        ASSERT_TRUE(StartBattle(1));
        m_mode = Mode();
        m_mode->isSpawnEnemy = false;
        // Whatever the first wave brought at once leaves again.
        std::vector<Varkoss::EnemyDock*> present;
        for (auto& ref : m_mode->TeamDict[2])
            if (auto* e = dynamic_cast<Varkoss::EnemyDock*>(ref.Get())) present.push_back(e);
        for (auto* e : present)
            m_mode->DespawnEnemy(e);
        Varkoss::CarDock* car = m_mode->PlayerCar.Get();
        ASSERT_NE(car, nullptr);
        car->RemoveAllTurret();
        car->SetEnabled(false); // no driving, no gun: its modules are off while the dock is
        car->GetTransform().SetPosition(glm::vec3(0.0f));
        car->GetTransform().SetEulerZ(0.0f);
        Step();
    }

    void TearDown() override {
        // Pooled enemies go while the steering simulation still runs: an agent disabled in the
        // pool keeps a pointer to the simulation, which the runtime frees before the scene.
        if (Varkoss::ClassicMode* mode = Mode(); mode && mode->Pool) {
            mode->Pool->Destroy();
            Step();
        }
        BattleTest::TearDown();
    }

    Varkoss::ActorDock& Car() { return *m_mode->Player(); }

    /// A clone of the table record `id`, with free parameters replaced when `customData` is given.
    static std::shared_ptr<Varkoss::EnemyData> Record(int id, const char* customData = nullptr) {
        const Varkoss::EnemyData* data = Varkoss::EnemySetting::Asset()->GetDataByID(id);
        EXPECT_NE(data, nullptr) << id;
        auto clone = data ? data->Clone() : std::make_shared<Varkoss::EnemyData>();
        if (customData) clone->customData = customData;
        return clone;
    }

    /// An enemy through the mode's shared spawning step, initialised with `record` and placed.
    Varkoss::EnemyDock* SpawnEnemy(std::shared_ptr<Varkoss::EnemyData> record, glm::vec2 position) {
        Varkoss::EnemyDock* dock = m_mode->SpawnEnemy(*record);
        if (!dock) return nullptr;
        dock->Init({record});
        dock->GetTransform().SetPosition(glm::vec3(position, 0.0f));
        return dock;
    }

    /// The dock's module of the class a kind adds (shooting, aiming, … of other libraries).
    static Varkoss::Module<>* Kind(Varkoss::Dock& dock, Varkoss::ModuleType type) {
        return Varkoss::ModuleOfKind(dock, type);
    }

    /// Enemies on the enemy side that are still in play.
    int AliveEnemies() const {
        int n = 0;
        for (auto& ref : m_mode->TeamDict[2])
            if (ref && ref->GetSceneObject()->ActiveInHierarchy()) ++n;
        return n;
    }

    Varkoss::ClassicMode* m_mode = nullptr;
};

} // namespace EnemyTest
