/*
 * Tracks the newest live device as a stack linked through m_previous, numbers sounds across the
 * whole process, and ties Update to a runtime's frame start.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {
namespace {
AudioDevice* s_current = nullptr;
std::uint64_t s_lastSerial = 0;
}  // namespace

AudioDevice::AudioDevice() : m_previous(s_current), m_self(std::make_shared<AudioDevice*>(this)) {
  s_current = this;
}

AudioDevice::~AudioDevice() {
  // Devices must be destroyed in reverse order of creation, since only the current one hands back
  // to its predecessor.
  if (s_current == this) s_current = m_previous;
}

AudioDevice* AudioDevice::Current() { return s_current; }

// The first serial is 1, which leaves 0 to mean no sound.
std::uint64_t AudioDevice::NextSerial() { return ++s_lastSerial; }

float AudioDevice::ClampVolume(float volume) {
  if (!(volume > 0.0f)) return 0.0f;  // NaN too
  return std::min(volume, 1.0f);
}

void AudioDevice::AttachTo(Runtime& runtime) {
  std::weak_ptr<AudioDevice*> self = m_self;
  // The runtime owns the pump, so it outlives every call of it.
  runtime.AddFrameStartPump([self, &runtime] {
    if (std::shared_ptr<AudioDevice*> device = self.lock()) (*device)->Update(runtime.Clock().unscaledDeltaTime);
  });
}

}  // namespace engine
