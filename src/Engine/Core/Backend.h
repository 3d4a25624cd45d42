#pragma once
#include <string>

namespace Engine {

class Runtime;

/// The platform below the runtime: where frame time, input and presentation come from.
/// Headless runs use a fixed frame time so a seeded run repeats bit for bit.
class Backend {
public:
    virtual ~Backend() = default;
    /// Called at the start of each frame: gather input and window events.
    virtual void PollEvents(Runtime& runtime) = 0;
    /// The unscaled duration of the frame about to run, seconds.
    virtual double FrameSeconds() = 0;
    /// Called after the draw phase to put the frame on screen (or nowhere).
    virtual void Present(Runtime& runtime) = 0;
    virtual void SetTargetFrameRate(int fps) = 0;
    virtual int TargetFrameRate() const = 0;
    virtual void Vibrate() {}
    virtual bool IsHeadless() const = 0;
    virtual bool QuitRequested() const { return false; }
    virtual const char* Name() const = 0;
};

} // namespace Engine
