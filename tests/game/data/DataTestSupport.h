#pragma once

#include "support/TempFolder.h"

// Shared by the game-data tests: a temporary folder, scoped data folders, a job runner the test
// drives by hand, and bounded waits.

#include <stdlib.h>

#include <chrono>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "engine/platform/Paths.h"
#include "game/data/GDDBuilder.h"

namespace datatest {

// A fresh temp folder removed with its content (shared by the test suites).
using TempFolder = testsupport::TempFolder;

// The whole content of a file; none when it cannot be opened.
inline std::optional<std::string> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// Points the persistent-data folder somewhere for a scope.
class ScopedPersistentDir {
 public:
  explicit ScopedPersistentDir(const std::filesystem::path& dir) { engine::Paths::SetPersistentDataDir(dir); }
  ~ScopedPersistentDir() { engine::Paths::SetPersistentDataDir({}); }
  ScopedPersistentDir(const ScopedPersistentDir&) = delete;
  ScopedPersistentDir& operator=(const ScopedPersistentDir&) = delete;
};

// Points the packaged-assets folder somewhere for a scope.
class ScopedAssetsDir {
 public:
  explicit ScopedAssetsDir(const std::filesystem::path& dir) { engine::Paths::SetAssetsDir(dir); }
  ~ScopedAssetsDir() { engine::Paths::SetAssetsDir({}); }
  ScopedAssetsDir(const ScopedAssetsDir&) = delete;
  ScopedAssetsDir& operator=(const ScopedAssetsDir&) = delete;
};

// Keeps submitted jobs until the test runs them, on the test's own thread, so that "while a save
// runs" is a state the test holds rather than a race it hopes to win.
class ManualRunner {
 public:
  GDDBuilder::JobRunner Runner() {
    return [this](std::function<void()> job) { m_jobs.push_back(std::move(job)); };
  }
  // Number of jobs submitted and not run yet.
  std::size_t Pending() const { return m_jobs.size(); }
  // Number of jobs ever submitted.
  std::size_t Submitted() const { return m_submittedBefore + m_jobs.size(); }
  // Runs the queued jobs, including any they submit.
  void RunAll() {
    while (!m_jobs.empty()) {
      std::function<void()> job = std::move(m_jobs.front());
      m_jobs.pop_front();
      ++m_submittedBefore;
      job();
    }
  }

 private:
  std::deque<std::function<void()>> m_jobs;
  std::size_t m_submittedBefore = 0;
};

// Polls `condition` until it holds or `seconds` pass; whether it held.
inline bool WaitFor(const std::function<bool()>& condition, double seconds = 10.0) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace datatest
