// libFuzzer target: arbitrary bytes as a remote-configuration answer's body, which comes over the
// network. Reading must never crash or throw; an answer is either values or a refusal saying why,
// and a body over the size or nesting limits is always refused.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/platform/JsonNesting.h"
#include "engine/sdk/RemoteConfigAnswer.h"

using engine::RemoteConfigAnswer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  const RemoteConfigAnswer answer = RemoteConfigAnswer::FromBody(body);
  const bool values = answer.kind == RemoteConfigAnswer::Kind::Values;
  if (answer.kind == RemoteConfigAnswer::Kind::Throttled) std::abort();  // only a status says that
  if (values == !answer.problem.empty()) std::abort();                   // a refusal says why, values do not
  if (!values && !answer.values.empty()) std::abort();
  const bool overLimits =
      body.size() > RemoteConfigAnswer::kMaxBytes ||
      engine::FindExcessNesting(body, RemoteConfigAnswer::kMaxDepth) != std::string_view::npos;
  if (overLimits && values) std::abort();
  return 0;
}
