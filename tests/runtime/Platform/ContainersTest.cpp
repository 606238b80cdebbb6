#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <vector>

#include "runtime/Platform/ChainedHashMap.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/PointerList.h"
#include "runtime/Platform/cArray.h"

namespace {

// An element that counts its destructions, for the owning containers.
struct Counted {
  explicit Counted(int* destroyed) : destroyed(destroyed) {}
  virtual ~Counted() { ++*destroyed; }
  int* destroyed;
};

std::vector<int32_t> KeysInIterationOrder(const ChainedHashMap<int>& map) {
  std::vector<int32_t> keys;
  for (auto entry : map) keys.push_back(entry.key);
  return keys;
}

}  // namespace

TEST(ChainedHashMap, RepeatedKeyFindsFirstInsertedUntilRemoved) {
  ChainedHashMap<int> map(16);
  int first = 1, second = 2;
  map.Insert(7, &first);
  map.Insert(7, &second);
  EXPECT_EQ(map.Count(), 2);
  EXPECT_EQ(map.Find(7), &first);
  EXPECT_TRUE(map.Remove(7));
  EXPECT_EQ(map.Find(7), &second);
  EXPECT_TRUE(map.Remove(7));
  EXPECT_EQ(map.Find(7), nullptr);
  EXPECT_FALSE(map.Remove(7));
  EXPECT_EQ(map.Count(), 0);
}

TEST(ChainedHashMap, KeysSharingABucketStayFindableThroughRemovals) {
  // With 8 buckets, 3, 11, 19 and -5 all land in bucket 3.
  const int32_t keys[] = {3, 11, 19, -5};
  // Remove from the front, the back and the middle of the chain.
  const std::vector<std::vector<int32_t>> removalOrders = {
      {3, 11, 19, -5}, {-5, 19, 11, 3}, {11, 19, 3, -5}};
  for (const auto& order : removalOrders) {
    ChainedHashMap<int> map(8);
    int values[4] = {};
    for (int i = 0; i < 4; ++i) map.Insert(keys[i], &values[i]);
    std::vector<int32_t> present(keys, keys + 4);
    for (int32_t key : order) {
      ASSERT_TRUE(map.Remove(key));
      std::erase(present, key);
      for (int i = 0; i < 4; ++i) {
        bool expected = std::find(present.begin(), present.end(), keys[i]) != present.end();
        EXPECT_EQ(map.Find(keys[i]), expected ? &values[i] : nullptr) << "key " << keys[i];
      }
      EXPECT_EQ(KeysInIterationOrder(map), present);
    }
    // The emptied bucket takes new nodes again.
    map.Insert(27, &values[0]);
    EXPECT_EQ(map.Find(27), &values[0]);
  }
}

TEST(ChainedHashMap, IteratesBucketsInOrderAndChainsInInsertionOrder) {
  ChainedHashMap<int> map(4);
  int value = 0;
  for (int32_t key : {6, 1, 4, 5, 0, 2, 9}) map.Insert(key, &value);
  EXPECT_EQ(KeysInIterationOrder(map), (std::vector<int32_t>{4, 0, 1, 5, 9, 6, 2}));

  // Removing while walking: take the next node first.
  for (ChainedHashNode* node = map.FirstNode(); node;) {
    ChainedHashNode* next = map.NextNode(node);
    if (node->key & 1) map.Remove(node->key);
    node = next;
  }
  EXPECT_EQ(KeysInIterationOrder(map), (std::vector<int32_t>{4, 0, 6, 2}));
}

TEST(ChainedHashMap, ClearModesReleaseValuesAsAsked) {
  int destroyed = 0;
  {
    ChainedHashMap<Counted> map(8);
    Counted kept(&destroyed);
    map.Insert(1, &kept);
    map.Clear(ChainedHashMap<Counted>::kKeepValues);
    EXPECT_EQ(map.Count(), 0);
    EXPECT_EQ(map.Find(1), nullptr);
    EXPECT_EQ(destroyed, 0);
  }
  destroyed = 0;

  ChainedHashMap<Counted> map(8);
  for (int32_t key = 0; key < 20; ++key) map.Insert(key, new Counted(&destroyed));
  map.Clear(ChainedHashMap<Counted>::kDeleteValues);
  EXPECT_EQ(destroyed, 20);
  EXPECT_EQ(map.Count(), 0);

  destroyed = 0;
  for (int32_t key = 0; key < 5; ++key) {
    void* block = KV_ALLOC(sizeof(Counted));
    map.Insert(key, new (block) Counted(&destroyed));
  }
  map.Clear(ChainedHashMap<Counted>::kDestroyAndFreeValues);
  EXPECT_EQ(destroyed, 5);

  ChainedHashMap<char> blocks(8);
  for (int32_t key = 0; key < 5; ++key) blocks.Insert(key, static_cast<char*>(KV_ALLOC(16)));
  blocks.Clear(ChainedHashMap<char>::kFreeValues);  // the sanitizer build reports a leak here
  EXPECT_EQ(blocks.Count(), 0);
  EXPECT_EQ(blocks.begin(), blocks.end());
}

