#pragma once

// Runs the built game executable as a child process, the way a tester's script does: given
// arguments, a locale, a time limit; stdout and stderr kept together.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TempFolder.h"

extern char** environ;

namespace apprun {

struct ProcessResult {
  int exitCode = -1;      // the exit status; -1 when killed by a signal or the time limit
  int signal = 0;         // the signal that ended it, if any
  bool timedOut = false;  // killed at the time limit
  std::string output;     // stdout and stderr
};

struct Launch {
  std::vector<std::string> args;      // after the program name
  std::string locale = "en_US.UTF-8";  // LANG and LC_ALL of the child
  double timeoutSeconds = 120.0;
};

inline std::string ExecutablePath() { return SQUADSURGE_BINARY_DIR "/bin/squadsurge"; }

// How many runs go side by side: the cores, at least 2 and at most 8.
inline std::size_t ParallelRuns() {
  return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 8);
}

namespace detail {

struct Child {
  pid_t pid = -1;
  std::string outputFile;
  std::chrono::steady_clock::time_point deadline;
  std::size_t index = 0;
};

inline std::vector<std::string> ChildEnvironment(const std::string& locale) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    if (text.rfind("LANG=", 0) == 0 || text.rfind("LC_", 0) == 0 || text.rfind("LANGUAGE=", 0) == 0) continue;
    env.push_back(text);
  }
  env.push_back("LANG=" + locale);
  env.push_back("LC_ALL=" + locale);
  return env;
}

inline Child Start(const Launch& launch, const std::string& outputFile, std::size_t index) {
  std::vector<std::string> argStore{ExecutablePath()};
  argStore.insert(argStore.end(), launch.args.begin(), launch.args.end());
  std::vector<char*> argv;
  for (std::string& arg : argStore) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore = ChildEnvironment(launch.locale);
  std::vector<char*> envp;
  for (std::string& entry : envStore) envp.push_back(entry.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  Child child;
  child.outputFile = outputFile;
  child.index = index;
  child.deadline = std::chrono::steady_clock::now() +
                   std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                       std::chrono::duration<double>(launch.timeoutSeconds));
  if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) child.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Collects the child when it has ended (or kills it at its deadline); false while it runs.
inline bool TryCollect(Child& child, ProcessResult& result) {
  if (child.pid < 0) {
    result.output = "could not start " + ExecutablePath();
    return true;
  }
  int status = 0;
  pid_t done = waitpid(child.pid, &status, WNOHANG);
  if (done == 0 && std::chrono::steady_clock::now() >= child.deadline) {
    kill(child.pid, SIGKILL);
    done = waitpid(child.pid, &status, 0);
    result.timedOut = true;
  }
  if (done != child.pid) return false;
  if (WIFEXITED(status) && !result.timedOut) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.output = ReadFile(child.outputFile);
  return true;
}

}  // namespace detail

// Runs every launch, ParallelRuns() at a time; the results in the launches' order.
inline std::vector<ProcessResult> RunAll(const std::vector<Launch>& launches) {
  testsupport::TempFolder outputs;
  std::vector<ProcessResult> results(launches.size());
  std::vector<detail::Child> running;
  std::size_t next = 0;
  while (next < launches.size() || !running.empty()) {
    while (next < launches.size() && running.size() < ParallelRuns()) {
      const std::string file = (outputs.Path() / ("out-" + std::to_string(next))).string();
      running.push_back(detail::Start(launches[next], file, next));
      ++next;
    }
    std::erase_if(running, [&](detail::Child& child) { return detail::TryCollect(child, results[child.index]); });
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return results;
}

inline ProcessResult Run(const Launch& launch) { return RunAll({launch}).front(); }

}  // namespace apprun
