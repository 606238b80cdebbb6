#include "runtime/Files/Code/NameIndex.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Two different texts with one 31-bit string hash.
std::pair<std::string, std::string> HashTwins() {
  std::unordered_map<uint32_t, std::string> seen;
  for (int i = 0;; ++i) {
    std::string name = "t" + std::to_string(i);
    auto [at, fresh] = seen.emplace(NameIndex::Hash(name.c_str()), name);
    if (!fresh) return {at->second, name};
  }
}

int32_t Lookup(const NameIndex& index, const std::string& name) {
  const int32_t* id = index.Find(name.c_str(), NameIndex::Hash(name.c_str()));
  return id != nullptr ? *id : -1;
}

// Keys entered in batches that cross many moves of the small table into the big one and many
// growths of the big one (with its filter): each key keeps its id, no absent key is found, ids
// change in place, and every entry is visited once.
TEST(NameIndexTest, KeysKeepTheirIdsAcrossMovesAndGrowth) {
  NameIndex index(128);
  std::vector<std::string> keys;
  for (int i = 0; i < 30000; ++i) keys.push_back("name_" + std::to_string(i));
  for (size_t i = 0; i < keys.size(); ++i) {
    ASSERT_EQ(Lookup(index, keys[i]), -1) << keys[i];
    index.Insert(keys[i].c_str(), static_cast<int32_t>(100000 + i), NameIndex::Hash(keys[i].c_str()));
    if (i % 4093 == 0 || i + 1 == keys.size()) {
      for (size_t j = 0; j <= i; j += 7) ASSERT_EQ(Lookup(index, keys[j]), static_cast<int32_t>(100000 + j));
      for (int k = 0; k < 2000; ++k) ASSERT_EQ(Lookup(index, "absent_" + std::to_string(k)), -1);
      size_t entries = 0;
      index.ForEach([&](const char*, int32_t) { ++entries; });
      ASSERT_EQ(entries, i + 1);
    }
  }
  *index.Find(keys[5].c_str(), NameIndex::Hash(keys[5].c_str())) = 7;
  *index.Find(keys.back().c_str(), NameIndex::Hash(keys.back().c_str())) = 8;
  EXPECT_EQ(Lookup(index, keys[5]), 7);
  EXPECT_EQ(Lookup(index, keys.back()), 8);

  std::map<std::string, int32_t> visited;
  index.ForEach([&](const char* key, int32_t id) { EXPECT_TRUE(visited.emplace(key, id).second) << key; });
  EXPECT_EQ(visited.size(), keys.size());
  EXPECT_EQ(visited[keys[6]], 100006);
}

TEST(NameIndexTest, KeysSharingAHashStayApartInBothTables) {
  auto [first, second] = HashTwins();
  NameIndex index(128);
  index.Insert(first.c_str(), 1, NameIndex::Hash(first.c_str()));
  EXPECT_EQ(Lookup(index, second), -1);  // waiting in the small table
  index.Insert(second.c_str(), 2, NameIndex::Hash(second.c_str()));
  std::vector<std::string> fillers;
  for (int i = 0; i < 5000; ++i) fillers.push_back("filler_" + std::to_string(i));
  for (const std::string& filler : fillers) index.Insert(filler.c_str(), 3, NameIndex::Hash(filler.c_str()));
  EXPECT_EQ(Lookup(index, first), 1);  // moved into the big table
  EXPECT_EQ(Lookup(index, second), 2);
}

}  // namespace
