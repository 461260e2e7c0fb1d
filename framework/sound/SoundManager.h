/*
 * Keeps the state behind music and sound effect playback for the whole process. Two lists hold the
 * loaded entries, currentBgm and fadeoutBgm mark the tracks that need work each frame, and one
 * audio source serves the effects. Callers use the static functions, each of which has a private
 * instance counterpart with a leading underscore that can reach this state.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "framework/core/SingletonBehaviour.h"
#include "framework/sound/SoundBGM.h"
#include "framework/sound/SoundSE.h"

namespace engine {
template <class T>
class ComponentType;
}

namespace Orvane {

// Plays background music and sound effects by name. A name becomes the asset key
// "{folder}/{name}.{extension}"; clips load on first use and stay for the process.
class SoundManager : public SingletonBehaviour<SoundManager> {
 public:
  // --- Static operations on the instance ------------------------------------------------------
  static void LoadBGM(const std::string& fileName, const std::string& fileExtension = "mp3");
  static void PlayBGM(const std::string& fileName, float fadeInTime = 0.0f, float fadeOutTime = 0.0f);
  static void PauseBGM();
  static void ResumeBGM();
  static void StopBGM(float fadeOutTime = 0.0f);
  static void SetVolumeBGM(float vol);
  static bool IsPlayBGM(const std::string& fileName);
  // With the default folder and extension, "hit" stands for the key "Sound/SE/hit.wav". Music
  // defaults to "mp3" instead, so a file in another format needs its extension given at load time.
  static std::shared_ptr<SoundSE> LoadSE(const std::string& fileName, const std::string& fileExtension = "wav");
  static void PlaySE(const std::string& fileName);
  static void SetVolumeSE(float vol);

  // --- Instance operations ----------------------------------------------------------------
  bool IsLoading() const;
  // Replaces only the folder text and leaves entries already in soundBgmList alone, so set it
  // before the first load. The key format adds the slash after the folder, so pass the path
  // without a trailing one.
  void SetBgmResourcePath(std::string path) { _BgmResourcePath = std::move(path); }
  void SetSeResourcePath(std::string path) { _SeResourcePath = std::move(path); }
  bool IsExistBGM(const std::string& fileName) const;
  bool IsExistSE(const std::string& fileName) const;
  float VolumeBGM() const { return volumeBgm; }
  float VolumeSE() const { return volumeSe; }
  // A reference to the live list, not a snapshot: adding an entry can invalidate iterators taken
  // from it.
  const std::vector<std::shared_ptr<SoundBGM>>& BgmList() const { return soundBgmList; }
  // A plain pointer that passes on no ownership; check it for null before use.
  engine::AudioSource* SeSource() const { return seAudioSource.Get(); }

  void Awake() override;
  // Every frame: the current BGM, then the one fading out (once, when they are the same).
  void Update() override;

  static void Describe(engine::ComponentType<SoundManager>& type);

 private:
  std::shared_ptr<SoundBGM> _LoadBGM(const std::string& fileName, const std::string& fileExtension);
  void _PlayBGM(const std::string& fileName, float fadeInTime, float fadeOutTime);
  void _PauseBGM();
  void _ResumeBGM();
  void _StopBGM(float fadeOutTime);
  void _SetVolumeBGM(float vol);
  bool _IsPlayBGM(const std::string& fileName) const;
  std::shared_ptr<SoundSE> _LoadSE(const std::string& fileName, const std::string& fileExtension);
  void _PlaySE(const std::string& fileName);
  void _SetVolumeSE(float vol);
  std::shared_ptr<SoundBGM> FindBGM(const std::string& fileName) const;
  std::shared_ptr<SoundSE> FindSE(const std::string& fileName) const;

  static constexpr const char* RootSoundObjName = "RootSoundObj";
  std::string _SeResourcePath = "Sound/SE";
  std::string _BgmResourcePath = "Sound/BGM";
  // Entries are shared pointers, so currentBgm and fadeoutBgm can refer to the same objects as
  // this list.
  std::vector<std::shared_ptr<SoundBGM>> soundBgmList;
  std::vector<std::shared_ptr<SoundSE>> soundSeList;
  engine::Ref<engine::SceneObject> rootSoundObj;
  engine::Ref<engine::AudioSource> seAudioSource;
  std::shared_ptr<SoundBGM> currentBgm;
  std::shared_ptr<SoundBGM> fadeoutBgm;
  float volumeSe = 1.0f;
  float volumeBgm = 1.0f;
};

}  // namespace Orvane
