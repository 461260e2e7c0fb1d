#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/Log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests assert log lines through LogRecorder; the console stays quiet unless asked for.
  if (!std::getenv("SQUADSURGE_TEST_LOG")) engine::Log::SetConsoleLevel(engine::LogLevel::Off);
  return RUN_ALL_TESTS();
}
