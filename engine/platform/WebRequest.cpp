/*
 * Runs GET requests through one libcurl multi handle without blocking in Get or Poll for the
 * network. Get builds a Transfer and adds its easy handle to m_multi; Poll then drives the
 * transfers, passes each ended one to FinishTransfer and runs the completion hooks. Requests that
 * cannot be started go through FailAtStart instead, and file URLs go to ReadFileUrl without a curl
 * transfer. WaitAll repeats Poll until nothing is pending or time runs out. No lock guards
 * m_transfers or m_multi here, so calls on one client must not overlap.
 */
#include "engine/platform/WebRequest.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>

#include "engine/platform/Log.h"
#include "engine/platform/ProductInfo.h"

namespace engine {
namespace {

// Redirects never lead to file URLs: a server must not be able to make us read local files.
constexpr const char* kAllowedProtocols = "file,http,https";
constexpr const char* kAllowedRedirectProtocols = "http,https";
constexpr long kMaxRedirects = 5;

bool InitCurlOnce() {
  static std::once_flag once;
  static bool ready = false;
  // Concurrent first callers wait here until the one attempt ends; its outcome holds for the whole
  // process, as a failure is not retried.
  std::call_once(once, [] {
    CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    ready = code == CURLE_OK;
    if (!ready) {
      Log::Error("[WebRequest] libcurl could not be initialised: {0}", curl_easy_strerror(code));
    }
  });
  return ready;
}

long TimeoutMilliseconds(double seconds) {
  // Written as a negation so that NaN is caught too.
  if (!(seconds > 0.0)) {
    return 0;  // curl reads 0 as "no limit".
  }
  // Rounding up with a floor of 1 keeps a tiny positive limit from becoming 0, which would lift
  // the limit: 0.0004 s gives 1 ms, 1.5 s gives 1500. The cap of 1.0e9 fits even a 32-bit long.
  return static_cast<long>(std::clamp(std::ceil(seconds * 1000.0), 1.0, 1.0e9));
}

// A file URL's path, percent-decoded; none inside when the URL names another host or cannot be
// read. No LocalPath at all for URLs of other schemes.
struct LocalPath {
  std::optional<std::string> path;
};

// Frees what curl's URL parser hands out.
struct CurlUrlDeleter {
  // Two overloads because the URL handle and the strings taken from it have different release
  // functions.
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
  void operator()(char* text) const { curl_free(text); }
};

std::optional<std::string> UrlPart(CURLU* url, CURLUPart part, unsigned int flags) {
  char* raw = nullptr;
  if (curl_url_get(url, part, &raw, flags) != CURLUE_OK || !raw) return std::nullopt;
  std::unique_ptr<char, CurlUrlDeleter> text(raw);
  return std::string(text.get());
}

// Sorts a URL three ways for Get: nullopt leaves it to curl, a LocalPath without a path is
// refused, and one with a path is read from disk. A path of /a%20b comes out as /a b.
std::optional<LocalPath> LocalPathOf(const std::string& url) {
  std::unique_ptr<CURLU, CurlUrlDeleter> parsed(curl_url());
  if (!parsed ||
      curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    return std::nullopt;  // curl reports the bad URL itself
  }
  const std::optional<std::string> scheme = UrlPart(parsed.get(), CURLUPART_SCHEME, 0);
  if (!scheme || *scheme != "file") return std::nullopt;
  const std::optional<std::string> host = UrlPart(parsed.get(), CURLUPART_HOST, 0);
  if (host && !host->empty() && *host != "localhost") return LocalPath{};
  std::optional<std::string> path = UrlPart(parsed.get(), CURLUPART_PATH, CURLU_URLDECODE);
  if (path && path->find('\0') != std::string::npos) path.reset();
  return LocalPath{std::move(path)};
}

}  // namespace

// curl keeps raw pointers to this object and its errorBuffer, so it lives on the heap and must
// outlast the cleanup of its easy handle.
struct WebRequestClient::Transfer {
  CURL* easy = nullptr;
  std::shared_ptr<WebRequest> request;
  std::string body;
  std::size_t maxBodyBytes = 0;
  bool bodyTooLarge = false;
  std::array<char, CURL_ERROR_SIZE> errorBuffer{};

