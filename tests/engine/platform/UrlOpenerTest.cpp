/*
 * Checks that UrlOpener lets through only well-formed http and https URLs, and what happens to
 * them afterwards. The fixture installs a handler that records each URL, so most tests never start
 * a program; the last two put the default handler back and control what PATH finds. The handler
 * and the console log level are process-wide, so the fixture restores them after each test.
 * LogRecorder captures the warnings that a refusal or a failed start leaves behind.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "PlatformTestSupport.h"
#include "engine/platform/Log.h"
#include "engine/platform/UrlOpener.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Routes opened URLs to a list instead of a browser.
class UrlOpenerTest : public ::testing::Test {
 protected:
  UrlOpenerTest() {
    Log::SetConsoleLevel(LogLevel::Off);
    // The handler captures this fixture, so it may not stay installed once the fixture is gone;
    // the destructor takes it out first.
    UrlOpener::SetHandler([this](const std::string& url) {
      m_opened.push_back(url);
      return m_handlerResult;
    });
  }
  ~UrlOpenerTest() override {
    // A null handler brings back the default one, which starts xdg-open.
    UrlOpener::SetHandler(nullptr);
    Log::SetConsoleLevel(m_savedLevel);
  }

  // Initialised before the constructor's body runs, so it holds the level from before the console
  // was switched off.
  LogLevel m_savedLevel = Log::ConsoleLevel();
  std::vector<std::string> m_opened;
  bool m_handlerResult = true;
};

TEST_F(UrlOpenerTest, PassesHttpAndHttpsUrlsToTheHandlerUnchanged) {
  // Covers mixed-case schemes, a user name with a port, an IPv6 host and non-ASCII text. The
  // handler has to see the original spelling, not a lower-cased or escaped one.
  const std::vector<std::string> urls = {
      "https://example.com",
      "HTTP://Example.com/path?q=1&r=2#top",
      "HtTpS://user@store.example.com:8443/app/squad-surge",
      "http://[::1]:8080/",
      "https://例え.jp/ページ",
  };
  for (const std::string& url : urls) {
    EXPECT_TRUE(OpenUrl(url)) << url;
  }
  EXPECT_EQ(m_opened, urls);
}

TEST_F(UrlOpenerTest, ReturnsWhatTheHandlerSays) {
  m_handlerResult = false;
  EXPECT_FALSE(UrlOpener::OpenUrl("https://example.com"));
  // The single entry shows that the handler was really asked, so the false came from it and not
  // from an earlier refusal.
  EXPECT_EQ(m_opened.size(), 1u);
}

TEST_F(UrlOpenerTest, RefusesAnythingElseBeforeTheHandlerAndLogsOnlyTheScheme) {
  // The scheme column is what the log should show; "none" stands for input with no usable scheme,
  // such as one with a leading space. Rows with http or https fail for other reasons: a missing
  // host, a blank, or a control character. The row with a zero byte passes its length, 20 + 1 + 6
  // = 27, so that the text after the zero is kept.
  const struct {
    std::string url;
    const char* scheme;
  } cases[] = {
      {"ftp://example.com/file?token=SECRET", "ftp"},
      {"file:///etc/passwd?SECRET", "file"},
      {"javascript:alert('SECRET')", "javascript"},
      {"mailto:SECRET@example.com", "mailto"},
      {"httpx://example.com/SECRET", "httpx"},
      {"http:/example.com/SECRET", "http"},
      {"http://", "http"},
      {"https:///SECRET", "https"},
      {"http://user@/SECRET", "http"},
      {"http://:80/SECRET", "http"},
      {"http://[]/SECRET", "http"},
      {"https://exa mple.com/SECRET", "https"},
      {"https://example.com/SECRET\n", "https"},
      {std::string("https://example.com/\0SECRET", 27), "https"},
      {"https://example.com/\x7FSECRET", "https"},
      {" https://example.com/SECRET", "none"},
      {"example.com/SECRET", "none"},
      {"", "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    // A new recorder for each row, so the line count below belongs to this URL alone.
    LogRecorder recorder;
    EXPECT_FALSE(UrlOpener::IsOpenable(c.url));
    EXPECT_FALSE(OpenUrl(c.url));
    const std::vector<LogRecorder::Line> lines = recorder.Lines();
    // Both calls above together may leave just one line, so checking and then opening does not
    // warn twice.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Warning);
    EXPECT_NE(lines[0].text.find("[UrlOpener] refused to open a URL"), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[0].text.find(std::string("(scheme: ") + c.scheme + ")"), std::string::npos)
        << lines[0].text;
    // The marker sits in the part of the URL that may hold private data, so finding it would mean
    // that more than the scheme was logged.
    EXPECT_EQ(lines[0].text.find("SECRET"), std::string::npos) << lines[0].text;
  }
  EXPECT_TRUE(m_opened.empty());
}

TEST_F(UrlOpenerTest, HandlerThatThrowsCountsAsNotOpened) {
  // Replaces the fixture's handler. The exception must not reach the caller: it becomes a false
  // result and its message goes into a warning.
  UrlOpener::SetHandler([](const std::string&) -> bool { throw std::runtime_error("no browser"); });
  LogRecorder recorder;
  EXPECT_FALSE(OpenUrl("https://example.com"));
  EXPECT_TRUE(recorder.Contains(LogLevel::Warning, "no browser"));
}

// The default handler runs xdg-open straight from PATH. A stand-in script records the argument it
// got, which shows that the URL reached it as one argument with nothing interpreted by a shell.
TEST_F(UrlOpenerTest, DefaultHandlerStartsXdgOpenWithTheUrlAsItsOnlyArgument) {
  test::TempDir temp;
  const fs::path received = temp.Path() / "received.txt";
  const fs::path pwned = temp.Path() / "pwned";
  // The script writes the argument count and the first argument to a temporary name and then
  // renames it, so the loop below never sees a half-written result.
  const fs::path script = temp.Write(
      "bin/xdg-open", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" + received.string() + ".tmp\"\nmv \"" +
                          received.string() + ".tmp\" \"" + received.string() + "\"\n");
  ASSERT_EQ(chmod(script.c_str(), 0755), 0);
  const char* oldPath = std::getenv("PATH");
  // The script's folder comes first so that it is found before an installed xdg-open. The old PATH
  // stays behind it because the script itself needs mv.
  test::ScopedEnvironment path("PATH",
                               (temp.Path() / "bin").string() + ":" + (oldPath ? oldPath : "/usr/bin:/bin"));
  UrlOpener::SetHandler(nullptr);

  // A shell would run the command substitution and create the pwned file; ${IFS} takes the place
  // of the blank that a URL may not contain.
  const std::string url = "https://example.com/a?b=1&c=$(touch${IFS}" + pwned.string() + ");`id`";
  ASSERT_TRUE(OpenUrl(url));

  // The script runs in a process of its own, so its result is polled for, with a limit in case it
  // never starts.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!fs::exists(received) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(fs::exists(received)) << "the stand-in xdg-open never ran";
  EXPECT_EQ(test::ReadFile(received), "1|" + url);
  EXPECT_FALSE(fs::exists(pwned));
}

TEST_F(UrlOpenerTest, MissingXdgOpenIsAWarningNotACrash) {
  test::TempDir emptyBin;
  // PATH holds nothing but an empty folder, so the lookup of xdg-open has to fail.
  test::ScopedEnvironment path("PATH", emptyBin.Path().string());
  UrlOpener::SetHandler(nullptr);
  LogRecorder recorder;
  EXPECT_FALSE(OpenUrl("https://example.com"));
  EXPECT_TRUE(recorder.Contains(LogLevel::Warning, "xdg-open"));
}

}  // namespace
}  // namespace engine
