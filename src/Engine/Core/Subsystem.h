#pragma once

namespace Engine {

class Runtime;

/// A part of the engine that takes part in the frame (physics, drawing, audio, UI events).
/// The runtime calls each phase on every subsystem in the order they were added.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    /// After the backend polled its events, before pending starts.
    virtual void OnInput(Runtime&) {}
    /// Inside each physics step, after the FixedUpdate hooks: push transforms, step, report contacts.
    virtual void OnFixedStep(Runtime&, float dtSec) { (void)dtSec; }
    /// After the after-frame hooks.
    virtual void OnDraw(Runtime&) {}
    /// When a scene object is about to be destroyed (before its components' OnDestroy).
    virtual void OnObjectDestroyed(Runtime&, class SceneObject&) {}
    /// When the runtime shuts down, before the scene is torn down.
    virtual void OnShutdown(Runtime&) {}
};

} // namespace Engine