  // curl's write hook: appends body bytes, refusing (and so failing the transfer) past the limit.
  static std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // body never exceeds the limit, so the subtraction cannot wrap: with a limit of 100 and 90
    // bytes held, 10 more are accepted and 11 are refused.
    if (bytes > transfer->maxBodyBytes - transfer->body.size()) {
      transfer->bodyTooLarge = true;
      return 0;
    }
    // An exception must not unwind through curl's C code; the short count returned instead makes
    // curl end the transfer with a write error.
    try {
      transfer->body.append(data, bytes);
    } catch (const std::exception&) {
      return 0;
    }
    return bytes;
  }
};

WebRequestClient::WebRequestClient() {
  if (InitCurlOnce()) {
    m_multi = curl_multi_init();
  }
}

WebRequestClient::~WebRequestClient() {
  for (auto& [easy, transfer] : m_transfers) {
    // Each easy handle leaves the multi handle before either is cleaned up, the order libcurl asks
    // for.
    curl_multi_remove_handle(m_multi, easy);
    curl_easy_cleanup(easy);
    transfer->request->Finish(false, 0, {},
                              fmt::format("GET {0} failed: cancelled", transfer->request->Url()));
  }
  FinishEndedAtStart();  // ended without their hooks, like the cancelled transfers
  if (m_multi) {
    curl_multi_cleanup(m_multi);
  }
}

std::shared_ptr<WebRequest> WebRequestClient::Get(std::string url,
                                                  WebRequest::CompletionCallback onComplete) {
  std::shared_ptr<WebRequest> request(new WebRequest(std::move(url)));
  request->m_onComplete = std::move(onComplete);
  if (!m_multi) {
    return FailAtStart(std::move(request), "libcurl is not available");
  }
  // curl takes the URL as a C string and would request only the part before the NUL.
  if (request->Url().find('\0') != std::string::npos) {
    return FailAtStart(std::move(request), "the URL holds a NUL byte");
  }
  if (std::optional<LocalPath> local = LocalPathOf(request->Url())) {
    if (!local->path) return FailAtStart(std::move(request), "not a usable file URL");
    return ReadFileUrl(std::move(request), *local->path);
  }
  CURL* easy = curl_easy_init();
  if (!easy) {
    return FailAtStart(std::move(request), "could not create a curl handle");
  }
  auto transfer = std::make_unique<Transfer>();
  transfer->easy = easy;
  transfer->request = request;
  transfer->maxBodyBytes = m_maxBodyBytes;

  static const std::string userAgent = std::string(kProductId) + "/1";
  // All options are set before the first bad code is looked for. MAXFILESIZE_LARGE stops a body
  // whose announced length is too big; Transfer::Write covers one whose length is not known in
  // advance.
  const CURLcode setupCodes[] = {
      curl_easy_setopt(easy, CURLOPT_URL, request->Url().c_str()),
      curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols),
      curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedRedirectProtocols),
      curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L),
      curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects),
      curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L),
      curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, TimeoutMilliseconds(m_timeoutSeconds)),
      curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_maxBodyBytes)),
      curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, ""),
      curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent.c_str()),
      curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write),
      curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get()),
      curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer.data()),
  };
  for (CURLcode code : setupCodes) {
    if (code != CURLE_OK) {
      curl_easy_cleanup(easy);
      return FailAtStart(std::move(request),
                         fmt::format("could not set up the transfer: {0}", curl_easy_strerror(code)));
    }
  }
  CURLMcode added = curl_multi_add_handle(m_multi, easy);
  if (added != CURLM_OK) {
    curl_easy_cleanup(easy);
    return FailAtStart(std::move(request),
                       fmt::format("could not start the transfer: {0}", curl_multi_strerror(added)));
  }
  // Keyed by the easy handle, because that is what curl's completion message carries.
  m_transfers.emplace(easy, std::move(transfer));
  return request;
}

