#pragma once

#include <utility>

#include "engine/core/Ref.h"
#include "engine/platform/MainThreadDispatcher.h"

// Brings a client library's continuation to the main thread: `work(adapter)` runs at the next
// drain of the shared dispatcher (the start of the next frame), and only while the adapter is
// still alive. Callable from any thread; the handle is only tested on the main thread.
template <class T, class Work>
void PostToMainThread(const engine::Ref<T>& target, Work work) {
  engine::MainThreadDispatcher::Shared().Post([target, work = std::move(work)]() mutable {
    if (T* live = target.Get()) work(*live);
  });
}
