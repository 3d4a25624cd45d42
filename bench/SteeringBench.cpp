// 1 000 steering agents crowding round a moving target, as enemies chase the car: µs per frame
// of the whole headless frame (each agent's Update asks for its displacement and applies it).
#include "Engine/Backend/Headless/HeadlessBackend.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Steering/NavAgent.h"
#include "Engine/Steering/SteeringSimulation.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

using namespace Engine;
using namespace Engine::Steering;

namespace {

glm::vec2 g_target(0.0f);

class Chaser : public Component {
public:
    void Update() override {
        auto* agent = GetComponent<NavAgent>();
        agent->SetTarget(g_target, 2.0f, 2.0f);
        const float dt = GetSceneObject()->GetRuntime().GetTime().deltaTime;
        GetTransform().Translate(glm::vec3(agent->Displacement(dt), 0.0f));
    }
};

void BM_SteeringCrowd(benchmark::State& state) {
    const int agents = static_cast<int>(state.range(0));
    Runtime rt(std::make_unique<HeadlessBackend>(60));
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    for (int i = 0; i < agents; ++i) {
        SceneObject* obj = rt.CreateObject("Enemy");
        obj->GetTransform().localPosition = glm::vec3((next() - 0.5f) * 80.0f, (next() - 0.5f) * 80.0f, 0.0f);
        obj->AddComponent<NavAgent>()->radius = 0.5f;
        obj->AddComponent<Chaser>();
    }
    float t = 0.0f;
    auto frame = [&] {
        t += 1.0f / 60.0f;
        g_target = 6.0f * glm::vec2(std::cos(0.3f * t), std::sin(0.3f * t)); // the car drives round
        rt.Step();
    };
    for (int i = 0; i < 20 * 60; ++i)
        frame(); // let the crowd close in and pack round the target
    for (auto _ : state)
        frame();
    state.counters["agents"] = double(SteeringSimulation::Install(rt).AgentCount());
}
BENCHMARK(BM_SteeringCrowd)->Arg(1000)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace
