#pragma once

namespace Engine::UI {

/// Registers the UI types templates name (Canvas, GraphicRaycaster, Image, Text, Button, Slider,
/// UIAnimation). Safe to call more than once.
void RegisterUITypes();

} // namespace Engine::UI
