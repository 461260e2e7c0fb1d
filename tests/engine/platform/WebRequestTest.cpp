/*
 * Drives WebRequestClient against temporary files and a small local HTTP server. Get returns a
 * shared request object at once, and Poll or WaitAll moves the transfers on; after that the
 * request reports whether it is done, whether it succeeded, its body, response code and error. A
 * failed request is still a finished one, so the tests check IsDone and Succeeded separately. The
 * later tests cover limits, cancellation and the order in which completion hooks run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LocalHttpServer.h"
#include "PlatformTestSupport.h"
#include "engine/platform/Paths.h"
#include "engine/platform/WebRequest.h"
#include "support/SpecialFiles.h"

namespace engine {
namespace {

using test::LocalHttpServer;
using test::TempDir;

// Limit for WaitAll, which returns true when the requests finished in time; a stuck transfer
// therefore fails the test instead of hanging it.
constexpr double kBoundSeconds = 10.0;

// Builds a complete response. Content-Length counts bytes, not characters, so "こんにちは" gives 15.
// Extra headers have to bring their own line ends, because only the blank line that closes the
// header block is added after them.
std::string HttpResponse(std::string_view statusLine, std::string_view body,
                         std::string_view extraHeaders = "") {
  return std::string(statusLine) + "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n" + std::string(extraHeaders) + "\r\n" + std::string(body);
}

class WebRequestTest : public ::testing::Test {
 protected:
  // Declared before the client and so destroyed after it: the files outlive any transfer that may
  // still be reading them.
  TempDir m_temp;
  WebRequestClient m_client;
};

TEST_F(WebRequestTest, ReadsAnExistingFileUrlByteForByte) {
  // The explicit length keeps the zero byte, and what follows it, inside the string; a plain
  // literal would end there.
  const std::string bytes("ヘッダー\0\x01\xff tail", 17);
  const std::filesystem::path file = m_temp.Write("data.bin", bytes);
  std::shared_ptr<WebRequest> request = m_client.Get(Paths::FileUrl(file));
  ASSERT_TRUE(m_client.WaitAll(kBoundSeconds));
  ASSERT_TRUE(request->IsDone());
  EXPECT_TRUE(request->Succeeded()) << request->Error();
  EXPECT_EQ(request->Body(), bytes);
  // A file has no HTTP status, so the code stays 0 even on success.
  EXPECT_EQ(request->ResponseCode(), 0);
  EXPECT_EQ(request->Error(), "");
}

TEST_F(WebRequestTest, ReadsAnAssetThroughItsPercentEncodedUrl) {
  m_temp.Write("assets/ui dir/タイトル.json", R"({"title":"スクワッド"})");
  // The assets folder is a process-wide setting. The URL is complete once Get has been called, so
  // the setting is cleared before the first ASSERT, which could otherwise leave the test early and
  // keep it set for later ones.
  Paths::SetAssetsDir(m_temp.Path() / "assets");
  std::shared_ptr<WebRequest> request = m_client.Get(Paths::AssetUrl("ui dir/タイトル.json"));
  Paths::SetAssetsDir({});
  ASSERT_TRUE(m_client.WaitAll(kBoundSeconds));
  EXPECT_TRUE(request->Succeeded()) << request->Error();
  EXPECT_EQ(request->Body(), R"({"title":"スクワッド"})");
}

TEST_F(WebRequestTest, MissingFileFailsNamingTheUrl) {
  const std::string url = Paths::FileUrl(m_temp.Path() / "missing.json");
  std::shared_ptr<WebRequest> request = m_client.Get(url);
  ASSERT_TRUE(m_client.WaitAll(kBoundSeconds));
  EXPECT_TRUE(request->IsDone());
  EXPECT_FALSE(request->Succeeded());
  // The full URL has to appear in the error, so that a log line alone shows which request failed.
  EXPECT_NE(request->Error().find(url), std::string::npos) << request->Error();
  EXPECT_EQ(request->Body(), "");
}

TEST_F(WebRequestTest, AFileUrlOfAFifoOrFolderFailsAtOnceNamingTheUrl) {
  const std::filesystem::path fifo = testsupport::MakeFifo(m_temp.Path() / "stage data.json");
  std::filesystem::create_directories(m_temp.Path() / "folder.json");
  for (const auto& [path, says] : std::vector<std::pair<std::filesystem::path, std::string>>{
           {fifo, "is a FIFO, not a regular file"}, {m_temp.Path() / "folder.json", "is a folder"}}) {
    const std::string url = Paths::FileUrl(path);
    SCOPED_TRACE(url);
    std::shared_ptr<WebRequest> request;
    // Get and WaitAll both run inside the helper, because it does not matter to the test which of
    // them opens the path: neither may block on it. The folder row uses the same FIFO as the thing
    // to watch.
    EXPECT_TRUE(testsupport::EndsWithoutWaitingOn(fifo, [&] {
      request = m_client.Get(url);
      m_client.WaitAll(kBoundSeconds);
    }));
    ASSERT_TRUE(request->IsDone());
    EXPECT_FALSE(request->Succeeded());
    EXPECT_NE(request->Error().find("GET " + url + " failed: "), std::string::npos) << request->Error();
    EXPECT_NE(request->Error().find(says), std::string::npos) << request->Error();
  }
}

TEST_F(WebRequestTest, RefusesSchemesOtherThanFileHttpAndHttps) {
  const char* const urls[] = {"ftp://127.0.0.1:9/file.txt", "dict://127.0.0.1:9/word",
                              "gopher://127.0.0.1:9/",      "telnet://127.0.0.1:9",
                              "not a url at all",           ""};
  // The requests are all started before a single wait, so a refused one must not disturb the
  // others in the same client.
  std::vector<std::shared_ptr<WebRequest>> requests;
  for (const char* url : urls) {
    requests.push_back(m_client.Get(url));
  }
  ASSERT_TRUE(m_client.WaitAll(kBoundSeconds));
  for (const auto& request : requests) {
    SCOPED_TRACE(request->Url());
    EXPECT_TRUE(request->IsDone());
    EXPECT_FALSE(request->Succeeded());
    // Even text that is no URL, or an empty one, gives a request object that repeats its input in
    // the error rather than a null pointer.
    EXPECT_NE(request->Error().find("GET " + request->Url() + " failed"), std::string::npos)
        << request->Error();
  }
}

TEST_F(WebRequestTest, HttpOkReturnsStatusAndBody) {
  // The server is given its whole answer up front, and the path passed to Url does not change what
  // it sends back.
  LocalHttpServer server(HttpResponse("HTTP/1.1 200 OK", "こんにちは"));
  std::shared_ptr<WebRequest> request = m_client.Get(server.Url("/greeting?lang=ja"));
  ASSERT_TRUE(m_client.WaitAll(kBoundSeconds));
  EXPECT_TRUE(request->Succeeded()) << request->Error();
  EXPECT_EQ(request->ResponseCode(), 200);
  EXPECT_EQ(request->Body(), "こんにちは");
  // Looks at what the server received: the request line has to carry the path together with its
  // query, right at the start.
  EXPECT_EQ(server.Request().rfind("GET /greeting?lang=ja HTTP/1.1\r\n", 0), 0u) << server.Request();
}

TEST_F(WebRequestTest, HttpErrorStatusIsAFailureThatKeepsTheBody) {
  LocalHttpServer server(HttpResponse("HTTP/1.1 404 Not Found", "no such page"));
  const std::string url = server.Url("/missing");
  std::shared_ptr<WebRequest> request = m_client.Get(url);
  ASSERT_TRUE(m_client.WaitAll(kBoundSeconds));
  EXPECT_TRUE(request->IsDone());
  // A 404 is a completed exchange that counts as a failure. The code and body stay readable, so a
  // caller can still show the server's explanation.
  EXPECT_FALSE(request->Succeeded());
  EXPECT_EQ(request->ResponseCode(), 404);
  EXPECT_EQ(request->Body(), "no such page");
  EXPECT_NE(request->Error().find(url), std::string::npos) << request->Error();
  EXPECT_NE(request->Error().find("404"), std::string::npos) << request->Error();
}

TEST_F(WebRequestTest, RedirectToAFileUrlIsRefused) {
  // The file exists and can be read, so its text stays out of the body only if the redirect is not
  // followed.
  const std::filesystem::path secret = m_temp.Write("secret.txt", "local secret");
  LocalHttpServer server(
      HttpResponse("HTTP/1.1 302 Found", "", "Location: " + Paths::FileUrl(secret) + "\r\n"));
  std::shared_ptr<WebRequest> request = m_client.Get(server.Url("/jump"));
  ASSERT_TRUE(m_client.WaitAll(kBoundSeconds));
  EXPECT_FALSE(request->Succeeded());
  EXPECT_EQ(request->Body().find("local secret"), std::string::npos);
}

TEST_F(WebRequestTest, BodyOverTheLimitFails) {
  // Set before the requests start. The 10-byte file and the 5-byte HTTP body are over the limit,
  // while the 4-byte file just fits, so the limit is inclusive and holds for both kinds of URL.
  m_client.SetMaxBodyBytes(4);
  const std::filesystem::path file = m_temp.Write("big.txt", "0123456789");
  LocalHttpServer server(HttpResponse("HTTP/1.1 200 OK", "hello"));
  std::shared_ptr<WebRequest> fromFile = m_client.Get(Paths::FileUrl(file));
  std::shared_ptr<WebRequest> fromHttp = m_client.Get(server.Url("/big"));
  std::shared_ptr<WebRequest> small = m_client.Get(Paths::FileUrl(m_temp.Write("small.txt", "1234")));
  ASSERT_TRUE(m_client.WaitAll(kBoundSeconds));
  for (const auto& request : {fromFile, fromHttp}) {
    SCOPED_TRACE(request->Url());
    EXPECT_FALSE(request->Succeeded());
    EXPECT_NE(request->Error().find("larger than the 4 byte limit"), std::string::npos) << request->Error();
  }
  EXPECT_TRUE(small->Succeeded()) << "a body exactly at the limit is fine: " << small->Error();
  EXPECT_EQ(small->Body(), "1234");
}

TEST_F(WebRequestTest, ServerThatNeverAnswersTimesOut) {
  LocalHttpServer server("", LocalHttpServer::Mode::Silent);
  // Far shorter than the bound given to WaitAll, so the request's own timeout ends it and WaitAll
  // can still return true.
  m_client.SetTimeoutSeconds(0.3);
  std::shared_ptr<WebRequest> request = m_client.Get(server.Url("/slow"));
  ASSERT_TRUE(m_client.WaitAll(kBoundSeconds));
  EXPECT_FALSE(request->Succeeded());
  EXPECT_NE(request->Error().find("Timeout"), std::string::npos) << request->Error();
}

TEST_F(WebRequestTest, PollDoesNotWaitForTheServerAndDestroyingTheClientCancels) {
  LocalHttpServer server("", LocalHttpServer::Mode::Silent);
  std::shared_ptr<WebRequest> request;
  bool hookRan = false;
  {
    // Uses a client of its own in an inner scope, because its destruction is what gets tested. The
    // request and the flag live outside, so they can be looked at once the client is gone.
    WebRequestClient client;
    request = client.Get(server.Url("/never"), [&](const WebRequest&) { hookRan = true; });
    // With a 30 s timeout, a Poll that blocked would only return once the transfer had failed.
    for (int i = 0; i < 5; ++i) {
      client.Poll();
    }
    // Five polls have passed and the silent server has sent nothing, so the request must still be
    // pending and counted.
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(client.PendingCount(), 1u);
  }
  // Destroying the client finishes the request as a failure, so code that still holds the pointer
  // does not see it pending for good.
  EXPECT_TRUE(request->IsDone());
  EXPECT_FALSE(request->Succeeded());
  EXPECT_NE(request->Error().find("cancelled"), std::string::npos) << request->Error();
  EXPECT_FALSE(hookRan) << "hooks run inside Poll only";
}

TEST_F(WebRequestTest, CompletionHookRunsOnceInsidePollAndMayStartAnotherRequest) {
  const std::string first = Paths::FileUrl(m_temp.Write("first.txt", "1"));
  const std::string second = Paths::FileUrl(m_temp.Write("second.txt", "2"));
  std::vector<std::string> bodies;
  std::shared_ptr<WebRequest> followUp;
  // The hook calls Get on the client that is just running it, so the client has to cope with its
  // list of requests growing at that moment. The captured locals are declared above because the
  // second hook runs after the first one has returned.
  std::shared_ptr<WebRequest> request = m_client.Get(first, [&](const WebRequest& done) {
    bodies.push_back(done.Body());
    followUp = m_client.Get(second, [&](const WebRequest& next) { bodies.push_back(next.Body()); });
  });
  EXPECT_TRUE(bodies.empty()) << "nothing runs before the first Poll";

  // WaitAll also waits for the request that the hook added; otherwise only "1" would be in the
  // list.
  ASSERT_TRUE(m_client.WaitAll(kBoundSeconds));
  EXPECT_EQ(bodies, (std::vector<std::string>{"1", "2"}));
  ASSERT_NE(followUp, nullptr);
  EXPECT_TRUE(followUp->Succeeded());
  m_client.Poll();
  EXPECT_EQ(bodies.size(), 2u) << "each hook runs once";

  int lateCalls = 0;
  // Adding 1 for a success and 100 for a failure lets one number show both how often the hook ran
  // and what it saw: two good calls would give 2.
  request->SetOnComplete([&](const WebRequest& done) { lateCalls += done.Succeeded() ? 1 : 100; });
  EXPECT_EQ(lateCalls, 1) << "a hook set on a finished request runs at once";
}

}  // namespace
}  // namespace engine
