/*
 * Turns a finished web request, or a bare body, into a map of text values or a failure with a
 * printable reason. FromRequest settles the transport outcome first and hands only a succeeded
 * request's body to FromBody. FromBody then checks size, nesting, syntax and shape in that order,
 * and the first check that fails decides the reason.
 */
#include "engine/sdk/RemoteConfigAnswer.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/platform/JsonNesting.h"
#include "engine/platform/WebRequest.h"

namespace engine {
namespace {

constexpr long kTooManyRequests = 429;

RemoteConfigAnswer Failure(RemoteConfigAnswer::Kind kind, std::string problem) {
  RemoteConfigAnswer answer;
  answer.kind = kind;
  answer.problem = std::move(problem);
  return answer;
}

// A string comes back without quotes, so "5" and 5 both give the text 5. The replace handler
// matters for the rest: by default dump throws on invalid UTF-8.
std::string AsText(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string Redacted(std::string text, std::string_view secret, std::string_view replacement) {
  // An empty secret matches at every position, so the loop below would insert replacements without
  // end.
  if (secret.empty()) return text;
  // The search resumes after the inserted text, so a replacement that itself contains the secret
  // is not replaced again.
  for (std::size_t at = text.find(secret); at != std::string::npos;
       at = text.find(secret, at + replacement.size())) {
    text.replace(at, secret.size(), replacement);
  }
  return text;
}

RemoteConfigAnswer RemoteConfigAnswer::FromRequest(const WebRequest& request, std::string_view url) {
  // Tested before Succeeded, so a 429 is reported as Throttled whether or not the request counts
  // it as a failure.
  if (request.ResponseCode() == kTooManyRequests) {
    return Failure(Kind::Throttled, "the service answered HTTP 429 (too many requests)");
  }
  if (!request.Succeeded()) {
    return Failure(Kind::Error, Redacted(request.Error(), url, "<remote-configuration URL>"));
  }
  return FromBody(request.Body());
}

RemoteConfigAnswer RemoteConfigAnswer::FromBody(std::string_view body) {
  if (body.size() > kMaxBytes) {
    return Failure(Kind::Error,
                   fmt::format("the answer is {0} bytes, over the {1} byte limit", body.size(), kMaxBytes));
  }
  if (const std::size_t at = FindExcessNesting(body, kMaxDepth); at != std::string_view::npos) {
    return Failure(Kind::Error,
                   fmt::format("the answer nests deeper than {0} levels (at byte {1})", kMaxDepth, at));
  }
  const nlohmann::json parsed = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
  if (parsed.is_discarded()) return Failure(Kind::Error, "the answer is not valid JSON");
  if (!parsed.is_object()) return Failure(Kind::Error, "the answer is not a JSON object");
  const nlohmann::json* entries = &parsed;
  // Without an "entries" field the top-level object is itself the map.
  if (auto found = parsed.find("entries"); found != parsed.end()) {
    if (!found->is_object()) return Failure(Kind::Error, "the answer's \"entries\" is not a JSON object");
    entries = &*found;
  }
  RemoteConfigAnswer answer;
  answer.kind = Kind::Values;
  for (auto it = entries->begin(); it != entries->end(); ++it) {
    // Null entries are left out: {"a": 1, "b": null} gives only a, with the text 1.
    if (!it->is_null()) answer.values[it.key()] = AsText(*it);
  }
  return answer;
}

}  // namespace engine
