#pragma once

namespace GameBase::Tool::Tween {

/// How a tween plays. The numbers are fixed; 0 (no name) is a ping-pong that never ends,
/// and any other unnamed value ends the tween at once without touching its target.
enum class TweenMode : int { Default = 1, Loop = 2, PingPong = 4 };

} // namespace GameBase::Tool::Tween
