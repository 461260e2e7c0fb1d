/*
 * Starts one named background tune from Start, loading it first when the sound manager does not
 * have it yet, and fading it in.
 */
#include "game/maingame/MainGameMusic.h"

#include "engine/scene/ComponentRegistry.h"
#include "framework/sound/SoundManager.h"

void MainGameMusic::Start() {
  Orvane::SoundManager* sound = Orvane::SoundManager::Instance();
  // With no sound manager or an empty _MusicName, nothing is loaded or played.
  if (!sound || _MusicName.empty()) return;
  // PlayBGM alone would ask for an .mp3; loading first names the file that ships.
  if (!sound->IsExistBGM(_MusicName)) Orvane::SoundManager::LoadBGM(_MusicName, _FileExtension);
  if (Orvane::SoundManager::IsPlayBGM(_MusicName)) return;
  Orvane::SoundManager::PlayBGM(_MusicName, _FadeInTime);
}

void MainGameMusic::Describe(engine::ComponentType<MainGameMusic>& type) {
  type.Field("_MusicName", &MainGameMusic::_MusicName)
      .Field("_FileExtension", &MainGameMusic::_FileExtension)
      .Field("_FadeInTime", &MainGameMusic::_FadeInTime);
}
