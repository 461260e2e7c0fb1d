// When loads complete: only at a pump, in request order, with callbacks on the pumping thread.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "AssetTestSupport.h"
#include "engine/asset/JsonAsset.h"
#include "engine/asset/TextAsset.h"
#include "engine/core/Runtime.h"

namespace engine::assettest {
namespace {

// Upper limit for the waits on gates and signals, so that a broken loader delays a test instead of
// hanging it for good.
constexpr auto kBoundedWait = std::chrono::seconds(20);

using AssetDeliveryTest = AssetLoaderTest;

// Waiting for the pool before pumping separates the two stages: reading, which may finish in any
// order on the workers, and delivery, which the pump does in request order.
TEST_F(AssetDeliveryTest, LoadsCompleteOnlyAtTheNextPumpAndInRequestOrder) {
  // The first file is by far the largest, so the workers usually finish the others first.
  m_packaged.Write("Map/big.txt", std::string(4 * 1024 * 1024, 'x'));
  m_packaged.Write("GameData/stage_data.json", R"([{"mapId": 3}])");
  m_packaged.Write("Blob/one.bin", "one");

  std::vector<std::string> completed;
  // The lambda is generic because the four requests have three different asset types; it needs
  // nothing from them but the key.
  auto record = [&completed](const auto& request) { completed.push_back(request.Key()); };
  AssetRequest<TextAsset> big = m_loader.LoadAsync<TextAsset>("Map/big.txt");
  AssetRequest<JsonAsset> json = m_loader.LoadAsync<JsonAsset>("GameData/stage_data.json");
  AssetRequest<TextAsset> missing = m_loader.LoadAsync<TextAsset>("Map/missing.txt");
  AssetRequest<Blob> blob = m_loader.LoadAsync<Blob>("Blob/one.bin");
  big.OnCompleted(record);
  json.OnCompleted(record);
  // The request that will fail gets the callback too: a failure is announced like a success and
  // keeps its place, third of four.
  missing.OnCompleted(record);
  blob.OnCompleted(record);

  m_pool.WaitIdle();  // every read has finished on the workers...
  EXPECT_TRUE(completed.empty()) << "...yet nothing is delivered before a pump";
  EXPECT_FALSE(big.IsDone());
  // Until a pump delivers it, a request reads as Pending with a null result, even though its
  // worker has already finished.
  EXPECT_EQ(json.Status(), AssetStatus::Pending);
  EXPECT_EQ(json.Result(), nullptr);
  EXPECT_TRUE(m_loader.IsLoading());
  EXPECT_EQ(m_loader.PendingCount(), 4u);

  m_loader.Pump();
  EXPECT_EQ(completed, (std::vector<std::string>{"Map/big.txt", "GameData/stage_data.json", "Map/missing.txt",
                                                 "Blob/one.bin"}));
  EXPECT_FALSE(m_loader.IsLoading());
  EXPECT_EQ(m_loader.PendingCount(), 0u);
  ASSERT_EQ(big.Status(), AssetStatus::Succeeded);
  EXPECT_EQ(big.Result()->text.size(), 4u * 1024 * 1024);
  ASSERT_EQ(json.Status(), AssetStatus::Succeeded);
  EXPECT_EQ(json.Result()->value.at(0).at("mapId"), 3);
  EXPECT_EQ(missing.Status(), AssetStatus::Failed);
  ASSERT_EQ(blob.Status(), AssetStatus::Succeeded);
  EXPECT_EQ(blob.Result()->bytes, "one");
}

// The first pump delivers a.txt, whose callback starts two more loads. Those must be left for the
// second pump; a pump that also took on new requests could go on for as long as callbacks keep
// starting loads.
TEST_F(AssetDeliveryTest, LoadStartedByACompletionCallbackCompletesAtTheFollowingPump) {
  m_packaged.Write("a.txt", "a");
  m_packaged.Write("b.txt", "b");
  // Both start out empty and are assigned inside the callback, which is why IsValid is checked
  // before anything else is asked of them.
  AssetRequest<TextAsset> second;
  AssetRequest<TextAsset> again;
  // The returned request is a temporary that is dropped at once. The load and its callback carry
  // on without it.
  m_loader.LoadAsync<TextAsset>("a.txt").OnCompleted([&](const AssetRequest<TextAsset>&) {
    second = m_loader.LoadAsync<TextAsset>("b.txt");
    again = m_loader.LoadAsync<TextAsset>("a.txt");  // cached, and still not delivered inline
  });

  m_loader.Pump();
  ASSERT_TRUE(second.IsValid());
  EXPECT_FALSE(second.IsDone());
  EXPECT_FALSE(again.IsDone());
  EXPECT_EQ(m_loader.PendingCount(), 2u);

  m_loader.Pump();
  ASSERT_EQ(second.Status(), AssetStatus::Succeeded);
  EXPECT_EQ(second.Result()->text, "b");
  ASSERT_EQ(again.Status(), AssetStatus::Succeeded);
  EXPECT_EQ(again.Result()->text, "a");
  EXPECT_FALSE(m_loader.IsLoading());
}

// The callback that throws sits between two others, so the third entry in calls proves that the
// pump went on after the exception.
TEST_F(AssetDeliveryTest, CallbacksRunInTheOrderAddedAndAThrowingOneDoesNotStopTheOthers) {
  m_packaged.Write("a.txt", "a");
  // The recorder has to exist before the pump, because the swallowed exception is looked for in
  // the log, with both its message and the key.
  LogRecorder log;
  std::vector<std::string> calls;
  AssetRequest<TextAsset> request = m_loader.LoadAsync<TextAsset>("a.txt");
  request.OnCompleted([&](const AssetRequest<TextAsset>&) { calls.push_back("first"); });
  request.OnCompleted([&](const AssetRequest<TextAsset>&) {
    calls.push_back("thrower");
    throw std::runtime_error("boom");
  });
  AssetRequest<TextAsset> copy = request;  // copies share the load
  // Added through the copy, this callback joins the same list as the other two and runs third.
  copy.OnCompleted(
      [&](const AssetRequest<TextAsset>& done) { calls.push_back("copy:" + done.Result()->text); });

  m_loader.Pump();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "thrower", "copy:a"}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "a.txt"));

  // No pump follows, so this callback can only have run inside OnCompleted itself.
  request.OnCompleted([&](const AssetRequest<TextAsset>&) { calls.push_back("late"); });
  EXPECT_EQ(calls.back(), "late") << "a callback added to a done request runs at once";
}

