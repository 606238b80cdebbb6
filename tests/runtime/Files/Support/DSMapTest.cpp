#include "runtime/Files/Support/DSMap.h"

#include <algorithm>
#include <string>
#include <vector>

#include "DSTestSupport.h"
#include "runtime/Files/Support/DSEntryPoints.h"
#include "runtime/Files/Support/DSList.h"

using namespace ds_test;
using namespace value_test;

namespace {

class DSMapTest : public DSTest {
 protected:
  CDS_Map* NewMap(int32_t* id = nullptr) {
    int32_t made = DS_MapCreateIndex(0);
    if (id) *id = made;
    return DS_FindMap(made);
  }
};

std::vector<std::string> KeyTexts(const CDS_Map* map) {
  std::vector<std::string> keys;
  map->ForEachEntry([&](const CDS_MapEntry* entry) {
    keys.push_back(RValue_Kind(&entry->key) == KIND_STRING ? TextOf(&entry->key)
                                                            : std::to_string(entry->key.real));
  });
  return keys;
}

const CDS_MapEntry* FindText(const CDS_Map* map, const char* text) {
  Value key = String(text);
  return map->Find(&key.v);
}

double ValueOf(const CDS_Map* map, const Value& key) {
  const CDS_MapEntry* entry = map->Find(&key.v);
  return entry ? entry->value.real : -999.0;
}

}  // namespace

TEST(DSMapKeyHash, ChecksumsByKind) {
  Value undefined = Undefined();
  const struct {
    Value key;
    uint32_t hash;
  } cases[] = {
      {String("abc"), 0xCADBBE3Du},
      {Number(1), 0x3807EC16u},
      {String(""), 0xFFFFFFFFu},
      {undefined, 0u},
      {Unset(), 0u},
      {Int32(1), 0x3807EC16u},  // converted to the real 1
      {Int64(1), 0x3807EC16u},
      {Bool(1), 0x3807EC16u},
  };
  // Twice: a string's second hash is the one its block kept.
  for (const auto& c : cases) {
    EXPECT_EQ(CDS_Map_KeyHash(&c.key.v), c.hash);
    EXPECT_EQ(CDS_Map_KeyHash(&c.key.v), c.hash);
  }
  EXPECT_EQ(0xCADBBE3Du & 255, 61u);
  EXPECT_EQ(0x3807EC16u & 255, 22u);
}

TEST_F(DSMapTest, AddKeepsTheFirstSetChangesReplaceAdds) {
  CDS_Map* map = NewMap();
  Value a = String("a");
  Value b = String("b");
  Value one = Number(1);
  Value two = Number(2);
  Value three = Number(3);
  EXPECT_TRUE(map->Add(&a, &one));
  EXPECT_FALSE(map->Add(&a, &two));
  EXPECT_EQ(ValueOf(map, a), 1.0);
  Value previous = Undefined();
  map->Set(&a, &two, &previous);
  EXPECT_EQ(ValueOf(map, a), 2.0);
  EXPECT_EQ(previous->real, 1.0);
  EXPECT_FALSE(map->Replace(&b, &three));
  EXPECT_EQ(ValueOf(map, b), 3.0);
  EXPECT_TRUE(map->Replace(&b, &one));
  EXPECT_EQ(map->GetCount(), 2);
  map->Delete(&a);
  map->Delete(&a);
  EXPECT_EQ(map->GetCount(), 1);
  EXPECT_EQ(map->Find(&a), nullptr);
}

TEST_F(DSMapTest, KeyEqualityFollowsHashAndPrecision) {
  CDS_Map* map = NewMap();
  Value v = Number(7);
  Value five = Number(5);
  map->Add(&five, &v);
  Value int5 = Int32(5);
  EXPECT_NE(map->Find(&int5), nullptr);  // int32 5 and real 5 are one key
  Value zero = Number(0.0);
  Value negativeZero = Number(-0.0);
  map->Add(&zero, &v);
  EXPECT_TRUE(map->Add(&negativeZero, &v));  // different bytes, different key
  g_DsPrecision = 0.1;
  Value near = Number(1.0);
  Value nearer = Number(1.05);
  map->Add(&near, &v);
  EXPECT_TRUE(map->Add(&nearer, &v));  // equal within the precision but hashed apart
  Value textOne = String("1");
  EXPECT_TRUE(map->Add(&textOne, &v));  // a string key is not the real key
  EXPECT_EQ(map->GetCount(), 6);  // 5, 0, -0, 1, 1.05 and "1"
}

