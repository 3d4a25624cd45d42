#pragma once

namespace Engine::Sdl {

/// Counted start and stop of the SDL libraries, so several owners (a backend, the font backend,
/// the image decoder) can share them. Each Acquire pairs with one Release.
class SdlLibraries {
public:
    /// SDL core with no subsystem (images, surfaces, software rendering).
    static bool AcquireCore();
    static void ReleaseCore();
    static bool AcquireTtf();
    static void ReleaseTtf();
    static bool AcquireImage();
    static void ReleaseImage();
};

} // namespace Engine::Sdl
