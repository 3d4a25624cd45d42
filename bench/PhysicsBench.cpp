// 2 000 moving circles that keep touching: our physics step (place bodies from transforms, step
// Box2D, deliver contact reports to components) against a bare Box2D world that places and steps
// the same bodies. Both run in the same benchmark loop so the ratio is measured in one run.
#include "Engine/Backend/Headless/HeadlessBackend.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Physics/CircleCollider2D.h"
#include "Engine/Physics/Collision2D.h"
#include "Engine/Physics/Physics2D.h"
#include "Engine/Physics/PhysicsWorld2D.h"
#include "Engine/Physics/Rigidbody2D.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

using namespace Engine;

namespace {

constexpr int kBodies = 2000;
// Circles of radius 0.5 touch when their centres are within 1, so each meets about π · 2000 / 3600
// ≈ 1.7 others. Changing kBodies or the radius shifts this load.
constexpr float kArea = 60.0f; // square side: about two contacts per circle
constexpr float kDt = 0.02f;

class Counter : public Component {
public:
    int touches = 0;
    void OnCollisionEnter(const Collision2D& c) override { touches += c.contactCount; }
    void OnCollisionStay(const Collision2D& c) override { touches += c.contactCount; }
};

// The motion is worked out here, outside both worlds, which are only told the positions. That
// keeps the two sides on the same paths whatever their solvers do.
struct Mover {
    glm::vec2 pos, vel;
    void Advance() {
        pos += vel * kDt;
        // Each axis turns back on its own after crossing an edge, with no clamping: at 1.5
        // units/s, x = 59.99 goes to 60.02, its speed flips, and the next step returns it to
        // 59.99.
        for (int k = 0; k < 2; ++k)
            if (pos[k] < 0.0f || pos[k] > kArea) vel[k] = -vel[k];
    }
};

// The seed is fixed and local, so both calls give the same starting positions and velocities.
std::vector<Mover> MakeMovers() {
    std::vector<Mover> movers(kBodies);
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly, so the result lies in [0, 1) and does not round up
        // to 1.
        return float(seed >> 8) / float(1u << 24);
    };
    for (auto& m : movers) {
        m.pos = glm::vec2(next(), next()) * kArea;
        const float a = next() * 6.2831853f;
        m.vel = 1.5f * glm::vec2(std::cos(a), std::sin(a));
    }
    return movers;
}

struct BareListener : b2ContactListener {
    // Overlapping circles are reported but not pushed apart. Box2D enables a contact again at each
    // update, so this has to be repeated every step.
    void PreSolve(b2Contact* contact, const b2Manifold*) override { contact->SetEnabled(false); }
};

void BM_PhysicsStepVsBareBox2D(benchmark::State& state) {
    Log::SetStderrLevel(LogType::Error);
    Runtime rt(std::make_unique<HeadlessBackend>(60));
    PhysicsWorld2D& world = Physics2D::Install(rt);
    std::vector<Mover> ours = MakeMovers();
    std::vector<SceneObject*> objects;
    for (const Mover& m : ours) {
        SceneObject* obj = rt.CreateObject("Ball");
        obj->GetTransform().localPosition = glm::vec3(m.pos, 0.0f);
        obj->AddComponent<Rigidbody2D>();
        obj->AddComponent<CircleCollider2D>();
        obj->AddComponent<Counter>();
        objects.push_back(obj);
    }

    b2World bare(b2Vec2(0.0f, 0.0f));
    BareListener listener;
    bare.SetContactListener(&listener);
    // The bodies are moved by SetTransform and have no velocity, so Box2D would take them for
    // resting and let them sleep, and the bare step would lose its work.
    bare.SetAllowSleeping(false);
    bare.SetContinuousPhysics(false);
    std::vector<Mover> theirs = MakeMovers();
    std::vector<b2Body*> bodies;
    // CreateFixture clones the shape, so one circle serves every body.
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    for (const Mover& m : theirs) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(m.pos.x, m.pos.y);
        def.allowSleep = false;
        def.fixedRotation = true;
        def.gravityScale = 0.0f;
        b2Body* body = bare.CreateBody(&def);
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.density = 0.0f;
        body->CreateFixture(&fd);
        bodies.push_back(body);
    }

    // Warm up: contacts formed, buffers grown.
    for (int i = 0; i < 50; ++i) {
        // Nobody advances here, so both sides enter the timed loop from their starting positions.
        world.OnFixedStep(rt, kDt);
        bare.Step(kDt, 1, 1);
    }

    using Clock = std::chrono::steady_clock;
    double oursSec = 0.0, bareSec = 0.0;
    int64_t steps = 0;
    // Moving the circles and writing the transforms stay off the clock; placing the bodies is part
    // of OnFixedStep and is on it.
    auto stepOurs = [&] {
        for (size_t i = 0; i < ours.size(); ++i) {
            ours[i].Advance();
            objects[i]->GetTransform().localPosition = glm::vec3(ours[i].pos, 0.0f);
        }
        const auto t0 = Clock::now();
        world.OnFixedStep(rt, kDt);
        oursSec += std::chrono::duration<double>(Clock::now() - t0).count();
    };
    auto stepBare = [&] {
        for (auto& m : theirs)
            m.Advance();
        const auto t0 = Clock::now();
        // Inside the clock, to match the placing that our own step does.
        for (size_t i = 0; i < theirs.size(); ++i)
            bodies[i]->SetTransform(b2Vec2(theirs[i].pos.x, theirs[i].pos.y), 0.0f);
        bare.Step(kDt, 1, 1);
        bareSec += std::chrono::duration<double>(Clock::now() - t0).count();
    };
    for (auto _ : state) {
        // Take turns going first, so neither always finds the caches the other left.
        if (steps % 2 == 0) {
            stepOurs();
            stepBare();
        } else {
            stepBare();
            stepOurs();
        }
        ++steps;
    }
    state.counters["ours_us"] = oursSec / double(steps) * 1e6;
    state.counters["bare_us"] = bareSec / double(steps) * 1e6;
    // Both sides ran the same number of steps, so the totals divide directly; 1.2 means our step
    // takes 20% longer.
    state.counters["ratio"] = oursSec / bareSec;
    state.counters["pairs"] = double(world.TouchingPairCount());
    // Box2D also counts contacts whose enlarged bounding boxes overlap without the circles
    // touching, so this can exceed the touching pairs.
    state.counters["box2d_contacts"] = double(bare.GetContactCount());
}
BENCHMARK(BM_PhysicsStepVsBareBox2D)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace
