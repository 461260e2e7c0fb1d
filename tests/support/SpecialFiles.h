#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <stdexcept>
#include <string>

// Special files planted where a data file is expected, for the tests of the readers and writers
// of outside files.
namespace testsupport {

// Makes a FIFO at `path` (its folders too); throws when it cannot.
inline std::filesystem::path MakeFifo(const std::filesystem::path& path) {
  std::filesystem::create_directories(path.parent_path());
  if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed for " + path.string());
  return path;
}

// Runs `action`, which may open the FIFO at `fifo`, and says whether it ended within the bound. A
// reader that hangs on the FIFO is released by opening the FIFO's writing end and closing it at
// once, so that a failing test still ends.
inline bool EndsWithoutWaitingOn(const std::filesystem::path& fifo, const std::function<void()>& action,
                                 std::chrono::seconds bound = std::chrono::seconds(10)) {
  std::future<void> done = std::async(std::launch::async, action);
  if (done.wait_for(bound) == std::future_status::ready) {
    done.get();
    return true;
  }
  // Opening for writing without blocking succeeds only while a reader waits: retry until it has.
  while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
  }
  done.get();
  return false;
}

}  // namespace testsupport