// When a load is still queued, Pump must do the work on the calling thread instead of waiting for
// a worker to become free.
TEST_F(AssetDeliveryTest, PumpCompletesARequestNoWorkerHasStarted) {
  m_packaged.Write("Blob/queued.bin", "queued");
  std::atomic<int> decodes{0};  // declared first: outlives the pool's last job
  ThreadPool busyPool(1);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  busyPool.Submit([released] { released.wait_for(kBoundedWait); });  // occupies the only worker
  AssetLoader loader(busyPool);
  loader.SetPackagedFolder(m_packaged.Path());
  loader.RegisterType<Blob>([&decodes](const std::string& bytes, const std::string&, std::string&) {
    ++decodes;
    return std::make_shared<const Blob>(Blob{bytes});
  });

  AssetRequest<Blob> request = loader.LoadAsync<Blob>("Blob/queued.bin");
  // The only worker is held by the blocking job, so a pump that waited for the pool would stall
  // here until that job's time limit.
  loader.Pump();
  EXPECT_EQ(request.Status(), AssetStatus::Succeeded) << "the frame start does not wait for a busy pool";
  ASSERT_NE(request.Result(), nullptr);
  EXPECT_EQ(request.Result()->bytes, "queued");

  // Freeing the worker lets the leftover job run. If it decoded again, the count would be 2.
  release.set_value();
  busyPool.WaitIdle();
  EXPECT_EQ(decodes, 1) << "the queued job found its work done and decoded nothing";
}

