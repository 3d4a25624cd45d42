#pragma once
#include "Engine/Render/Texture.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace Engine {

/// Turns image files (PNG) into textures. The engine has no codec of its own: the SDL backend
/// installs one (SDL2_image). Without one, every image file loads as the placeholder.
class ImageDecoder {
public:
    /// Returns the texture, or null with `error` set.
    using DecodeFn =
        std::function<std::shared_ptr<Texture>(const std::filesystem::path& file, std::string& error)>;
    static void Set(DecodeFn decode);
    static bool Available();
    static std::shared_ptr<Texture> Decode(const std::filesystem::path& file, std::string& error);
};

} // namespace Engine
