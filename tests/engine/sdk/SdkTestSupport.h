#pragma once

// Shared helpers of the client-library tests: zero-delay settings, a thread-safe record of
// callbacks, a bounded wait, and canned HTTP answers for the loopback server.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/sdk/ServiceSettings.h"

namespace sdktest {

// Ad settings that answer at once, with fixed ids and seed.
inline engine::AdServiceSettings InstantAds() {
  engine::AdServiceSettings ads;
  ads.sdkKey = "test-sdk-key";
  ads.interstitialAdUnitIdAndroid = "inter-unit";
  ads.bannerAdUnitIdAndroid = "banner-unit";
  ads.initializeDelaySeconds = 0.0;
  ads.seed = 11;
  ads.countryCode = "JP";
  ads.networkName = "TestNetwork";
  ads.autoCloseFrames = 3;
  ads.bannerRefreshSeconds = 0.0;
  ads.interstitial.loadLatencySeconds = 0.0;
  ads.banner.loadLatencySeconds = 0.0;
  ads.interstitial.revenue = 0.5;
  ads.banner.revenue = 0.01;
  return ads;
}

// Analytics settings that answer at once.
inline engine::AnalyticsServiceSettings InstantAnalytics(std::string url = {}) {
  engine::AnalyticsServiceSettings analytics;
  analytics.remoteConfigUrl = std::move(url);
  analytics.dependencyCheckDelaySeconds = 0.0;
  analytics.instanceIdDelaySeconds = 0.0;
  analytics.minimumFetchIntervalSeconds = 3600.0;
  analytics.fetchTimeoutSeconds = 5.0;
  return analytics;
}

// Attribution settings that answer at once.
inline engine::AttributionServiceSettings InstantAttribution(int answer = 3) {
  engine::AttributionServiceSettings attribution;
  attribution.appToken = "testtoken";
  attribution.trackingAuthorizationAnswer = answer;
  attribution.promptDelaySeconds = 0.0;
  return attribution;
}

// Values appended from any thread, read from the test's.
template <class T>
class Recorded {
 public:
  void Add(T value) {
    std::lock_guard lock(m_mutex);
    m_values.push_back(std::move(value));
  }
  std::vector<T> Values() const {
    std::lock_guard lock(m_mutex);
    return m_values;
  }
  void Clear() {
    std::lock_guard lock(m_mutex);
    m_values.clear();
  }
  std::size_t Size() const {
    std::lock_guard lock(m_mutex);
    return m_values.size();
  }

 private:
  mutable std::mutex m_mutex;
  std::vector<T> m_values;
};

// Polls `condition` until it holds or the time-out passes; true when it held.
inline bool WaitFor(const std::function<bool()>& condition, double timeoutSeconds = 10.0) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// An HTTP/1.1 answer with a body.
inline std::string HttpAnswer(int status, const std::string& reason, const std::string& body) {
  return "HTTP/1.1 " + std::to_string(status) + " " + reason +
         "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

// A loopback port that nothing listens on (bound once, then closed), or 0 when none was found.
inline int ClosedLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  close(fd);
  return port;
}

}  // namespace sdktest