// The counterpart to a queued load: once a worker is inside the decoder, the pump cannot take the
// job over and has to wait for it.
TEST_F(AssetDeliveryTest, PumpWaitsForAJobAWorkerIsStillRunning) {
  struct Slow {
    std::string bytes;
  };
  // A promise can be set just once, and a second set_value throws, so a repeated decode would not
  // pass unnoticed.
  std::promise<void> started;
  std::promise<void> gate;
  std::shared_future<void> gateOpen = gate.get_future().share();
  m_loader.RegisterType<Slow>(
      [&started, gateOpen](const std::string& bytes, const std::string&, std::string&) {
        started.set_value();
        gateOpen.wait_for(kBoundedWait);
        return std::make_shared<const Slow>(Slow{bytes});
      });
  m_packaged.Write("slow.bin", "slow");

  AssetRequest<Slow> request = m_loader.LoadAsync<Slow>("slow.bin");
  // Makes sure the worker is inside the decoder before the pump starts. Without this the pump
  // might find the job still queued and run it itself, and the wait would not be tested.
  ASSERT_EQ(started.get_future().wait_for(kBoundedWait), std::future_status::ready);
  // The gate needs a thread of its own because this one is about to block in Pump.
  std::thread opener([&gate] { gate.set_value(); });
  m_loader.Pump();  // whenever the gate opens, the request must be delivered by this pump
  // Joined before the ASSERT, which returns on failure; destroying a thread that is still joinable
  // would terminate the program.
  opener.join();
  ASSERT_EQ(request.Status(), AssetStatus::Succeeded);
  EXPECT_EQ(request.Result()->bytes, "slow");
}

// Pump is never called here: AttachTo makes each RunFrame deliver the loads. The inner block
// destroys the loader while the runtime lives on, to check that a later frame does not touch it.
TEST_F(AssetDeliveryTest, AttachedRuntimeDeliversAtTheFirstFrameStartAndOutlivesTheLoaderSafely) {
  m_packaged.Write("a.txt", "a");
  m_packaged.Write("b.txt", "b");
  Runtime runtime;
  {
    AssetLoader loader(m_pool);
    loader.SetPackagedFolder(m_packaged.Path());
    loader.AttachTo(runtime);

    AssetRequest<TextAsset> first = loader.LoadAsync<TextAsset>("a.txt");
    AssetRequest<TextAsset> second;
    first.OnCompleted([&](const AssetRequest<TextAsset>&) { second = loader.LoadAsync<TextAsset>("b.txt"); });

    runtime.RunFrame(1.0 / 60.0);
    EXPECT_EQ(first.Status(), AssetStatus::Succeeded);
    ASSERT_TRUE(second.IsValid());
    EXPECT_FALSE(second.IsDone()) << "begun during the frame start, so it waits for the next one";
    runtime.RunFrame(1.0 / 60.0);
    EXPECT_EQ(second.Status(), AssetStatus::Succeeded);
  }
  runtime.RunFrame(1.0 / 60.0);  // the pump registered by the dead loader does nothing
}

// A loader that goes while its loads are queued behind other work: the queued load never runs
// (its decoder and what that reads may be gone), and one already running is waited for.
TEST(AssetLoaderShutdownTest, DestroyingTheLoaderSettlesItsLoadsOnTheWorkers) {
  TempFolder packaged;
  packaged.Write("Blob/queued.bin", "queued");
  packaged.Write("Blob/running.bin", "running");
  ThreadPool pool(1);
  std::promise<void> openGate;
  std::shared_future<void> gate = openGate.get_future().share();
  std::atomic<int> decoded{0};
  std::atomic<bool> decoding{false};
  // Declared outside the block because the thread has to keep running while the loader's
  // destructor waits, and can be joined only after that.
  std::thread opener;
  {
    AssetLoader loader(pool);
    loader.SetPackagedFolder(packaged.Path());
    loader.RegisterType<Blob>([&](const std::string& bytes, const std::string&, std::string&) {
      decoding = true;
      // This wait has no time limit, so the opener thread must be started before the block ends,
      // or the destructor would wait forever.
      gate.wait();
      ++decoded;
      return std::make_shared<const Blob>(Blob{bytes});
    });
    loader.LoadAsync<Blob>("Blob/running.bin");  // the one worker takes it and waits at the gate
    loader.LoadAsync<Blob>("Blob/queued.bin");   // queued behind it
    while (!decoding) std::this_thread::yield();
    // The delay gives the block time to end and the destructor time to start while the worker is
    // still held. If the gate opened earlier, the worker could move on to the queued load and
    // decode that as well.
    opener = std::thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      openGate.set_value();
    });
  }  // ~AssetLoader waits here for the running decode, which the opener lets finish
  opener.join();
  EXPECT_EQ(decoded, 1) << "the running load ended before the loader went";
  // Once the pool is idle, whatever remained of the queued load has had its turn, so the second
  // check of the count is final.
  pool.WaitIdle();
  EXPECT_EQ(decoded, 1) << "the queued load did not run after the loader went";
}

}  // namespace
}  // namespace engine::assettest