TEST_F(DSMapTest, SetRefusesIllegalKeyKindsButAddAcceptsThem) {
  CDS_Map* map = NewMap();
  Value one = Number(1);
  Value unset = Unset();
  Value vec3;
  vec3->i64 = 0;
  vec3->kind = KIND_VEC3;
  Value null;
  null->i64 = 0;
  null->kind = KIND_NULL;
  for (RValue* key : {&unset, &vec3, &null}) {
    map->Set(key, &one, nullptr);
    EXPECT_EQ(errors.Last(), "Illegal key type for ds_map");
  }
  EXPECT_EQ(errors.Count(), 3u);
  EXPECT_EQ(map->GetCount(), 0);
  EXPECT_TRUE(map->Add(&vec3, &one));
  EXPECT_EQ(map->GetCount(), 1);
}

TEST_F(DSMapTest, IterationGroupsKeysByBucketInInsertionOrder) {
  CDS_Map* map = NewMap();
  map->InitWithBuckets(1);  // one bucket: pure insertion order
  Value v = Number(0);
  for (const char* name : {"c", "a", "b"}) {
    Value key = String(name);
    map->Add(&key, &v);
  }
  EXPECT_EQ(KeyTexts(map), (std::vector<std::string>{"c", "a", "b"}));
  Value c = String("c");
  map->Delete(&c);
  map->Add(&c, &v);  // back at the tail
  EXPECT_EQ(KeyTexts(map), (std::vector<std::string>{"a", "b", "c"}));

  CDS_Map* buckets = NewMap();
  Value abc = String("abc");  // bucket 61
  Value one = Number(1);      // bucket 22
  Value empty = String("");   // bucket 255
  buckets->Add(&empty, &v);
  buckets->Add(&abc, &v);
  buckets->Add(&one, &v);
  EXPECT_EQ(KeyTexts(buckets), (std::vector<std::string>{std::to_string(1.0), "abc", ""}));
  EXPECT_EQ(TextOf(&buckets->FindLast()->key), "");
}

// Nodes sharing one hash (repeats the old text form appends, keys that hash alike): a lookup
// finds the first in chain order, and removing any of them keeps the others findable.
TEST_F(DSMapTest, KeysOfOneHashStayFindableAsTheyAreRemoved) {
  CDS_Map* map = NewMap();
  map->InitWithBuckets(1);
  Value k = String("k");
  Value other = String("other");
  Value values[4] = {Number(1), Number(2), Number(3), Number(4)};
  const uint32_t hash = CDS_Map_KeyHash(&k.v);
  map->AppendEntry(hash, &k.v, &values[0].v);
  map->Add(&other, &values[3]);
  map->AppendEntry(hash, &k.v, &values[1].v);
  map->AppendEntry(hash, &k.v, &values[2].v);
  EXPECT_EQ(ValueOf(map, k), 1.0);
  map->Delete(&k);  // the first of the three
  EXPECT_EQ(ValueOf(map, k), 2.0);
  Value undefined = Undefined();
  Value unset = Unset();
  map->Add(&undefined, &values[0]);  // both hash to 0, yet are two keys
  map->Add(&unset, &values[1]);
  map->Delete(&undefined);
  EXPECT_EQ(map->Find(&undefined), nullptr);
  EXPECT_NE(map->Find(&unset), nullptr);
  map->Delete(&k);
  EXPECT_EQ(ValueOf(map, k), 3.0);
  map->Delete(&k);
  EXPECT_EQ(map->Find(&k), nullptr);
  EXPECT_EQ(ValueOf(map, other), 4.0);
  map->Set(&k, &values[3], nullptr);
  EXPECT_EQ(ValueOf(map, k), 4.0);
  EXPECT_EQ(map->GetCount(), 3);
}

