// The desktop's system URL opener: xdg-open.
#include "engine/platform/SystemUrlOpener.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <thread>

#include "engine/platform/Log.h"

extern char** environ;

namespace engine {

// Starts xdg-open with the URL as its one argument: no shell is involved, so nothing in the URL
// is interpreted. The child is reaped on a detached thread so that it never lingers as a zombie.
bool OpenWithSystem(const std::string& url) {
  char program[] = "xdg-open";
  std::string argument = url;
  char* argv[] = {program, argument.data(), nullptr};
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
  if (error != 0) {
    Log::Warning("[UrlOpener] could not start xdg-open: {0}", std::strerror(error));
    return false;
  }
  try {
    std::thread([pid] {
      int status = 0;
      while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::exception&) {
    Log::Warning("[UrlOpener] could not start a thread to wait for xdg-open");
  }
  return true;
}

}  // namespace engine
