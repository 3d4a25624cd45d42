#pragma once

namespace GameBase::Tool::Tween {

/// Names of the authored easing curves in CurveAsset. The numbers are stored in data.
enum class CurveType : int { Default = 0, Bounce = 1, Smooth = 2 };

} // namespace GameBase::Tool::Tween
