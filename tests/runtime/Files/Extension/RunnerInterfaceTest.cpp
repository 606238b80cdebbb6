// The runner interface table as a library receives it: its shape, and the adapters that are
// more than a forward.
#include <cstring>

#include "ExtensionTestSupport.h"
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Extension/KVExtensionAbi.h"
#include "runtime/Files/Extension/RunnerInterface.h"

namespace extension_test {
namespace {

class RunnerInterfaceTest : public ExtensionTest {
 protected:
  // The base class goes first, so the error handler is in place before the table is filled. Each
  // test gets a newly built table.
  void SetUp() override {
    ExtensionTest::SetUp();
    Extension_BuildRunnerInterface(&r_);
  }
  KVRunnerInterface r_;
};

TEST_F(RunnerInterfaceTest, SlotsAreInTheirPlaces) {
  // 792 bytes are 99 slots of eight bytes, so the last index is 98, where ArrayLength is checked
  // below.
  static_assert(sizeof(KVRunnerInterface) == 792);
  // Reads the table as a plain row of pointers, which is how a slot's position can be checked
  // apart from its member name.
  void* const* slots = reinterpret_cast<void* const*>(&r_);
  EXPECT_EQ(slots[31], nullptr);
  EXPECT_EQ(reinterpret_cast<void*>(r_.KVGR), slots[10]);
  EXPECT_EQ(reinterpret_cast<void*>(r_.ArrayLength), slots[98]);
  ASSERT_NE(r_.ExtensionWord, nullptr);
  EXPECT_EQ(*r_.ExtensionWord, 0);
  // Two members of the table share one function.
  EXPECT_EQ(r_.StructAddInt, r_.StructAddInt32);
}

TEST_F(RunnerInterfaceTest, ConsolesTakeFormatsAndKeepPercentSigns) {
  r_.DebugConsolePrint("%d%% of %s", 50, "it");
  EXPECT_EQ(debug_.text, "50% of it");
  r_.OutputConsolePrint("%s and %d", "this", 2);
  EXPECT_EQ(output_.text, "this and 2");
}

TEST_F(RunnerInterfaceTest, Base64NeedsRoomForTheGroupsAndTheEnd) {
  char out[16];
  // "abc" becomes one group of four characters, five with the terminator, yet the room asked for
  // is 8: a size of 7 is refused.
  EXPECT_TRUE(r_.Base64Encode("abc", 3, out, 8));
  EXPECT_STREQ(out, "YWJj");
  EXPECT_FALSE(r_.Base64Encode("abc", 3, out, 7));
  EXPECT_FALSE(r_.Base64Encode("abc", 3, out, 3));
}

TEST_F(RunnerInterfaceTest, ValuesArraysAndOptions) {
  Result array;
  const double numbers[] = {1.5, 2.5, 3.5};
  r_.ValueSetRealArray(&array.v, 3, numbers);
  EXPECT_EQ(r_.ArrayLength(&array.v), 3);
  EXPECT_EQ(RValue_ToReal(array.v.arr->ElementAt(2)), 3.5);
  Result text;
  r_.ValueSetString(&text.v, "words");
  // A value that is not an array gives -1, which keeps it apart from an empty one.
  EXPECT_EQ(r_.ArrayLength(&text.v), -1);
  EXPECT_EQ(r_.ValueKind(&text.v), int32_t(KIND_STRING));
  // Freeing also resets the value to undefined, so the release in Result's destructor finds
  // nothing left to free.
  EXPECT_EQ(r_.ValueFree(&text.v), 0);
  EXPECT_EQ(RValue_Kind(&text.v), KIND_UNDEFINED);

  CExtensionPackage* package = Extension_AddPackage("Store");
  // Option values are handed over in Base64, as the chunk holds them: "Mi41" is "2.5" and
  // "VHJ1ZQ==" is "True".
  ExtensionPackage_AddOption(package, "rate", "Mi41", EXTENSION_OPTION_NUMBER);  // 2.5
  ExtensionPackage_AddOption(package, "on", "VHJ1ZQ==", EXTENSION_OPTION_BOOL);
  EXPECT_EQ(r_.ExtensionOptionReal("Store", "rate"), 2.5);
  EXPECT_EQ(r_.ExtensionOptionReal("Store", "on"), 1);
  // A missing option and a missing package both read as 0 here; only ExtensionOptionValue, with
  // its undefined, tells absence from a real zero.
  EXPECT_EQ(r_.ExtensionOptionReal("Store", "missing"), 0);
  EXPECT_EQ(r_.ExtensionOptionReal("Nothing", "rate"), 0);
  EXPECT_STREQ(r_.ExtensionOptionString("Store", "rate"), "2.50");  // as string() gives it
  Result missing;
  r_.ExtensionOptionValue(&missing.v, "Store", "missing");
  EXPECT_EQ(RValue_Kind(&missing.v), KIND_UNDEFINED);
}

}  // namespace
}  // namespace extension_test