// Entries made before the bucket count changes move with their order and stay findable.
TEST_F(DSMapTest, ANewBucketCountKeepsTheEntriesMadeBefore) {
  CDS_Map* map = NewMap();
  Value keys[3] = {String("abc"), Number(1), String("")};
  Value values[3] = {Number(5), Number(6), Number(7)};
  for (int i = 0; i < 3; ++i) map->Add(&keys[i], &values[i]);
  map->InitWithBuckets(1);
  EXPECT_EQ(map->BucketCount(), 1);
  EXPECT_EQ(KeyTexts(map), (std::vector<std::string>{std::to_string(1.0), "abc", ""}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ValueOf(map, keys[i]), values[i]->real);
  map->Delete(&keys[1]);
  EXPECT_EQ(KeyTexts(map), (std::vector<std::string>{"abc", ""}));
}

TEST_F(DSMapTest, FindNextAndPreviousStopAtTheEnds) {
  CDS_Map* map = NewMap();
  EXPECT_EQ(map->FindFirst(), nullptr);
  EXPECT_EQ(map->FindLast(), nullptr);
  map->InitWithBuckets(1);
  Value v = Number(0);
  Value keys[3] = {String("x"), String("y"), String("z")};
  for (Value& key : keys) map->Add(&key, &v);
  EXPECT_EQ(TextOf(&map->FindNext(&keys[0])->key), "y");
  EXPECT_EQ(TextOf(&map->FindPrevious(&keys[2])->key), "y");
  EXPECT_EQ(map->FindNext(&keys[2]), nullptr);
  EXPECT_EQ(map->FindPrevious(&keys[0]), nullptr);
  Value absent = String("w");
  EXPECT_EQ(map->FindNext(&absent), nullptr);
}

// A walk by find_next / find_previous meets every entry once, in iteration order, over buckets
// left empty, a deleted key and a key repeated by the old text form; a string key equal to a
// number key (its text read as the number) stops at the first such key in iteration order.
TEST_F(DSMapTest, FindNextAndPreviousWalkTheIterationOrderWhateverTheKeys) {
  CDS_Map* map = NewMap();
  Value v = Number(0);
  std::vector<Value> keys;
  for (int32_t i = 0; i < 600; ++i) keys.push_back(String(("key" + std::to_string(i)).c_str()));
  for (Value& key : keys) map->Add(&key.v, &v.v);
  map->Delete(&keys[17].v);
  Value repeat = String("key3");
  map->AppendEntry(CDS_Map_KeyHash(&repeat.v), &repeat.v, &v.v);
  std::vector<const CDS_MapEntry*> order;
  map->ForEachEntry([&](const CDS_MapEntry* entry) { order.push_back(entry); });
  ASSERT_EQ(order.size(), 600u);
  const auto firstOfText = [&](size_t i) {  // the repeated key's walk goes on from its first entry
    size_t at = 0;
    while (TextOf(&order[at]->key) != TextOf(&order[i]->key)) ++at;
    return at;
  };
  for (size_t i = 0; i < order.size(); ++i) {
    const size_t first = firstOfText(i);
    const CDS_MapEntry* next = map->FindNext(&order[i]->key);
    const CDS_MapEntry* previous = map->FindPrevious(&order[i]->key);
    EXPECT_EQ(next, first + 1 < order.size() ? order[first + 1] : nullptr) << TextOf(&order[i]->key);
    EXPECT_EQ(previous, first > 0 ? order[first - 1] : nullptr) << TextOf(&order[i]->key);
  }
  EXPECT_EQ(map->FindNext(&keys[17].v), nullptr);

  CDS_Map* mixed = NewMap();
  mixed->InitWithBuckets(1);
  Value five = Number(5), after = String("after"), text = String("5");
  for (RValue* key : {&five, &after, &text}) mixed->Add(key, &v);
  ASSERT_NE(mixed->FindNext(&text.v), nullptr);
  EXPECT_EQ(TextOf(&mixed->FindNext(&text.v)->key), "after");
  mixed->Delete(&five.v);
  EXPECT_EQ(mixed->FindNext(&text.v), nullptr);
  EXPECT_EQ(TextOf(&mixed->FindPrevious(&text.v)->key), "after");
}

TEST_F(DSMapTest, CopyKeepsItsOwnBucketCountAndTheSourceOrder) {
  CDS_Map* source = NewMap();
  CDS_Map* copy = NewMap();
  copy->InitWithBuckets(1);
  Value v = Number(4);
  Value keys[3] = {String("abc"), Number(1), String("")};
  for (Value& key : keys) source->Add(&key, &v);
  copy->Assign(source);
  EXPECT_EQ(KeyTexts(copy), KeyTexts(source));
  EXPECT_EQ(copy->BucketCount(), 1);
  EXPECT_EQ(ValueOf(copy, keys[0]), 4.0);
}

TEST_F(DSMapTest, CreateFromPairsTakesTextOverNumberAndTheFirstOfRepeats) {
  int32_t id = DS_CreateMapFromPairs(3, "status", 200.0, nullptr, "result", 0.0, "ok", "status",
                                     404.0, nullptr);
  CDS_Map* map = DS_FindMap(id);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->GetCount(), 2);
  EXPECT_EQ(ValueOf(map, String("status")), 200.0);
  EXPECT_EQ(TextOf(&FindText(map, "result")->value), "ok");
}

