#pragma once
#include "Engine/Core/Routine.h"
#include "GameBase/UI/UIWindow.h"

#include <functional>

namespace Varkoss {

/// The slide of the start screen: in from past the right edge, out past the left, each a task on
/// the UI task queue, so that one slide waits for the one before it.
struct WindowSlide {
    static constexpr float SLIDE_SEC = 0.2f;
    static constexpr float SCALE_SEC = 0.1f;
    static constexpr float SMALL_SCALE = 0.8f;

    /// Places the window one screen width to the right and queues: `open` (the base open),
    /// scale SMALL_SCALE, slide to (0, 0) in SLIDE_SEC, scale to 1 in SCALE_SEC. False when the
    /// queue is full (nothing is queued; the window stays where it was put).
    static bool QueueOpen(GameBase::UI::UIWindow& window, std::function<void()> open);
    /// Queues: scale to SMALL_SCALE in SCALE_SEC, slide to (−screen width, 0) in SLIDE_SEC, then
    /// `close` (the base close). False when the queue is full.
    static bool QueueClose(GameBase::UI::UIWindow& window, std::function<void()> close);
    /// The width of the UI root the window lies on, in its canvas units.
    static float ScreenWidth(const GameBase::UI::UIWindow& window);
    /// Whether a window animation waits or runs on the UI task queue.
    static bool Busy();
};

} // namespace Varkoss
