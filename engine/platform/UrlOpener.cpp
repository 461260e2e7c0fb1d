/*
 * Checks that a URL is http or https with a host, then passes it to the installed handler or,
 * without one, to OpenWithSystem. OpenUrl calls IsOpenable first, so neither receives a URL that
 * failed the check. The handler lives in one mutex-guarded OpenerState shared by OpenUrl and
 * SetHandler.
 */
#include "engine/platform/UrlOpener.h"

#include <exception>
#include <mutex>

#include "engine/platform/Log.h"
#include "engine/platform/SystemUrlOpener.h"

namespace engine {
namespace {

constexpr std::size_t kMaxLoggedSchemeLength = 16;

struct OpenerState {
  std::mutex mutex;
  UrlOpener::Handler handler;
};

OpenerState& State() {
  static OpenerState state;
  return state;
}

char ToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Only text is lowered, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) {
    return false;
  }
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (ToLower(text[i]) != prefix[i]) {
      return false;
    }
  }
  return true;
}

bool IsSchemeChar(char c, bool first) {
  const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (first) {
    return letter;
  }
  return letter || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// The scheme for the refusal message: never the rest, which may hold tokens in its query.
std::string SchemeForLog(std::string_view url) {
  const std::size_t colon = url.find(':');
  // A first colon that is absent or too far in gives none, so a long stretch of the URL is not
  // copied to the log.
  if (colon == std::string_view::npos || colon == 0 || colon > kMaxLoggedSchemeLength) {
    return "none";
  }
  for (std::size_t i = 0; i < colon; ++i) {
    if (!IsSchemeChar(url[i], i == 0)) {
      return "none";
    }
  }
  std::string scheme(url.substr(0, colon));
  for (char& c : scheme) {
    c = ToLower(c);
  }
  return scheme;
}

// Reduces user:pw@host:443/a to user:pw@host:443, then host:443, then host; :443 alone leaves an
// empty host and fails.
bool HasHost(std::string_view afterScheme) {
  std::string_view authority = afterScheme.substr(0, afterScheme.find_first_of("/?#"));
  const std::size_t at = authority.rfind('@');
  if (at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  std::string_view host = authority;
  // A bracketed IPv6 host has colons of its own, so it is tested apart: [::1]:80 passes, while []
  // has close at 1 and fails.
  if (!host.empty() && host.front() == '[') {
    const std::size_t close = host.find(']');
    return close != std::string_view::npos && close > 1;
  }
  host = host.substr(0, host.find(':'));
  return !host.empty();
}

}  // namespace

bool UrlOpener::IsOpenable(std::string_view url) {
  for (char c : url) {
    // char may be signed; without the cast, UTF-8 bytes above 0x7F would be negative and count as
    // control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F) {
      return false;
    }
  }
  std::string_view rest;
  if (StartsWithNoCase(url, "https://")) {
    rest = url.substr(8);
  } else if (StartsWithNoCase(url, "http://")) {
    rest = url.substr(7);
  } else {
    return false;
  }
  return HasHost(rest);
}

bool UrlOpener::OpenUrl(std::string_view url) {
  if (!IsOpenable(url)) {
    Log::Warning(
        "[UrlOpener] refused to open a URL that is not a well-formed http or https URL (scheme: {0})",
        SchemeForLog(url));
    return false;
  }
  Handler handler;
  {
    OpenerState& state = State();
    std::lock_guard lock(state.mutex);
    // The copy is called after the lock ends, so a handler may itself call SetHandler or OpenUrl
    // without deadlock.
    handler = state.handler;
  }
  const std::string text(url);
  if (!handler) {
    return OpenWithSystem(text);
  }
  try {
    return handler(text);
  } catch (const std::exception& error) {
    Log::Warning("[UrlOpener] the URL handler threw an exception: {0}", error.what());
  } catch (...) {
    Log::Warning("[UrlOpener] the URL handler threw an exception");
  }
  return false;
}

void UrlOpener::SetHandler(Handler handler) {
  OpenerState& state = State();
  std::lock_guard lock(state.mutex);
  state.handler = std::move(handler);
}

}  // namespace engine
