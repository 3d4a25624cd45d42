#pragma once
#include "GameBase/Util/NrbfGraph.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace GameBase::Util {

/// The one codec for everything the game persists. An object graph (NrbfGraph; records map to
/// and from it with their own codec, e.g. PlayerCodec) is written as an MS-NRBF stream, every
/// byte complemented, then Base64 for the preference store; files keep the complemented bytes.
/// Loading reverses the steps and gives null for anything that does not decode, silently: the
/// caller makes a default in its place.
class SerializeUtil {
public:
    /// Longest saved text or file accepted when loading.
    static constexpr size_t MAX_SAVED_BYTES = 24u << 20;

    /// Each byte b becomes 255 - b; applying it twice restores the bytes.
    static void Complement(std::span<std::uint8_t> bytes);

    /// Stream, then complement. Empty when the graph cannot be written.
    static std::vector<std::uint8_t> ToBytes(const NrbfGraph& graph);
    /// Complement undone, then stream read; null when it does not decode.
    static std::unique_ptr<NrbfGraph> FromBytes(std::span<const std::uint8_t> bytes);
    /// Stream, complement, Base64. Empty when the graph cannot be written.
    static std::string ToText(const NrbfGraph& graph);
    /// Base64, complement and stream undone; null for empty or undecodable text.
    static std::unique_ptr<NrbfGraph> FromText(std::string_view text);

    /// Stores the encoded graph under the key of Engine::PreferenceStore::Shared(); false (and
    /// an error logged) when it could not be encoded or stored.
    static bool SaveToPlayerPref(const std::string& key, const NrbfGraph& graph);
    /// The graph stored under the key; null when there is none, it is empty or it does not decode.
    static std::unique_ptr<NrbfGraph> LoadFromPlayerPref(const std::string& key);

    /// Writes the complemented stream to the file, replacing it whole: the bytes go to a
    /// sibling temporary file first, so a failed write never leaves half a file.
    static bool SaveToFile(const NrbfGraph& graph, const std::filesystem::path& path);
    /// The graph in the file; null when it cannot be read or does not decode.
    static std::unique_ptr<NrbfGraph> LoadFromFile(const std::filesystem::path& path);
};

} // namespace GameBase::Util