TEST(ChainedHashMap, BucketCountIsAPowerOfTwo) {
  EXPECT_EQ(ChainedHashMap<int>(512).BucketCount(), 512);
  EXPECT_EQ(ChainedHashMap<int>(100).BucketCount(), 128);
  EXPECT_EQ(ChainedHashMap<int>(0).BucketCount(), 1);
  ChainedHashMap<int>* map = ChainedHashMap<int>::Create(64);
  int value = 0;
  map->Insert(-1, &value);
  EXPECT_EQ(map->Find(-1), &value);
  delete map;
}

TEST(PointerList, AddUniqueReturnsExistingIndexAndGrowsByDoubling) {
  PointerList<int> list;
  EXPECT_EQ(list.Capacity(), 32);
  std::vector<int> items(40);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(list.AddUnique(&items[i]), i);
  EXPECT_EQ(list.AddUnique(&items[5]), 5);
  EXPECT_EQ(list.Count(), 32);
  EXPECT_EQ(list.Capacity(), 64);  // full list grows first, even for an item present

  EXPECT_EQ(list.Add(&items[5]), 32);  // plain append keeps duplicates
  EXPECT_EQ(list.IndexOf(&items[5]), 5);
  for (int i = 32; i < 40; ++i) list.Add(&items[i]);
  EXPECT_EQ(list.Count(), 41);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(list[i], &items[i]);
}

TEST(PointerList, RemoveKeepsOrderOfTheRest) {
  PointerList<int> list;
  int a = 0, b = 0, c = 0, absent = 0;
  list.Add(&a);
  list.Add(&b);
  list.Add(&c);
  EXPECT_FALSE(list.Remove(&absent));
  EXPECT_TRUE(list.Remove(&b));
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0], &a);
  EXPECT_EQ(list[1], &c);
  EXPECT_TRUE(list.Remove(&c));
  EXPECT_TRUE(list.Remove(&a));
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.IndexOf(&a), -1);
}

TEST(cArray, OwningDeleteResizeReleasesOnlyWhatFallsOff) {
  int destroyed = 0;
  cOwningArrayDelete<Counted*> array;
  array.Resize(2);
  array[0] = new Counted(&destroyed);
  array[1] = new Counted(&destroyed);
  array.Resize(5);
  EXPECT_EQ(array.Length(), 5);
  EXPECT_NE(array[0], nullptr);
  for (int64_t i = 2; i < 5; ++i) EXPECT_EQ(array[i], nullptr);
  EXPECT_EQ(destroyed, 0);

  array[4] = new Counted(&destroyed);
  array.Resize(2);
  EXPECT_EQ(destroyed, 1);
  array.Resize(0);
  EXPECT_EQ(destroyed, 3);
  EXPECT_EQ(array.Length(), 0);
  EXPECT_EQ(array.Data(), nullptr);
}

TEST(cArray, ElementPolicyAppliesOnDestructionThroughTheBase) {
  int destroyed = 0;
  cArray<Counted*>* owning = new cOwningArrayDelete<Counted*>();
  owning->Resize(3);
  (*owning)[0] = new Counted(&destroyed);
  (*owning)[2] = new Counted(&destroyed);
  delete owning;
  EXPECT_EQ(destroyed, 2);

  Counted borrowed(&destroyed);
  {
    cArray<Counted*> plain;
    plain.Resize(1);
    plain[0] = &borrowed;
    EXPECT_TRUE(plain.ReleaseElement(0));
    EXPECT_EQ(plain[0], nullptr);
    plain[0] = &borrowed;
  }
  EXPECT_EQ(destroyed, 2);

  cOwningArrayFree<const char*> texts;  // the sanitizer build reports a leak if a block stays
  texts.Resize(2);
  texts[0] = static_cast<const char*>(KV_ALLOC_CLEAR(8));
  texts[1] = static_cast<const char*>(KV_ALLOC_CLEAR(8));
  EXPECT_TRUE(texts.ReleaseElement(1));
  EXPECT_EQ(texts[1], nullptr);
  texts.DeleteAll();
  EXPECT_EQ(texts.Length(), 0);
}

TEST(cArray, ReleaseElementOutsideTheArrayAnswersFalse) {
  cOwningArrayDelete<Counted*> array;
  EXPECT_FALSE(array.ReleaseElement(0));
  array.Resize(2);
  EXPECT_FALSE(array.ReleaseElement(2));
  EXPECT_FALSE(array.ReleaseElement(-1));
  EXPECT_TRUE(array.ReleaseElement(1));
}
