#pragma once

namespace GameBase::UI {

/// Registers the UI framework's component types that templates name (UIElement, BlockRayCast,
/// TouchEventHelper, CloseButton, OpenWindowButton, TabsWidget). Safe to call more than once.
void RegisterUIFrameworkTypes();

} // namespace GameBase::UI
