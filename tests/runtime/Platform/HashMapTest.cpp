#include "runtime/Platform/HashMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

namespace {

using IntMap = HashMap<int64_t, HashMapIntKey>;
using PointerMap = HashMap<int64_t, HashMapCollectorKey>;

// Every live cell sits at its recorded hash and no further from home than the cell before it
// plus one; that is what lets Find stop early.
template <typename Map>
void ExpectRobinHoodOrder(const Map& map) {
  int32_t live = 0;
  for (int32_t i = 0; i < map.Capacity(); ++i) {
    const auto* cell = &map.Cells()[i];
    if (cell->hash == 0) continue;
    ++live;
    int32_t previous = (i + map.Capacity() - 1) % map.Capacity();
    const auto* before = &map.Cells()[previous];
    int32_t allowed = before->hash == 0 ? 0 : map.DistanceOf(before) + 1;
    EXPECT_LE(map.DistanceOf(cell), allowed) << "cell " << i;
  }
  EXPECT_EQ(live, map.Count());
}

TEST(HashMapTest, GrowsToSixteenOnTheSixthInsert) {
  IntMap map;
  map.Init(8);
  EXPECT_EQ(map.GrowAt(), 4);
  for (int32_t key = 0; key < 5; ++key) map.Insert(key, key * 10);
  EXPECT_EQ(map.Capacity(), 8);
  EXPECT_EQ(map.Count(), 5);
  map.Insert(5, 50);
  EXPECT_EQ(map.Capacity(), 16);
  EXPECT_EQ(map.GrowAt(), 9);
  for (int32_t key = 0; key < 6; ++key) {
    ASSERT_NE(map.Find(key), nullptr) << key;
    EXPECT_EQ(map.Find(key)->value, key * 10);
  }
  ExpectRobinHoodOrder(map);
}

// A map made for a known number of keys takes them all at the least such capacity.
TEST(HashMapTest, CapacityForTakesThatManyKeysWithoutGrowing) {
  for (int32_t count : {0, 1, 5, 6, 10, 11, 100, 3300}) {
    IntMap map;
    const int32_t capacity = IntMap::CapacityFor(count);
    map.Init(capacity);
    for (int32_t key = 0; key < count; ++key) map.Insert(key, key);
    EXPECT_EQ(map.Capacity(), capacity) << count;
    if (capacity > IntMap::kDefaultCapacity) {
      IntMap half;
      half.Init(capacity / 2);
      for (int32_t key = 0; key < count; ++key) half.Insert(key, key);
      EXPECT_GT(half.Capacity(), capacity / 2) << count;
    }
  }
}

TEST(HashMapTest, InsertingAPresentKeyReplacesItsValue) {
  IntMap map;
  map.Init(8);
  map.Insert(100000, 1);
  map.Insert(100001, 2);
  IntMap::Cell* cell = map.Insert(100000, 3);
  EXPECT_EQ(map.Count(), 2);
  EXPECT_EQ(cell, map.Find(100000));
  EXPECT_EQ(map.Find(100000)->value, 3);
  EXPECT_EQ(map.Find(100001)->value, 2);
}

TEST(HashMapTest, InsertReturnsTheCellOfTheNewKeyEvenWhenItDisplacesOthers) {
  IntMap map;
  for (int32_t key = 0; key < 2000; ++key) {
    IntMap::Cell* cell = map.Insert(key * 7919, key);
    ASSERT_EQ(cell, map.Find(key * 7919)) << key;
    ASSERT_EQ(cell->value, key);
  }
  ExpectRobinHoodOrder(map);
}

// Find-or-insert keeps a present key's value and enters an absent one, through displacements and
// growth, exactly as Find and Insert would.
TEST(HashMapTest, FindOrInsertEntersOnlyAbsentKeys) {
  IntMap map;
  std::unordered_map<int64_t, int64_t> expected;
  std::mt19937 random(29);
  for (int32_t n = 0; n < 5000; ++n) {
    int32_t key = static_cast<int32_t>(random() % 3000) * 7919;
    bool inserted = false;
    IntMap::Cell* cell = map.FindOrInsertHashed(key, n, HashMapIntKey::Hash(key), &inserted);
    auto [at, fresh] = expected.emplace(key, n);
    ASSERT_EQ(inserted, fresh) << n;
    ASSERT_EQ(cell, map.Find(key)) << n;
    ASSERT_EQ(cell->value, at->second) << n;
  }
  EXPECT_EQ(map.Count(), static_cast<int32_t>(expected.size()));
  for (const auto& [key, value] : expected) EXPECT_EQ(map.Find(static_cast<int32_t>(key))->value, value);
  ExpectRobinHoodOrder(map);
}

// Keys whose 31-bit hashes coincide, and the one key whose hash computes to 0.
TEST(HashMapTest, KeysWithTheSameHashStayApart) {
  const int32_t zeroHashKey = 1903481007;  // key x 0x9E3779B1 + 1 is 0 in the low 31 bits
  const int32_t pairs[][2] = {{5, static_cast<int32_t>(0x80000005u)},
                              {-1, 0x7FFFFFFF},
                              {zeroHashKey, static_cast<int32_t>(0xF174D0AFu)}};
  IntMap map;
  map.Init(8);
  int64_t value = 1;
  for (const auto& pair : pairs) {
    EXPECT_EQ(HashMapIntKey::Hash(pair[0]), HashMapIntKey::Hash(pair[1]));
    map.Insert(pair[0], value++);
    map.Insert(pair[1], value++);
  }
  EXPECT_EQ(map.Count(), 6);
  value = 1;
  for (const auto& pair : pairs) {
    for (int32_t key : pair) {
      ASSERT_NE(map.Find(key), nullptr) << key;
      EXPECT_EQ(map.Find(key)->value, value++) << key;
    }
  }
  EXPECT_TRUE(map.Remove(zeroHashKey));
  EXPECT_EQ(map.Find(zeroHashKey), nullptr);
  ASSERT_NE(map.Find(static_cast<int32_t>(0xF174D0AFu)), nullptr);
}

// Random inserts, replacements and removals checked against std::unordered_map.
template <typename Map, typename MakeKey>
void RunAgainstModel(MakeKey makeKey, uint32_t seed) {
  Map map;
  std::unordered_map<typename Map::Key, int64_t> model;
  std::mt19937 random(seed);
  for (int step = 0; step < 20000; ++step) {
    auto key = makeKey(random() % 600);
    uint32_t action = random() % 3;
    if (action < 2) {
      int64_t value = step;
      map.Insert(key, value);
      model[key] = value;
    } else {
      EXPECT_EQ(map.Remove(key), model.erase(key) == 1);
    }
    if (step % 997 == 0) ExpectRobinHoodOrder(map);
  }
  ASSERT_EQ(map.Count(), static_cast<int32_t>(model.size()));
  for (uint32_t i = 0; i < 600; ++i) {
    auto key = makeKey(i);
    auto found = model.find(key);
    auto* cell = map.Find(key);
    if (found == model.end()) {
      EXPECT_EQ(cell, nullptr);
    } else {
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ(cell->value, found->second);
    }
  }
  ExpectRobinHoodOrder(map);
}

TEST(HashMapTest, RemovalKeepsEveryOtherKeyFindable) {
  RunAgainstModel<IntMap>([](uint32_t i) { return static_cast<int32_t>(100000 + i * 3); }, 1);
  static char objects[600 * 64];
  RunAgainstModel<PointerMap>([](uint32_t i) { return static_cast<const void*>(&objects[i * 64]); },
                              2);
  RunAgainstModel<HashMap<int64_t, HashMapCacheKey>>(
      [](uint32_t i) { return static_cast<const void*>(&objects[i * 16]); }, 3);
}

TEST(HashMapTest, ShrinksOnlyBelowAQuarterLoad) {
  struct Case {
    int32_t grownTo;   // keys inserted first
    int32_t keepLive;  // keys left after removals
    int32_t expectedCapacity;
  };
  // 24 keys grow the map to 64 (growAt 38); 16 live is a quarter: no shrink; 15 gives
  // 24 - 1 = 23 -> 32; 3 gives 5 -> at least 8.
  const Case cases[] = {{24, 16, 64}, {24, 15, 32}, {24, 3, 8}, {3, 1, 8}};
  static char objects[64 * 64];
  for (const Case& c : cases) {
    PointerMap map;
    map.Init(8);
    for (int32_t i = 0; i < c.grownTo; ++i) map.Insert(&objects[i * 64], i);
    for (int32_t i = c.grownTo - 1; i >= c.keepLive; --i) {
      map.Remove(&objects[i * 64]);
      map.Shrink();
    }
    EXPECT_EQ(map.Capacity(), c.expectedCapacity) << c.grownTo << " -> " << c.keepLive;
    for (int32_t i = 0; i < c.keepLive; ++i) EXPECT_NE(map.Find(&objects[i * 64]), nullptr);
    ExpectRobinHoodOrder(map);
  }
}

std::vector<int64_t> g_removed;
void RecordRemoved(IntMap::Cell* cell) { g_removed.push_back(cell->value); }

TEST(HashMapTest, RemoveCallbackSeesReplacedAndRemovedEntriesOnly) {
  g_removed.clear();
  IntMap map;
  map.Init(8);
  map.SetRemoveCallback(RecordRemoved);
  for (int32_t key = 0; key < 20; ++key) map.Insert(key, key);  // grows twice
  EXPECT_TRUE(g_removed.empty());
  map.Insert(3, 300);
  map.Remove(4);
  map.Remove(999);
  EXPECT_EQ(g_removed, (std::vector<int64_t>{3, 4}));
  g_removed.clear();
  map.Clear();
  EXPECT_EQ(g_removed.size(), 19u);
  EXPECT_EQ(map.Count(), 0);
  EXPECT_EQ(map.Find(3), nullptr);
}

TEST(HashMapTest, MapWithoutCellsFindsNothingAndCreatesOnInsert) {
  IntMap map;
  EXPECT_FALSE(map.IsCreated());
  EXPECT_EQ(map.Find(1), nullptr);
  EXPECT_FALSE(map.Remove(1));
  map.Insert(1, 2);
  EXPECT_EQ(map.Capacity(), IntMap::kDefaultCapacity);
  EXPECT_EQ(map.Find(1)->value, 2);
}

}  // namespace
