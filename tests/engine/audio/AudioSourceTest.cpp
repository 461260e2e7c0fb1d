/*
 * Runs audio sources against a silent device in frames of 20 ms, so that every length is a whole
 * number of frames and the exact frame on which a sound ends can be checked. Most tests look at
 * both sides: what the source reports and which voices the device holds, with their position,
 * volume and pause state. A sound counts from the moment it is played and moves on only when a
 * frame runs. The last two tests leave the fixture aside and cover which device is current and
 * what happens when a device dies before its runtime.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/audio/AudioFixture.h"
#include "engine/platform/Log.h"

namespace {

using engine::AudioDevice;
using engine::AudioSource;
using engine::LogLevel;
using engine::LogRecorder;

using AudioSourceTest = AudioFixture;

TEST_F(AudioSourceTest, PlayLastsTheClipsDurationThenStops) {
  AudioSource& source = MakeSource("Music");
  source.SetClip(Clip("one_second", 1.0));
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_TRUE(source.IsClipPlaying());

  // 49 frames make 0.98 s, one short of the end. The 50th brings the clip to 1.0 s, and it must
  // end on that frame, not on the one after.
  Frames(49);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(VoiceOf("Sound/Test/one_second.wav").position, 0.98, 1e-9);
  Frames(1);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_FALSE(source.IsClipPlaying());
  EXPECT_TRUE(device.Voices().empty()) << "the channel is freed";
}

TEST_F(AudioSourceTest, LoopKeepsPlayingUntilStopped) {
  AudioSource& source = MakeSource("Music");
  source.SetClip(Clip("half_second", 0.5));
  source.SetLoop(true);
  source.Play();
  Frames(260);  // 5.2 s: ten times round and 0.2 s into the eleventh
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(VoiceOf("Sound/Test/half_second.wav").position, 0.2, 1e-6);

  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(device.Voices().empty());
  // A further frame must not start the stopped loop again.
  Frames(1);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsTheClipFromItsBeginning) {
  AudioSource& source = MakeSource("Music");
  source.SetClip(Clip("one_second", 1.0));
  source.Play();
  Frames(30);
  // The clip is at 0.6 s here and starts over from zero.
  source.Play();
  EXPECT_EQ(device.Voices().size(), 1u) << "the first play gave way to the second";
  Frames(30);  // 1.2 s since the first play
  EXPECT_TRUE(source.IsPlaying());
  // 50 frames since the second Play, so the clip ends a full second after the restart.
  Frames(20);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, SoundsRunOnUnscaledTime) {
  // With a time scale of 0 the scaled time stands still, yet the device clock still has to reach
  // 1.0 s after 50 frames.
  runtime.Settings().timeScale = 0.0;  // the game is paused; its music is not
  AudioSource& source = MakeSource("Music");
  source.SetClip(Clip("one_second", 1.0));
  source.Play();
  Frames(50);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_NEAR(device.Clock(), 1.0, 1e-9);
}

// A clip of zero length is over at once: Play takes no channel, and no frame is needed to clear it
// away.
TEST_F(AudioSourceTest, AnEmptyClipPlaysNothing) {
  AudioSource& source = MakeSource("Music");
  source.SetClip(Clip("empty", 0.0));
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(device.Voices().empty());
}

TEST_F(AudioSourceTest, VolumeIsClampedAndAppliedToWhatPlays) {
  struct Case {
    float set;
    float expected;
  };
  // NaN needs its own case because comparisons with it are false, so a plain clamp could let it
  // through. It has to end up as silence.
  const std::vector<Case> cases = {{0.25f, 0.25f}, {-0.5f, 0.0f}, {3.0f, 1.0f}, {1.0f, 1.0f},
                                   {0.0f, 0.0f},   {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  AudioSource& source = MakeSource("Music");
  source.SetClip(Clip("music", 10.0));
  source.SetLoop(true);
  source.Play();
  for (const Case& c : cases) {
    source.SetVolume(c.set);
    EXPECT_FLOAT_EQ(source.Volume(), c.expected) << "set " << c.set;
    EXPECT_FLOAT_EQ(VoiceOf("Sound/Test/music.wav").volume, c.expected) << "set " << c.set;
  }
}

// The volume is set before there is a clip or a voice, so it must be kept in the source and handed
// over when playing starts.
TEST_F(AudioSourceTest, PlayStartsAtTheSourceVolume) {
  AudioSource& source = MakeSource("Music");
  source.SetVolume(0.3f);
  source.SetClip(Clip("music", 10.0));
  source.Play();
  EXPECT_FLOAT_EQ(VoiceOf("Sound/Test/music.wav").volume, 0.3f);
}

TEST_F(AudioSourceTest, OneShotsPlayAtSourceVolumeTimesScaleAndFollowVolumeChanges) {
  AudioSource& source = MakeSource("Effects");
  source.SetVolume(0.5f);
  source.PlayOneShot(Clip("soft", 1.0), 0.5f);
  source.PlayOneShot(Clip("loud", 1.0), 4.0f);
  // 0.5 x 0.5 gives 0.25, while 0.5 x 4 gives 2 and is cut to 1.
  EXPECT_FLOAT_EQ(VoiceOf("Sound/Test/soft.wav").volume, 0.25f);
  EXPECT_FLOAT_EQ(VoiceOf("Sound/Test/loud.wav").volume, 1.0f) << "the product is capped";

  source.SetVolume(0.8f);
  EXPECT_FLOAT_EQ(VoiceOf("Sound/Test/soft.wav").volume, 0.4f);
  // 0.1 x 4 gives 0.4, which shows that the cap applies to the product and the scale of 4 is kept
  // as passed. Had the scale been cut to 1, the result would be 0.1.
  source.SetVolume(0.1f);
  EXPECT_FLOAT_EQ(VoiceOf("Sound/Test/loud.wav").volume, 0.4f);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndEndOnTheirOwn) {
  AudioSource& source = MakeSource("Effects");
  // A shot lasts 5 frames. The three start at frames 0, 2 and 4 and so end at frames 5, 7 and 9,
  // which the counts below follow.
  const auto shot = Clip("shot", 0.1);
  source.PlayOneShot(shot);
  Frames(2);
  source.PlayOneShot(shot);
  Frames(2);
  source.PlayOneShot(shot);
  EXPECT_EQ(source.ActiveOneShotCount(), 3);
  EXPECT_EQ(device.Voices().size(), 3u);
  EXPECT_TRUE(source.IsPlaying()) << "IsPlaying covers one-shots";
  EXPECT_FALSE(source.IsClipPlaying());

  Frames(1);  // 0.1 s since the first
  EXPECT_EQ(source.ActiveOneShotCount(), 2);
  Frames(2);
  EXPECT_EQ(source.ActiveOneShotCount(), 1);
  EXPECT_TRUE(source.IsPlaying());
  Frames(2);
  EXPECT_EQ(source.ActiveOneShotCount(), 0);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsLeaveTheMainClipAlone) {
  AudioSource& source = MakeSource("Music");
  source.SetClip(Clip("music", 2.0));
  source.Play();
  Frames(10);
  source.PlayOneShot(Clip("shot", 0.1));
  EXPECT_TRUE(source.IsClipPlaying());
  // 10 frames of 20 ms.
  EXPECT_NEAR(VoiceOf("Sound/Test/music.wav").position, 0.2, 1e-9) << "the main clip was not restarted";
  Frames(5);
  EXPECT_EQ(source.ActiveOneShotCount(), 0);
  EXPECT_TRUE(source.IsClipPlaying());

  // And Play restarts the main clip without cutting a one-shot short.
  source.PlayOneShot(Clip("shot", 0.1));
  // A restart replaces only the main voice; the one-shot from the line above keeps its own.
  source.Play();
  EXPECT_EQ(source.ActiveOneShotCount(), 1);
  EXPECT_NEAR(VoiceOf("Sound/Test/music.wav").position, 0.0, 1e-12);
}

TEST_F(AudioSourceTest, StopEndsTheMainClipAndTheOneShots) {
  AudioSource& source = MakeSource("Music");
  source.SetClip(Clip("music", 2.0));
  source.Play();
  source.PlayOneShot(Clip("shot", 1.0));
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.ActiveOneShotCount(), 0);
  EXPECT_TRUE(device.Voices().empty());
}

TEST_F(AudioSourceTest, SettingAnotherClipStopsTheMainClipOnly) {
  AudioSource& source = MakeSource("Music");
  const auto first = Clip("first", 2.0);
  source.SetClip(first);
  source.Play();
  source.PlayOneShot(Clip("shot", 1.0));
  // Setting the clip that is already set must not stop it, so callers may repeat the call while it
  // plays.
  source.SetClip(first);
  EXPECT_TRUE(source.IsClipPlaying()) << "the same clip again changes nothing";
  // A different clip ends the main voice and does not start by itself, while the one-shot runs on.
  source.SetClip(Clip("second", 2.0));
  EXPECT_FALSE(source.IsClipPlaying());
  EXPECT_EQ(source.ActiveOneShotCount(), 1);
  EXPECT_EQ(source.Clip()->Name(), "second");
}

TEST_F(AudioSourceTest, PauseHoldsThePositionUntilUnPause) {
  AudioSource& source = MakeSource("Music");
  source.SetClip(Clip("one_second", 1.0));
  source.Play();
  source.PlayOneShot(Clip("shot", 0.5));
  Frames(20);
  // Pausing takes in the one-shots as well: the main clip stands at 0.4 s and the shot has 0.1 s
  // to go.
  source.Pause();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(source.IsPaused());
  // Five seconds pass, far longer than either sound has left, without moving them.
  Frames(250);
  EXPECT_NEAR(VoiceOf("Sound/Test/one_second.wav").position, 0.4, 1e-9);
  // A paused one-shot still counts as active, although IsPlaying is false during the pause.
  EXPECT_EQ(source.ActiveOneShotCount(), 1);

  source.UnPause();
  EXPECT_FALSE(source.IsPaused());
  Frames(5);  // the one-shot had 0.1 s left
  EXPECT_EQ(source.ActiveOneShotCount(), 0);
  // The main clip goes from 0.5 s to 0.98 s here, and the next frame ends it at 1.0 s.
  Frames(24);
  EXPECT_TRUE(source.IsPlaying());
  Frames(1);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, DeactivatingTheObjectStopsEverything) {
  engine::SceneObject& parent = engine::CreateObject("Sounds");
  AudioSource& source = MakeSource("Music", &parent);
  source.SetClip(Clip("music", 2.0));
  source.SetLoop(true);
  source.Play();
  source.PlayOneShot(Clip("shot", 1.0));

  // The source sits on a child object, so this also checks that deactivating a parent reaches the
  // sources below it, without waiting for a frame.
  parent.SetActive(false);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(device.Voices().empty());

  parent.SetActive(true);
  Frames(1);
  EXPECT_FALSE(source.IsPlaying()) << "reactivation does not resume";
  // The clip is still set after the round trip, so one Play is enough.
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, DisablingOrDestroyingStopsEverything) {
  AudioSource& disabled = MakeSource("Disabled");
  AudioSource& destroyedWithObject = MakeSource("DestroyedObject");
  AudioSource& destroyed = MakeSource("DestroyedComponent");
  for (AudioSource* source : {&disabled, &destroyedWithObject, &destroyed}) {
    source->SetClip(Clip(source->Name(), 2.0));
    source->Play();
    source->PlayOneShot(Clip(source->Name() + "_shot", 2.0));
  }
  // Three sources with a main clip and a one-shot each. Without all six playing, the empty list
  // below would prove little.
  ASSERT_EQ(device.Voices().size(), 6u);

  disabled.SetEnabled(false);
  EXPECT_FALSE(disabled.IsPlaying());
  // One source goes with its whole object, the other as a component alone. Both must fall silent
  // at the call itself, before the next frame frees them, and neither reference may be used after
  // that frame.
  engine::Destroy(destroyedWithObject.Owner());
  engine::Destroy(destroyed);
  EXPECT_TRUE(device.Voices().empty());
  Frames(1);  // frees them
  EXPECT_TRUE(device.Voices().empty());
}

TEST_F(AudioSourceTest, PlayingWhileInactiveIsRefusedWithAWarning) {
  AudioSource& source = MakeSource("Music");
  source.SetClip(Clip("music", 2.0));
  source.Owner().SetActive(false);
  LogRecorder log;
  source.Play();
  source.PlayOneShot(Clip("shot", 1.0));
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(device.Voices().empty());
  // One warning for each refused call, main clip and one-shot alike, and the text names the object
  // so that it can be found in the scene.
  EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 2u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Music\""));
}

// A channel number alone does not identify a sound, because it is handed out again once the sound
// ends. The first source's voice is over, and nothing done through it may touch the newcomer on
// the same channel.
TEST_F(AudioSourceTest, AVoiceThatEndedNeverReachesTheSoundOnItsReusedChannel) {
  AudioSource& first = MakeSource("First");
  AudioSource& second = MakeSource("Second");
  first.SetClip(Clip("short", 0.1));
  first.Play();
  const int firstChannel = device.Voices().at(0).voice.channel;
  // 0.1 s, just enough for the short clip to end and free its channel.
  Frames(5);
  second.SetClip(Clip("long", 5.0));
  second.Play();
  // An ASSERT, because on different channels the checks below would pass without testing anything.
  ASSERT_EQ(VoiceOf("Sound/Test/long.wav").voice.channel, firstChannel) << "the freed channel is reused";

  // Each of these calls would show on the second sound if it got through: a lower volume, a pause,
  // or silence.
  first.SetVolume(0.1f);
  first.Pause();
  first.Stop();
  EXPECT_TRUE(second.IsPlaying());
  EXPECT_FLOAT_EQ(VoiceOf("Sound/Test/long.wav").volume, 1.0f);
  EXPECT_FALSE(VoiceOf("Sound/Test/long.wav").paused);
  EXPECT_FALSE(first.IsPlaying());
}

TEST_F(AudioSourceTest, WhenEveryChannelIsBusyANewSoundIsDroppedWithAWarning) {
  AudioSource& source = MakeSource("Effects");
  const auto shot = Clip("shot", 0.1);
  for (int i = 0; i < AudioDevice::kChannelCount; ++i) source.PlayOneShot(shot);
  LogRecorder log;
  source.PlayOneShot(shot);
  // The sound that found no channel is not counted, and none of those playing was cut off to make
  // room for it.
  EXPECT_EQ(source.ActiveOneShotCount(), AudioDevice::kChannelCount);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "all 32 channels are busy: 'Sound/Test/shot.wav'"));

  // All the shots started on the same frame and last 5 frames, so every channel comes free
  // together.
  Frames(5);
  source.PlayOneShot(shot);
  EXPECT_EQ(source.ActiveOneShotCount(), 1) << "ended sounds free their channels";
}

TEST(AudioDeviceTest, TheLatestLivingDeviceIsCurrent) {
  // Needs every device of earlier tests to be gone; a fixture's device dies with its test.
  EXPECT_EQ(AudioDevice::Current(), nullptr);
  {
    engine::SilentAudioDevice outer;
    EXPECT_EQ(AudioDevice::Current(), &outer);
    {
      engine::SilentAudioDevice inner;
      EXPECT_EQ(AudioDevice::Current(), &inner);
    }
    // When the inner device dies, the one before it becomes current again, so the devices have to
    // be tracked as a stack and not in a single slot.
    EXPECT_EQ(AudioDevice::Current(), &outer);
  }
  EXPECT_EQ(AudioDevice::Current(), nullptr);
}

// The reverse of the fixture's order, where the device outlives the runtime. Here the attachment
// must lapse with the device, and the runtime must still be able to run frames.
TEST(AudioDeviceTest, ADeviceThatDiesBeforeItsRuntimeIsNoLongerPumped) {
  engine::Runtime runtime;
  {
    engine::SilentAudioDevice device;
    device.AttachTo(runtime);
    runtime.RunFrame(0.5);
    EXPECT_DOUBLE_EQ(device.Clock(), 0.5);
  }
  // Likely at the very address of the dead one: a pump holding a plain pointer would move it.
  engine::SilentAudioDevice later;
  runtime.RunFrame(0.5);
  // This device was never attached, so its clock may move only through a leftover link to the dead
  // one.
  EXPECT_DOUBLE_EQ(later.Clock(), 0.0);
}

}  // namespace
