/*
 * Converts bytes to Base64 text and back, using one alphabet for both directions. Encoding packs
 * three bytes into a 24-bit number and cuts it into four 6-bit indexes. Decoding shifts four such
 * values back together and gives up at the first invalid character.
 */
#include "GameBase/Util/Base64.h"

#include <array>

namespace GameBase::Util {

namespace {

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverts the alphabet at compile time; -1 marks characters outside it, which is why the entries
// are signed.
constexpr std::array<std::int8_t, 256> MakeDecodeTable() {
    std::array<std::int8_t, 256> table{};
    for (auto& entry : table)
        entry = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(ALPHABET[i])] = static_cast<std::int8_t>(i);
    return table;
}
constexpr auto DECODE = MakeDecodeTable();

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The bytes of "Man" give 0x4D616E, which splits into 19, 22, 5 and 46, written as "TWFu".
        const std::uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out.push_back(ALPHABET[(n >> 18) & 63]);
        out.push_back(ALPHABET[(n >> 12) & 63]);
        out.push_back(ALPHABET[(n >> 6) & 63]);
        out.push_back(ALPHABET[n & 63]);
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // Missing bytes count as zero bits: "M" alone gives 0x4D0000, so indexes 19 and 16, then
        // two pads: "TQ==".
        std::uint32_t n = bytes[i] << 16;
        if (rest == 2) n |= bytes[i + 1] << 8;
        out.push_back(ALPHABET[(n >> 18) & 63]);
        out.push_back(ALPHABET[(n >> 12) & 63]);
        out.push_back(rest == 2 ? ALPHABET[(n >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> Base64::Decode(std::string_view text) {
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t quad = 0;
    int filled = 0;  // characters in the current quad, padding included
    int padding = 0; // '=' seen so far; once one is seen only '=' may follow
    for (const char c : text) {
        if (IsSpace(c)) continue;
        if (c == '=') {
            // Padding fills the last one or two places of the final quad.
            if (filled < 2) return std::nullopt;
            ++padding;
            quad <<= 6;
            if (++filled == 4) {
                out.push_back(static_cast<std::uint8_t>(quad >> 16));
                // One pad leaves two real bytes, two pads leave one.
                if (padding == 1) out.push_back(static_cast<std::uint8_t>(quad >> 8));
                filled = 0;
            }
            continue;
        }
        // The cast keeps characters above 127 from becoming negative indexes where char is signed.
        const std::int8_t value = DECODE[static_cast<unsigned char>(c)];
        if (value < 0 || padding > 0) return std::nullopt;
        quad = (quad << 6) | static_cast<std::uint32_t>(value);
        if (++filled == 4) {
            out.push_back(static_cast<std::uint8_t>(quad >> 16));
            out.push_back(static_cast<std::uint8_t>(quad >> 8));
            out.push_back(static_cast<std::uint8_t>(quad));
            filled = 0;
            quad = 0;
        }
    }
    // A trailing partial quad such as "TWF" is refused, while empty text yields an empty vector.
    if (filled != 0) return std::nullopt;
    return out;
}

} // namespace GameBase::Util
