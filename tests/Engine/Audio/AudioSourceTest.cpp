/*
 * Plays sources against an audio system and a listener, stepping 60 times a second, and checks
 * playing state, clip time and the voices the system reports. Clips are made in memory with a
 * stated length, so no sound file is needed. The tests cover pitch, looping, pausing, one-shots,
 * distance and pan, temporary sources, and sources that outlast their audio system.
 */
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "EngineFixture.h"

namespace {

using Engine::AudioClip;
using Engine::AudioSource;

class AudioSourceTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        audio = std::make_unique<Engine::AudioSystem>(RT());
        Engine::SceneObject* ears = RT().CreateObject("Ears");
        ears->GetTransform().localPosition = {0, 0, -100}; // on a camera: depth must not matter
        ears->AddComponent<Engine::AudioListener>();
    }
    void TearDown() override {
        // The system was built on RT(), so it goes before the base class takes the engine down.
        audio.reset();
        EngineTest::TearDown();
    }
    // Playing on awake is switched off before any step runs, so a source sounds only when a test
    // calls for it.
    AudioSource* Source(const char* name, glm::vec3 at = {}) {
        Engine::SceneObject* o = RT().CreateObject(name);
        o->GetTransform().localPosition = at;
        auto* s = o->AddComponent<AudioSource>();
        s->playOnAwake = false;
        return s;
    }
    // Returns a snapshot; call it again after a step or a change to a source.
    std::vector<Engine::AudioSystem::VoiceInfo> Voices() {
        std::vector<Engine::AudioSystem::VoiceInfo> v;
        audio->Voices(v);
        return v;
    }
    std::unique_ptr<Engine::AudioSystem> audio;
    // One second long, which is 60 steps at normal pitch.
    std::shared_ptr<AudioClip> second = AudioClip::Create("Second", 1.0);
};

TEST_F(AudioSourceTest, AClipPlaysForItsLengthScaledByPitch) {
    AudioSource* s = Source("S");
    s->clip = second;
    s->Play();
    // One step short of the end, so this and the next step pin the finish to step 60 exactly.
    Step(59);
    EXPECT_TRUE(s->IsPlaying());
    Step(1);
    EXPECT_FALSE(s->IsPlaying());

    s->pitch = 2.0f;
    s->Play();
    Step(30);
    EXPECT_FALSE(s->IsPlaying());

    s->pitch = 1.0f;
    s->loop = true;
    s->Play();
    // 1.5 s into a looping clip of one second, so its time has wrapped to 0.5.
    Step(90);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 0.5, 1e-6);
}

TEST_F(AudioSourceTest, AudioKeepsRealTimeWhenTheGameIsSlowed) {
    AudioSource* s = Source("S");
    s->clip = second;
    s->Play();
    // Game time stands still from here, yet the clip must still end after its 60 steps.
    RT().GetTime().timeScale = 0.0f;
    Step(60);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, PausingHoldsTheClipAndTheListenerPausesAllButTheExempt) {
    AudioSource* s = Source("S");
    AudioSource* music = Source("Music");
    music->ignoreListenerPause = true;
    // Far longer than the test, so neither source can stop by reaching its end.
    s->clip = music->clip = AudioClip::Create("Long", 100.0);
    s->Play();
    music->Play();
    Step(6);
    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(s->IsPaused());
    Step(6);
    EXPECT_NEAR(s->Time(), 0.1, 1e-6);
    s->UnPause();
    // Pauses through the listener class, not one object, so it reaches every source without the
    // exemption. It is lifted again below, before the test ends.
    Engine::AudioListener::SetPause(true);
    Step(6);
    EXPECT_NEAR(s->Time(), 0.1, 1e-6);
    // Three runs of six steps make 0.3 s for the exempt source, while the other one advanced only
    // in the first.
    EXPECT_NEAR(music->Time(), 0.3, 1e-6);
    for (auto& v : Voices())
        EXPECT_EQ(v.params.paused, v.source == s);
    Engine::AudioListener::SetPause(false);
    Step(6);
    EXPECT_NEAR(s->Time(), 0.2, 1e-6);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndStopWithTheirSource) {
    AudioSource* s = Source("S");
    s->volume = 0.8f;
    s->PlayOneShot(second, 0.5f);
    Step(30);
    s->PlayOneShot(second);
    auto v = Voices();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_TRUE(v[0].oneShot);
    // The source's volume times the one-shot's own: 0.8 * 0.5 = 0.4. The second shot gives no
    // volume and plays at the full 0.8.
    EXPECT_FLOAT_EQ(v[0].params.gain, 0.4f);
    EXPECT_FLOAT_EQ(v[1].params.gain, 0.8f);
    EXPECT_TRUE(s->IsPlaying());
    // The first shot reaches its 60 steps here; the second is only halfway.
    Step(30);
    EXPECT_EQ(s->OneShotCount(), 1u);
    s->Stop();
    EXPECT_EQ(s->OneShotCount(), 0u);
    EXPECT_TRUE(Voices().empty());
}

