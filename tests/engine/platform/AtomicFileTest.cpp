/*
 * Checks ReplaceFileAtomically against real files in a temporary folder. A successful call must
 * leave only the new content, while a refused or failed one returns false, fills the error string
 * and keeps the old target. Several cases first put something at the target's name plus .tmp,
 * because that is the path the new content is written to before it takes the target's place.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/PlatformTestSupport.h"
#include "support/SpecialFiles.h"

namespace {

namespace fs = std::filesystem;
using engine::ReplaceFileAtomically;
using engine::test::ReadFile;

bool IsFifo(const fs::path& path) { return fs::is_fifo(fs::symlink_status(path)); }

TEST(AtomicFileTest, ReplacesTheContentAndLeavesNoTemporary) {
  engine::test::TempDir dir;
  const fs::path file = dir.Write("user_data.json", "old");
  // The leftover is longer than "new", so a temporary reused without truncation would leave its
  // tail in the result.
  dir.Write("user_data.json.tmp", "a leftover from a killed write, longer than the new content");
  std::string error;
  ASSERT_TRUE(ReplaceFileAtomically(file, "new", error)) << error;
  EXPECT_EQ(ReadFile(file), "new");
  EXPECT_FALSE(fs::exists(dir.Path() / "user_data.json.tmp"));
  // The target need not exist beforehand; a missing file is created.
  ASSERT_TRUE(ReplaceFileAtomically(dir.Path() / "fresh.json", "first", error)) << error;
  EXPECT_EQ(ReadFile(dir.Path() / "fresh.json"), "first");
}

TEST(AtomicFileTest, ALinkPlantedAsTheTemporaryIsNeverWrittenThrough) {
  engine::test::TempDir dir;
  const fs::path victim = dir.Write("elsewhere/victim.txt", "untouched");
  const fs::path file = dir.Write("Save/user_data.json", "old");
  fs::create_symlink(victim, dir.Path() / "Save" / "user_data.json.tmp");
  std::string error;
  ASSERT_TRUE(ReplaceFileAtomically(file, "new", error)) << error;
  EXPECT_EQ(ReadFile(victim), "untouched");
  // symlink_status does not follow links, so this fails if the planted link itself was renamed
  // onto the target.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << "the file must not become the planted link";
  EXPECT_EQ(ReadFile(file), "new");
}

TEST(AtomicFileTest, ATargetThatIsNotARegularFileIsRefusedAndKept) {
  engine::test::TempDir dir;
  // Opening a FIFO for writing normally blocks until a reader appears, so a call that opened the
  // target before checking its type would hang here.
  const fs::path fifo = testsupport::MakeFifo(dir.Path() / "report.fifo");
  const fs::path toDevice = dir.Path() / "report.json";
  fs::create_symlink("/dev/null", toDevice);
  fs::create_directories(dir.Path() / "folder.json");
  for (const fs::path& target : {fifo, toDevice, dir.Path() / "folder.json"}) {
    SCOPED_TRACE(target.string());
    std::string error;
    EXPECT_FALSE(ReplaceFileAtomically(target, "{}", error));
    EXPECT_NE(error.find(target.string() + ": is there but is not a regular file"), std::string::npos)
        << error;
    EXPECT_FALSE(fs::exists(target.string() + ".tmp"));
  }
  EXPECT_TRUE(IsFifo(fifo));
  // The link must survive as well, since a rename would replace the link and not the device behind
  // it.
  EXPECT_TRUE(fs::is_symlink(toDevice));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_TRUE(fs::is_directory(dir.Path() / "folder.json"));
}

TEST(AtomicFileTest, FailuresNameTheFileAndLeaveTheOldContent) {
  engine::test::TempDir dir;
  std::string error;
  EXPECT_FALSE(ReplaceFileAtomically(dir.Path() / "no-such-folder" / "file.json", "x", error));
  EXPECT_NE(error.find("no-such-folder/file.json.tmp: cannot create"), std::string::npos) << error;
  const fs::path file = dir.Write("kept.json", "old");
  fs::create_directories(dir.Path() / "kept.json.tmp" / "blocker");  // a folder that unlink cannot remove
  EXPECT_FALSE(ReplaceFileAtomically(file, "new", error));
  EXPECT_NE(error.find("kept.json.tmp: cannot create"), std::string::npos) << error;
  EXPECT_EQ(ReadFile(file), "old");
}

}  // namespace
