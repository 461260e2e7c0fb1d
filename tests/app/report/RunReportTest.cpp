#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "app/RunReport.h"
#include "engine/platform/Log.h"
#include "support/SpecialFiles.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(RunReportTest, ReplacesAnEarlierReport) {
  testsupport::TempFolder dir;
  const fs::path file = dir.Write("report.json", "an earlier run's report");
  app::RunReport report;
  report.SetFrames(12, 0.2);
  ASSERT_TRUE(report.WriteTo(file));
  EXPECT_EQ(nlohmann::json::parse(ReadAll(file))["frames"], 12);
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

// `--report /dev/null` must not turn the device into a regular file: a target that is there but is
// not a regular file is refused, with an error naming it (the run then exits 1).
TEST(RunReportTest, ATargetThatIsNotARegularFileIsRefusedAndKept) {
  testsupport::TempFolder dir;
  const fs::path fifo = testsupport::MakeFifo(dir.Path() / "report.fifo");
  const fs::path toDevice = dir.Path() / "null.json";
  fs::create_symlink("/dev/null", toDevice);
  for (const fs::path& target : {fifo, toDevice}) {
    SCOPED_TRACE(target.string());
    engine::LogRecorder log;
    EXPECT_FALSE(app::RunReport().WriteTo(target));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "[Report] cannot write the report file: " + target.string()))
        << ::testing::PrintToString(log.Lines());
  }
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
  EXPECT_TRUE(fs::is_symlink(toDevice));
}

}  // namespace
