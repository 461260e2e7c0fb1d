#pragma once

#include <utility>

#include "engine/platform/Listener.h"

namespace Orvane {

// Invokes callbacks only when they are set; an unset (empty) one does nothing, silently.
// Works for listeners and for editor-bindable events (anything with IsSet() and Invoke()).
class SystemUtility {
 public:
  template <class Callback>
  static void SafeCall(Callback& callback) {
    if (callback.IsSet()) callback.Invoke();
  }
  template <class Callback, class T>
  static void SafeCall(Callback& callback, T&& arg) {
    if (callback.IsSet()) callback.Invoke(std::forward<T>(arg));
  }
};

}  // namespace Orvane
