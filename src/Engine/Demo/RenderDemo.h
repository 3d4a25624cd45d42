#pragma once

namespace Engine {
class Runtime;
}

namespace Engine::Demo {

/// Builds the render demo in the runtime's scene (media installed, types registered): PNG and
/// vector sprites in sorting order, a sliced panel, a coloured mesh, a particle effect, a frame
/// animation with frame events, and a UI canvas (tagged "UIRoot") with Latin and Chinese text,
/// a button that counts clicks and a slider that sets the spin speed.
void BuildRenderDemo(Runtime& runtime);

} // namespace Engine::Demo
