#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace engine {

// The session rule of analytics: a session lasts while events follow each other within the
// time-out; the first event after a longer gap starts a new one. A session's id is the Unix time
// in seconds of its first event. Not thread-safe: the owner locks.
class AnalyticsSession {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  static constexpr std::chrono::minutes kDefaultTimeout{30};

  // Sets the longest gap between events of one session (negative counts as zero).
  void SetTimeout(std::chrono::milliseconds timeout);
  std::chrono::milliseconds Timeout() const { return m_timeout; }

  // The id of the session an event at `time` belongs to, starting one when needed.
  std::int64_t SessionFor(TimePoint time);

 private:
  std::chrono::milliseconds m_timeout = kDefaultTimeout;
  std::optional<std::int64_t> m_sessionId;
  TimePoint m_lastEvent{};
};

}  // namespace engine
