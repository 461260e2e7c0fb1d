/*
 * Drives LruCache through inserts and lookups and watches what it hands to its eviction callback.
 * The callbacks append to a local record, so the tests can check both which entries leave and in
 * what order. Without a cost argument the capacity acts as a number of entries; with one it limits
 * the sum of costs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/LruCache.h"

namespace {

// Declared ahead of the cache in each test, because the callback holds a reference to it.
struct Evicted {
  std::vector<std::string> keys;
};

TEST(LruCacheTest, EvictsTheLeastRecentlyUsedFirst) {
  Evicted evicted;
  engine::LruCache<std::string, int> cache(3, [&](std::string key, int) { evicted.keys.push_back(key); });
  cache.Insert("a", 1);
  cache.Insert("b", 2);
  cache.Insert("c", 3);
  ASSERT_NE(cache.Find("a"), nullptr);  // "a" is now the most recent, "b" the oldest
  cache.Insert("d", 4);
  EXPECT_EQ(evicted.keys, std::vector<std::string>{"b"});
  EXPECT_EQ(cache.Find("b"), nullptr);
  EXPECT_EQ(*cache.Find("a"), 1);
  cache.Insert("e", 5);
  // The lookup of "a" above refreshed it again, which left "c" as the oldest.
  EXPECT_EQ(evicted.keys, (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(cache.Size(), 3u);
}

TEST(LruCacheTest, CostsBoundTheTotalAndTheNewestEntryAlwaysStays) {
  Evicted evicted;
  engine::LruCache<std::string, int> cache(100, [&](std::string key, int) { evicted.keys.push_back(key); });
  cache.Insert("small", 1, 30);
  cache.Insert("medium", 2, 50);
  cache.Insert("large", 3, 40);  // 120 > 100: the oldest goes
  EXPECT_EQ(evicted.keys, std::vector<std::string>{"small"});
  // 30 + 50 + 40 = 120, less the evicted 30.
  EXPECT_EQ(cache.TotalCost(), 90u);
  cache.Insert("huge", 4, 500);  // bigger than the whole cache: everything else goes, it stays
  EXPECT_EQ(cache.Size(), 1u);
  EXPECT_NE(cache.Find("huge"), nullptr);
}

TEST(LruCacheTest, ReplacingAndClearingHandBackTheOldValues) {
  std::vector<int> released;
  engine::LruCache<std::string, int> cache(10, [&](std::string, int value) { released.push_back(value); });
  cache.Insert("k", 1);
  cache.Insert("k", 2);
  EXPECT_EQ(released, std::vector<int>{1});
  EXPECT_EQ(*cache.Find("k"), 2);
  cache.Insert("j", 3);
  cache.Clear();
  // Replacing released 1; Clear then released 2 before 3, the older entry first.
  EXPECT_EQ(released, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(cache.Size(), 0u);
  EXPECT_EQ(cache.TotalCost(), 0u);
}

}  // namespace
