/*
 * Tests how Paths finds the asset and save folders and turns relative names into paths and file
 * URLs. Each of the two lookups tries its sources in a fixed order, from an explicit override
 * through environment variables to a default. Relative names must stay inside their folder:
 * otherwise ResolveInside and AssetPath yield nullopt and AssetUrl an empty string. Overrides and
 * environment variables are process-wide, so the fixture isolates each test and gives it a
 * temporary home.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "PlatformTestSupport.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnvironment;
using test::TempDir;

// Clears the overrides and the environment the lookups read, and restores them afterwards.
class PathsTest : public ::testing::Test {
 protected:
  // Members are initialised before this body runs, so m_savedLevel holds the level from before it
  // is switched off.
  PathsTest() { Log::SetConsoleLevel(LogLevel::Off); }
  ~PathsTest() override {
    Paths::SetAssetsDir({});
    Paths::SetPersistentDataDir({});
    Log::SetConsoleLevel(m_savedLevel);
  }

  LogLevel m_savedLevel = Log::ConsoleLevel();
  ScopedEnvironment m_assetsEnv{"SQUADSURGE_ASSETS", std::nullopt};
  ScopedEnvironment m_xdgEnv{"XDG_DATA_HOME", std::nullopt};
  // Must stand before m_homeEnv, which uses its path. Members are destroyed in reverse order, so
  // m_homeEnv goes before the folder it points into.
  TempDir m_temp;
  ScopedEnvironment m_homeEnv{"HOME", m_temp.Path() / "home"};
};

TEST_F(PathsTest, AssetsDirPrefersOverrideThenEnvironmentThenTheFolderBesideTheExecutable) {
  const fs::path besideExe = (Paths::ExecutableDir() / ".." / "assets").lexically_normal();
  // The default is checked only where the build layout has this folder.
  if (fs::is_directory(besideExe)) {
    EXPECT_EQ(Paths::AssetsDir(), besideExe);
  }

  setenv("SQUADSURGE_ASSETS", (m_temp.Path() / "from-env").c_str(), 1);
  EXPECT_EQ(Paths::AssetsDir(), m_temp.Path() / "from-env");

  Paths::SetAssetsDir(m_temp.Path() / "override");
  EXPECT_EQ(Paths::AssetsDir(), m_temp.Path() / "override");

  Paths::SetAssetsDir({});
  EXPECT_EQ(Paths::AssetsDir(), m_temp.Path() / "from-env") << "an empty override falls back again";
}

TEST_F(PathsTest, ExecutableDirHoldsThisTestProgram) {
  const fs::path dir = Paths::ExecutableDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_TRUE(fs::is_directory(dir));
  // Ties the test to the name of its binary, so renaming that program breaks this check.
  EXPECT_TRUE(fs::exists(dir / "test_engine_platform"));
}

TEST_F(PathsTest, PersistentDataDirFollowsOverrideThenXdgThenHomeAndIsCreated) {
  const fs::path fromHome = m_temp.Path() / "home" / ".local" / "share" / "squadsurge";
  EXPECT_EQ(Paths::PersistentDataDir(), fromHome);
  EXPECT_TRUE(fs::is_directory(fromHome));

  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(Paths::PersistentDataDir(), fromHome) << "a relative XDG_DATA_HOME is invalid and ignored";

  setenv("XDG_DATA_HOME", (m_temp.Path() / "xdg").c_str(), 1);
  EXPECT_EQ(Paths::PersistentDataDir(), m_temp.Path() / "xdg" / "squadsurge");
  EXPECT_TRUE(fs::is_directory(m_temp.Path() / "xdg" / "squadsurge"));

  Paths::SetPersistentDataDir(m_temp.Path() / "saves" / "slot");
  EXPECT_EQ(Paths::PersistentDataDir(), m_temp.Path() / "saves" / "slot");
  EXPECT_TRUE(fs::is_directory(m_temp.Path() / "saves" / "slot"));
}

TEST_F(PathsTest, DataDirThatCannotBeCreatedIsLoggedNotThrown) {
  // A regular file as the parent makes creating the folder fail whatever the user's permissions,
  // even for root.
  const fs::path blocker = m_temp.Write("blocker", "a file where a folder should go");
  LogRecorder recorder;
  Paths::SetPersistentDataDir(blocker / "data");
  fs::path dir;
  EXPECT_NO_THROW(dir = Paths::PersistentDataDir());
  EXPECT_EQ(dir, blocker / "data");
  EXPECT_TRUE(recorder.Contains(LogLevel::Error, (blocker / "data").string()))
      << "the error names the folder";
}

TEST_F(PathsTest, ResolveInsideKeepsRelativePathsInsideTheirFolder) {
  const fs::path base = "/game/assets";
  struct Case {
    const char* relative;
    std::optional<fs::path> expected;
  };
  // What counts is where a path ends up, not whether it contains dots. a/b/../../c.json climbs
  // back only as far as the base and is accepted, while ui/../../etc/passwd climbs one level above
  // it and is refused. ..hidden is an ordinary name that merely begins with two dots.
  const Case cases[] = {
      {"textures/hero.png", base / "textures/hero.png"},
      {"./ui/../ui/title.png", base / "ui/title.png"},
      {"a/b/../../c.json", base / "c.json"},
      {"..hidden/file", base / "..hidden/file"},
      {"", base},
      {".", base},
      {"..", std::nullopt},
      {"../secrets.txt", std::nullopt},
      {"ui/../../etc/passwd", std::nullopt},
      {"a/./../..", std::nullopt},
      {"/etc/passwd", std::nullopt},
      {"//server/share", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.relative);
    EXPECT_EQ(Paths::ResolveInside(base, c.relative), c.expected);
  }
  // The explicit length of 11 keeps the bytes after the NUL; without it the string would end at
  // "ok" and pass as a valid name.
  EXPECT_EQ(Paths::ResolveInside(base, std::string("ok\0/../../x", 11)), std::nullopt) << "embedded NUL";
}

TEST_F(PathsTest, AssetPathAndUrlRefuseEscapesAndLogWhy) {
  Paths::SetAssetsDir(m_temp.Path());
  LogRecorder recorder;
  EXPECT_EQ(Paths::AssetPath("../outside.txt"), std::nullopt);
  EXPECT_EQ(Paths::AssetUrl("/etc/passwd"), "");
  EXPECT_TRUE(recorder.Contains(LogLevel::Error, "'../outside.txt'"));
  EXPECT_TRUE(recorder.Contains(LogLevel::Error, "'/etc/passwd'"));
  EXPECT_EQ(Paths::AssetPath("levels/1.json"), m_temp.Path() / "levels/1.json");
}

TEST_F(PathsTest, AssetUrlIsAPercentEncodedFileUrl) {
  Paths::SetAssetsDir("/opt/squad surge/assets");
  // The space becomes %20, # becomes %23 so that it does not start a fragment, and each katakana
  // character becomes its three UTF-8 bytes. Slashes stay as separators.
  EXPECT_EQ(Paths::AssetUrl("ui/タイトル #1.png"),
            "file:///opt/squad%20surge/assets/ui/%E3%82%BF%E3%82%A4%E3%83%88%E3%83%AB%20%231.png");
  // A literal % must itself be encoded, as %25, and ? as %3F, or it would begin a query.
  EXPECT_EQ(Paths::FileUrl("/a/b%c?d=e"), "file:///a/b%25c%3Fd%3De");
}

TEST_F(PathsTest, ProductNameIsTheDisplayName) { EXPECT_EQ(Paths::ProductName(), "Squad Surge"); }

}  // namespace
}  // namespace engine
