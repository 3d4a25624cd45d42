/*
 * Checks the game's audio manager against a real AudioSystem stepped frame by frame: its separate
 * music and effect channels, clamped volumes, one-shot sounds in space and pitch fades. The
 * timings assume 60 frames a second, so a count passed to Step divided by 60 gives seconds. Some
 * effects are checked straight after the call and others after enough frames for a clip or fade to
 * finish. The fixture makes the audio system and a listener first and asks for the manager last.
 */
#include "GameBase/AudioManager.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Audio/AudioTypes.h"
#include "EngineFixture.h"
#include "GameBase/GameMain.h"

using GameBase::AudioManager;

namespace {

class AudioManagerTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::RegisterAudioTypes();
        audio = std::make_unique<Engine::AudioSystem>(RT());
        listener = RT().CreateObject("Main Camera")->AddComponent<Engine::AudioListener>();
        // Fetched after the listener exists; the channel test expects the manager to report this
        // very listener.
        manager = AudioManager::Instance();
    }
    void TearDown() override {
        // The audio system was built on what the base set up, so it is released before the base
        // teardown.
        audio.reset();
        EngineTest::TearDown();
    }
    std::vector<Engine::AudioSystem::VoiceInfo> Voices() {
        std::vector<Engine::AudioSystem::VoiceInfo> v;
        audio->Voices(v);
        return v;
    }
    std::unique_ptr<Engine::AudioSystem> audio;
    Engine::AudioListener* listener = nullptr;
    AudioManager* manager = nullptr;
    // The second argument is the length in seconds: the music runs for ten, the effect below for
    // half of one.
    std::shared_ptr<Engine::AudioClip> music = Engine::AudioClip::Create("Music", 10.0);
    std::shared_ptr<Engine::AudioClip> boom = Engine::AudioClip::Create("Boom", 0.5);
};

TEST_F(AudioManagerTest, ChannelsAreSetUpAsTheGameNeedsThem) {
    ASSERT_NE(manager->BGMSource(), nullptr);
    ASSERT_NE(manager->AESource(), nullptr);
    EXPECT_NE(manager->BGMSource(), manager->AESource());
    EXPECT_TRUE(manager->BGMSource()->loop);
    EXPECT_TRUE(manager->BGMSource()->ignoreListenerPause);
    EXPECT_EQ(manager->BGMSource()->spatialBlend, 0.0f);
    EXPECT_EQ(manager->Listener(), listener);
    EXPECT_EQ(manager->BGMSource()->GetSceneObject(), manager->GetSceneObject());
}

TEST_F(AudioManagerTest, MusicLoopsPausesAndPlaysOnUnderAPausedListener) {
    manager->PlayBGM(music);
    EXPECT_TRUE(manager->IsBGMPlaying());
    Step(60 * 11); // past the clip's end: it loops
    EXPECT_TRUE(manager->IsBGMPlaying());
    // 660 frames are 11 seconds, so a 10-second clip that loops stands at 1 second.
    EXPECT_NEAR(manager->BGMSource()->Time(), 1.0, 0.05);

    Engine::AudioListener::SetPause(true);
    const double before = manager->BGMSource()->Time();
    Step(30);
    EXPECT_GT(manager->BGMSource()->Time(), before); // the pause menu keeps its music

    manager->SetIsBGMPlaying(false);
    EXPECT_FALSE(manager->IsBGMPlaying());
    const double paused = manager->BGMSource()->Time();
    Step(30);
    // Compared exactly, because a paused source must not move at all, whereas the paused listener
    // above left the music running.
    EXPECT_EQ(manager->BGMSource()->Time(), paused);
    manager->SetIsBGMPlaying(true);
    EXPECT_TRUE(manager->IsBGMPlaying());

    manager->StopBGM();
    EXPECT_FALSE(manager->IsBGMPlaying());
    manager->PlayBGM(); // the same clip again, from the start
    EXPECT_TRUE(manager->IsBGMPlaying());
    // No frame has run since the restart, so the position is exactly zero and not where the stop
    // left it.
    EXPECT_EQ(manager->BGMSource()->Time(), 0.0);
}

TEST_F(AudioManagerTest, VolumesAreClampedAndReachTheVoices) {
    manager->SetBGMVolume(1.7f);
    EXPECT_EQ(manager->BGMVolume(), 1.0f);
    manager->SetBGMVolume(0.25f);
    manager->SetAEVolume(-1.0f);
    EXPECT_EQ(manager->AEVolume(), 0.0f);
    manager->PlayBGM(music);
    auto v = Voices();
    ASSERT_EQ(v.size(), 1u);
    // The music is the one voice, and its gain is the channel volume set before playback began.
    EXPECT_FLOAT_EQ(v[0].params.gain, 0.25f);
}

