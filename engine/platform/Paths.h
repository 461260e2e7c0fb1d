#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Where the game's files live on this machine. Thread-safe.
class Paths {
 public:
  // The packaged read-only content: the SetAssetsDir override, else $SQUADSURGE_ASSETS, else
  // <executable dir>/../assets when it exists, else SQUADSURGE_DEFAULT_ASSETS_DIR when compiled in.
  // Empty (and an error logged once) when none applies.
  static std::filesystem::path AssetsDir();
  // Overrides AssetsDir(); an empty path removes the override.
  static void SetAssetsDir(std::filesystem::path dir);

  // The writable folder for saves and settings: the SetPersistentDataDir override, else
  // $XDG_DATA_HOME/squadsurge, else $HOME/.local/share/squadsurge. Created on first use; a failure
  // to create it is logged, not thrown.
  static std::filesystem::path PersistentDataDir();
  // Overrides PersistentDataDir(); an empty path removes the override.
  static void SetPersistentDataDir(std::filesystem::path dir);

  // The product's display name.
  static std::string_view ProductName();

  // The folder holding the running executable (empty if the system does not say).
  static std::filesystem::path ExecutableDir();

  // An asset's file path inside AssetsDir(); nullopt (and an error logged) when the relative path
  // is absolute or climbs out of the folder.
  static std::optional<std::filesystem::path> AssetPath(std::string_view relativePath);
  // An asset's file:// URL, percent-encoded; empty (and an error logged) when AssetPath refuses it.
  static std::string AssetUrl(std::string_view relativePath);
  // The file:// URL of a path (made absolute first), percent-encoded.
  static std::string FileUrl(const std::filesystem::path& path);

  // baseDir/relative when relative stays inside baseDir; nullopt for an absolute path, a path that
  // climbs out with "..", or one holding a NUL. The check is lexical: symlinks are not followed.
  static std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& baseDir,
                                                            const std::filesystem::path& relative);
};

}  // namespace engine
