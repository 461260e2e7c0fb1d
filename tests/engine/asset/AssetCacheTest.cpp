// The process-long cache: one read per key, failures retried, one type per key, LoadNow sharing it.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <string>

#include "AssetTestSupport.h"
#include "engine/asset/JsonAsset.h"
#include "engine/asset/TextAsset.h"

namespace engine::assettest {
namespace {

using AssetCacheTest = AssetLoaderTest;

// Two things show that the second load never went back to disk: the decode counter kept by the
// fixture's Blob decoder stays at 1, and both requests hold the same object.
TEST_F(AssetCacheTest, LoadedKeyIsServedFromTheCacheAtTheNextPumpWithoutASecondRead) {
  m_packaged.Write("Map/Map_0.prefab", "map zero");
  AssetRequest<Blob> first = m_loader.LoadAsync<Blob>("Map/Map_0.prefab");
  m_loader.Pump();
  ASSERT_EQ(first.Status(), AssetStatus::Succeeded);

  // Replacing the file makes a second read visible: a loader that went to disk again would return
  // "changed on disk" instead of "map zero".
  m_packaged.Write("Map/Map_0.prefab", "changed on disk");
  AssetRequest<Blob> second = m_loader.LoadAsync<Blob>("Map/Map_0.prefab");
  EXPECT_FALSE(second.IsDone()) << "a cache hit is still delivered by the pump";
  m_loader.Pump();
  ASSERT_EQ(second.Status(), AssetStatus::Succeeded);
  // This compares pointers, not contents, so two separately decoded copies of the same bytes would
  // fail here.
  EXPECT_EQ(second.Result(), first.Result()) << "the same shared asset";
  EXPECT_EQ(second.Result()->bytes, "map zero");
  EXPECT_EQ(m_decodeCalls, 1);
}

// With no pump between the two calls, the second request cannot rely on a delivered result. It has
// to join the load that the first one started.
TEST_F(AssetCacheTest, SameKeyRequestedTwiceBeforeAPumpIsReadOnce) {
  m_packaged.Write("Item/money.prefab", "money");
  AssetRequest<Blob> first = m_loader.LoadAsync<Blob>("Item/money.prefab");
  AssetRequest<Blob> second = m_loader.LoadAsync<Blob>("Item/money.prefab");
  // PendingCount counts requests, not reads: it is 2 here, although the decoder runs once for
  // both.
  EXPECT_EQ(m_loader.PendingCount(), 2u);
  m_loader.Pump();
  // The null check has to come first, because two failed requests would both return null and pass
  // the equality check below.
  ASSERT_NE(first.Result(), nullptr);
  EXPECT_EQ(first.Result(), second.Result());
  EXPECT_EQ(m_decodeCalls, 1);
}

// The file itself can be read; the failure comes from the fixture's decoder, which refuses bytes
// starting with "bad" and writes its reason to the error parameter. The request's error must join
// that reason to the key and the type.
TEST_F(AssetCacheTest, DecodeFailureFailsNamingKeyTypeAndReasonAndIsNotCached) {
  m_packaged.Write("Effect/SmallExplosionBlue.prefab", "bad content");
  AssetRequest<Blob> broken = m_loader.LoadAsync<Blob>("Effect/SmallExplosionBlue.prefab");
  m_loader.Pump();
  ASSERT_EQ(broken.Status(), AssetStatus::Failed);
  EXPECT_EQ(broken.Result(), nullptr);
  EXPECT_NE(broken.Error().find("'Effect/SmallExplosionBlue.prefab'"), std::string::npos) << broken.Error();
  // The type is expected with its full namespace, so types of the same name in different
  // namespaces can be told apart in an error.
  EXPECT_NE(broken.Error().find("engine::assettest::Blob"), std::string::npos) << broken.Error();
  EXPECT_NE(broken.Error().find("marked bad"), std::string::npos) << broken.Error();

  // The same key now has content the decoder accepts. Success depends on the earlier failure not
  // being remembered, and the final count of 2 is one refused decode plus one accepted.
  m_packaged.Write("Effect/SmallExplosionBlue.prefab", "fixed content");
  AssetRequest<Blob> fixed = m_loader.LoadAsync<Blob>("Effect/SmallExplosionBlue.prefab");
  m_loader.Pump();
  ASSERT_EQ(fixed.Status(), AssetStatus::Succeeded) << fixed.Error();
  EXPECT_EQ(fixed.Result()->bytes, "fixed content");
  EXPECT_EQ(m_decodeCalls, 2);
}

// Covers the two ways a decoder can fail without filling in its error parameter: by throwing and
// by returning null. Either one has to end as a Failed request, and the exception must not escape
// from Pump.
TEST_F(AssetCacheTest, DecoderThatThrowsOrGivesNoReasonFailsCleanly) {
  struct Fragile {};
  // The file's bytes choose the path: "throw" raises the exception, and other content falls
  // through to the null result.
  m_loader.RegisterType<Fragile>([](const std::string& bytes, const std::string&, std::string&) {
    if (bytes == "throw") {
      throw std::runtime_error("decoder exploded");
    }
    // The error parameter is left untouched here, so the loader has to supply a message itself;
    // the last check looks for the key in it.
    return std::shared_ptr<const Fragile>();
  });
  m_packaged.Write("throw.bin", "throw");
  m_packaged.Write("silent.bin", "silent");
  AssetRequest<Fragile> thrown = m_loader.LoadAsync<Fragile>("throw.bin");
  AssetRequest<Fragile> silent = m_loader.LoadAsync<Fragile>("silent.bin");
  m_loader.Pump();
  EXPECT_EQ(thrown.Status(), AssetStatus::Failed);
  EXPECT_NE(thrown.Error().find("decoder exploded"), std::string::npos) << thrown.Error();
  EXPECT_EQ(silent.Status(), AssetStatus::Failed);
  EXPECT_NE(silent.Error().find("'silent.bin'"), std::string::npos) << silent.Error();
}

// A key belongs to the first type that asks for it. The test asks with a second type at three
// moments: after the asset is cached, while it is still pending, and through LoadNow.
TEST_F(AssetCacheTest, SameKeyAsAnotherTypeIsATypeMismatch) {
  // Both files hold valid JSON, so the JsonAsset requests cannot fail for their content. The type
  // conflict is the only cause left.
  m_packaged.Write("GameData/stage_data.json", R"({"stages": []})");
  m_packaged.Write("GameData/other.json", "{}");
  AssetRequest<TextAsset> text = m_loader.LoadAsync<TextAsset>("GameData/stage_data.json");
  m_loader.Pump();
  ASSERT_EQ(text.Status(), AssetStatus::Succeeded);

  // Once cached as one type, and while still being read as one type.
  AssetRequest<JsonAsset> cachedMismatch = m_loader.LoadAsync<JsonAsset>("GameData/stage_data.json");
  // The order of these two calls matters: TextAsset claims the key, so the JsonAsset request that
  // follows is the one that must fail.
  AssetRequest<TextAsset> reading = m_loader.LoadAsync<TextAsset>("GameData/other.json");
  AssetRequest<JsonAsset> readingMismatch = m_loader.LoadAsync<JsonAsset>("GameData/other.json");
  AssetRequest<JsonAsset> nowMismatch = m_loader.LoadNow<JsonAsset>("GameData/stage_data.json");
  m_loader.Pump();
  for (const AssetRequest<JsonAsset>* mismatch : {&cachedMismatch, &readingMismatch, &nowMismatch}) {
    EXPECT_EQ(mismatch->Status(), AssetStatus::Failed);
    EXPECT_EQ(mismatch->Result(), nullptr);
    EXPECT_NE(mismatch->Error().find("type mismatch"), std::string::npos) << mismatch->Error();
    EXPECT_NE(mismatch->Error().find("'" + mismatch->Key() + "'"), std::string::npos) << mismatch->Error();
  }
  EXPECT_EQ(reading.Status(), AssetStatus::Succeeded) << "the first type asked for keeps the key";

  // Asking again with the original type must return the very same object, which shows that the
  // failed requests neither evicted nor replaced it.
  AssetRequest<TextAsset> again = m_loader.LoadAsync<TextAsset>("GameData/stage_data.json");
  m_loader.Pump();
  EXPECT_EQ(again.Result(), text.Result()) << "a mismatch leaves the cached asset alone";
}

TEST_F(AssetCacheTest, UnregisteredTypeFailsNamingTheType) {
  struct NeverRegistered {};
  m_packaged.Write("a.bin", "a");
  AssetRequest<NeverRegistered> request = m_loader.LoadAsync<NeverRegistered>("a.bin");
  m_loader.Pump();
  EXPECT_EQ(request.Status(), AssetStatus::Failed);
  EXPECT_NE(request.Error().find("NeverRegistered"), std::string::npos) << request.Error();
  EXPECT_FALSE(m_loader.IsTypeRegistered<NeverRegistered>());
  // The fixture registers just Blob, so this also shows that a loader knows JsonAsset without
  // being told.
  EXPECT_TRUE(m_loader.IsTypeRegistered<JsonAsset>());
}

// No pump runs before the first checks, so status and result must already be final when LoadNow
// returns.
TEST_F(AssetCacheTest, LoadNowIsDoneOnReturnAndFillsTheCache) {
  m_packaged.Write("Map/Map_3.prefab", "map three");
  AssetRequest<Blob> now = m_loader.LoadNow<Blob>("Map/Map_3.prefab");
  ASSERT_EQ(now.Status(), AssetStatus::Succeeded) << now.Error();
  EXPECT_EQ(now.Result()->bytes, "map three");
  // LoadNow must leave nothing behind for a later pump to deliver.
  EXPECT_FALSE(m_loader.IsLoading());

  // Both kinds of request are then served from the entry LoadNow stored, so the decode count stays
  // at 1.
  AssetRequest<Blob> later = m_loader.LoadAsync<Blob>("Map/Map_3.prefab");
  AssetRequest<Blob> nowAgain = m_loader.LoadNow<Blob>("Map/Map_3.prefab");
  m_loader.Pump();
  EXPECT_EQ(later.Result(), now.Result());
  EXPECT_EQ(nowAgain.Result(), now.Result());
  EXPECT_EQ(m_decodeCalls, 1);

  // Nothing was written under this key. The failure, like a success, is known on return and needs
  // no pump.
  AssetRequest<Blob> missing = m_loader.LoadNow<Blob>("Map/Map_99.prefab");
  EXPECT_EQ(missing.Status(), AssetStatus::Failed);
  EXPECT_NE(missing.Error().find("'Map/Map_99.prefab'"), std::string::npos) << missing.Error();
}

// A LoadNow of a key whose async read is still queued runs that read itself: one read, no wait
// on a pool that may be busy, and the async request is delivered the same asset.
TEST_F(AssetCacheTest, LoadNowTakesOverAQueuedAsyncReadOfTheSameKey) {
  m_packaged.Write("Map/Map_5.prefab", "map five");
  std::atomic<int> decodes{0};  // declared first: outlives the pool's last job
  // With a single worker, the blocking job below keeps the async read waiting in the queue.
  ThreadPool busyPool(1);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  // The wait is bounded, so a LoadNow that did depend on this worker would be delayed by up to 20
  // seconds instead of hanging the test run.
  busyPool.Submit([released] { released.wait_for(std::chrono::seconds(20)); });
  AssetLoader loader(busyPool);
  loader.SetPackagedFolder(m_packaged.Path());
  loader.RegisterType<Blob>([&decodes](const std::string& bytes, const std::string&, std::string&) {
    ++decodes;
    return std::make_shared<const Blob>(Blob{bytes});
  });

  AssetRequest<Blob> async = loader.LoadAsync<Blob>("Map/Map_5.prefab");
  // The worker is still blocked at this point, so success means that the read and the decode ran
  // without it.
  AssetRequest<Blob> now = loader.LoadNow<Blob>("Map/Map_5.prefab");
  EXPECT_EQ(now.Status(), AssetStatus::Succeeded) << now.Error();
  EXPECT_FALSE(async.IsDone()) << "the async request still waits for its pump";
  loader.Pump();
  EXPECT_EQ(async.Result(), now.Result());
  EXPECT_NE(async.Result(), nullptr);

  // The queued job must get its turn before the count is checked. Otherwise a second decode could
  // happen after the check and go unnoticed.
  release.set_value();
  busyPool.WaitIdle();
  EXPECT_EQ(decodes, 1);
}

}  // namespace
}  // namespace engine::assettest
