/*
 * Holds one process-wide decode function, replaced through Set; Decode forwards to it, or returns
 * null with `error` filled when none is installed, since calling an empty std::function would
 * throw.
 */
#include "Engine/Render/ImageDecoder.h"

namespace Engine {
namespace {
ImageDecoder::DecodeFn& Current() {
    static ImageDecoder::DecodeFn fn;
    return fn;
}
} // namespace

void ImageDecoder::Set(DecodeFn decode) {
    Current() = std::move(decode);
}
bool ImageDecoder::Available() {
    return static_cast<bool>(Current());
}

std::shared_ptr<Texture> ImageDecoder::Decode(const std::filesystem::path& file, std::string& error) {
    if (!Current()) {
        error = "no image decoder installed";
        return nullptr;
    }
    return Current()(file, error);
}

} // namespace Engine
