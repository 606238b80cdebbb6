/*
 * Checks how an object stores and finds its members: in fixed slots, in its map, through its
 * prototype and through native properties. Names are turned into ids first, and lookups by id
 * return pointers to the cells themselves, so many checks compare addresses as well as values. The
 * fixture records write barriers in g_Barriers, which shows when storing a value reports a
 * reference from one object to another. The last test replaces the shared name tables and changes
 * the game-running flag, so its order of steps matters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/NativeProperty.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VariableNameSeam.h"

namespace {

// Holds container and target pairs in the order in which the barriers were passed.
std::vector<std::pair<KVObjectBase*, KVObjectBase*>> g_Barriers;
void RecordBarrier(KVObjectBase* container, KVObjectBase* target) {
  g_Barriers.emplace_back(container, target);
}

class ObjectMembersTest : public ::testing::Test {
 protected:
  // The list is global and outlives a test, so it is emptied before recording starts.
  void SetUp() override {
    g_Barriers.clear();
    GC_SetWriteBarrierObserver(RecordBarrier);
  }
  void TearDown() override { GC_SetWriteBarrierObserver(nullptr); }
  static int32_t Id(const char* name) { return Variable_GetSlotForName(name); }
};

TEST_F(ObjectMembersTest, SlotRefCreatesOnceThenFindsTheSameCell) {
  KVObjectBase* object = KVObjectBase_Alloc(0, KIND_UNDEFINED, OBJECT_KIND_STRUCT, false);
  RValue* first = object->SlotRef(Id("alpha"));
  EXPECT_EQ(RValue_Kind(first), KIND_UNDEFINED);
  RValue_AssignReal(first, 2.5);
  // Counted after the first lookup has taken its cell, so any change from here on belongs to the
  // second lookup.
  int64_t freeCells = RValuePool_FreeCount();
  RValue* again = object->SlotRef(Id("alpha"));
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->real, 2.5);
  EXPECT_EQ(RValuePool_FreeCount(), freeCells);  // a hit takes no cell
  EXPECT_EQ(object->members.Count(), 1);
  // Unlike SlotRef, this lookup creates nothing and answers null for a missing member.
  EXPECT_EQ(object->FindOwnMember(Id("never-set")), nullptr);
}

TEST_F(ObjectMembersTest, ReadingThroughThePrototypeSharesItsCell) {
  KVObjectBase* base = Struct_Create();
  KVObjectBase* derived = Struct_Create();
  derived->prototype = base;
  base->SetMemberReal("shared", 7.0, 7);

  // The result is the prototype's own cell, not a copy. Writing through it would change the value
  // for each object that inherits it, which is why writes use another lookup.
  RValue* read = derived->ResolveMember(Id("shared"));
  EXPECT_EQ(read, base->FindOwnMember(Id("shared")));
  EXPECT_EQ(derived->FindMapMember(Id("shared")), nullptr);

  // Nobody holds it: an unset member appears in the reader itself, and still counts as absent.
  RValue* missing = derived->ResolveMember(Id("nobody"));
  EXPECT_EQ(RValue_Kind(missing), KIND_UNSET);
  EXPECT_EQ(derived->FindMapMember(Id("nobody")), missing);
  EXPECT_FALSE(derived->HasMember("nobody"));
  EXPECT_EQ(base->FindMapMember(Id("nobody")), nullptr);

  // A write never goes to the prototype.
  RValue* written = derived->ResolveMemberForWrite(Id("shared"));
  EXPECT_NE(written, read);
  // The new cell in the derived object starts unset; the inherited 7.0 is not copied into it.
  EXPECT_EQ(RValue_Kind(written), KIND_UNSET);
}

TEST_F(ObjectMembersTest, SettersStoreKindPayloadAndFlags) {
  KVObjectBase* object = Struct_Create();
  KVObjectBase* other = Struct_Create();
  int marker = 0;
  object->SetMemberString("s", "text", 1);
  // Integers have no kind of their own here: -3 is stored as the real number -3.0. The 64-bit
  // setter keeps its own kind, so 1 << 40 stays an integer.
  object->SetMemberInt("i", -3, 2);
  object->SetMemberReal("r", 0.5, 4);
  object->SetMemberObject("o", other, 6);
  object->SetMemberPointer("p", &marker, 0);
  object->SetMemberInt64("l", int64_t{1} << 40, 7);
  // The stored truth is 1.0 or 0.0, not the number passed: 2 becomes 1.0, while 256, whose low
  // byte is zero, becomes 0.0.
  object->SetMemberBool("b2", 2, 1);
  object->SetMemberBool("b256", 256, 1);

  struct Case {
    const char* name;
    uint32_t kind;
    uint32_t flags;
  };
  const Case cases[] = {{"s", KIND_STRING, 1},  {"i", KIND_NUMBER, 2}, {"r", KIND_NUMBER, 4},
                        {"o", KIND_STRUCT, 6},  {"p", KIND_PTR, 0},    {"l", KIND_INT64, 7},
                        {"b2", KIND_BOOL, 1},   {"b256", KIND_BOOL, 1}};
  for (const Case& c : cases) {
    const RValue* cell = object->FindOwnMemberByName(c.name);
    ASSERT_NE(cell, nullptr) << c.name;
    EXPECT_EQ(RValue_Kind(cell), c.kind) << c.name;
    EXPECT_EQ(cell->flags, c.flags) << c.name;
  }
  EXPECT_STREQ(RValue_AsString(object->FindOwnMemberByName("s")), "text");
  EXPECT_EQ(object->FindOwnMemberByName("i")->real, -3.0);
  EXPECT_EQ(object->FindOwnMemberByName("o")->obj, other);
  EXPECT_EQ(object->FindOwnMemberByName("p")->ptr, &marker);
  EXPECT_EQ(object->FindOwnMemberByName("l")->i64, int64_t{1} << 40);
  EXPECT_EQ(object->FindOwnMemberByName("b2")->real, 1.0);
  EXPECT_EQ(object->FindOwnMemberByName("b256")->real, 0.0);
  // Of these setters, just the one storing an object passed a barrier; the string, the raw pointer
  // and the plain values passed none.
  EXPECT_EQ(g_Barriers, (std::vector<std::pair<KVObjectBase*, KVObjectBase*>>{{object, other}}));
}

TEST_F(ObjectMembersTest, SettersOnANonExtensibleObjectChangeNothing) {
  KVObjectBase* object = Struct_Create();
  object->SetMemberReal("kept", 1.0, 0);
  // The flag is cleared after the first store, so the test covers both a change to an existing
  // member and the addition of new ones. Both are refused without an error.
  object->flags &= ~OBJECT_FLAG_EXTENSIBLE;
  object->SetMemberReal("kept", 2.0, 0);
  object->SetMemberString("added", "x", 0);
  object->SetMemberObject("addedObject", Struct_Create(), 0);
  EXPECT_EQ(object->FindOwnMemberByName("kept")->real, 1.0);
  EXPECT_EQ(object->members.Count(), 1);
  // A refused store must not report a reference that was never made.
  EXPECT_TRUE(g_Barriers.empty());
}

TEST_F(ObjectMembersTest, ReplacingAStringMemberReleasesTheOldOne) {
  KVObjectBase* object = Struct_Create();
  // This second reference keeps the first text's block alive after the member lets go of it, so
  // its count can still be read.
  RValue held{};
  RValue_InitString(&held, "first");
  object->SetMemberValue("name", &held, 7);
  CountedString* block = held.str;
  // One reference is held here and one by the member: the text is shared, not copied.
  EXPECT_EQ(block->refCount, 2);
  object->SetMemberString("name", "second", 7);
  EXPECT_EQ(block->refCount, 1);
  EXPECT_STREQ(RValue_AsString(object->FindOwnMemberByName("name")), "second");
  // A member set from its own text keeps a valid copy.
  object->SetMemberString("name", RValue_AsString(object->FindOwnMemberByName("name")), 7);
  EXPECT_STREQ(RValue_AsString(object->FindOwnMemberByName("name")), "second");
  RValue_FreeRef(&held);
}

TEST_F(ObjectMembersTest, SetMemberValuePassesTheBarrierWithTheObjectAsContainer) {
  KVObjectBase* object = Struct_Create();
  RValue array{};
  // The value is put together by hand and takes over the reference that came with the new array.
  // Storing it in the member adds the second one, and the release at the end drops the local one.
  array.flags = 0;
  array.kind = KIND_ARRAY;
  array.arr = Array_CreateEmpty();
  object->SetMemberValue("list", &array, 7);
  EXPECT_EQ(array.arr->refCount, 2);
  ASSERT_EQ(g_Barriers.size(), 1u);
  EXPECT_EQ(g_Barriers[0].first, object);
  EXPECT_EQ(g_Barriers[0].second, array.arr);
  // Nothing may stay on the context stack after the store.
  EXPECT_EQ(GC_ContextTop(), nullptr);
  RValue_FreeRef(&array);
}

TEST_F(ObjectMembersTest, FixedSlotsAnswerTheirIdsAndOtherIdsUseTheMap) {
  // Four fixed slots are reserved, so ids 0 to 3 index them directly, while 100004 lies past them
  // and gets a cell in the map.
  KVObjectBase* object = KVObjectBase_Alloc(4, KIND_UNDEFINED, OBJECT_KIND_STRUCT, true);
  ASSERT_NE(object->slots, nullptr);
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(object->SlotRef(i), &object->slots[i]);
    EXPECT_EQ(RValue_Kind(&object->slots[i]), KIND_UNDEFINED) << i;
  }
  RValue* beyond = object->SlotRef(100000 + 4);
  EXPECT_EQ(object->FindMapMember(100000 + 4), beyond);
  // A negative id must not index in front of the slots; it is simply not found.
  EXPECT_EQ(object->FindOwnMember(-1), nullptr);
}

// A getter that reads the tag of whichever object it is given as self, so its result shows who
// that was. A request for a single element gives -1.0, which no test expects.
RValue* ReadOwnerTag(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  RValue_FromReal(result, index == PROPERTY_WHOLE_VALUE ? self->FindOwnMemberByName("tag")->real
                                                        : -1.0);
  return result;
}

TEST_F(ObjectMembersTest, ANativePropertyMemberIsReadThroughItsGetterWithTheReaderAsSelf) {
  KVObjectBase* holder = Struct_Create();
  // With a null owner the reader becomes self. The holder has no tag of its own, so running the
  // getter on it would follow a null pointer instead of giving 42.
  holder->SetMemberObject("tagged", Property_Create(nullptr, ReadOwnerTag, nullptr), 0);
  KVObjectBase* reader = Struct_Create();
  reader->prototype = holder;
  reader->SetMemberReal("tag", 42.0, 0);
  // Reading gives the getter's number, not the property object stored in the prototype.
  const RValue* read = reader->ResolveMember(Id("tagged"));
  EXPECT_EQ(RValue_Kind(read), KIND_NUMBER);
  EXPECT_EQ(read->real, 42.0);
  // An owner-bound property reads its owner whoever asks.
  KVObjectBase* owner = Struct_Create();
  owner->SetMemberReal("tag", 9.0, 0);
  // The reader's own tag is still 42, so 9 can come only from the owner.
  reader->SetMemberObject("bound", Property_Create(owner, ReadOwnerTag, nullptr), 0);
  EXPECT_EQ(reader->ResolveMember(Id("bound"))->real, 9.0);
}

TEST_F(ObjectMembersTest, DisposeIsFoundOnlyWhileTheGameRuns) {
  KVObjectBase* object = Struct_Create();
  KVObjectBase* method = Struct_Create();
  object->SetMemberObject("@@Dispose@@", method, 0);
  // The member is already present, so null here is due to the flag alone.
  g_GameRunning = false;
  EXPECT_EQ(object->FindDispose(), nullptr);
  g_GameRunning = true;
  ASSERT_NE(object->FindDispose(), nullptr);
  EXPECT_EQ(object->FindDispose()->obj, method);
  // A number under the same name replaces the object, and what is not an object does not count as
  // a dispose method.
  object->SetMemberReal("@@Dispose@@", 1.0, 0);
  EXPECT_EQ(object->FindDispose(), nullptr);

  // Name tables made afresh (another data file) give the name another id: it is found by that one.
  Variable_InitNameTables(8, 8);
  // Another name takes the first new id, so the dispose name is unlikely to get its former id by
  // chance.
  Variable_GetSlotForName("first_name_of_the_new_tables");
  // A new object is needed because the members of the earlier one are stored under ids from the
  // old tables.
  KVObjectBase* later = Struct_Create();
  KVObjectBase* laterMethod = Struct_Create();
  later->SetMemberObject("@@Dispose@@", laterMethod, 0);
  ASSERT_NE(later->FindDispose(), nullptr);
  EXPECT_EQ(later->FindDispose()->obj, laterMethod);
  // The flag is global, so it is put back for the tests that follow.
  g_GameRunning = false;
}

}  // namespace
