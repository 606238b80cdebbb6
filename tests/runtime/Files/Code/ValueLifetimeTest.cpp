/*
 * Checks the memory layout of a value and the ownership rules behind copying, assigning and
 * releasing it. Most tests hold on to a string block or object and read its reference count before
 * and after an operation. Strings are freed with their last reference, whereas an array's release
 * only lowers its count and stamps the current owner. The fixture installs a write barrier
 * observer that records container and target pairs in a shared list, which the barrier test clears
 * right before the step it measures.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/GCContextStack.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Code/RValue.h"
#include "ValueTestSupport.h"

using namespace value_test;

namespace {

// Global because the observer is a plain function with no argument for test state. The pointers
// are only compared and hold no reference.
std::vector<std::pair<KVObjectBase*, KVObjectBase*>> g_Barriers;
void RecordBarrier(KVObjectBase* container, KVObjectBase* target) {
  g_Barriers.emplace_back(container, target);
}

class ValueLifetimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_Barriers.clear();
    GC_SetWriteBarrierObserver(RecordBarrier);
  }
  // The observer is process-wide, so it is removed here to keep later tests from filling the list.
  void TearDown() override { GC_SetWriteBarrierObserver(nullptr); }
};

// Eight bytes of payload, four of flags and four of kind make 16 with no padding, so moving a
// field breaks any code that relies on these offsets.
TEST_F(ValueLifetimeTest, LayoutIsSixteenBytesWithPayloadFlagsKind) {
  EXPECT_EQ(sizeof(RValue), 16u);
  EXPECT_EQ(offsetof(RValue, flags), 8u);
  EXPECT_EQ(offsetof(RValue, kind), 12u);
  EXPECT_EQ(sizeof(CountedString), 16u);
}

// The whole copy carries the 16 bytes, the flags word and the kind's upper byte with the payload,
// into a value that sits anywhere (an odd place in a buffer too), and a moved value's.
TEST_F(ValueLifetimeTest, AWholeCopyCarriesPayloadFlagsAndTheWholeKindWord) {
  alignas(16) unsigned char buffer[48] = {};
  auto* source = reinterpret_cast<RValue*>(buffer);
  // Offset 24 is a multiple of 8 but not of 16, so a copy that demands 16-byte alignment would not
  // work here. The value ends at byte 40, inside the 48-byte buffer.
  auto* destination = reinterpret_cast<RValue*>(buffer + 24);
  source->i64 = 0x0123456789abcdefLL;
  source->flags = RVALUE_FLAG_WRITABLE | RVALUE_FLAG_OWNS_POINTER;
  // The upper byte is set to something nonzero, so a copy that masks the kind down to its low bits
  // would fail the check below.
  source->kind = KIND_INT64 | 0x5A000000u;
  RValue_CopyWhole(destination, source);
  EXPECT_EQ(destination->i64, 0x0123456789abcdefLL);
  EXPECT_EQ(destination->flags, RVALUE_FLAG_WRITABLE | RVALUE_FLAG_OWNS_POINTER);
  EXPECT_EQ(destination->kind, KIND_INT64 | 0x5A000000u);

  ksl::Value moved(2.5);
  moved.Raw()->flags = RVALUE_FLAG_ENUMERABLE;
  ksl::Value taken(std::move(moved));
  EXPECT_EQ(taken.Raw()->real, 2.5);
  EXPECT_EQ(taken.Raw()->flags, RVALUE_FLAG_ENUMERABLE);
  EXPECT_EQ(taken.Kind(), KIND_NUMBER);
}

TEST_F(ValueLifetimeTest, OnlyStringArrayAndStructAreReferenceKinds) {
  for (uint32_t kind = 0; kind <= 15; ++kind) {
    bool expected = kind == KIND_STRING || kind == KIND_ARRAY || kind == KIND_STRUCT;
    EXPECT_EQ(RValue_IsRefKind(kind), expected) << kind;
  }
  EXPECT_FALSE(RValue_IsRefKind(KIND_UNSET));
}

// A bool is stored as a real, 0.0 or 1.0. 256 is 0x100, whose low byte is zero, so it becomes
// false although the integer is not zero.
TEST_F(ValueLifetimeTest, BoolTakesOnlyTheLowByte) {
  EXPECT_EQ(Bool(2)->real, 1.0);
  EXPECT_EQ(Bool(256)->real, 0.0);
  EXPECT_EQ(Bool(2)->kind, KIND_BOOL);
}

TEST_F(ValueLifetimeTest, CopyAndReleaseCountStringReferences) {
  Value a = String("hello");
  CountedString* block = a->str;
  EXPECT_EQ(block->refCount, 1);
  EXPECT_EQ(block->length, 5);
  {
    // The inner scope ends b's life, and its destructor gives back the reference: the count goes
    // from 1 to 2 and back to 1.
    Value b;
    RValue_CopyConstruct(&b, &a);
    EXPECT_EQ(b->str, block);
    EXPECT_EQ(block->refCount, 2);
  }
  EXPECT_EQ(block->refCount, 1);
}

// Releases on two threads at once lose no count: the block outlives both, and its last release
// (here) frees it.
TEST_F(ValueLifetimeTest, ReleasesOnTwoThreadsAtOnceLoseNoCount) {
  constexpr int32_t kEach = 200000;
  CountedString* block = CountedString_Create("shared");
  // 400001 references less 200000 from each thread leaves 1. A decrement lost between the threads
  // would leave more than 1.
  block->refCount = 2 * kEach + 1;
  auto release = [block] {
    for (int32_t i = 0; i < kEach; ++i) CountedString_Release(block);
  };
  std::thread first(release);
  std::thread second(release);
  first.join();
  second.join();
  EXPECT_EQ(block->refCount, 1);
  EXPECT_STREQ(block->text, "shared");
  CountedString_Release(block);
}

TEST_F(ValueLifetimeTest, AssigningAValueToItselfKeepsTheCount) {
  Value a = String("same");
  // With a count of 1, releasing the old string before taking the new reference would free the
  // very block being assigned.
  RValue_Assign(&a, &a);
  EXPECT_EQ(a->str->refCount, 1);
  EXPECT_EQ(TextOf(&a), "same");
}

TEST_F(ValueLifetimeTest, AssignmentReleasesTheOldStringAndSharesTheNew) {
  Value a = String("old");
  Value b = String("new");
  Value keep;
  // The old block goes to 2 here and back to 1 when a is assigned. Without this extra reference,
  // reading its count afterwards would touch freed memory.
  RValue_CopyConstruct(&keep, &a);  // keeps the old block alive to watch its count
  RValue_Assign(&a, &b);
  EXPECT_EQ(keep->str->refCount, 1);
  EXPECT_EQ(a->str, b->str);
  EXPECT_EQ(b->str->refCount, 2);
}

TEST_F(ValueLifetimeTest, ReleasingALiteralFreesTheBlockButNotTheText) {
  static const char kLiteral[] = "constant";
  Value literal;
  RValue_InitLiteral(&literal, kLiteral);
  EXPECT_EQ(literal->str->text, kLiteral);
  // The top bit of the length marks text the block does not own, so it must be masked off to get
  // the real length, here 8.
  EXPECT_NE(literal->str->length & COUNTED_STRING_LITERAL, 0);
  EXPECT_EQ(literal->str->length & 0x7FFFFFFF, 8);
  RValue_FreeRef(&literal);  // under the sanitizer build, freeing the text would be caught
  // The pointer is cleared by the release, so the destructor of the value finds no block to
  // release a second time.
  EXPECT_EQ(literal->str, nullptr);
  EXPECT_STREQ(kLiteral, "constant");
}

// Compiled code's values of one literal hold one string, made on the first; growing one of them
// (+=, a member's +=) makes a new string and leaves the literal's as it was. A text outside the
// program's constants is copied, so a later change of it changes no value.
TEST_F(ValueLifetimeTest, ValuesOfOneLiteralShareItsStringAndAGrownOneLeavesIt) {
  static const char kLiteral[] = "lit";
  ksl::Value first(kLiteral);
  const ksl::Value second(kLiteral);
  EXPECT_EQ(first.Raw()->str, second.Raw()->str);
  first += ksl::Value("eral");
  EXPECT_STREQ(first.Text(), "literal");
  EXPECT_STREQ(second.Text(), "lit");
  EXPECT_EQ(second.Raw()->str->length, 3);

  // The member takes the same route through a struct slot: it is given the literal, then grown.
  // New values of the literal must afterwards still read "lit" and share the block from before.
  ksl::Value holder = ksl::NewStruct();
  ksl::Member member(holder.Object(), Variable_GetSlotForName("literal_member"));
  member = kLiteral;
  member += ksl::Value("!");
  EXPECT_STREQ(member.Get().Text(), "lit!");
  EXPECT_STREQ(ksl::Value(kLiteral).Text(), "lit");
  EXPECT_EQ(ksl::Value(kLiteral).Raw()->str, second.Raw()->str);

  // One text on the stack and one on the heap, both changed after the values are made. Sharing
  // either pointer would let the change show through.
  char onTheStack[] = "abc";
  std::string onTheHeap(40, 'h');
  const ksl::Value stackCopy(onTheStack);
  const ksl::Value heapCopy(onTheHeap.c_str());
  onTheStack[0] = 'x';
  onTheHeap[0] = 'x';
  EXPECT_STREQ(stackCopy.Text(), "abc");
  EXPECT_EQ(std::string(heapCopy.Text()), std::string(40, 'h'));
  // A count of 1 shows that the copy belongs to this value alone and is not kept for reuse as a
  // literal's string is.
  EXPECT_EQ(stackCopy.Raw()->str->refCount, 1);
}

TEST_F(ValueLifetimeTest, StringRecordCopiesNeverFreeTheRuntimeText) {
  static char runtimeText[] = "kept by the runtime";
  CountedString record{runtimeText, 5, 19};  // no literal bit, a count other than 1
  {
    Value value;
    // The value gets a block of its own with a count of 1 but points at the same text. Its release
    // therefore frees that block, and leaves both the static text and the record's count of 5
    // alone.
    RValue_AssignStringRecord(&value, &record);
    EXPECT_EQ(value->str->text, runtimeText);
    EXPECT_EQ(value->str->refCount, 1);
  }
  EXPECT_STREQ(runtimeText, "kept by the runtime");
  EXPECT_EQ(record.refCount, 5);
}

TEST_F(ValueLifetimeTest, NullStringBlockReadsAsNullOrEmpty) {
  Value missing;
  // Two shapes of missing text exist, a string kind without a block and a string made from null.
  // Both read as null, or as "" through the OrEmpty form, which also gives "" for a number.
  missing->str = nullptr;
  missing->kind = KIND_STRING;
  EXPECT_EQ(RValue_AsString(&missing), nullptr);
  EXPECT_STREQ(RValue_AsStringOrEmpty(&missing), "");
  Value nullText = String(nullptr);
  EXPECT_EQ(RValue_AsString(&nullText), nullptr);
  EXPECT_STREQ(RValue_AsStringOrEmpty(&Number(1)), "");
}

TEST_F(ValueLifetimeTest, ArrayCopiedIntoAStructPassesTheBarrierWithTheStruct) {
  Value holder = NewStruct();
  Value array = NewArray();
  g_Barriers.clear();
  // The object on top of the context stack is the container reported to the barrier, as the
  // assignment itself only sees two values.
  GC_PushContext(holder->obj);
  Value member;
  RValue_Assign(&member, &array);
  // Popped before the ASSERT, which leaves the test at once on failure and would otherwise leave
  // the struct on the stack for later tests.
  GC_PopContextOne();
  ASSERT_EQ(g_Barriers.size(), 1u);
  EXPECT_EQ(g_Barriers[0].first, holder->obj);
  EXPECT_EQ(g_Barriers[0].second, array->arr);
  EXPECT_EQ(array->arr->refCount, 2);

  g_Barriers.clear();
  Value outside;
  RValue_Assign(&outside, &array);  // empty context stack: no barrier
  EXPECT_TRUE(g_Barriers.empty());
}

TEST_F(ValueLifetimeTest, ArrayReleaseDropsTheCountAndTakesTheOwnerWithoutFreeing) {
  uintptr_t saved;
  // The current owner is a global, so it is saved here and restored at the end.
  KVC_SaveArrayOwner(&saved);
  g_CurrentArrayOwner = 0x1234;
  Value array = NewArray();
  RefDynamicArrayOfRValue* object = array->arr;
  EXPECT_EQ(object->owner, 0u);
  RValue_FreeRef(&array);
  // The object can still be read at a count of 0 because the release of an array does not free it.
  EXPECT_EQ(object->refCount, 0);
  EXPECT_EQ(object->owner, 0x1234u);
  EXPECT_EQ(array->arr, object);  // the payload stays
  // The payload still points at the array, so the kind is changed to keep the destructor from
  // releasing it again and taking the count below zero.
  array->kind = KIND_UNDEFINED;
  KVC_RestoreArrayOwner(&saved);
}

TEST_F(ValueLifetimeTest, OwnedPointerIsDeletedByTheFullRelease) {
  struct Owned : OwnedPointerObject {
    explicit Owned(bool* deleted) : deleted(deleted) {}
    // Overriding the base destructor means it is virtual, so a delete through the base pointer
    // runs this one and sets the flag.
    ~Owned() override { *deleted = true; }
    bool* deleted;
  };
  bool deleted = false;
  Value pointer = Pointer(new Owned(&deleted));
  RValue_FreeIfRef(&pointer);  // not a reference kind: nothing
  EXPECT_FALSE(deleted);
  // With this flag the value owns the object, and the full release deletes it. RValue_FreeIfRef
  // stops earlier, as a pointer is not one of the three reference kinds.
  pointer->flags = RVALUE_FLAG_OWNS_POINTER;
  RValue_FreeRef(&pointer);
  EXPECT_TRUE(deleted);
}

TEST_F(ValueLifetimeTest, StrConcatHandlesMissingSides) {
  // The result is a new allocation that the caller frees with KVC_Free. A null side counts as
  // empty, but two null sides give null and nothing to free.
  char* joined = KVC_StrConcat(nullptr, "ab");
  EXPECT_STREQ(joined, "ab");
  KVC_Free(joined);
  joined = KVC_StrConcat("ab", "cd");
  EXPECT_STREQ(joined, "abcd");
  KVC_Free(joined);
  EXPECT_EQ(KVC_StrConcat(nullptr, nullptr), nullptr);
  EXPECT_EQ(KVC_StrDup(nullptr), nullptr);
}

TEST_F(ValueLifetimeTest, SetStringReplacesAnyOldValue) {
  Value value = String("first");
  RValue_SetString(&value, "second");
  EXPECT_EQ(TextOf(&value), "second");
  // The old payload is a string, so it has to be released before the real overwrites the pointer
  // in the same eight bytes.
  RValue_AssignReal(&value, 4.0);
  EXPECT_EQ(value->kind, KIND_NUMBER);
  EXPECT_EQ(value->real, 4.0);
}

}  // namespace
