#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class WebRequest;

// What the remote-configuration service answered to a fetch.
struct RemoteConfigAnswer {
  enum class Kind {
    Values,     // the body held the values
    Throttled,  // the service asked us to come back later (HTTP 429)
    Error,      // no answer, an error status, or a body that is not a values object
  };
  Kind kind = Kind::Error;
  std::map<std::string, std::string> values;
  std::string problem;  // why it is not Values; never holds the URL

  // Limits on an answer's body: a bigger or deeper one is refused before it is parsed, so nothing
  // recursive (the parser, the re-serialising of values) ever meets a hostile answer.
  static constexpr std::size_t kMaxBytes = 2 * 1024 * 1024;
  static constexpr std::size_t kMaxDepth = 32;

  // Reads a finished transfer of `url`.
  static RemoteConfigAnswer FromRequest(const WebRequest& request, std::string_view url);
  // Reads a body: a JSON object of key to value, or the service's {"entries": {...}} form.
  // Values are kept as text: strings as they are, other JSON values as JSON text.
  static RemoteConfigAnswer FromBody(std::string_view body);
};

// Text with every occurrence of `secret` replaced by a neutral word, for log lines.
std::string Redacted(std::string text, std::string_view secret, std::string_view replacement);

}  // namespace engine
