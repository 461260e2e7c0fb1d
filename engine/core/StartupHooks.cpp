#include "engine/core/StartupHooks.h"

#include <vector>

namespace engine {
namespace {
std::vector<std::function<void()>>& Hooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}
bool s_ran = false;
}  // namespace

void StartupHooks::Register(std::function<void()> hook) { Hooks().push_back(std::move(hook)); }

void StartupHooks::RunOnce() {
  if (s_ran) return;
  s_ran = true;
  for (const auto& hook : Hooks()) hook();
}

void StartupHooks::ResetForTests() {
  Hooks().clear();
  s_ran = false;
}

}  // namespace engine
