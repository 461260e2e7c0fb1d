#pragma once

#include <string>

namespace Orvane {

// What the music and effect entries of the sound manager share: the name and the load flags.
class BaseSoundResource {
 public:
  static constexpr float VolumeMin = 0.0f;
  static constexpr float VolumeMax = 1.0f;

  explicit BaseSoundResource(std::string name) : musicName(std::move(name)) {}
  virtual ~BaseSoundResource() = default;

  const std::string& MusicName() const { return musicName; }
  bool IsLoading() const { return isLoading; }
  bool IsBuild() const { return isBuild; }

 protected:
  BaseSoundResource() = default;

  std::string musicName;
  bool isLoading = false;
  bool isBuild = false;
};

}  // namespace Orvane
