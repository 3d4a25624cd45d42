#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace GameBase::Util {

/// Standard Base64 (RFC 4648: "+" and "/", "=" padding, no line breaks).
class Base64 {
public:
    static std::string Encode(std::span<const std::uint8_t> bytes);
    /// The bytes, or nullopt for text that is not Base64: a character outside the alphabet,
    /// padding anywhere but at the end, or a length that is not a whole number of quads.
    /// Spaces, tabs and line breaks are skipped, as the .NET decoder skips them.
    static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};

} // namespace GameBase::Util