TEST_F(DSMapTest, ExtensionAddersCheckTheirIds) {
  int32_t id = DS_MapCreateIndex(0);
  EXPECT_TRUE(DS_MapAddReal(id, "r", 1.5));
  EXPECT_FALSE(DS_MapAddReal(id, "r", 2.5));
  EXPECT_TRUE(DS_MapAddString(id, "s", "text"));
  EXPECT_TRUE(DS_MapAddInt64(id, "i", 1LL << 40));
  EXPECT_EQ(errors.Count(), 0u);
  for (int32_t bad : {-1, id + 1, 1 << 30}) {
    EXPECT_FALSE(DS_MapAddReal(bad, "r", 1.0));
    EXPECT_FALSE(DS_MapAddString(bad, "s", "x"));
    EXPECT_FALSE(DS_MapAddInt64(bad, "i", 1));
  }
  EXPECT_EQ(errors.Count(), 9u);
  EXPECT_EQ(errors.Last(), kMissing);
  CDS_Map* map = DS_FindMap(id);
  EXPECT_EQ(RValue_Kind(&FindText(map, "i")->value), KIND_INT64);

  errors.Clear();
  EXPECT_TRUE(DS_MapAddBoolSafe(id, "b", true));
  EXPECT_EQ(RValue_Kind(&FindText(map, "b")->value), KIND_BOOL);
  EXPECT_FALSE(DS_MapAddRealSafe(id, nullptr, 1.0));
  EXPECT_FALSE(DS_MapAddRealSafe(id + 5, "x", 1.0));
  EXPECT_EQ(errors.Count(), 0u);  // the safe forms stay quiet
}

TEST_F(DSMapTest, AddListNeedsALiveList) {
  int32_t id = DS_MapCreateIndex(0);
  EXPECT_FALSE(DS_MapAddList(id, "k", 3));
  EXPECT_EQ(errors.Last(), "Invalid list index for value");
  int32_t list = DS_ListCreateIndex();
  EXPECT_TRUE(DS_MapAddList(id, "k", list));
  const CDS_MapEntry* entry = FindText(DS_FindMap(id), "k");
  EXPECT_EQ(entry->value.kind, KIND_NUMBER | DS_MARK_LIST);
  EXPECT_EQ(entry->value.real, list);
}

// --- Nested structures ---------------------------------------------------------------------------

TEST_F(DSMapTest, DestroyingAMapDestroysWhatItNestsButDeleteDoesNot) {
  int32_t a = 0;
  int32_t b = 0;
  CDS_Map* outer = NewMap(&a);
  NewMap(&b);
  Value key = String("k");
  Value id = Number(b);
  EXPECT_TRUE(outer->AddNested(&key, &id, DS_MARK_MAP));
  DS_MapDestroyIndex(a);
  EXPECT_EQ(DS_FindMap(b), nullptr);

  outer = NewMap(&a);
  NewMap(&b);
  id = Number(b);
  outer->AddNested(&key, &id, DS_MARK_MAP);
  outer->Delete(&key);
  DS_MapDestroyIndex(a);
  EXPECT_NE(DS_FindMap(b), nullptr);
}

TEST_F(DSMapTest, NestingGoesDownEveryLevel) {
  int32_t top = 0;
  CDS_Map* map = NewMap(&top);
  int32_t list = DS_ListCreateIndex();
  int32_t inner = DS_MapCreateIndex(0);
  Value key = String("list");
  Value listId = Number(list);
  map->AddNested(&key, &listId, DS_MARK_LIST);
  DS_ListAddMap(list, inner);
  DS_MapDestroyIndex(top);
  EXPECT_EQ(DS_FindList(list), nullptr);
  EXPECT_EQ(DS_FindMap(inner), nullptr);
  EXPECT_EQ(errors.Count(), 0u);
}

