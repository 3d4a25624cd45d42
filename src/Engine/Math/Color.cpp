/*
 * Converts colours to and from hex text at 8 bits per channel, so finer float detail is lost when
 * writing.
 */
#include "Engine/Math/Color.h"

#include <cstdio>

namespace Engine {

std::optional<Color> Color::FromHex(const std::string& text) {
    std::string hex = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Alpha starts at 255, so six digits give an opaque colour.
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        unsigned byte = 0;
        for (size_t k = 0; k < 2; ++k) {
            char c = hex[i * 2 + k];
            unsigned d;
            if (c >= '0' && c <= '9')
                d = static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                d = static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                d = static_cast<unsigned>(c - 'A' + 10);
            else
                return std::nullopt;
            // The first digit is the high one: "8F" gives 8 * 16 + 15 = 143.
            byte = byte * 16 + d;
        }
        v[i] = byte;
    }
    return Color{v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
}

std::string Color::ToHex() const {
    // Exactly '#', eight digits and the terminator.
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", R8(), G8(), B8(), A8());
    return buf;
}

} // namespace Engine
