#pragma once

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace devicetest {

// Runs the body, then ends the process at once: status 1, with the failed expectations on
// stderr (which the parent shows), when any failed.
template <typename Body>
[[noreturn]] void RunAndExit(Body& body) {
  ::testing::TestPartResultArray results;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
    body();
  }
  int failures = 0;
  for (int i = 0; i < results.size(); ++i) {
    const ::testing::TestPartResult& result = results.GetTestPartResult(i);
    if (!result.failed()) continue;
    ++failures;
    std::fprintf(stderr, "%s:%d: %s\n", result.file_name() ? result.file_name() : "?", result.line_number(),
                 result.message());
  }
  std::fflush(nullptr);
  std::_Exit(failures == 0 ? 0 : 1);
}

}  // namespace devicetest

// Runs the statements in a fresh copy of this test binary (re-executed, not merely forked, as a
// Java VM may be running here): there nothing has vibrated yet and each once-per-process set-up
// still lies ahead. Expectations inside are checked in the copy; its failures are shown here and
// fail the test. Use EXPECT_*, not ASSERT_*, inside.
#define EXPECT_IN_FRESH_PROCESS(...)                                                          \
  do {                                                                                        \
    GTEST_FLAG_SET(death_test_style, "threadsafe");                                           \
    auto freshProcessBody = [&] { __VA_ARGS__; };                                             \
    EXPECT_EXIT(::devicetest::RunAndExit(freshProcessBody), ::testing::ExitedWithCode(0), "") \
        << "expectations failed in the fresh process";                                        \
  } while (false)