TEST_F(DSMapTest, ACopiedMarkOwnsNothing) {
  int32_t a = 0;
  int32_t b = 0;
  CDS_Map* original = NewMap(&a);
  CDS_Map* copy = NewMap(&b);
  int32_t nested = DS_ListCreateIndex();
  Value key = String("k");
  Value id = Number(nested);
  original->AddNested(&key, &id, DS_MARK_LIST);
  copy->Assign(original);
  EXPECT_EQ(copy->Find(&key)->value.kind, KIND_NUMBER | DS_MARK_LIST);  // the mark is copied
  DS_MapDestroyIndex(b);
  EXPECT_NE(DS_FindList(nested), nullptr);  // only the marking map owns it
  DS_MapDestroyIndex(a);
  EXPECT_EQ(DS_FindList(nested), nullptr);
}

TEST_F(DSMapTest, AnIdReusedSinceTheMarkIsNeverDestroyed) {
  int32_t a = 0;
  CDS_Map* holder = NewMap(&a);
  int32_t nested = DS_ListCreateIndex();
  Value key = String("k");
  Value id = Number(nested);
  holder->AddNested(&key, &id, DS_MARK_LIST);
  DS_ListDestroyIndex(nested);
  int32_t reused = DS_ListCreateIndex();  // a new list in the same slot
  ASSERT_EQ(reused, nested);
  DS_MapDestroyIndex(a);
  EXPECT_NE(DS_FindList(reused), nullptr);
}

TEST_F(DSMapTest, TheLatestMarkOwns) {
  int32_t first = 0;
  int32_t second = 0;
  CDS_Map* a = NewMap(&first);
  CDS_Map* b = NewMap(&second);
  int32_t nested = DS_MapCreateIndex(0);
  Value key = String("k");
  Value id = Number(nested);
  a->AddNested(&key, &id, DS_MARK_MAP);
  a->Delete(&key);  // moved from a ...
  b->AddNested(&key, &id, DS_MARK_MAP);  // ... to b
  DS_MapDestroyIndex(first);
  EXPECT_NE(DS_FindMap(nested), nullptr);
  DS_MapDestroyIndex(second);
  EXPECT_EQ(DS_FindMap(nested), nullptr);
}

TEST_F(DSMapTest, CyclesOfMarksAreFreedOnce) {
  // A map that nests itself, and two maps that nest each other, through a list.
  int32_t self = 0;
  CDS_Map* loop = NewMap(&self);
  Value key = String("me");
  Value selfId = Number(self);
  loop->AddNested(&key, &selfId, DS_MARK_MAP);
  loop->Clear();  // a clear of a map that nests itself keeps the map
  EXPECT_EQ(DS_FindMap(self), loop);
  loop->AddNested(&key, &selfId, DS_MARK_MAP);
  DS_MapDestroyIndex(self);
  EXPECT_EQ(DS_FindMap(self), nullptr);

  int32_t a = 0;
  CDS_Map* first = NewMap(&a);
  int32_t list = DS_ListCreateIndex();
  Value listId = Number(list);
  first->AddNested(&key, &listId, DS_MARK_LIST);
  DS_ListAddMap(list, a);
  DS_MapDestroyIndex(a);
  EXPECT_EQ(DS_FindMap(a), nullptr);
  EXPECT_EQ(DS_FindList(list), nullptr);
  EXPECT_EQ(errors.Count(), 0u);
}

TEST_F(DSMapTest, ReplaceNestedClaimsAndClearsTheHighKindBits) {
  CDS_Map* map = NewMap();
  int32_t nested = DS_MapCreateIndex(0);
  Value key = String("k");
  Value id = Int32(nested);
  id->kind |= 0x10000000u;
  EXPECT_FALSE(map->ReplaceNested(&key, &id, DS_MARK_MAP));
  EXPECT_EQ(map->Find(&key)->value.kind, KIND_INT32 | DS_MARK_MAP);
  map->Clear();
  EXPECT_EQ(DS_FindMap(nested), nullptr);
}

