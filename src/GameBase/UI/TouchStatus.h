#pragma once

namespace GameBase::UI {

/// Gesture state of a TouchEventHelper. Numbers are fixed. `LongPress` is never entered: a long
/// press is recorded by the helper's pressed flag, so a held finger can still start a drag.
enum class TouchStatus : int { NoTouch = 0, Press = 1, LongPress = 2, Dragging = 3 };

} // namespace GameBase::UI
