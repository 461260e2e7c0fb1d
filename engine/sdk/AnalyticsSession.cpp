#include "engine/sdk/AnalyticsSession.h"

#include <algorithm>

namespace engine {

void AnalyticsSession::SetTimeout(std::chrono::milliseconds timeout) {
  m_timeout = std::max(timeout, std::chrono::milliseconds::zero());
}

std::int64_t AnalyticsSession::SessionFor(TimePoint time) {
  // A clock that steps back (the user changed it) counts as no gap rather than a huge one.
  const auto gap = time - m_lastEvent;
  if (!m_sessionId || gap > m_timeout) {
    m_sessionId = std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
  }
  m_lastEvent = std::max(m_lastEvent, time);
  return *m_sessionId;
}

}  // namespace engine