// Thousands of keys through growth, removals that leave tombstones, re-additions into them and a
// new bucket count: the iteration order stays bucket by bucket, each in addition order, and every
// live key keeps its value.
TEST_F(DSMapTest, OrderAndLookupsHoldThroughGrowthRemovalsAndRebuilds) {
  CDS_Map* map = NewMap();
  std::vector<std::vector<std::string>> buckets(CDS_Map::kDefaultBuckets);
  std::vector<std::pair<std::string, double>> live;
  auto add = [&](const std::string& text, double number) {
    Value key = String(text.c_str());
    Value value = Number(number);
    map->Set(&key.v, &value.v, nullptr);
    buckets[CDS_Map_KeyHash(&key.v) & (CDS_Map::kDefaultBuckets - 1)].push_back(text);
    live.emplace_back(text, number);
  };
  for (int i = 0; i < 3000; ++i) add("k" + std::to_string(i), i);
  for (int i = 0; i < 3000; i += 2) {
    Value key = String(("k" + std::to_string(i)).c_str());
    map->Delete(&key.v);
  }
  for (auto& bucket : buckets) std::erase_if(bucket, [](const std::string& t) { return std::stoi(t.substr(1)) % 2 == 0; });
  std::erase_if(live, [](const auto& entry) { return static_cast<int>(entry.second) % 2 == 0; });
  for (int i = 0; i < 5000; ++i) add("n" + std::to_string(i), -i - 1);
  std::vector<std::string> expected;
  for (const auto& bucket : buckets) expected.insert(expected.end(), bucket.begin(), bucket.end());
  EXPECT_EQ(KeyTexts(map), expected);
  EXPECT_EQ(map->GetCount(), static_cast<int32_t>(live.size()));
  for (const auto& [text, number] : live) EXPECT_EQ(ValueOf(map, String(text.c_str())), number) << text;
  EXPECT_EQ(FindText(map, "k0"), nullptr);
  map->InitWithBuckets(16);
  EXPECT_EQ(map->GetCount(), static_cast<int32_t>(live.size()));
  for (const auto& [text, number] : live) EXPECT_EQ(ValueOf(map, String(text.c_str())), number) << text;
  EXPECT_EQ(TextOf(&map->FindLast()->key), [&] {
    std::string last;
    map->ForEachEntry([&](const CDS_MapEntry* entry) { last = TextOf(&entry->key); });
    return last;
  }());
}

// One string value as a key of two maps, at different cells of each, among removals that move
// the cells: each map finds and sets its own entry, whatever cell the other found it at last.
TEST_F(DSMapTest, AStringKeyOfTwoMapsIsFoundInEach) {
  CDS_Map* first = NewMap();
  CDS_Map* second = NewMap();
  Value shared = String("shared");
  std::vector<Value> others;
  for (int i = 0; i < 40; ++i) others.push_back(String(("o" + std::to_string(i)).c_str()));
  auto set = [](CDS_Map* map, const Value& key, double number) {
    Value value = Number(number);
    map->Set(&key.v, &value.v, nullptr);
  };
  set(second, shared, 1);  // the second map's cell 0
  for (int i = 0; i < 10; ++i) set(first, others[size_t(i)], i);
  set(first, shared, 2);  // the first map's cell 10
  double inSecond = 1;
  for (int round = 0; round < 3; ++round) {
    set(first, shared, 10 + round);
    EXPECT_EQ(ValueOf(second, shared), inSecond) << round;
    inSecond = 20 + round;
    set(second, shared, inSecond);
    EXPECT_EQ(ValueOf(first, shared), 10 + round) << round;
    EXPECT_EQ(ValueOf(first, String("shared")), 10 + round) << round;  // another string of its text
    EXPECT_EQ(ValueOf(second, shared), 20 + round) << round;
  }
  // Removals and additions until the first map's cells are squeezed and renumbered.
  for (int i = 0; i < 10; ++i) first->Delete(&others[size_t(i)].v);
  for (int i = 10; i < 40; ++i) set(first, others[size_t(i)], i);
  set(first, shared, 30);
  EXPECT_EQ(ValueOf(first, shared), 30);
  EXPECT_EQ(ValueOf(second, shared), 22);
  EXPECT_EQ(first->GetCount(), 31);
  EXPECT_EQ(FindText(first, "o3"), nullptr);
  EXPECT_EQ(ValueOf(first, others[39]), 39);
  first->Delete(&shared.v);
  EXPECT_EQ(first->Find(&shared.v), nullptr);
  EXPECT_EQ(ValueOf(second, shared), 22);
  set(first, shared, 31);
  EXPECT_EQ(ValueOf(first, shared), 31);
  EXPECT_EQ(first->GetCount(), 31);
}

