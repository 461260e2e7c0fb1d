/*
 * Checks which paths ReadRegularFile reads and which it turns away, using real files, a link,
 * folders and a FIFO in a temporary folder. A result carries a status, the bytes and an error
 * text, and the tests check that these agree: a successful read has an empty error, and a failed
 * one in the table has no bytes. Error texts are matched by their leading path and a fragment, not
 * word for word.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/platform/PlatformTestSupport.h"
#include "engine/platform/RegularFile.h"
#include "support/SpecialFiles.h"

namespace {

namespace fs = std::filesystem;
using engine::FileReadResult;
using engine::ReadRegularFile;
using Status = FileReadResult::Status;

TEST(RegularFileTest, ReadsARegularFileByteForByteUpToTheLimit) {
  engine::test::TempDir dir;
  // The length is given because the literal holds a zero byte: four characters of 3 bytes each
  // plus 3 raw bytes make 15.
  const std::string bytes("ヘッダー\0\x01\xff", 15);
  const fs::path file = dir.Write("data.bin", bytes);
  const fs::path link = dir.Path() / "link.bin";
  fs::create_symlink(file, link);
  for (const fs::path& path : {file, link}) {
    // The limit equals the file's size, so it has to be inclusive, and the symlink has to be
    // followed to its target.
    const FileReadResult read = ReadRegularFile(path, bytes.size());
    EXPECT_EQ(read.status, Status::Read) << read.error;
    EXPECT_EQ(read.bytes, bytes);
    EXPECT_EQ(read.error, "");
  }
  // A limit of 0 still admits an empty file, since 0 bytes is not over 0.
  const FileReadResult empty = ReadRegularFile(dir.Write("empty.json", ""), 0);
  EXPECT_TRUE(empty.Ok()) << empty.error;
  EXPECT_EQ(empty.bytes, "");
}

TEST(RegularFileTest, AnythingButARegularFileWithinTheLimitIsRefusedNamingTheFile) {
  engine::test::TempDir dir;
  fs::create_directories(dir.Path() / "folder.json");
  const fs::path sparse = dir.Write("sparse.json", "");
  fs::resize_file(sparse, std::uintmax_t{2} << 30);  // 2 GiB, never read
  struct Case {
    fs::path path;
    Status status;
    std::string says;
  };
  const Case cases[] = {
      {dir.Path() / "missing.json", Status::Missing, "No such file"},
      {dir.Path() / "missing" / "inside.json", Status::Missing, "No such file"},
      {dir.Write("plain", "x") / "under-a-file.json", Status::Missing, "Not a directory"},
      {dir.Path() / "folder.json", Status::Refused, "is a folder, not a regular file"},
      {"/dev/null", Status::Refused, "is a device, not a regular file"},
      {sparse, Status::TooLarge, "2147483648 bytes, over the 1024 byte limit"},
      {dir.Write("over.json", std::string(1025, 'x')), Status::TooLarge,
       "1025 bytes, over the 1024 byte limit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    const FileReadResult read = ReadRegularFile(c.path, 1024);
    EXPECT_EQ(read.status, c.status);
    EXPECT_EQ(read.bytes, "");
    // Searching backwards from position 0 can only match at the start, so the error has to begin
    // with the path.
    EXPECT_EQ(read.error.rfind(c.path.string() + ": ", 0), 0u) << read.error;
    EXPECT_NE(read.error.find(c.says), std::string::npos) << read.error;
  }
}

TEST(RegularFileTest, AFifoIsRefusedAtOnceInsteadOfWaitedOn) {
  engine::test::TempDir dir;
  const fs::path fifo = testsupport::MakeFifo(dir.Path() / "Save" / "user_data.json");
  FileReadResult read;
  // Opening a FIFO for reading normally blocks until a writer appears, so the read runs inside a
  // helper that reports whether it waited.
  EXPECT_TRUE(testsupport::EndsWithoutWaitingOn(fifo, [&] { read = ReadRegularFile(fifo, 1024); }));
  EXPECT_EQ(read.status, Status::Refused);
  EXPECT_NE(read.error.find(fifo.string() + ": is a FIFO, not a regular file"), std::string::npos)
      << read.error;
}

}  // namespace
