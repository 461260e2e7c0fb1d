/*
 * Puts special files and links where the user's save or its temporary belongs, then checks that
 * loading does not hang, that a usable save is written and that a linked file stays unchanged. The
 * stores take a runner driven by hand, so loads and saves happen only inside RunAll and are
 * finished when it returns.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "DataTestSupport.h"
#include "engine/platform/Log.h"
#include "game/data/GDDUserData.h"
#include "game/data/UserDataJson.h"
#include "support/SpecialFiles.h"

// The user's save must survive what may be planted in the data folder: special files in place of
// the save, and links in place of its temporary.
namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::LogRecorder;

class UserDataFileSafetyTest : public ::testing::Test {
 protected:
  // The data folder's path is formed from the temporary folder and then used for the path setting,
  // so these members must stay declared in this order.
  UserDataFileSafetyTest() : dataDir(folder.Path() / "data"), persistent(dataDir) {}

  fs::path FilePath() const { return dataDir / "Save" / "user_data.json"; }

  datatest::TempFolder folder;
  fs::path dataDir;
  datatest::ScopedPersistentDir persistent;
  datatest::ManualRunner runner;
};

TEST_F(UserDataFileSafetyTest, ASpecialFileInPlaceOfTheSaveIsRefusedKeptAsideAndTheDefaultsWritten) {
  const std::vector<std::pair<std::string, std::function<void()>>> plants{
      {"is a FIFO, not a regular file", [&] { testsupport::MakeFifo(FilePath()); }},
      {"is a folder, not a regular file", [&] { fs::create_directories(FilePath()); }},
  };
  for (const auto& [says, plant] : plants) {
    SCOPED_TRACE(says);
    fs::remove_all(dataDir);
    plant();
    LogRecorder log;
    // A plain open of a FIFO for reading waits until some writer opens it, so a load that just
    // opened the path could block here forever.
    EXPECT_TRUE(testsupport::EndsWithoutWaitingOn(FilePath(), [&] {
      GDDUserData store(runner.Runner());
      store.Build();
      // Also runs jobs that other jobs submit, so the defaults are on disk before the checks
      // below.
      runner.RunAll();
      EXPECT_FALSE(store.IsRunning());
      EXPECT_FALSE(store.IsLoadCompleted());
    }));
    EXPECT_TRUE(log.Contains(LogLevel::Error, FilePath().string() + ": " + says))
        << ::testing::PrintToString(log.Lines());
    // Looks at the entry itself without following links, so a link to a regular file would not
    // pass.
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(FilePath())));
    EXPECT_EQ(datatest::ReadAll(FilePath()), UserDataJson::Write(UserDataInfo{}));
  }
}

TEST_F(UserDataFileSafetyTest, ALinkPlantedAsTheSavesTemporaryIsNotWrittenThrough) {
  {
    // A first store leaves a normal save behind and creates the Save folder, which must exist
    // before the link can be placed in it.
    GDDUserData store(runner.Runner());
    store.Build();
    runner.RunAll();
  }
  const fs::path victim = folder.Write("elsewhere/victim.txt", "untouched");
  fs::create_symlink(victim, fs::path(FilePath().string() + ".tmp"));
  GDDUserData store(runner.Runner());
  store.Build();
  runner.RunAll();
  store.SetCountry("JP");
  store.Save();
  runner.RunAll();
  EXPECT_EQ(datatest::ReadAll(victim), "untouched");
  ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(FilePath()))) << "the save must not become the link";
  std::vector<std::string> problems;
  std::string error;
  const std::optional<UserDataInfo> saved =
      UserDataJson::Read(datatest::ReadAll(FilePath()).value_or(""), problems, error);
  ASSERT_TRUE(saved) << error;
  // The new country proves that the second save really happened, so the victim is not unchanged
  // merely because nothing was written.
  EXPECT_EQ(saved->country, "JP");
}

}  // namespace
