#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Opens web pages (store page, privacy policy) in the user's browser. Thread-safe.
class UrlOpener {
 public:
  using Handler = std::function<bool(const std::string& url)>;

  // Opens an http:// or https:// URL; anything else is refused with a warning naming only its
  // scheme. Returns whether the handler accepted it. Never waits for the browser.
  static bool OpenUrl(std::string_view url);

  // Whether OpenUrl would pass this URL to the handler: http or https (any case), a host, and no
  // spaces or control characters.
  static bool IsOpenable(std::string_view url);

  // Replaces what opens checked URLs (tests, headless runs); nullptr restores the
  // system opener (xdg-open on the desktop, a new tab in a browser).
  static void SetHandler(Handler handler);
};

// Same as UrlOpener::OpenUrl.
inline bool OpenUrl(std::string_view url) { return UrlOpener::OpenUrl(url); }

}  // namespace engine