std::shared_ptr<WebRequest> WebRequestClient::FinishTransfer(void* easy, int curlCode) {
  auto found = m_transfers.find(easy);
  if (found == m_transfers.end()) {
    return nullptr;
  }
  std::unique_ptr<Transfer> transfer = std::move(found->second);
  m_transfers.erase(found);

  long responseCode = 0;
  // Must be read before the handle is cleaned up; stays 0 when no response arrived.
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &responseCode);
  const auto code = static_cast<CURLcode>(curlCode);
  const std::string& url = transfer->request->Url();
  std::string error;
  // Tested first, since a write refused for size also reaches curl as a generic write error.
  if (transfer->bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    error = fmt::format("GET {0} failed: the body is larger than the {1} byte limit", url,
                        transfer->maxBodyBytes);
  } else if (code != CURLE_OK) {
    error = fmt::format("GET {0} failed: {1}", url, curl_easy_strerror(code));
    if (transfer->errorBuffer[0] != '\0') {
      error += fmt::format(" ({0})", transfer->errorBuffer.data());
    }
  } else if (responseCode >= 400) {
    // curl reports an HTTP error page as a success, so the status is judged here: 404 fails, 304
    // does not.
    error = fmt::format("GET {0} failed: HTTP status {1}", url, responseCode);
  }

  curl_multi_remove_handle(m_multi, easy);
  curl_easy_cleanup(easy);
  // Computed first, as the call below moves error and its arguments have no fixed evaluation
  // order.
  const bool succeeded = error.empty();
  transfer->request->Finish(succeeded, responseCode, std::move(transfer->body), std::move(error));
  return transfer->request;
}

void WebRequestClient::Poll() {
  std::vector<std::shared_ptr<WebRequest>> finished = FinishEndedAtStart();

  if (!m_transfers.empty()) {
    int running = 0;
    CURLMcode performed = curl_multi_perform(m_multi, &running);
    if (performed != CURLM_OK) {
      Log::Error("[WebRequest] curl_multi_perform failed: {0}", curl_multi_strerror(performed));
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
      if (message->msg != CURLMSG_DONE) {
        continue;
      }
      // The result is passed by value, since removing the handle in FinishTransfer invalidates
      // message.
      if (std::shared_ptr<WebRequest> request = FinishTransfer(message->easy_handle, message->data.result)) {
        finished.push_back(std::move(request));
      }
    }
  }
  // Hooks run last, so one that starts a new request does not disturb the loop above.
  for (const std::shared_ptr<WebRequest>& request : finished) {
    request->RunOnComplete();
  }
}

bool WebRequestClient::WaitAll(double timeoutSeconds) {
  using Clock = std::chrono::steady_clock;
  // NaN and infinities become 0, which still gives one Poll; the cap of one day keeps the
  // conversion to clock ticks in range.
  const double boundedSeconds =
      std::isfinite(timeoutSeconds) ? std::clamp(timeoutSeconds, 0.0, 86400.0) : 0.0;
  const Clock::time_point deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                        std::chrono::duration<double>(boundedSeconds));
  for (;;) {
    Poll();
    if (PendingCount() == 0) {
      return true;
    }
    const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // Less than a millisecond left counts as 0 and ends the wait. Nothing is cancelled, so a later
    // Poll can still finish the requests.
    if (remaining.count() <= 0) {
      return false;
    }
    // Waits in slices of at most 100 ms: 2500 ms left gives 100, 40 ms left gives 40.
    // curl_multi_poll returns sooner when a socket has activity.
    const int waitMs = static_cast<int>(std::clamp<long long>(remaining.count(), 1, 100));
    if (m_transfers.empty()) {
      continue;  // Only start failures are left; the next Poll() reports them.
    }
    curl_multi_poll(m_multi, nullptr, 0, waitMs, nullptr);
  }
}

}  // namespace engine
