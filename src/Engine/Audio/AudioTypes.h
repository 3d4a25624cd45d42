#pragma once

namespace Engine {

/// Registers AudioSource and AudioListener and the sound file loader (WAV, Ogg).
/// Safe to call more than once.
void RegisterAudioTypes();

} // namespace Engine
