/*
 * Tests the Log functions through two outputs: LogRecorder, which collects formatted lines while
 * it exists, and stderr, which is filtered by the console level. Arguments fill numbered fields
 * such as {0}, and text that cannot be formatted is kept raw. The console level is global state
 * that each test may change, and it has no effect on recorders.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Log.h"

namespace engine {
namespace {

using Line = LogRecorder::Line;

// Restores the console threshold so that tests do not leak their settings into each other.
class LogTest : public ::testing::Test {
 protected:
  void TearDown() override { Log::SetConsoleLevel(m_savedLevel); }

  // Read while the fixture is constructed, before the test body can change the level.
  LogLevel m_savedLevel = Log::ConsoleLevel();
};

TEST_F(LogTest, RecordsLinesInOrderWithTheirLevels) {
  LogRecorder recorder;
  Log::Info("ステージ {0} を開始", 3);
  // Fields are picked by index, so {1} takes "A" and {0} takes "B" whatever their order in the
  // text.
  Log::Warning("{1} は {0} より前", "B", "A");
  Log::Error("保存に失敗: {0}", std::string("save.json"));

  EXPECT_EQ(recorder.Lines(), (std::vector<Line>{{LogLevel::Info, "ステージ 3 を開始"},
                                                 {LogLevel::Warning, "A は B より前"},
                                                 {LogLevel::Error, "保存に失敗: save.json"}}));
  EXPECT_EQ(recorder.Texts(LogLevel::Warning), std::vector<std::string>{"A は B より前"});
  EXPECT_TRUE(recorder.Contains(LogLevel::Error, "save.json"));
  EXPECT_FALSE(recorder.Contains(LogLevel::Info, "save.json"));
}

TEST_F(LogTest, TextWithoutArgumentsIsWrittenAsIs) {
  LogRecorder recorder;
  // With no arguments the text is not parsed at all: even {{ stays two braces instead of becoming
  // one.
  Log::Info("{not a field} {} {{");
  Log::Error("}");
  EXPECT_EQ(recorder.Lines(),
            (std::vector<Line>{{LogLevel::Info, "{not a field} {} {{"}, {LogLevel::Error, "}"}}));
}

TEST_F(LogTest, BadFormatStringLogsTheRawTextInsteadOfThrowing) {
  // With the single argument "text", index 1 has no value, the second field never closes, d does
  // not suit a string, and a lone } is invalid.
  const char* const badFormats[] = {"missing {1}", "unclosed {0", "{0:d} wrong type", "stray } brace {0}"};
  for (const char* format : badFormats) {
    SCOPED_TRACE(format);
    LogRecorder recorder;
    EXPECT_NO_THROW(Log::Warning(format, "text"));
    EXPECT_EQ(recorder.Lines(), (std::vector<Line>{{LogLevel::Warning, format}}));
  }
}

TEST_F(LogTest, RecordsOnlyWhileInstalledAndSeveralAtOnce) {
  Log::Info("before any recorder");
  LogRecorder outer;
  Log::Info("one");
  {
    LogRecorder inner;
    Log::Info("two");
    EXPECT_EQ(inner.Lines(), (std::vector<Line>{{LogLevel::Info, "two"}}));
  }
  // The inner recorder is gone by now, and the outer one must go on recording.
  Log::Info("three");
  EXPECT_EQ(outer.Lines(),
            (std::vector<Line>{{LogLevel::Info, "one"}, {LogLevel::Info, "two"}, {LogLevel::Info, "three"}}));
  outer.Clear();
  EXPECT_EQ(outer.Count(), 0u);
}

TEST_F(LogTest, RecordersHearLinesTheConsoleDoesNotPrint) {
  // Off keeps even errors from stderr, yet the recorder below still gets the line.
  Log::SetConsoleLevel(LogLevel::Off);
  EXPECT_EQ(Log::ConsoleLevel(), LogLevel::Off);
  LogRecorder recorder;
  ::testing::internal::CaptureStderr();
  Log::Error("quiet error");
  const std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(printed, "");
  EXPECT_EQ(recorder.Lines(), (std::vector<Line>{{LogLevel::Error, "quiet error"}}));
}

TEST_F(LogTest, ConsolePrintsLevelAndTimeAtOrAboveItsThreshold) {
  Log::SetConsoleLevel(LogLevel::Warning);
  ::testing::internal::CaptureStderr();
  Log::Info("hidden info");
  Log::Warning("見える警告 {0}", 7);
  const std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(printed.find("hidden info"), std::string::npos);
  // The pattern checks the shape of the time, not its value, followed by the level name in
  // brackets.
  EXPECT_TRUE(
      ::testing::internal::RE::PartialMatch(printed, R"(\[[0-9]+:[0-9]+:[0-9]+\.[0-9]+\] \[warning\] )"))
      << printed;
  EXPECT_NE(printed.find("見える警告 7"), std::string::npos) << printed;
}

TEST_F(LogTest, LinesFromManyThreadsAreAllRecordedInEachThreadsOrder) {
  constexpr int kThreads = 4;
  constexpr int kLinesPerThread = 200;
  Log::SetConsoleLevel(LogLevel::Off);
  LogRecorder recorder;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kLinesPerThread; ++i) {
        Log::Info("{0} {1}", t, i);
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  const std::vector<Line> lines = recorder.Lines();
  // Four threads with 200 lines each must give 800. ASSERT stops here, since a lost line would
  // make the order check below misleading.
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLinesPerThread));
  // Lines of different threads may interleave freely, so each thread has its own counter, and its
  // lines must come as 0, 1, 2 and so on.
  std::vector<int> nextIndex(kThreads, 0);
  for (const Line& line : lines) {
    int thread = -1;
    int index = -1;
    ASSERT_EQ(std::sscanf(line.text.c_str(), "%d %d", &thread, &index), 2) << line.text;
    // The range is checked before the number is used as an index into nextIndex.
    ASSERT_GE(thread, 0);
    ASSERT_LT(thread, kThreads);
    EXPECT_EQ(index, nextIndex[thread]++) << "out of order for thread " << thread;
  }
}

TEST(LogLevelName, NamesEachLevel) {
  EXPECT_STREQ(LevelName(LogLevel::Info), "info");
  EXPECT_STREQ(LevelName(LogLevel::Warning), "warning");
  EXPECT_STREQ(LevelName(LogLevel::Error), "error");
  EXPECT_STREQ(LevelName(LogLevel::Off), "off");
}

}  // namespace
}  // namespace engine
