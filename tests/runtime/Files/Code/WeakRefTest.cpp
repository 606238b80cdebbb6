/*
 * Checks the two-way link between an object and its weak references: the reference holds a target
 * pointer, and the target keeps a list of the references to it. Freeing or retargeting either side
 * has to update the other, or a stale pointer would remain. Scripts see the target through the
 * property "ref", which reads as undefined once the target is gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/NativeProperty.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VariableNameSeam.h"
#include "runtime/Files/Code/WeakRef.h"

namespace {

// The value scripts read from the weak reference's "ref".
const RValue* ReadRef(CWeakRef* ref) {
  // Resolving runs the property's getter and gives the target; FindOwnMemberByName, used in the
  // last test, gives the property itself.
  return ref->ResolveMember(Variable_GetSlotForName("ref"));
}

TEST(WeakRefTest, FollowsItsTargetUntilTheTargetIsFreed) {
  KVObjectBase* target = Struct_Create();
  CWeakRef* ref = WeakRef_Create(target);
  EXPECT_STREQ(ref->className, "WeakRef");
  EXPECT_EQ(ref->objectKind, OBJECT_KIND_WEAKREF);
  ASSERT_EQ(target->weakRefCount, 1u);
  EXPECT_EQ(target->weakRefs[0], ref);

  const RValue* read = ReadRef(ref);
  EXPECT_EQ(RValue_Kind(read), KIND_STRUCT);
  EXPECT_EQ(read->obj, target);

  KVObjectBase::FreeAndPool(target, false);
  EXPECT_EQ(ref->target, nullptr);
  EXPECT_EQ(RValue_Kind(ReadRef(ref)), KIND_UNDEFINED);
}

TEST(WeakRefTest, FreeingOneOfTwoReferencesUnlistsOnlyThatOne) {
  KVObjectBase* target = Struct_Create();
  CWeakRef* first = WeakRef_Create(target);
  CWeakRef* second = WeakRef_Create(target);
  ASSERT_EQ(target->weakRefCount, 2u);
  KVObjectBase::FreeAndPool(first, false);
  ASSERT_EQ(target->weakRefCount, 1u);
  // The list closes the gap, so second moves to index 0.
  EXPECT_EQ(target->weakRefs[0], second);

  CWeakRef* third = WeakRef_Create(target);
  KVObjectBase::FreeAndPool(target, false);
  EXPECT_EQ(second->target, nullptr);
  EXPECT_EQ(third->target, nullptr);
}

TEST(WeakRefTest, RetargetingMovesTheReferenceBetweenLists) {
  KVObjectBase* a = Struct_Create();
  KVObjectBase* b = Struct_Create();
  CWeakRef* ref = WeakRef_Create(a);
  // Setting the same target again must not list the reference twice.
  ref->SetTarget(a);
  EXPECT_EQ(a->weakRefCount, 1u);
  ref->SetTarget(b);
  // SetTarget has already listed ref with b, so this repeat leaves the count at 1.
  b->AddWeakRef(ref);
  EXPECT_EQ(a->weakRefCount, 0u);
  ASSERT_EQ(b->weakRefCount, 1u);
  EXPECT_EQ(ReadRef(ref)->obj, b);
}

TEST(WeakRefTest, AWeakReferenceToAWeakReferenceIsClearedWhenItsTargetGoes) {
  KVObjectBase* target = Struct_Create();
  CWeakRef* inner = WeakRef_Create(target);
  CWeakRef* outer = WeakRef_Create(inner);
  // inner is both a target and a reference, so freeing it must clear outer and also take inner off
  // target's list.
  KVObjectBase::FreeAndPool(inner, false);
  EXPECT_EQ(outer->target, nullptr);
  EXPECT_EQ(target->weakRefCount, 0u);
}

// The handler receives only the text, so the list it fills has to be global.
std::vector<std::string> g_Errors;
void RecordError(const char* text) { g_Errors.emplace_back(text); }

TEST(WeakRefTest, AnIndexedReadOfRefIsAnError) {
  g_Errors.clear();
  Error_SetHandler(RecordError);
  CWeakRef* ref = WeakRef_Create(Struct_Create());
  const RValue* member = ref->FindOwnMemberByName("ref");
  ASSERT_TRUE(Value_IsNativeProperty(member));
  RValue result{};
  // A known value put in beforehand, to show that the failing getter leaves the result untouched.
  RValue_FromReal(&result, 3.0);
  Property_GetGetter(member->obj)(ref, ref, &result, 0, nullptr);
  Error_SetHandler(nullptr);
  EXPECT_EQ(g_Errors, std::vector<std::string>{"trying to index a property which is not an array"});
  EXPECT_EQ(RValue_Kind(&result), KIND_NUMBER);
  EXPECT_EQ(result.real, 3.0);
}

}  // namespace
