// The sound clips under assets/Audio/: every clip the audio settings name loads through the
// engine's sound loader as a real, non-empty clip, so no sound of the game plays silence.
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioTypes.h"
#include "Engine/Resources/Resources.h"
#include "EngineFixture.h"
#include "GameBase/GameBaseTypes.h"
#include "Varkoss/Data/AudioSetting.h"
#include "Varkoss/Data/DataTypes.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using namespace Varkoss;

namespace {

class AudioClipContentTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Resources::SetRoot(VARKOSS_SOURCE_DIR "/assets");
        GameBase::RegisterGameBaseTypes();
        Engine::RegisterAudioTypes();
        RegisterDataTypes();
    }
};

/// Each field of the setting with its resource path, so a clip added to the table is checked too.
struct ClipFields {
    std::vector<std::pair<std::string, std::string>> fields;
    void operator()(const char* name, const std::string& path) { fields.emplace_back(name, path); }
};

TEST_F(AudioClipContentTest, EveryClipTheSettingNamesLoadsWithSamples) {
    auto setting = AudioSetting::Asset();
    ASSERT_NE(setting, nullptr);
    ClipFields clips;
    AudioSetting fields = *setting;
    fields.VisitFields(clips);
    ASSERT_EQ(clips.fields.size(), 8u);

    TestSupport::LogCapture log;
    for (const auto& [field, path] : clips.fields) {
        ASSERT_FALSE(path.empty()) << field;
        auto clip = Engine::Resources::Load<Engine::AudioClip>(path);
        ASSERT_NE(clip, nullptr) << field << ": " << path << " not found";
        EXPECT_FALSE(clip->IsSilent()) << field << ": " << path << " did not read";
        EXPECT_GT(clip->Length(), 0.0) << field << ": no samples";
        EXPECT_EQ(clip->Channels(), 1) << field;
        EXPECT_TRUE(clip->Frequency() == 22050 || clip->Frequency() == 44100)
            << field << ": " << clip->Frequency();
        // One-shots must end quickly; the music is a loop long enough not to nag.
        if (field == "MainBGM") {
            EXPECT_GE(clip->Length(), 8.0);
        } else {
            EXPECT_LE(clip->Length(), 0.6) << field;
        }
    }
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 0);
}

} // namespace
