#pragma once
#include "Engine/Render/Texture.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Engine::Sdl {

/// PNG (and the other formats SDL2_image reads) into textures, and textures to PNG files.
class SdlImageCodec {
public:
    /// Installs the decoder for sprite loading (ImageDecoder). Idempotent.
    static void Install();
    static std::shared_ptr<Texture> Decode(const std::filesystem::path& file, std::string& error);
    /// Writes RGBA pixels as a PNG; false (logged) on failure.
    static bool SavePng(const Texture& texture, const std::filesystem::path& file);
};

} // namespace Engine::Sdl
