/*
 * A float colour with byte conversions that clamp, and arithmetic that does not.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace Engine {

/// A linear RGBA colour, each channel in [0, 1].
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Magenta() { return {1, 0, 1, 1}; }

    /// "#RRGGBB" or "#RRGGBBAA" (the '#' is optional).
    static std::optional<Color> FromHex(const std::string& text);
    std::string ToHex() const;
    uint8_t R8() const { return ToByte(r); }
    uint8_t G8() const { return ToByte(g); }
    uint8_t B8() const { return ToByte(b); }
    uint8_t A8() const { return ToByte(a); }

    // Multiplies channel by channel, alpha included, so White() leaves a colour unchanged.
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Exact float comparison, with no tolerance.
    bool operator==(const Color& o) const = default;
    // A t outside [0, 1] extrapolates and may leave the channel range.
    static Color Lerp(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }

private:
    // Clamping keeps the cast within a byte; adding 0.5 rounds to nearest, so 0.5 becomes 128.
    static uint8_t ToByte(float v) {
        v = v < 0 ? 0 : (v > 1 ? 1 : v);
        return static_cast<uint8_t>(v * 255.0f + 0.5f);
    }
};

} // namespace Engine
