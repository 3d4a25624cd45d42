/*
 * Works out a sound's length, rate and channel count from its container headers without decoding
 * any samples. FromFile picks the Ogg or WAV parser by file extension and returns a clip only if
 * that parser succeeds. WAV length comes from the data chunk's size, Ogg length from the sample
 * position in the stream's last page. Load sits on top of the resource system and replaces a
 * failed lookup with one shared silent clip, so callers with a non-empty path get an object either
 * way.
 */
#include "Engine/Audio/AudioClip.h"

#include "Engine/Core/Log.h"
#include "Engine/Resources/Resources.h"

#include <cstring>
#include <fstream>
#include <vector>

namespace Engine {
namespace {

uint32_t U32(const uint8_t* p) {
    // Assembles little-endian bytes whatever the host's order. The top byte is widened to unsigned
    // first, as shifting it as an int could reach the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint64_t U64(const uint8_t* p) {
    return U32(p) | (static_cast<uint64_t>(U32(p + 4)) << 32);
}

bool ReadAll(const std::filesystem::path& file, std::vector<uint8_t>& out, size_t limit) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    // A failed tellg gives -1, which becomes size 0. Empty input therefore succeeds with no bytes,
    // and both parsers check the size before reading.
    const auto size = static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0));
    in.seekg(0);
    out.resize(std::min(size, limit));
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<size_t>(in.gcount()) == out.size();
}

// RIFF/WAVE: the "fmt " chunk gives the format, the "data" chunk's size the length.
bool ParseWav(const std::vector<uint8_t>& b, uint64_t fileSize, double& length, int& rate, int& channels,
              std::string& error) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    uint32_t blockAlign = 0;
    bool haveFmt = false;
    size_t pos = 12;
    while (pos + 8 <= b.size()) {
        const uint32_t size = U32(&b[pos + 4]);
        const uint8_t* body = &b[pos + 8];
        // Measured against the real file size, since the buffer holds only the front of the file.
        const uint64_t avail = fileSize > pos + 8 ? fileSize - pos - 8 : 0;
        if (std::memcmp(&b[pos], "fmt ", 4) == 0) {
            if (size < 16 || b.size() < pos + 8 + 16) break;
            channels = U16(body + 2);
            rate = static_cast<int>(U32(body + 4));
            // Block align is the byte size of one sample across all channels.
            blockAlign = U16(body + 12);
            haveFmt = true;
        } else if (std::memcmp(&b[pos], "data", 4) == 0) {
            // The length needs the block size and rate, so a data chunk ahead of the format chunk
            // is refused.
            if (!haveFmt || blockAlign == 0 || rate <= 0 || channels <= 0) break;
            // A truncated file plays what it holds.
            const uint64_t bytes = std::min<uint64_t>(size, avail);
            // 176400 bytes in blocks of 4 at 44100 Hz give 1 second; an incomplete last block is
            // dropped by the integer division.
            length = static_cast<double>(bytes / blockAlign) / rate;
            return true;
        }
        // Chunks are padded to an even size: a body of 5 bytes moves on by 8 + 5 + 1 = 14.
        pos += 8 + static_cast<size_t>(size) + (size & 1);
    }
    error = "no usable fmt and data chunks";
    return false;
}

