#include <gtest/gtest.h>

#include <string>
#include <unordered_map>

#include "RegistryTestSupport.h"
#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/CodeVariableBuiltIn.h"
#include "runtime/Files/Code/NameKey.h"
#include "runtime/Files/Code/RValue.h"

namespace {

bool ReadNothing(InstanceHead*, int32_t, RValue*) { return true; }

// Two different texts with one 31-bit string hash.
std::pair<std::string, std::string> HashTwins() {
  std::unordered_map<uint32_t, std::string> seen;
  for (int i = 0;; ++i) {
    std::string name = "v" + std::to_string(i);
    auto [at, fresh] = seen.emplace(CHashMap_HashString(name.c_str()), name);
    if (!fresh) return {at->second, name};
  }
}

class VariableNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registry_test::ResetRuntimeNames();
    Variable_AddBuiltIn("x", ReadNothing, nullptr);
    Variable_AddBuiltIn("y", ReadNothing, nullptr);
    Variable_InitNameTables(8, 8);
  }
  void TearDown() override { registry_test::ResetRuntimeNames(); }
};

TEST_F(VariableNamesTest, NewNamesTakeSlotsInOrderAndKeepThem) {
  EXPECT_EQ(Variable_GetSlotForName("hp"), 100000);
  EXPECT_EQ(Variable_GetSlotForName("mp"), 100001);
  EXPECT_EQ(Variable_GetSlotForName("hp"), 100000);
  EXPECT_EQ(Variable_FindSlot("mp"), 100001);
  EXPECT_EQ(Variable_FindSlot("never"), -1);
  EXPECT_STREQ(Variable_GetName(nullptr, 100001), "mp");
}

TEST_F(VariableNamesTest, BuiltInNamesGiveTheBuiltInsIndex) {
  EXPECT_EQ(Variable_GetSlotForName("y"), 1);       // a struct member named y keys on the built-in
  EXPECT_EQ(Variable_FindSlot("y"), -1);            // the name map holds user variables only
  EXPECT_EQ(Variable_FindOrAddName("x"), 0);
  EXPECT_EQ(Variable_FindForScope("x", 7), 0);
  EXPECT_STREQ(Variable_GetName(nullptr, 1), "y");
  EXPECT_STREQ(Variable_GetName(nullptr, 100123), "<unknown variable>");
  EXPECT_STREQ(Variable_GetName(nullptr, 300), "<unknown built-in variable>");
}

TEST_F(VariableNamesTest, TheSlotTableGrowsPastItsCapacityAndEarlierIdsStay) {
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(Variable_GetSlotForName(("n" + std::to_string(i)).c_str()), 100000 + i);
  }
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(Variable_GetName(nullptr, 100000 + i), "n" + std::to_string(i));
  }
}

// Names the loader declares beyond the capacity it announced grow the table.
TEST_F(VariableNamesTest, LoadingMoreNamesThanAnnouncedGrowsTheTable) {
  Variable_InitNameTables(2, 2);
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(Variable_FindSlotForLoad(("g" + std::to_string(i)).c_str(), 0), 100000 + i);
  }
  EXPECT_STREQ(Variable_GetName(nullptr, 100039), "g39");
  EXPECT_EQ(Variable_GetSlotForName("g39"), 100039);
}

// The second declaration of a global gets the id of the first, never its position in the global
// name table (which would be a built-in variable's id).
TEST_F(VariableNamesTest, AGlobalDeclaredTwiceKeepsItsFirstId) {
  const char* declared[] = {"score", "lives", "lives", "x"};
  int32_t ids[4];
  for (int i = 0; i < 4; ++i) {
    ids[i] = Variable_FindSlotForLoad(declared[i], 0);
    Variable_AddGlobalName(declared[i]);
  }
  EXPECT_EQ(ids[0], 100000);
  EXPECT_EQ(ids[1], 100001);
  EXPECT_EQ(ids[2], 100001);
  EXPECT_EQ(ids[3], 0);  // a global named like a built-in keys on its index, both times
  EXPECT_EQ(Variable_GlobalNameCount(), 4);
  EXPECT_STREQ(Variable_GlobalName(2), "lives");
}

TEST_F(VariableNamesTest, TheLegacyListAddsEachNameOnce) {
  Variable_InitLegacyNames(4);
  EXPECT_EQ(Variable_FindOrAddName("a"), 100000);
  EXPECT_EQ(Variable_FindOrAddName("b"), 100001);
  EXPECT_EQ(Variable_FindOrAddName("a"), 100000);
  Variable_SetNewLayout(false);
  EXPECT_STREQ(Variable_GetName(nullptr, 100001), "b");
  // A name added at run time is in the slot table only; the older layout still names it.
  Variable_InitLegacyNames(0);
  int32_t id = Variable_GetSlotForName("runtime_member");
  EXPECT_STREQ(Variable_GetName(nullptr, id), "runtime_member");
}

// A debugger's lookup finds names as the loader bound them, in either layout, and adds none.
TEST_F(VariableNamesTest, FindingByKindAnswersLoadedIdsAndAddsNothing) {
  const int32_t hp = Variable_FindSlotForLoad("hp", 0);
  const int32_t slots = Variable_SlotNameCount();
  EXPECT_EQ(Variable_FindSlotByKind("hp", -7), hp);
  EXPECT_EQ(Variable_FindSlotByKind("x", 0), Variable_FindBuiltIn("x"));
  EXPECT_EQ(Variable_FindSlotByKind("never_declared", 0), -1);
  EXPECT_EQ(Variable_SlotNameCount(), slots);
  Variable_SetNewLayout(false);
  Variable_InitLegacyNames(4);
  const int32_t mp = Variable_FindOrAddName("mp");
  EXPECT_EQ(Variable_FindSlotByKind("mp", 0), mp);
  EXPECT_EQ(Variable_FindSlotByKind("never_declared", 0), -1);
  EXPECT_EQ(Variable_FindOrAddName("never_declared"), mp + 1) << "the legacy list did not grow";
  Variable_SetNewLayout(true);
}