TEST_F(AudioSourceTest, ACrowdOfOneShotsMergesRepeatsAndEndsTheOldest) {
    AudioSource* s = Source("S");
    s->PlayOneShot(second, 0.25f);
    s->PlayOneShot(second, 0.75f); // same frame: one voice, the louder volume
    s->PlayOneShot(second, 0.5f);
    auto v = Voices();
    ASSERT_EQ(v.size(), 1u);
    // The loudest of the three requests wins, neither their sum of 1.5 nor the last one's 0.5.
    EXPECT_FLOAT_EQ(v[0].params.gain, 0.75f);
    Step(6); // 0.1 s later the same clip starts a voice of its own
    s->PlayOneShot(second);
    EXPECT_EQ(s->OneShotCount(), 2u);

    s->Stop();
    s->maxOneShots = 3;
    std::vector<std::shared_ptr<AudioClip>> clips;
    // Five different clips, so none merge although they start in the same frame. With room for
    // three, Clip0 and Clip1 are ended and Clip2 to Clip4 remain in order.
    for (int i = 0; i < 5; ++i) {
        clips.push_back(AudioClip::Create("Clip" + std::to_string(i), 1.0));
        s->PlayOneShot(clips.back());
    }
    v = Voices();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].clip, clips[2]);
    EXPECT_EQ(v[2].clip, clips[4]);
}

TEST_F(AudioSourceTest, PositionalSoundsFadeWithDistanceInThePlaneAndPan) {
    AudioSource* near = Source("Near", {0.5f, 0, 0});
    AudioSource* mid = Source("Mid", {-25.0f, 0, 0});
    AudioSource* far = Source("Far", {0, 600, 0});
    for (AudioSource* s : {near, mid, far}) {
        s->clip = second;
        s->spatialBlend = 1.0f;
        s->minDistance = 1.0f;
        s->maxDistance = 51.0f;
        s->Play();
    }
    auto v = Voices();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_FLOAT_EQ(v[0].params.gain, 1.0f);
    // Gain falls in a straight line between the two distances: (51 - 25) / (51 - 1) = 0.52.
    // Counting the listener's depth of 100 would put this source out of range and give 0.
    EXPECT_FLOAT_EQ(v[1].params.gain, 0.52f);
    EXPECT_EQ(v[1].params.pan, -1.0f);
    EXPECT_EQ(v[2].params.gain, 0.0f);
    EXPECT_GT(v[0].params.pan, 0.0f);
}

TEST_F(AudioSourceTest, ASoundAtAPointUsesATemporarySourceThatGoesAway) {
    AudioSource* temp = AudioSource::PlayClipAtPoint(second, {4, 0, 0}, 0.7f);
    ASSERT_TRUE(temp);
    EXPECT_EQ(temp->spatialBlend, 1.0f);
    EXPECT_EQ(temp->volume, 0.7f);
    EXPECT_TRUE(temp->IsPlaying());
    // The clip takes 60 steps, and one more leaves time for the temporary object to go.
    Step(61);
    EXPECT_EQ(RT().FindByPath("One shot audio"), nullptr);
    EXPECT_EQ(AudioSource::PlayClipAtPoint(nullptr, {0, 0, 0}), nullptr);
}

TEST_F(AudioSourceTest, DisablingStopsAndSourcesMadeBeforeTheSystemAreAdopted) {
    AudioSource* s = Source("S");
    s->clip = second;
    s->Play();
    s->SetEnabled(false);
    EXPECT_FALSE(s->IsPlaying());
    s->SetEnabled(true);

    audio.reset();
    s->Play(); // no system: it keeps its state, nothing advances
    // Twice the clip's length passes, yet without a system the source neither advances nor ends.
    Step(120);
    EXPECT_TRUE(s->IsPlaying());
    audio = std::make_unique<Engine::AudioSystem>(RT());
    EXPECT_EQ(Voices().size(), 1u);
    // The new system plays the whole second, since no time was counted while there was none.
    Step(60);
    EXPECT_FALSE(s->IsPlaying());
}

} // namespace
