#pragma once
#include "Engine/Math/Color.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/Sprite.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

/// A simple particle effect: particles leave the object in a cone around its up direction,
/// fly, fall with gravity, fade from startColor to endColor and grow or shrink over their life.
/// Ranges are (min, max). Particles come from a fixed pool of maxParticles; the emitter draws
/// its own random numbers, so effects never change the game's shared random sequence.
class ParticleEmitter : public Renderer {
public:
    bool playOnAwake = true;
    bool loop = true;
    float duration = 1.0f;      ///< seconds of one emission cycle
    float emissionRate = 10.0f; ///< particles per second while playing
    int burstCount = 0;         ///< particles at the start of each cycle
    int maxParticles = 100;
    glm::vec2 lifetime{1.0f, 1.0f}; ///< seconds
    glm::vec2 speed{1.0f, 2.0f};    ///< world units per second
    glm::vec2 startSize{0.2f, 0.2f};
    float endSizeScale = 1.0f;             ///< size at the end of life, as a fraction of the start size
    glm::vec2 angularVelocity{0.0f, 0.0f}; ///< degrees per second
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    float spreadAngle = 360.0f;    ///< degrees of the cone
    float shapeRadius = 0.0f;      ///< particles start this far out, at most
    glm::vec2 gravity{0.0f, 0.0f}; ///< world units per second squared
    bool worldSpace = true;        ///< particles stay where they were emitted when the object moves
    bool useUnscaledTime = false;
    uint32_t seed = 0;              ///< 0: a seed of its own, from creation order
    std::shared_ptr<Sprite> sprite; ///< null: plain squares

    void Play();
    /// Stops emitting; with `clear` the living particles go too.
    void Stop(bool clear = false);
    void Clear();
    /// Emits `count` particles now (playing or not).
    void Emit(int count);
    /// True while emitting.
    bool IsPlaying() const { return m_playing; }
    /// True while emitting or while particles are still alive.
    bool IsAlive() const { return m_playing || !m_particles.empty(); }
    size_t ParticleCount() const { return m_particles.size(); }
    /// Where particle `i` is (world or local, as worldSpace says).
    glm::vec2 ParticlePosition(size_t i) const { return m_particles.at(i).position; }

    void Awake() override;
    void Update() override;
    void Draw(RenderContext& ctx, const Affine2D& localToWorld) override;
    bool WorldBounds(const Affine2D& localToWorld, glm::vec2& min, glm::vec2& max) const override;

    template <class V> void VisitFields(V& v) {
        Renderer::VisitFields(v);
        v("playOnAwake", playOnAwake);
        v("loop", loop);
        v("duration", duration);
        v("emissionRate", emissionRate);
        v("burstCount", burstCount);
        v("maxParticles", maxParticles);
        v("lifetime", lifetime);
        v("speed", speed);
        v("startSize", startSize);
        v("endSizeScale", endSizeScale);
        v("angularVelocity", angularVelocity);
        v("startColor", startColor);
        v("endColor", endColor);
        v("spreadAngle", spreadAngle);
        v("shapeRadius", shapeRadius);
        v("gravity", gravity);
        v("worldSpace", worldSpace);
        v("useUnscaledTime", useUnscaledTime);
        v("seed", seed);
        v("sprite", sprite);
    }

private:
    struct Particle {
        glm::vec2 position; ///< world or local, as worldSpace says
        glm::vec2 velocity;
        float age;
        float life;
        float size;
        float rotation;
        float spin;
    };
    float Random01();
    float RandomRange(glm::vec2 range) { return range.x + (range.y - range.x) * Random01(); }
    void Spawn(const Affine2D& localToWorld);
    void EnsurePool();

    std::vector<Particle> m_particles;
    bool m_playing = false;
    float m_cycleTime = 0.0f;
    float m_emitDebt = 0.0f;
    uint64_t m_rng = 0;
};

} // namespace Engine
