/*
 * Keeps one process-wide string behind a mutex; reads return a copy made under the lock, so a
 * later write cannot change what a caller holds.
 */
#include "engine/platform/ClipboardCopy.h"

#include <mutex>
#include <utility>

namespace engine {
namespace {

struct ClipboardCopyState {
  std::mutex mutex;
  std::string text;
};

ClipboardCopyState& State() {
  static ClipboardCopyState state;
  return state;
}

}  // namespace

void KeepClipboardCopy(std::string text) {
  const std::lock_guard<std::mutex> lock(State().mutex);
  State().text = std::move(text);
}

std::string ClipboardCopy() {
  const std::lock_guard<std::mutex> lock(State().mutex);
  return State().text;
}

}  // namespace engine