TEST_F(AudioManagerTest, MutedEffectsAreNotStartedButPositionalSoundsStillPlay) {
    manager->SetAEVolume(0.0f);
    // At volume zero the channel skips the one-shot altogether, while PlayAEAtPoint below still
    // creates a source and a voice with gain 0.
    manager->PlayAE(boom);
    EXPECT_EQ(manager->AESource()->OneShotCount(), 0u);

    manager->PlayAEAtPoint(boom, {3, 4, 0});
    Engine::SceneObject* temp = RT().FindByPath("One shot audio");
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->GetTransform().Position(), glm::vec3(3, 4, 0));
    auto v = Voices();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].params.gain, 0.0f);
    // 40 frames are about 0.67 seconds, enough to outlast the clip and its temporary object.
    Step(40); // the clip lasts half a second; its temporary source then goes away
    EXPECT_EQ(RT().FindByPath("One shot audio"), nullptr);
}

TEST_F(AudioManagerTest, EffectsOverlap) {
    manager->SetAEVolume(0.5f);
    manager->PlayAE(boom);
    Step(10);
    manager->PlayAE(boom);
    EXPECT_EQ(manager->AESource()->OneShotCount(), 2u);
    // By now the first has had 35 frames, about 0.58 seconds, and the second 25, about 0.42, so
    // one of the two half-second sounds is left.
    Step(25); // the first has run its half second, the second has not
    EXPECT_EQ(manager->AESource()->OneShotCount(), 1u);
    for (auto& voice : Voices())
        EXPECT_FLOAT_EQ(voice.params.gain, 0.5f);
}

TEST_F(AudioManagerTest, PitchSetsBothChannels) {
    manager->SetPitch(1.5f);
    EXPECT_EQ(manager->BGMSource()->pitch, 1.5f);
    EXPECT_EQ(manager->AESource()->pitch, 1.5f);
    EXPECT_EQ(manager->Pitch(), 1.5f);
}

TEST_F(AudioManagerTest, FadePitchTurnsTheSpeedTowardTheTargetAndStopsExactlyThere) {
    Step(1); // a frame time to fade by
    // The sign of the speed does not matter, since the direction comes from the target. Each step
    // moves the pitch by the speed times the frame time, here 1/60.
    manager->FadePitch(0.5f, 1.0f);
    // The first step runs at once, downward although the speed was positive.
    EXPECT_FLOAT_EQ(manager->Pitch(), 1.0f - 1.0f / 60.0f);
    Step(10);
    // Eleven steps: the one made inside the call and ten from the frames.
    EXPECT_NEAR(manager->Pitch(), 1.0f - 11.0f / 60.0f, 1e-5f);
    Step(40);
    // Half a unit at 1/60 a step takes 30 steps and more than that have run. The exact comparison
    // shows that the fade lands on the target without overshooting, and the routine count below
    // shows that it has ended.
    EXPECT_EQ(manager->Pitch(), 0.5f);
    EXPECT_EQ(manager->AESource()->pitch, 0.5f);
    EXPECT_EQ(RT().RoutineCount(), 0u);

    manager->FadePitch(2.0f, -4.0f); // upward although the speed was negative
    EXPECT_GT(manager->Pitch(), 0.5f);
    // 1.5 units at 4 a second need 0.375 seconds, well within these 60 frames.
    Step(60);
    EXPECT_EQ(manager->Pitch(), 2.0f);
}

TEST_F(AudioManagerTest, FadePitchReplacesARunningFadeAndIgnoresNoOps) {
    Step(1);
    manager->FadePitch(0.0f, 1.0f);
    Step(5);
    // The new fade takes over from the current pitch, about 0.9 after six downward steps, and
    // makes its own first step of 0.6 / 60 = 0.01 upward at once.
    manager->FadePitch(3.0f, 0.6f);
    EXPECT_EQ(RT().RoutineCount(), 1u);
    const float p = manager->Pitch();
    Step(1);
    // Had the old fade gone on as well, it would have pulled the pitch down by 1/60 in the same
    // frame.
    EXPECT_NEAR(manager->Pitch(), p + 0.01f, 1e-5f); // only the new fade moves it
    const size_t running = RT().RoutineCount();
    manager->FadePitch(2.0f, 0.0f);             // speed 0: nothing, the fade runs on
    manager->FadePitch(manager->Pitch(), 1.0f); // already there: nothing
    EXPECT_EQ(RT().RoutineCount(), running);
}

} // namespace