// Ogg: the first page's identification header gives the rate; the last page's granule position
// counts the samples.
bool ParseOgg(const std::filesystem::path& file, double& length, int& rate, int& channels,
              std::string& error) {
    std::vector<uint8_t> head;
    if (!ReadAll(file, head, 4096) || head.size() < 28 || std::memcmp(head.data(), "OggS", 4) != 0) {
        error = "not an Ogg file";
        return false;
    }
    const size_t segments = head[26];
    // The first packet follows the 27 fixed header bytes and a table with one byte per segment, so
    // with one segment it starts at byte 28.
    const size_t packet = 27 + segments;
    const uint32_t serial = U32(&head[14]);
    uint64_t preSkip = 0;
    if (packet + 16 <= head.size() && head[packet] == 1 && std::memcmp(&head[packet + 1], "vorbis", 6) == 0) {
        channels = head[packet + 11];
        rate = static_cast<int>(U32(&head[packet + 12]));
    } else if (packet + 19 <= head.size() && std::memcmp(&head[packet], "OpusHead", 8) == 0) {
        channels = head[packet + 9];
        // Opus counts samples the decoder discards at the start; they are taken off the final
        // position below.
        preSkip = U16(&head[packet + 10]);
        rate = 48000; // Opus granules always count 48 kHz samples
    } else {
        error = "an Ogg stream that is neither Vorbis nor Opus";
        return false;
    }
    if (rate <= 0 || channels <= 0) {
        error = "bad identification header";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    in.seekg(0, std::ios::end);
    const auto size = static_cast<int64_t>(in.tellg());
    // An Ogg page is at most 65307 bytes, so this window holds the whole of a final page of any
    // size.
    const int64_t window = std::min<int64_t>(size, 65536 + 27);
    std::vector<uint8_t> tail(static_cast<size_t>(window));
    in.seekg(size - window);
    in.read(reinterpret_cast<char*>(tail.data()), window);
    // Searching backwards meets the last page first. Starting 27 bytes from the end keeps the
    // fixed header fields inside the buffer.
    for (int64_t i = window - 27; i >= 0; --i) {
        const uint8_t* p = &tail[static_cast<size_t>(i)];
        // The serial number passes over pages that belong to another stream in the same file.
        if (std::memcmp(p, "OggS", 4) == 0 && U32(p + 14) == serial) {
            const uint64_t granule = U64(p + 6);
            if (granule == ~0ull) continue; // a page where no packet ends
            // An Opus position of 96312 with a pre-skip of 312 leaves 96000 samples, or 2 seconds.
            length = granule > preSkip ? static_cast<double>(granule - preSkip) / rate : 0.0;
            return true;
        }
    }
    error = "no final Ogg page";
    return false;
}

} // namespace

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::filesystem::path& file, const std::string& resPath,
                                               std::string& error) {
    auto clip = std::make_shared<AudioClip>();
    clip->m_file = file;
    clip->SetResourcePath(resPath);
    const std::string ext = file.extension().string();
    bool ok = false;
    if (ext == ".ogg" || ext == ".oga" || ext == ".opus") {
        ok = ParseOgg(file, clip->m_length, clip->m_frequency, clip->m_channels, error);
    } else {
        // The headers sit at the front; the data chunk's size comes from them and the file's size.
        std::vector<uint8_t> bytes;
        std::error_code ec;
        const uint64_t fileSize = std::filesystem::file_size(file, ec);
        // The data chunk's header has to lie within these first 64 KB; its samples may run far
        // beyond them.
        if (ec || !ReadAll(file, bytes, 65536))
            error = "cannot read the file";
        else
            ok = ParseWav(bytes, fileSize, clip->m_length, clip->m_frequency, clip->m_channels, error);
    }
    return ok ? clip : nullptr;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, double lengthSeconds, int frequency,
                                             int channels) {
    auto clip = std::make_shared<AudioClip>();
    clip->SetResourcePath(std::move(name));
    // Written so that a negative length and a NaN both become 0.
    clip->m_length = lengthSeconds > 0 ? lengthSeconds : 0.0;
    clip->m_frequency = frequency;
    clip->m_channels = channels;
    return clip;
}

const std::shared_ptr<AudioClip>& AudioClip::Silence() {
    // Built on first use and shared by every caller afterwards, so changes to it would show up
    // everywhere.
    static const std::shared_ptr<AudioClip> silence = [] {
        auto c = Create("(silence)", 0.0);
        c->m_silent = true;
        return c;
    }();
    return silence;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    // An empty path means no sound was chosen and gives null without a log entry, unlike a path
    // that fails to load.
    if (path.empty()) return nullptr;
    if (auto c = Resources::Load<AudioClip>(path)) return c;
    Log::Error("sound not found: " + path);
    return Silence();
}

template <> std::shared_ptr<AudioClip> LoadAssetForField<AudioClip>(const std::string& path) {
    return AudioClip::Load(path);
}

} // namespace Engine
