// The browser's WebRequestClient: http and https transfers through fetch(), file URLs read from
// the page's virtual file system. Same limits and error texts as the desktop's libcurl client:
// a whole-transfer time-out, a body size cap (checked on the Content-Length and while reading),
// HTTP statuses of 400 and above fail with the body kept. fetch() follows redirects itself and
// never to file URLs. Poll() collects the finished ones.
#include "engine/platform/WebRequest.h"

#include <emscripten/em_asm.h>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "engine/platform/Log.h"

// The fetches live in web/net.js on the page's main thread, whose event loop runs them: calls
// from worker threads (the service stand-ins') are proxied there.
namespace {
void FetchStart(int id, const char* url, double timeoutMs, double maxBytes) {
  MAIN_THREAD_EM_ASM({ Module.squadsurgeNet.start($0, UTF8ToString($1), $2, $3); }, id, url, timeoutMs, maxBytes);
}
bool FetchDone(int id) { return MAIN_THREAD_EM_ASM_INT({ return Module.squadsurgeNet.done($0); }, id) != 0; }
long FetchTake(int id, char** body, int* bodyLength, char** error) {
  return MAIN_THREAD_EM_ASM_INT({ return Module.squadsurgeNet.take($0, $1, $2, $3); }, id, body, bodyLength, error);
}
void FetchDrop(int id) { MAIN_THREAD_EM_ASM({ Module.squadsurgeNet.drop($0); }, id); }
}  // namespace

namespace engine {
namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(b)) == a; });
}

int NextFetchId() {
  static std::atomic<int> next{0};  // clients live on several threads
  return ++next;
}

}  // namespace

struct WebRequestClient::Transfer {
  std::shared_ptr<WebRequest> request;
  std::size_t maxBodyBytes = 0;
};

WebRequestClient::WebRequestClient() = default;

WebRequestClient::~WebRequestClient() {
  for (auto& [key, transfer] : m_transfers) {
    FetchDrop(static_cast<int>(reinterpret_cast<std::intptr_t>(key)));
    transfer->request->Finish(false, 0, {}, fmt::format("GET {0} failed: cancelled", transfer->request->Url()));
  }
  FinishEndedAtStart();  // ended without their hooks, like the cancelled transfers
}

std::shared_ptr<WebRequest> WebRequestClient::Get(std::string url, WebRequest::CompletionCallback onComplete) {
  std::shared_ptr<WebRequest> request(new WebRequest(std::move(url)));
  request->m_onComplete = std::move(onComplete);
  const std::string& target = request->Url();
  if (target.find('\0') != std::string::npos) return FailAtStart(std::move(request), "the URL holds a NUL byte");
  if (StartsWith(target, "file://")) {
    // Read at once from the virtual file system; reported at the next Poll() like every other end.
    return ReadFileUrl(std::move(request), target.substr(7));
  }
  if (!StartsWith(target, "http://") && !StartsWith(target, "https://")) {
    return FailAtStart(std::move(request), "Unsupported protocol");
  }
  const int id = NextFetchId();
  const double timeoutMs = m_timeoutSeconds > 0.0 ? std::ceil(m_timeoutSeconds * 1000.0) : 0.0;
  FetchStart(id, target.c_str(), timeoutMs, static_cast<double>(m_maxBodyBytes));
  auto transfer = std::make_unique<Transfer>();
  transfer->request = request;
  transfer->maxBodyBytes = m_maxBodyBytes;
  m_transfers.emplace(reinterpret_cast<void*>(static_cast<std::intptr_t>(id)), std::move(transfer));
  return request;
}

std::shared_ptr<WebRequest> WebRequestClient::FinishTransfer(void* key, int) {
  auto found = m_transfers.find(key);
  if (found == m_transfers.end()) return nullptr;
  std::unique_ptr<Transfer> transfer = std::move(found->second);
  m_transfers.erase(found);
  char* bodyBytes = nullptr;
  char* errorText = nullptr;
  int bodyLength = 0;
  const long status = FetchTake(static_cast<int>(reinterpret_cast<std::intptr_t>(key)), &bodyBytes,
                                            &bodyLength, &errorText);
  std::string body(bodyBytes, static_cast<std::size_t>(bodyLength));
  const std::string reason(errorText);
  std::free(bodyBytes);
  std::free(errorText);
  const std::string& url = transfer->request->Url();
  std::string error;
  if (reason == "too-large") {
    error = fmt::format("GET {0} failed: the body is larger than the {1} byte limit", url, transfer->maxBodyBytes);
    body.clear();
  } else if (!reason.empty()) {
    error = fmt::format("GET {0} failed: {1}", url, reason);
  } else if (status >= 400) {
    error = fmt::format("GET {0} failed: HTTP status {1}", url, status);
  }
  const bool succeeded = error.empty();
  transfer->request->Finish(succeeded, status, std::move(body), std::move(error));
  return transfer->request;
}

void WebRequestClient::Poll() {
  std::vector<std::shared_ptr<WebRequest>> finished = FinishEndedAtStart();
  std::vector<void*> done;
  for (const auto& [key, transfer] : m_transfers) {
    if (FetchDone(static_cast<int>(reinterpret_cast<std::intptr_t>(key)))) done.push_back(key);
  }
  for (void* key : done) {
    if (std::shared_ptr<WebRequest> request = FinishTransfer(key, 0)) finished.push_back(std::move(request));
  }
  for (const std::shared_ptr<WebRequest>& request : finished) request->RunOnComplete();
}

// A page cannot block while fetch() works (its answers arrive on the event loop this call would
// hold up), so only what is already finished can complete here.
bool WebRequestClient::WaitAll(double) {
  Poll();
  return PendingCount() == 0;
}

}  // namespace engine
