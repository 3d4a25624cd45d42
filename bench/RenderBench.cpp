// 5 000 sprites drawn offscreen at 1280 × 720 with SDL's software renderer: the cost of a whole
// frame (draw list, sorting, rasterising), and of building the draw list alone.
#include "Engine/Backend/Sdl/Media.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/SpriteRenderer.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kSprites = 5000;

struct Scene {
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<Engine::MediaSystems> media;

    Scene() {
        Engine::Log::SetStderrLevel(Engine::LogType::Warning);
        runtime = std::make_unique<Engine::Runtime>(Engine::CreateOffscreenBackend(1280, 720));
        media = Engine::InstallMedia(*runtime, true);
        Engine::SceneObject* cam = runtime->CreateObject("Main Camera");
        cam->GetTransform().localPosition = {0, 0, -10};
        cam->AddComponent<Engine::Camera>()->orthographicSize = 5.0f;
        // Four 32-pixel pictures, as a battle has a handful of kinds on screen.
        std::shared_ptr<Engine::Sprite> sprites[4];
        const Engine::Rgba8 colours[4] = {
            {230, 80, 60, 255}, {60, 200, 90, 255}, {70, 120, 230, 200}, {240, 220, 70, 255}};
        for (int i = 0; i < 4; ++i)
            sprites[i] = Engine::Sprite::Create(std::make_shared<Engine::Texture>(32, 32, colours[i]), 64.0f);
        // The fixed seed gives both benchmarks the same scene on each run, so their timings can be
        // compared.
        uint32_t rng = 12345;
        // Unsigned overflow wraps modulo 2^32, and the division scales the result to the range 0
        // to 1. The first call leaves 87628868 in rng and returns about 0.0204, which puts the
        // first sprite at x = 0.0204 * 17 - 8.5, about -8.15.
        auto next = [&rng] { return (rng = rng * 1664525u + 1013904223u) / 4294967296.0f; };
        for (int i = 0; i < kSprites; ++i) {
            Engine::SceneObject* o = runtime->CreateObject("Sprite");
            o->GetTransform().localPosition = {next() * 17.0f - 8.5f, next() * 9.6f - 4.8f, 0};
            auto* r = o->AddComponent<Engine::SpriteRenderer>();
            r->sprite = sprites[i % 4];
            // The cast truncates, so 0.37 gives order 3. Orders are drawn independently of the
            // picture, which mixes the four textures within the sorted list.
            r->sortingOrder = static_cast<int>(next() * 10);
        }
        runtime->Step(); // textures made, vectors grown
    }
};

void BM_FrameWith5000Sprites(benchmark::State& state) {
    Scene scene;
    // The scene is built before the loop, so creating the objects and the first Step stay out of
    // the timing.
    for (auto _ : state)
        scene.runtime->Step();
    state.counters["drawn"] = static_cast<double>(scene.media->render->DrawnLastFrame());
}
BENCHMARK(BM_FrameWith5000Sprites)->Unit(benchmark::kMillisecond);

void BM_DrawListFor5000Sprites(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        // No Step runs here, so each pass builds the list from an unchanged scene.
        scene.media->render->BuildDrawList();
        benchmark::DoNotOptimize(scene.media->render->GetDrawList().Commands().data());
    }
}
BENCHMARK(BM_DrawListFor5000Sprites)->Unit(benchmark::kMillisecond);

} // namespace
