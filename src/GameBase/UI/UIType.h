#pragma once

namespace GameBase::UI {

/// What a UI component is. Numbers are fixed.
enum class UIType : int { Element = 0, Window = 1, Panel = 2 };

} // namespace GameBase::UI
