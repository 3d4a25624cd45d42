/*
 * Simulates a pool of particles and draws each as a rotated square of two triangles. Play starts a
 * cycle, Update ages and moves what lives and then spawns new particles by rate and burst, and
 * Draw turns the pool into vertices. Positions and velocities are stored in world or local space
 * according to `worldSpace`, and Draw picks its transform by the same flag. Random values come
 * from one generator state per emitter, which Awake must set before anything spawns.
 */
#include "Engine/Render/ParticleEmitter.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Render/DrawList.h"
#include "Engine/Render/SpriteGeometry.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {
uint64_t g_emitterCount = 0;
constexpr int kPoolLimit = 100000;
} // namespace

void ParticleEmitter::Awake() {
    m_rng = seed ? seed : 0x9E3779B97F4A7C15ull * (++g_emitterCount);
    // A zero state would stay zero through every xorshift step.
    if (!m_rng) m_rng = 1;
    if (playOnAwake) Play();
}

float ParticleEmitter::Random01() {
    // xorshift64*: small, fast, ours.
    m_rng ^= m_rng >> 12;
    m_rng ^= m_rng << 25;
    m_rng ^= m_rng >> 27;
    // The top 24 bits divided by 2^24 fit a float exactly, so the result lies in [0, 1) and never
    // rounds up to 1.
    return static_cast<float>((m_rng * 2685821657736338717ull) >> 40) / static_cast<float>(1ull << 24);
}

void ParticleEmitter::EnsurePool() {
    const size_t cap = static_cast<size_t>(std::clamp(maxParticles, 0, kPoolLimit));
    if (m_particles.capacity() < cap) m_particles.reserve(cap);
}

void ParticleEmitter::Play() {
    EnsurePool();
    // Calling Play while already playing neither restarts the cycle nor repeats the burst.
    if (!m_playing) {
        m_playing = true;
        m_cycleTime = 0.0f;
        m_emitDebt = 0.0f;
        if (burstCount > 0 && GetSceneObject()) Emit(burstCount);
    }
}

void ParticleEmitter::Stop(bool clear) {
    m_playing = false;
    if (clear) Clear();
}

void ParticleEmitter::Clear() {
    m_particles.clear();
}

void ParticleEmitter::Emit(int count) {
    EnsurePool();
    const Affine2D localToWorld = Affine2D::FromMat4(GetTransform().LocalToWorld());
    for (int i = 0; i < count; ++i)
        Spawn(localToWorld);
}

void ParticleEmitter::Spawn(const Affine2D& localToWorld) {
    // A full pool drops the particle. Update still pays off its emission debt, so no backlog
    // bursts out once there is room.
    if (static_cast<int>(m_particles.size()) >= std::clamp(maxParticles, 0, kPoolLimit)) return;
    Particle p{};
    const float half = glm::radians(std::clamp(spreadAngle, 0.0f, 360.0f)) * 0.5f;
    // Local up is 90 degrees; a spread of 60 gives angles from 60 to 120.
    const float angle = glm::half_pi<float>() + (Random01() * 2.0f - 1.0f) * half; // around local up
    const glm::vec2 dir(std::cos(angle), std::sin(angle));
    // The square root spreads particles evenly by area: a random value of 0.25 gives half the
    // radius, within which a quarter of the area lies.
    const glm::vec2 localPos = dir * (shapeRadius * std::sqrt(Random01()));
    const glm::vec2 localVel = dir * RandomRange(speed);
    if (worldSpace) {
        p.position = localToWorld.Apply(localPos);
        p.velocity = localToWorld.ApplyVector(localVel);
    } else {
        p.position = localPos;
        p.velocity = localVel;
    }
    // The lower limit keeps `age / life` in Draw from dividing by zero.
    p.life = std::max(RandomRange(lifetime), 1e-3f);
    p.size = RandomRange(startSize);
    p.rotation = 0.0f;
    p.spin = RandomRange(angularVelocity);
    m_particles.push_back(p);
}

