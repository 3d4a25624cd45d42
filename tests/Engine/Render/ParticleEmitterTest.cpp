/*
 * Drives particle emitters through fixed steps and counts their live particles. The tests cover
 * steady emission, bursts, lifetimes and the cap on the pool. Lifetimes of ten seconds keep
 * particles from dying during a count, so those totals show emission alone.
 */
#include "Engine/Render/ParticleEmitter.h"
#include "Engine/Core/Random.h"
#include "EngineFixture.h"

namespace {

// Emitters are made on an inactive object so their fields are set before they wake.
using ParticleEmitterTest = TestSupport::EngineTest;

TEST_F(ParticleEmitterTest, EmitsAtItsRateAndStopsAfterOneCycleWithoutLoop) {
    Engine::SceneObject* o = RT().CreateObject("Fx");
    o->SetActive(false); // set fields before it wakes
    auto* p = o->AddComponent<Engine::ParticleEmitter>();
    p->loop = false;
    p->duration = 1.0f;
    p->emissionRate = 30.0f;
    p->lifetime = {10.0f, 10.0f};
    o->SetActive(true);
    EXPECT_TRUE(p->IsPlaying());
    Step(30); // half a second
    EXPECT_EQ(p->ParticleCount(), 15u);
    Step(40);
    EXPECT_FALSE(p->IsPlaying());
    // 70 steps last longer than the one-second cycle, so emission ends at 30 particles, not 35.
    EXPECT_EQ(p->ParticleCount(), 30u);
    EXPECT_TRUE(p->IsAlive());
    // Particles keep a stopped emitter alive; passing true removes them too.
    p->Stop(true);
    EXPECT_FALSE(p->IsAlive());
}

TEST_F(ParticleEmitterTest, ParticlesDieAfterTheirLifeAndThePoolHasACap) {
    Engine::SceneObject* o = RT().CreateObject("Fx");
    o->SetActive(false);
    auto* p = o->AddComponent<Engine::ParticleEmitter>();
    p->playOnAwake = false;
    p->maxParticles = 5;
    p->lifetime = {0.5f, 0.5f};
    o->SetActive(true);
    EXPECT_FALSE(p->IsPlaying());
    p->Emit(8);
    EXPECT_EQ(p->ParticleCount(), 5u);
    // One step more than the half-second life.
    Step(31);
    EXPECT_EQ(p->ParticleCount(), 0u);
}

TEST_F(ParticleEmitterTest, LoopsBurstEachCycleAndLeaveTheGamesRandomAlone) {
    Engine::Random::Seed(7);
    const uint64_t expected = Engine::Random::NextU64();
    // Seeding again rewinds the generator, so the final draw matches only if the emitter took
    // nothing from it.
    Engine::Random::Seed(7);
    Engine::SceneObject* o = RT().CreateObject("Fx");
    o->SetActive(false);
    auto* p = o->AddComponent<Engine::ParticleEmitter>();
    p->emissionRate = 0;
    p->burstCount = 4;
    p->duration = 0.5f;
    p->lifetime = {10, 10};
    o->SetActive(true);
    EXPECT_EQ(p->ParticleCount(), 4u);
    Step(31);
    EXPECT_EQ(p->ParticleCount(), 8u);
    p->Stop();
    // Time enough for two more bursts, had Stop() not ended the cycles.
    Step(60);
    EXPECT_EQ(p->ParticleCount(), 8u);
    EXPECT_EQ(Engine::Random::NextU64(), expected);
}

} // namespace
