/*
 * Tests MainThreadDispatcher, a queue that other threads fill with Post and one thread empties
 * with Drain. Posted work runs inside Drain, on the thread that calls it, and Drain returns how
 * many items it took. Work from one thread keeps its posting order; nothing is checked about the
 * order between threads.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/MainThreadDispatcher.h"

namespace engine {
namespace {

TEST(MainThreadDispatcher, DrainRunsPostedWorkInOrderOnTheDrainingThread) {
  MainThreadDispatcher dispatcher;
  constexpr int kThreads = 3;
  constexpr int kPostsPerThread = 50;
  // seen and ranOn need no lock: the posted callbacks touch them only inside Drain, on this
  // thread, after the posters have been joined.
  std::vector<std::vector<int>> seen(kThreads);
  std::vector<std::thread::id> ranOn;
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&, t] {
      for (int i = 0; i < kPostsPerThread; ++i) {
        dispatcher.Post([&, t, i] {
          seen[t].push_back(i);
          ranOn.push_back(std::this_thread::get_id());
        });
      }
    });
  }
  for (std::thread& poster : posters) {
    poster.join();
  }
  // Joining first makes the count exact: 3 threads with 50 posts each leave 150 items.
  EXPECT_EQ(dispatcher.PendingCount(), static_cast<std::size_t>(kThreads * kPostsPerThread));
  EXPECT_TRUE(seen[0].empty()) << "nothing runs before the drain";

  EXPECT_EQ(dispatcher.Drain(), static_cast<std::size_t>(kThreads * kPostsPerThread));
  EXPECT_EQ(dispatcher.PendingCount(), 0u);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kPostsPerThread));
    for (int i = 0; i < kPostsPerThread; ++i) {
      EXPECT_EQ(seen[t][i], i) << "thread " << t;
    }
  }
  for (std::thread::id id : ranOn) {
    EXPECT_EQ(id, std::this_thread::get_id());
  }
}

TEST(MainThreadDispatcher, WorkPostedDuringADrainWaitsForTheNextOne) {
  MainThreadDispatcher dispatcher;
  std::string calls;
  // The first drain takes the two items queued when it starts, so c stays behind. Otherwise work
  // that posts itself again could keep a drain from ending.
  dispatcher.Post([&] {
    calls += 'a';
    dispatcher.Post([&] { calls += 'c'; });
  });
  dispatcher.Post([&] { calls += 'b'; });

  EXPECT_EQ(dispatcher.Drain(), 2u);
  EXPECT_EQ(calls, "ab");
  EXPECT_EQ(dispatcher.PendingCount(), 1u);
  EXPECT_EQ(dispatcher.Drain(), 1u);
  EXPECT_EQ(calls, "abc");
  EXPECT_EQ(dispatcher.Drain(), 0u);
}

TEST(MainThreadDispatcher, ThrowingWorkIsLoggedAndTheRestStillRuns) {
  Log::Level saved = Log::ConsoleLevel();
  // Keeps the expected error off stderr; the recorder still receives it.
  Log::SetConsoleLevel(LogLevel::Off);
  LogRecorder recorder;
  MainThreadDispatcher dispatcher;
  bool ranAfter = false;
  dispatcher.Post([] { throw std::runtime_error("bad posted work"); });
  dispatcher.Post([&] { ranAfter = true; });
  EXPECT_NO_THROW(dispatcher.Drain());
  EXPECT_TRUE(ranAfter);
  EXPECT_TRUE(recorder.Contains(LogLevel::Error, "bad posted work"));
  Log::SetConsoleLevel(saved);
}

TEST(MainThreadDispatcher, SharedIsOneInstance) {
  MainThreadDispatcher& shared = MainThreadDispatcher::Shared();
  EXPECT_EQ(&shared, &MainThreadDispatcher::Shared());
  bool ran = false;
  shared.Post([&] { ran = true; });
  // Drained within the test, because the shared queue outlives it and the callback refers to the
  // local ran.
  shared.Drain();
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace engine