void ParticleEmitter::Update() {
    const Time& time = GetSceneObject()->GetRuntime().GetTime();
    const float dt = useUnscaledTime ? time.unscaledDeltaTime : time.deltaTime;
    if (dt <= 0.0f) return;
    // Age and move; the dead leave by swapping with the last one (order does not matter).
    for (size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.age += dt;
        if (p.age >= p.life) {
            // The index stays put, so the particle moved into this slot is aged in the same pass.
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        ++i;
    }
    // Stopping ends only the spawning; living particles have already been moved above. New ones
    // are spawned after that pass and so begin at age 0.
    if (!m_playing) return;
    const Affine2D localToWorld = Affine2D::FromMat4(GetTransform().LocalToWorld());
    float remaining = dt;
    // The time step is cut at cycle ends so that each new cycle gets its burst. With a duration of
    // 1, a cycle time of 0.75 and a step of 0.5, it emits for 0.25, bursts, then emits for another
    // 0.25.
    while (remaining > 0.0f && m_playing) {
        const float cycleLeft = std::max(duration, 1e-3f) - m_cycleTime;
        const float step = std::min(remaining, cycleLeft);
        // Fractions carry over to later frames: a rate of 10 over 0.25 seconds adds 2.5, which
        // spawns two and keeps 0.5.
        m_emitDebt += std::max(emissionRate, 0.0f) * step;
        while (m_emitDebt >= 1.0f) {
            Spawn(localToWorld);
            m_emitDebt -= 1.0f;
        }
        m_cycleTime += step;
        remaining -= step;
        if (m_cycleTime >= std::max(duration, 1e-3f)) {
            if (loop) {
                m_cycleTime = 0.0f;
                for (int i = 0; i < burstCount; ++i)
                    Spawn(localToWorld);
            } else {
                // This also ends the loop, so the rest of the time step emits nothing.
                m_playing = false;
            }
        }
    }
}

void ParticleEmitter::Draw(RenderContext& ctx, const Affine2D& localToWorld) {
    if (m_particles.empty()) return;
    const Texture* tex = SpriteGeometry::TextureFor(sprite.get(), nullptr);
    const RectI r = sprite && tex ? sprite->Rect() : RectI{0, 0, 1, 1};
    const float tw = tex ? static_cast<float>(tex->Width()) : 1.0f,
                th = tex ? static_cast<float>(tex->Height()) : 1.0f;
    const glm::vec2 uv0(r.x / tw, r.y / th), uv1((r.x + r.w) / tw, (r.y + r.h) / th);
    const Affine2D toScreen = worldSpace ? ctx.worldToScreen : ctx.worldToScreen * localToWorld;
    DrawVertex* out = ctx.list.AddTriangles(tex, static_cast<uint32_t>(m_particles.size() * 6));
    for (const Particle& p : m_particles) {
        const float t = p.age / p.life;
        const Rgba8 c = DrawList::ToRgba8(Color::Lerp(startColor, endColor, t));
        // The size factor goes from 1 at birth to `endSizeScale` at death; with a scale of 3 it is
        // 2 at half the life.
        const float half = 0.5f * p.size * (1.0f + (endSizeScale - 1.0f) * t);
        const float a = glm::radians(p.rotation);
        // `ay` is `ax` turned by 90 degrees, so the corners below form a square.
        const glm::vec2 ax(std::cos(a) * half, std::sin(a) * half), ay(-ax.y, ax.x);
        const DrawVertex tl{toScreen.Apply(p.position - ax + ay), {uv0.x, uv0.y}, c};
        const DrawVertex tr{toScreen.Apply(p.position + ax + ay), {uv1.x, uv0.y}, c};
        const DrawVertex br{toScreen.Apply(p.position + ax - ay), {uv1.x, uv1.y}, c};
        const DrawVertex bl{toScreen.Apply(p.position - ax - ay), {uv0.x, uv1.y}, c};
        *out++ = tl, *out++ = tr, *out++ = br;
        *out++ = tl, *out++ = br, *out++ = bl;
    }
}

bool ParticleEmitter::WorldBounds(const Affine2D&, glm::vec2&, glm::vec2&) const {
    return false;
}

} // namespace Engine
