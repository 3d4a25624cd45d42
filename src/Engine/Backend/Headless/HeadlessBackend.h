#pragma once
#include "Engine/Core/Backend.h"

namespace Engine {

/// No window, no sound device: every frame lasts exactly 1 / target frame rate, so a seeded
/// run repeats bit for bit. Used by tests, simulations and CI.
class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(int fps = 60) { SetTargetFrameRate(fps); }
    void PollEvents(Runtime&) override {}
    double FrameSeconds() override { return m_frameSeconds; }
    void Present(Runtime&) override {}
    void SetTargetFrameRate(int fps) override {
        m_fps = fps > 0 ? fps : 60;
        m_frameSeconds = 1.0 / m_fps;
    }
    int TargetFrameRate() const override { return m_fps; }
    bool IsHeadless() const override { return true; }
    const char* Name() const override { return "headless"; }
    int VibrationCount() const { return m_vibrations; }
    void Vibrate() override { ++m_vibrations; }

private:
    int m_fps = 60;
    double m_frameSeconds = 1.0 / 60.0;
    int m_vibrations = 0;
};

} // namespace Engine
