/*
 * Converts object graphs to stored bytes or text and back, for preferences and files. Saving runs
 * through ToBytes, and ToText adds Base64 on top; loading passes through FromText or directly into
 * FromBytes. Failed loads return null without logging, while failed encodes and file writes are
 * logged and return false. No state is kept between calls.
 */
#include "GameBase/Util/SerializeUtil.h"

#include "Engine/Core/Log.h"
#include "Engine/Platform/PreferenceStore.h"
#include "GameBase/Util/Base64.h"
#include "GameBase/Util/NrbfReader.h"
#include "GameBase/Util/NrbfWriter.h"

#include <fstream>
#include <system_error>

namespace GameBase::Util {

void SerializeUtil::Complement(std::span<std::uint8_t> bytes) {
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t>(255 - byte);
}

std::vector<std::uint8_t> SerializeUtil::ToBytes(const NrbfGraph& graph) {
    std::vector<std::uint8_t> bytes = NrbfWriter::Write(graph);
    Complement(bytes);
    return bytes;
}

std::unique_ptr<NrbfGraph> SerializeUtil::FromBytes(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > MAX_SAVED_BYTES) return nullptr;
    // Complement works in place and the input is read-only, so the stream is restored in a copy.
    std::vector<std::uint8_t> stream(bytes.begin(), bytes.end());
    Complement(stream);
    return NrbfReader::Read(stream);
}

std::string SerializeUtil::ToText(const NrbfGraph& graph) {
    const std::vector<std::uint8_t> bytes = ToBytes(graph);
    if (bytes.empty()) return {};
    return Base64::Encode(bytes);
}

std::unique_ptr<NrbfGraph> SerializeUtil::FromText(std::string_view text) {
    // The limit counts Base64 characters here and raw bytes in FromBytes: 25165824 characters
    // carry at most 18874368 bytes.
    if (text.empty() || text.size() > MAX_SAVED_BYTES) return nullptr;
    const auto bytes = Base64::Decode(text);
    if (!bytes) return nullptr;
    return FromBytes(*bytes);
}

bool SerializeUtil::SaveToPlayerPref(const std::string& key, const NrbfGraph& graph) {
    const std::string text = ToText(graph);
    if (text.empty()) {
        Engine::Log::Error("SerializeUtil: cannot encode the value for key \"" + key + "\"");
        return false;
    }
    // The store logs its own failure.
    return Engine::PreferenceStore::Shared().SetString(key, text);
}

std::unique_ptr<NrbfGraph> SerializeUtil::LoadFromPlayerPref(const std::string& key) {
    const auto text = Engine::PreferenceStore::Shared().Find(key);
    if (!text) return nullptr;
    return FromText(*text);
}

bool SerializeUtil::SaveToFile(const NrbfGraph& graph, const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = ToBytes(graph);
    // Checked before the disk is touched, so a graph that cannot be encoded leaves the existing
    // file as it was.
    if (bytes.empty()) {
        Engine::Log::Error("SerializeUtil: cannot encode the value for " + path.string());
        return false;
    }
    std::filesystem::path temporary = path;
    // Appends to the name, so "save.dat" gives "save.dat.tmp" in the same directory, where a
    // rename needs no copy across file systems.
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out now, so a full disk shows in the stream state tested next.
        out.flush();
        if (!out) {
            Engine::Log::Error("SerializeUtil: cannot write " + temporary.string());
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code ec;
    // The inner block has closed the stream by now; the target changes only at this step.
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        Engine::Log::Error("SerializeUtil: cannot replace " + path.string() + ": " + ec.message());
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

std::unique_ptr<NrbfGraph> SerializeUtil::LoadFromFile(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size == 0 || size > MAX_SAVED_BYTES) return nullptr;
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::vector<std::uint8_t> bytes(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A short read, as when the file shrinks after its size was taken, counts as a failed load.
    if (in.gcount() != static_cast<std::streamsize>(bytes.size())) return nullptr;
    return FromBytes(bytes);
}

} // namespace GameBase::Util
