/*
 * Builds small WAV and Ogg files byte by byte, writes them to a temporary resource root and loads
 * them as audio clips. Good files must report the length, rate and channels that their headers
 * give. Missing or broken ones must still yield a clip, silent and of zero length, with the path
 * in the log.
 */
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioTypes.h"
#include "Engine/Resources/Resources.h"
#include "EngineFixture.h"

#include <cstring>
#include <fstream>

namespace {

// Lowest byte first, as WAV and Ogg both store numbers: 0x1234 becomes 34 12 00 00.
void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& s, uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}

/// A PCM WAV file: 16-bit, `channels`, `rate`, `frames` frames of silence, an extra chunk first.
std::string Wav(int channels, int rate, int frames) {
    std::string fmt, s;
    // Format 1 is plain PCM. The fields after it must agree with each other: bytes per second are
    // rate * channels * 2, and bytes per frame are channels * 2.
    Put16(fmt, 1);
    Put16(fmt, static_cast<uint16_t>(channels));
    Put32(fmt, static_cast<uint32_t>(rate));
    Put32(fmt, static_cast<uint32_t>(rate * channels * 2));
    Put16(fmt, static_cast<uint16_t>(channels * 2));
    Put16(fmt, 16);
    const uint32_t data = static_cast<uint32_t>(frames * channels * 2);
    s += "RIFF";
    // Counts everything after this field: "WAVE" 4, the LIST chunk 8 + 3 + 1 padding, the fmt
    // chunk 8 + 16, and the data chunk's header 8 plus its bytes.
    Put32(s, 4 + 8 + 3 + 1 + 8 + 16 + 8 + data);
    s += "WAVE";
    s += "LIST";
    // The size leaves out the padding byte, so a reader that skips exactly 3 bytes lands one short
    // of "fmt ".
    Put32(s, 3); // odd size: padded
    s += "abc";
    s += '\0';
    s += "fmt ";
    Put32(s, 16);
    s += fmt;
    s += "data";
    Put32(s, data);
    s += std::string(data, '\0');
    return s;
}

/// One Ogg page holding `packet`, with the granule position given.
std::string OggPage(uint64_t granule, uint32_t serial, const std::string& packet) {
    std::string s = "OggS";
    s += '\0';
    s += '\0';
    for (int i = 0; i < 8; ++i)
        s += static_cast<char>((granule >> (8 * i)) & 0xFF);
    Put32(s, serial);
    Put32(s, 0);
    Put32(s, 0); // checksum: not checked when reading lengths
    s += static_cast<char>(1);
    // The page has a single segment whose length is this one byte, so a packet must stay below 255
    // bytes; 255 would mean that it continues.
    s += static_cast<char>(packet.size());
    return s + packet;
}

std::string VorbisId(int channels, uint32_t rate) {
    std::string p = "\x01vorbis";
    Put32(p, 0);
    p += static_cast<char>(channels);
    Put32(p, rate);
    p += std::string(13, '\0');
    return p;
}

class AudioClipTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::RegisterAudioTypes();
        Engine::Resources::SetRoot(assets.Path());
    }
    void TearDown() override {
        // The root outlives the test, so it is set back before the temporary folder goes away.
        Engine::Resources::SetRoot(VARKOSS_SOURCE_DIR "/assets");
        EngineTest::TearDown();
    }
    // Binary mode keeps the bytes as given, and the stream closes before the function returns, so
    // a load can follow directly.
    void Write(const std::string& rel, const std::string& bytes) {
        std::ofstream(assets.Path() / rel, std::ios::binary) << bytes;
    }
    TestSupport::TempDir assets;
};

TEST_F(AudioClipTest, LengthsComeFromTheFileHeaders) {
    Write("Stereo.wav", Wav(2, 22050, 33075));
    Write("Mono.wav", Wav(1, 8000, 4000));
    // The length is the last granule position of the Vorbis stream over its rate: 88200 / 44100 =
    // 2.0 s. Pages of serial 9 lie in between and at the end; taking the very last page would give
    // about 22.7 s.
    Write("Tune.ogg", OggPage(0, 7, VorbisId(2, 44100)) + OggPage(1000, 9, "other stream") +
                          OggPage(88200, 7, "last audio") + OggPage(999999, 9, "other stream's end"));
    struct Case {
        const char* path;
        double length;
        int rate;
        int channels;
    } cases[] = {{"Stereo", 1.5, 22050, 2}, {"Mono", 0.5, 8000, 1}, {"Tune", 2.0, 44100, 2}};
    for (auto& c : cases) {
        auto clip = Engine::AudioClip::Load(c.path);
        ASSERT_TRUE(clip) << c.path;
        EXPECT_FALSE(clip->IsSilent()) << c.path;
        EXPECT_DOUBLE_EQ(clip->Length(), c.length) << c.path;
        EXPECT_EQ(clip->Frequency(), c.rate) << c.path;
        EXPECT_EQ(clip->Channels(), c.channels) << c.path;
    }
}

TEST_F(AudioClipTest, MissingOrBrokenSoundsAreLoggedAndPlaySilence) {
    std::string truncated = Wav(2, 44100, 100);
    Write("Broken.wav", "RIFF\x10\0\0\0WAVEjunk");
    // Twenty bytes end just after the LIST chunk's header, before any format or data.
    Write("Headless.wav", truncated.substr(0, 20));
    Write("Wrong.ogg", "OggS but not really");
    for (const char* path : {"Nowhere", "Broken", "Headless", "Wrong"}) {
        TestSupport::LogCapture log;
        auto clip = Engine::AudioClip::Load(path);
        ASSERT_TRUE(clip) << path;
        EXPECT_TRUE(clip->IsSilent()) << path;
        EXPECT_EQ(clip->Length(), 0.0) << path;
        EXPECT_TRUE(log.Contains(path)) << path;
    }
    // A file cut short plays what it holds.
    Write("Short.wav", truncated.substr(0, truncated.size() - 200));
    // The file lacks its last 200 bytes, 50 frames at 4 bytes each, though its header still
    // promises 100 frames. The length must come from the 50 that are there.
    EXPECT_NEAR(Engine::AudioClip::Load("Short")->Length(), 50.0 / 44100, 1e-9);
}

} // namespace
