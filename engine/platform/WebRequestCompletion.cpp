// The parts of WebRequest and WebRequestClient that every platform's client shares: how a transfer
// reports its end.
#include <fmt/format.h>

#include <exception>

#include "engine/platform/Log.h"
#include "engine/platform/RegularFile.h"
#include "engine/platform/WebRequest.h"

namespace engine {

void WebRequest::SetOnComplete(CompletionCallback callback) {
  m_onComplete = std::move(callback);
  if (m_done) {
    RunOnComplete();
  }
}

// Only stores the outcome and leaves the hook alone, so the caller decides whether it runs: Poll()
// finishes its whole batch first and then runs the hooks, while the destructor skips them.
void WebRequest::Finish(bool succeeded, long responseCode, std::string body, std::string error) {
  m_done = true;
  m_succeeded = succeeded;
  m_responseCode = responseCode;
  m_body = std::move(body);
  m_error = std::move(error);
}

void WebRequest::RunOnComplete() {
  // Moved out first: the hook runs once, and may itself set a new hook or drop the request.
  CompletionCallback callback = std::move(m_onComplete);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly; otherwise a
  // later run could call the old hook again.
  m_onComplete = nullptr;
  if (!callback) {
    return;
  }
  // An exception that got out of here would end the caller's loop over finished requests, and the
  // hooks after this one would not run.
  try {
    callback(*this);
  } catch (const std::exception& error) {
    Log::Error("[WebRequest] the completion hook for {0} threw an exception: {1}", m_url, error.what());
  } catch (...) {
    Log::Error("[WebRequest] the completion hook for {0} threw an exception", m_url);
  }
}

// Queues the failure instead of finishing the request, so Get() returns before any hook runs and
// IsDone() stays false until the next Poll().
std::shared_ptr<WebRequest> WebRequestClient::FailAtStart(std::shared_ptr<WebRequest> request,
                                                          std::string_view reason) {
  std::string error = fmt::format("GET {0} failed: {1}", request->Url(), reason);
  m_endedAtStart.push_back(EndedAtStart{request, false, {}, std::move(error)});
  return request;
}

std::shared_ptr<WebRequest> WebRequestClient::ReadFileUrl(std::shared_ptr<WebRequest> request,
                                                          const std::string& path) {
  FileReadResult file = ReadRegularFile(path, m_maxBodyBytes);
  if (file.status == FileReadResult::Status::TooLarge) {
    return FailAtStart(std::move(request),
                       fmt::format("the body is larger than the {0} byte limit", m_maxBodyBytes));
  }
  if (!file.Ok()) return FailAtStart(std::move(request), file.error);
  m_endedAtStart.push_back(EndedAtStart{request, true, std::move(file.bytes), {}});
  return request;
}

std::vector<std::shared_ptr<WebRequest>> WebRequestClient::FinishEndedAtStart() {
  std::vector<std::shared_ptr<WebRequest>> finished;
  for (EndedAtStart& ended : m_endedAtStart) {
    ended.request->Finish(ended.succeeded, 0, std::move(ended.body), std::move(ended.error));
    finished.push_back(std::move(ended.request));
  }
  // Emptied before the hooks run, so a hook that calls Get() adds to a fresh list, which the next
  // Poll() reports.
  m_endedAtStart.clear();
  return finished;
}

}  // namespace engine