TEST_F(VariableNamesTest, APresetIdNamesItsSlotInEveryTable) {
  Variable_InitLegacyNames(0);
  Variable_EnterPresetName("preset", 100020);
  EXPECT_EQ(Variable_FindSlot("preset"), 100020);
  EXPECT_STREQ(Variable_GetName(nullptr, 100020), "preset");
  EXPECT_EQ(Variable_GetName(nullptr, 100005), nullptr);  // an empty entry below it
  EXPECT_EQ(Variable_GetSlotForName("fills_gap"), 100000);
  Variable_RegisterName("preset", 100030);  // a newer id replaces the old one for the name
  EXPECT_EQ(Variable_FindSlot("preset"), 100030);
}

// Names written at run time, past what one block of name copies holds, keep their ids and texts;
// a preset over a taken entry renames it; new tables start from the first slot with no old name.
TEST_F(VariableNamesTest, ManyNamesKeepTheirTextsAndNewTablesForgetThem) {
  const std::string longName(50000, 'n');
  for (int i = 0; i < 40000; ++i) {
    std::string name = i == 20000 ? longName : "member_" + std::to_string(i);
    ASSERT_EQ(Variable_SlotForWrite(name.c_str()), 100000 + i) << name;
  }
  for (int i = 0; i < 40000; i += 997) {
    EXPECT_EQ(Variable_GetName(nullptr, 100000 + i), "member_" + std::to_string(i));
    EXPECT_EQ(Variable_FindSlot(("member_" + std::to_string(i)).c_str()), 100000 + i);
  }
  EXPECT_EQ(Variable_GetName(nullptr, 120000), longName);
  EXPECT_EQ(Variable_FindSlot(longName.c_str()), 120000);
  Variable_EnterPresetName("renamed", 100001);
  EXPECT_STREQ(Variable_GetName(nullptr, 100001), "renamed");
  EXPECT_EQ(Variable_FindSlot("renamed"), 100001);

  Variable_InitNameTables(8, 8);
  EXPECT_EQ(Variable_FindSlot("member_7"), -1);
  EXPECT_EQ(Variable_SlotForWrite("member_7"), 100000);
  EXPECT_STREQ(Variable_GetName(nullptr, 100000), "member_7");
}

TEST_F(VariableNamesTest, NamesSharingAHashStayApart) {
  auto [first, second] = HashTwins();
  ASSERT_EQ(CHashMap_HashString(first.c_str()), CHashMap_HashString(second.c_str()));
  int32_t a = Variable_GetSlotForName(first.c_str());
  int32_t b = Variable_GetSlotForName(second.c_str());
  EXPECT_NE(a, b);
  EXPECT_EQ(Variable_FindSlot(first.c_str()), a);
  EXPECT_EQ(Variable_FindSlot(second.c_str()), b);

  Variable_AddBuiltIn(first.c_str(), ReadNothing, nullptr);
  EXPECT_EQ(Variable_FindBuiltIn(first.c_str()), 2);
  EXPECT_EQ(Variable_FindBuiltIn(second.c_str()), -1);
  Variable_AddBuiltIn(second.c_str(), ReadNothing, nullptr);
  EXPECT_EQ(Variable_FindBuiltIn(first.c_str()), 2);
  EXPECT_EQ(Variable_FindBuiltIn(second.c_str()), 3);
}

// A string remembers the id its text names for writes, and asks the tables again once they may
// give that text another id: reset, the name registered again, a built-in of that name added.
TEST_F(VariableNamesTest, AStringsRememberedIdFollowsTheTables) {
  CountedString* hp = CountedString_Create("hp");
  ASSERT_NE(CountedString_Block(hp), nullptr);
  EXPECT_EQ(Variable_SlotForWriteOfString(hp), 100000);
  EXPECT_EQ(Variable_SlotForWriteOfString(hp), 100000);
  EXPECT_EQ(Variable_SlotForWriteOfString(hp), Variable_SlotForWrite("hp"));

  Variable_RegisterName("hp", 100007);
  EXPECT_EQ(Variable_SlotForWriteOfString(hp), 100007);

  Variable_AddBuiltIn("hp", ReadNothing, nullptr);
  EXPECT_EQ(Variable_SlotForWriteOfString(hp), 2);

  registry_test::ResetRuntimeNames();
  Variable_InitNameTables(8, 8);
  EXPECT_EQ(Variable_GetSlotForName("mp"), 100000);
  EXPECT_EQ(Variable_SlotForWriteOfString(hp), 100001);
  CountedString_Release(hp);

  // A string holding text it does not own (a literal's) asks the tables every time.
  RValue literal{};
  RValue_InitLiteral(&literal, "mp");
  EXPECT_EQ(CountedString_Block(literal.str), nullptr);
  EXPECT_EQ(Variable_SlotForWriteOfString(literal.str), 100000);
  RValue_FreeIfRef(&literal);
}

}  // namespace
