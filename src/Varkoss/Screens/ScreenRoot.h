#pragma once

namespace Engine {
class Runtime;
class SceneObject;
} // namespace Engine

namespace Varkoss {

/// The object every window and panel lives under (the UI manager's UIRoot).
struct ScreenRoot {
    /// The active object tagged "UIRoot", else a new root object with a canvas scaled from
    /// 720 × 1280 that takes pointer hits. Headless runs need it as much as windowed ones: the UI
    /// still lays out and hit-tests the touches.
    static Engine::SceneObject* Ensure(Engine::Runtime& runtime);
};

} // namespace Varkoss
