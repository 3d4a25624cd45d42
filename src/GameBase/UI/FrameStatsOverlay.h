#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Object.h"
#include "Engine/UI/Text.h"

#include <string>

namespace Engine {
class Runtime;
}

namespace GameBase::UI {

/// The frame counter: F3 shows or hides, in the top-left corner over everything, the frames
/// per second and the mean and longest frame time of the last half second (real time, so a
/// pause or a slowed game reads true). It lives on its own root canvas, kept across scenes,
/// takes no touches and costs nothing while hidden.
class FrameStatsOverlay : public Engine::Component {
public:
    /// Seconds each reading covers.
    static constexpr float WINDOW_SEC = 0.5f;
    /// Above every window and mask.
    static constexpr int SORTING_ORDER = 30000;

    /// Makes the counter once per runtime (hidden); returns it.
    static FrameStatsOverlay* Install(Engine::Runtime& runtime);

    bool Shown() const;
    void SetShown(bool shown);
    /// The reading shown ("60 fps  16.7 ms (max 17.1)"); empty before the first half second.
    const std::string& Reading() const { return m_reading; }

    void Update() override;

private:
    Engine::Ref<Engine::UI::Text> m_label;
    std::string m_reading;
    float m_elapsed = 0.0f;
    float m_longest = 0.0f;
    int m_frames = 0;
};

} // namespace GameBase::UI
