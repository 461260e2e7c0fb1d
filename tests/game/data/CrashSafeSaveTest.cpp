#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "DataTestSupport.h"
#include "game/data/GDDBuilder.h"
#include "game/data/UserDataJson.h"

namespace {

namespace fs = std::filesystem;

int KillCount() {
  const char* longRun = std::getenv("SQUADSURGE_LONG_TESTS");
  return longRun && std::string(longRun) == "1" ? 200 : 20;
}

// In the child: saves the two texts in turn, forever, through the routine every save uses, and
// sends a byte after each completed save. Never returns.
[[noreturn]] void SaveForever(const fs::path& path, const std::string& first, const std::string& second,
                              int progressFd) {
  for (unsigned n = 0;; ++n) {
    std::string error;
    if (!GDDBuilder::WriteDataFile(path, n % 2 == 0 ? first : second, error)) _exit(3);
    const char tick = 1;
    [[maybe_unused]] ssize_t ignored = ::write(progressFd, &tick, 1);  // full pipe: the tick is dropped
  }
}

// Kills a child still alive when the test ends early.
struct ChildGuard {
  pid_t pid = -1;
  ~ChildGuard() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
};

TEST(CrashSafeSaveTest, KillAtAnyMomentLeavesOneOfTheTwoRecords) {
  datatest::TempFolder folder;
  datatest::ScopedPersistentDir persistent(folder.Path());
  const fs::path path = folder.Path() / "Save" / "user_data.json";
  fs::create_directories(path.parent_path());

  UserDataInfo small;
  small.isSoundEnable = false;
  small.country = "JP";
  UserDataInfo large;  // spans many pages, so a torn write would show
  large.consentPrivacyPolicyVersion = 9;
  large.country = std::string(256 * 1024, 'x');
  const std::string smallText = UserDataJson::Write(small);
  const std::string largeText = UserDataJson::Write(large);
  std::string error;
  ASSERT_TRUE(GDDBuilder::WriteDataFile(path, smallText, error)) << error;

  std::mt19937 random(20240521);  // fixed seed: the same delays every run
  std::uniform_int_distribution<int> delayMicros(0, 4000);
  int seenSmall = 0;
  int seenLarge = 0;
  for (int kill = 0; kill < KillCount(); ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    int progress[2];
    ASSERT_EQ(::pipe2(progress, O_CLOEXEC), 0);
    ChildGuard child;
    child.pid = ::fork();
    ASSERT_GE(child.pid, 0);
    if (child.pid == 0) {
      ::close(progress[0]);
      ::fcntl(progress[1], F_SETFL, O_NONBLOCK);
      SaveForever(path, largeText, smallText, progress[1]);
    }
    ::close(progress[1]);
    // Wait (bounded) until the child has saved at least once, then let it run a random while.
    pollfd ready{progress[0], POLLIN, 0};
    ASSERT_EQ(::poll(&ready, 1, 10000), 1) << "the child never finished a save";
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    ASSERT_EQ(::kill(child.pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
    child.pid = -1;
    ::close(progress[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child stopped by itself: " << status;

    const std::optional<std::string> text = datatest::ReadAll(path);
    ASSERT_TRUE(text) << "the file must always exist";
    std::vector<std::string> problems;
    const std::optional<UserDataInfo> record = UserDataJson::Read(*text, problems, error);
    ASSERT_TRUE(record) << "the file must always parse: " << error;
    if (*record == small) {
      ++seenSmall;
    } else if (*record == large) {
      ++seenLarge;
    } else {
      FAIL() << "the file holds neither record";
    }
  }
  RecordProperty("small", seenSmall);
  RecordProperty("large", seenLarge);
  EXPECT_EQ(seenSmall + seenLarge, KillCount());
}

}  // namespace
