#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

// A runtime with one loaded scene and a silent device pumped at each frame start, advanced by
// frames of 20 ms.
class AudioFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 0.02;

  AudioFixture() {
    runtime.RegisterScene("Main", [](engine::Scene&) { return true; });
    runtime.LoadSceneNow("Main");
    device.AttachTo(runtime);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) runtime.RunFrame(kFrame);
  }

  static std::shared_ptr<const engine::AudioClip> Clip(const std::string& name, double seconds) {
    return std::make_shared<const engine::AudioClip>("Sound/Test/" + name + ".wav", seconds);
  }

  engine::AudioSource& MakeSource(const std::string& name, engine::SceneObject* parent = nullptr) {
    return *engine::CreateObject(name, parent).AddComponent<engine::AudioSource>();
  }

  // The one voice of the device playing key; fails the test when there is not exactly one.
  engine::VoiceState VoiceOf(const std::string& key) const {
    int found = 0;
    engine::VoiceState state;
    for (const engine::VoiceState& voice : device.Voices()) {
      if (voice.clipKey == key) {
        state = voice;
        ++found;
      }
    }
    EXPECT_EQ(found, 1) << "voices playing " << key;
    return state;
  }

  engine::SilentAudioDevice device;  // outlives the runtime, whose shutdown still stops sources
  engine::Runtime runtime;
};
