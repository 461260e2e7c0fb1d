#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// One GET transfer made by a WebRequestClient. Results are filled in by the client's Poll().
class WebRequest {
 public:
  using CompletionCallback = std::function<void(const WebRequest&)>;

  // The URL that was asked for.
  const std::string& Url() const { return m_url; }
  // Whether the transfer has finished, well or not.
  bool IsDone() const { return m_done; }
  // Whether it finished with the whole body and, for HTTP, a status below 400.
  bool Succeeded() const { return m_succeeded; }
  // The HTTP status code; 0 for file URLs and for transfers that got no response.
  long ResponseCode() const { return m_responseCode; }
  // The body bytes as received (kept for HTTP error statuses too).
  const std::string& Body() const { return m_body; }
  // Why it failed, naming the URL; empty on success.
  const std::string& Error() const { return m_error; }

  // Sets the hook run inside the client's Poll() when the transfer finishes; on a request that is
  // already done it runs at once.
  void SetOnComplete(CompletionCallback callback);

 private:
  friend class WebRequestClient;
  explicit WebRequest(std::string url) : m_url(std::move(url)) {}
  void Finish(bool succeeded, long responseCode, std::string body, std::string error);
  void RunOnComplete();

  std::string m_url;
  std::string m_body;
  std::string m_error;
  long m_responseCode = 0;
  bool m_done = false;
  bool m_succeeded = false;
  CompletionCallback m_onComplete;
};

// Runs GET transfers (file, http and https only) on libcurl's multi interface without blocking:
// the main thread calls Poll() once per frame. File URLs are read at once through
// ReadRegularFile, so a FIFO or device in a file's place is refused instead of waited on. Not
// thread-safe: use it from one thread.
class WebRequestClient {
 public:
  static constexpr double kDefaultTimeoutSeconds = 30.0;
  static constexpr std::size_t kDefaultMaxBodyBytes = 16 * 1024 * 1024;

  WebRequestClient();
  // Abandons unfinished transfers: they end failed ("cancelled") without their hooks.
  ~WebRequestClient();
  WebRequestClient(const WebRequestClient&) = delete;
  WebRequestClient& operator=(const WebRequestClient&) = delete;

  // Starts a GET; onComplete (optional) runs inside Poll() when it finishes.
  std::shared_ptr<WebRequest> Get(std::string url, WebRequest::CompletionCallback onComplete = {});

  // Advances transfers and finishes those that are done, running their hooks. Never blocks.
  void Poll();
  // Polls until every transfer is done or timeoutSeconds pass; true when all are done.
  bool WaitAll(double timeoutSeconds);

  // Number of transfers not finished yet.
  std::size_t PendingCount() const { return m_transfers.size() + m_endedAtStart.size(); }

  // Whole-transfer time limit for transfers started from now on.
  void SetTimeoutSeconds(double seconds) { m_timeoutSeconds = seconds; }
  double TimeoutSeconds() const { return m_timeoutSeconds; }
  // Largest accepted body for transfers started from now on; a bigger one fails.
  void SetMaxBodyBytes(std::size_t bytes) { m_maxBodyBytes = bytes; }
  std::size_t MaxBodyBytes() const { return m_maxBodyBytes; }

 private:
  struct Transfer;
  // A request that ended inside Get(): refused, or a file URL read there and then.
  struct EndedAtStart {
    std::shared_ptr<WebRequest> request;
    bool succeeded = false;
    std::string body;
    std::string error;
  };
  std::shared_ptr<WebRequest> FailAtStart(std::shared_ptr<WebRequest> request, std::string_view reason);
  std::shared_ptr<WebRequest> ReadFileUrl(std::shared_ptr<WebRequest> request, const std::string& path);
  // Finishes the requests that ended inside Get() and hands them over for their hooks.
  std::vector<std::shared_ptr<WebRequest>> FinishEndedAtStart();
  std::shared_ptr<WebRequest> FinishTransfer(void* easy, int curlCode);

  void* m_multi = nullptr;  // CURLM*, kept opaque so that curl.h stays out of this header.
  std::unordered_map<void*, std::unique_ptr<Transfer>> m_transfers;  // Keyed by CURL*.
  std::vector<EndedAtStart> m_endedAtStart;  // Reported at the next Poll(), like every other end.
  double m_timeoutSeconds = kDefaultTimeoutSeconds;
  std::size_t m_maxBodyBytes = kDefaultMaxBodyBytes;
};

}  // namespace engine
