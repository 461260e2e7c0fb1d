#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

namespace engine {

class AudioClip;

// Plays sounds for a scene object on the current AudioDevice: one main clip (music, a loop)
// started with Play, plus any number of overlapping one-shots (effects) from PlayOneShot.
// Everything it plays stops when the component is disabled, its object deactivated or
// destroyed. Main thread only.
class AudioSource : public Component {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  // The main clip. Setting a different clip stops the main clip if it plays; one-shots go on.
  void SetClip(std::shared_ptr<const AudioClip> clip);
  const std::shared_ptr<const AudioClip>& Clip() const { return m_clip; }

  // Volume 0..1 (clamped; NaN is 0), applied at once to the main clip and the one-shots playing.
  float Volume() const { return m_volume; }
  void SetVolume(float volume);

  // Whether Play loops the main clip; a change applies from the next Play.
  bool Loop() const { return m_loop; }
  void SetLoop(bool loop) { m_loop = loop; }

  // Starts the main clip from its beginning, ending the one this source was playing. Refused with
  // a warning while the component is disabled or its object inactive; does nothing without a clip.
  void Play();
  // Ends the main clip and every one-shot of this source.
  void Stop();
  // Holds the main clip and the one-shots playing now; IsPlaying is false while held.
  void Pause();
  // Lets what Pause held go on.
  void UnPause();
  // Plays clip once, overlapping whatever plays, at Volume() × volumeScale; it does not touch the
  // main clip. Refused like Play.
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

  // True while anything of this source sounds: the main clip (always while it loops) or a
  // one-shot. Held sounds do not count.
  bool IsPlaying() const;
  // True while the main clip alone sounds.
  bool IsClipPlaying() const;
  // Whether Pause holds something.
  bool IsPaused() const;
  // One-shots of this source that have not ended (held ones included).
  int ActiveOneShotCount() const;

  // Stops everything this source plays.
  void OnDisable() override;

 private:
  struct OneShot {
    VoiceId voice;
    float volumeScale = 1.0f;
    bool paused = false;
  };

  bool CanPlay(const char* what) const;
  void DropEndedOneShots();

  std::shared_ptr<const AudioClip> m_clip;
  float m_volume = 1.0f;
  bool m_loop = false;
  VoiceId m_voice;
  bool m_voicePaused = false;
  std::vector<OneShot> m_oneShots;
};

}  // namespace engine
