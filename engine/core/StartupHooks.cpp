/*
 * Keeps a process-wide list of functions that Run calls without clearing it.
 */
#include "engine/core/StartupHooks.h"

#include <vector>

namespace engine {
namespace {
std::vector<std::function<void()>>& Hooks() {
  // Built on first use, so static initializers elsewhere can register hooks.
  static std::vector<std::function<void()>> hooks;
  return hooks;
}
}  // namespace

void StartupHooks::Register(std::function<void()> hook) { Hooks().push_back(std::move(hook)); }

void StartupHooks::Run() {
  for (const auto& hook : Hooks()) hook();
}

}  // namespace engine