// A few keys churned through a map (each added, then removed a few additions later): what the
// removals leave behind is cleared as the map makes room again; order and lookups hold throughout.
TEST_F(DSMapTest, AMapOfFewKeysChurnedKeepsItsOrderAndLookups) {
  CDS_Map* map = NewMap();
  map->InitWithBuckets(4);
  constexpr int kLive = 5;
  auto text = [](int i) { return "c" + std::to_string(i); };
  auto expected = [&](int last) {
    std::vector<std::vector<std::string>> buckets(4);
    for (int i = std::max(0, last - kLive + 1); i <= last; ++i) {
      Value key = String(text(i).c_str());
      buckets[CDS_Map_KeyHash(&key.v) & 3].push_back(text(i));
    }
    std::vector<std::string> order;
    for (const auto& bucket : buckets) order.insert(order.end(), bucket.begin(), bucket.end());
    return order;
  };
  for (int i = 0; i < 400; ++i) {
    Value key = String(text(i).c_str());
    Value value = Number(i);
    map->Set(&key.v, &value.v, nullptr);
    if (i >= kLive) {
      Value gone = String(text(i - kLive).c_str());
      map->Delete(&gone.v);
      EXPECT_EQ(map->Find(&gone.v), nullptr) << i;
    }
    ASSERT_EQ(KeyTexts(map), expected(i)) << i;
    for (int j = std::max(0, i - kLive + 1); j <= i; ++j) EXPECT_EQ(ValueOf(map, String(text(j).c_str())), j) << i;
  }
}

// A key set again, as the very string stored or as another string of its text, over plain values
// and values that hold references, among keys removed and added around it: each set changes only
// that key's value; the order, the count and every other value hold, and a value holding a
// reference brings the map's proxy and gives its reference back when it is overwritten.
TEST_F(DSMapTest, AKeySetAgainChangesOnlyItsValue) {
  CDS_Map* map = NewMap();
  std::vector<Value> keys;
  for (int i = 0; i < 600; ++i) keys.push_back(String(("s" + std::to_string(i)).c_str()));
  for (int i = 0; i < 600; ++i) {
    Value number = Number(i);
    map->Set(&keys[size_t(i)].v, &number.v, nullptr);
  }
  for (int i = 0; i < 600; i += 3) map->Delete(&keys[size_t(i)].v);
  const std::vector<std::string> order = KeyTexts(map);
  Value array = NewArray();
  const struct {
    bool sameString;
    Value value;
  } cases[] = {
      {true, Number(-1)}, {false, Number(-2)}, {true, Int32(-3)}, {true, Bool(1)},
      {true, array},      {true, Number(-4)},  {false, array},    {false, Number(-5)},
  };
  for (const auto& c : cases) {
    for (int i = 1; i < 600; i += 3) {
      Value copy = String(("s" + std::to_string(i)).c_str());
      map->Set(c.sameString ? &keys[size_t(i)].v : &copy.v, &c.value.v, nullptr);
    }
    EXPECT_EQ(KeyTexts(map), order);
    EXPECT_EQ(map->GetCount(), 400);
    for (int i = 1; i < 600; ++i) {
      const CDS_MapEntry* entry = map->Find(&keys[size_t(i)].v);
      if (i % 3 == 0) {
        EXPECT_EQ(entry, nullptr) << i;
      } else if (i % 3 == 1) {
        ASSERT_NE(entry, nullptr) << i;
        EXPECT_EQ(entry->value.kind, c.value.v.kind) << i;
        EXPECT_EQ(entry->value.i64, c.value.v.i64) << i;
      } else {
        ASSERT_NE(entry, nullptr) << i;
        EXPECT_EQ(entry->value.real, double(i)) << i;
      }
    }
  }
  EXPECT_NE(map->proxy, nullptr);
  // The array is held by the test's value and the cases' copies alone once the map let it go.
  EXPECT_EQ(array.v.arr->refCount, 3);
}
