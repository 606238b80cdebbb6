// The game-state image writer: the instance section of small rooms, byte for byte.
#include <gtest/gtest.h>

#include <vector>

#include "RollbackTestWorld.h"
#include "runtime/Files/Buffer/BufferTypes.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/ValueTestSupport.h"
#include "runtime/Files/Object/InstanceTestWorld.h"
#include "runtime/Files/TimeLine/AnimCurve.h"
#include "runtime/multiplayer/RollbackSerializer.h"

namespace {

using rollback_test::Bytes;
using rollback_test::Written;
using value_test::Value;

using rollback_test::kSlotA;
using rollback_test::kSlotB;
using rollback_test::kSlotC;

// The fixed part of a record of an instance fresh from CreateInstanceAtDepth at (x, y) with no
// sprite and no path, up to and including the member count.
Bytes FreshRecord(const CInstance* i, int32_t memberCount) {
  Bytes b;
  // The writer drops the layer and tree flags, so they are masked out here. Values such as flags,
  // depth and state word are read from the instance, which means a record must be built after the
  // test has finished changing it.
  b.U32(i->instanceFlags & ~(INSTANCE_ON_LAYER | INSTANCE_IN_TREE)).I32(i->object_index).I32(-1);
  b.F32(0).F32(0).F32(1);                        // sequence position, last position, direction
  b.F32(0).F32(1).F32(1).F32(1).F32(0).F32(1);   // image index, speed, scales, angle, alpha
  b.U32(0xFFFFFF).I32(-1);                       // blend, mask
  b.F32(0).F32(i->sortDepth);                    // depth, current depth
  // The three pairs are equal only because a fresh instance has not moved; a test that moves one
  // cannot use this helper as it stands.
  b.F32(i->x).F32(i->y).F32(i->x).F32(i->y).F32(i->x).F32(i->y);
  b.F32(0).F32(0).F32(0).F32(270).F32(0).F32(0).F32(0);  // motion
  b.F32(i->x).F32(i->x).F32(i->y).F32(i->y);     // box with no mask: left, right, top, bottom
  b.I32(0);                                      // persistent
  for (int n = 0; n < 12; ++n) b.I32(-1);
  b.I32(0);                                      // no path
  b.I16(i->stateWord).F32(i->cachedFrameCount);
  // Only the count belongs to the record; the caller appends that many members after it.
  b.I32(memberCount);
  return b;
}

class RollbackWriterTest : public rollback_test::RollbackWorld {
 protected:
  // Hides the base's static version so that each write also leaves its id list in the fixture.
  std::vector<uint8_t> WriteRoom() { return RollbackWorld::WriteRoom(&ids); }

  // The number of instances written, then their ids in record order: {0} for none, {1, id} for
  // one.
  std::vector<int32_t> ids;
};

TEST_F(RollbackWriterTest, ARoomWithoutManagedInstancesIsFourZeroBytes) {
  // Present so that the zero count shows the instance being passed over, not an empty room.
  Spawn(0, 5, 5);  // not managed
  EXPECT_EQ(WriteRoom(), std::vector<uint8_t>({0, 0, 0, 0}));
  EXPECT_EQ(ids, std::vector<int32_t>({0}));
}

TEST_F(RollbackWriterTest, OneInstanceRecordFieldByField) {
  CInstance* hero = Managed(3, 4);
  // Set so that the comparison proves both flags are left out of the image.
  hero->instanceFlags |= INSTANCE_ON_LAYER | INSTANCE_IN_TREE;
  Value number = value_test::Number(2.5);
  Set(hero, kSlotC, &number.v);
  Value unset;
  Set(hero, kSlotB, &unset.v);  // unset members are neither written nor counted
  Value missingArray;
  missingArray.v.kind = KIND_ARRAY;
  missingArray.v.arr = nullptr;
  Set(hero, kSlotA, &missingArray.v);

  Bytes expected;
  // Three slots were set but the count is 2, because the unset one drops out. They were set in the
  // order C, B, A and come out as A, then C.
  expected.I32(1).Append(FreshRecord(hero, 2));
  expected.I32(kSlotA).U32(KIND_ARRAY).U8(3).I32(0);  // a missing array: 03 00 00 00 00
  expected.I32(kSlotC).U32(KIND_NUMBER).F64(2.5);
  EXPECT_EQ(WriteRoom(), expected.data);
  EXPECT_EQ(ids, std::vector<int32_t>({1, hero->id}));
}

TEST_F(RollbackWriterTest, DestroyedDeferredAndDeactivatedInstancesAreLeftOut) {
  CInstance* kept = Managed(1, 1);
  Managed(2, 2)->instanceFlags |= INSTANCE_DESTROYED;
  Managed(3, 3)->instanceFlags |= INSTANCE_DESTROY_DEFERRED;
  // Each of the three is managed and differs from the kept one in a single way, so each exclusion
  // is tested on its own.
  InstanceSeam_Deactivate(Managed(4, 4));
  WriteRoom();
  EXPECT_EQ(ids, std::vector<int32_t>({1, kept->id}));
}

TEST_F(RollbackWriterTest, RefsAreListPositionsAndForeignRefsReadBackAsUndefined) {
  CInstance* first = Managed(0, 0);
  CInstance* second = Managed(0, 0);
  CInstance* outsider = Spawn(0, 0, 0);
  Value toSecond = value_test::Ref(second->id);
  Value toOutsider = value_test::Ref(outsider->id);
  Set(first, kSlotA, &toSecond.v);
  Set(first, kSlotB, &toOutsider.v);

  Bytes expected;
  expected.I32(2).Append(FreshRecord(first, 2));
  // The second instance is at position 1 of the list, and that is written instead of its id. The
  // outsider is not managed and has no position.
  expected.I32(kSlotA).U32(KIND_REF).I32(1);
  expected.I32(kSlotB).U32(5);  // 05 00 00 00 and nothing else
  expected.Append(FreshRecord(second, 0));
  EXPECT_EQ(WriteRoom(), expected.data);
}

TEST_F(RollbackWriterTest, SharedAndCyclicStructsAreWrittenOnceThenByTheirIds) {
  CInstance* first = Managed(0, 0);
  CInstance* second = Managed(0, 0);
  Value shared = value_test::NewStruct();
  // The cycle would make a writer without ids recurse without end.
  RValue_Assign(shared->obj->SlotRef(kSlotA), &shared.v);  // holds itself
  Set(first, kSlotA, &shared.v);
  Set(first, kSlotB, &shared.v);
  Set(second, kSlotA, &shared.v);
  Value self;
  RValue_FromObject(&self.v, first);
  Set(first, kSlotC, &self.v);
  Value other;
  RValue_FromObject(&other.v, second);
  Set(second, kSlotB, &other.v);
  Value otherAsWell;
  RValue_FromObject(&otherAsWell.v, first);
  Set(second, kSlotC, &otherAsWell.v);

  Bytes expected;
  expected.I32(2).Append(FreshRecord(first, 3));
  // The byte 0 says the struct's content follows, and the next number is the id it gets, here 0.
  expected.I32(kSlotA).U32(KIND_STRUCT).I32(0).I32(OBJECT_KIND_STRUCT).U8(0).I32(0);
  // The content is one member, the struct itself: byte 1 and id 0, with no content after it.
  expected.I32(1).I32(kSlotA).U32(KIND_STRUCT).I32(0).I32(OBJECT_KIND_STRUCT).U8(1).I32(0);
  expected.I32(kSlotB).U32(KIND_STRUCT).I32(0).I32(OBJECT_KIND_STRUCT).U8(1).I32(0);
  // An instance value carries no content: -1 stands for the instance that holds it, any other
  // instance goes by its id. This differs from refs, which use list positions.
  expected.I32(kSlotC).U32(KIND_STRUCT).I32(0).I32(OBJECT_KIND_INSTANCE).I32(-1).I32(0);
  expected.Append(FreshRecord(second, 3));
  // Ids last for the whole room, so the second instance refers to the struct written under the
  // first.
  expected.I32(kSlotA).U32(KIND_STRUCT).I32(0).I32(OBJECT_KIND_STRUCT).U8(1).I32(0);
  expected.I32(kSlotB).U32(KIND_STRUCT).I32(0).I32(OBJECT_KIND_INSTANCE).I32(-1).I32(0);
  expected.I32(kSlotC).U32(KIND_STRUCT).I32(0).I32(OBJECT_KIND_INSTANCE).I32(first->id).I32(0);
  EXPECT_EQ(WriteRoom(), expected.data);
}

TEST_F(RollbackWriterTest, SingleValuesOfEveryEncodedKind) {
  // One serializer writes all six values, so ids run on between them: the array gets 0 and the
  // method 1.
  RollbackSerializer serializer({});
  Value array = value_test::NewArray();
  array->arr->Grow(2);
  Value text = value_test::String("hi");
  RValue_Assign(array->arr->ElementAt(0), &text.v);
  RValue_Assign(array->arr->ElementAt(1), &array.v);  // holds itself
  Value method;
  RValue_NewScriptRef(&method.v);
  Value vec3;
  vec3->kind = KIND_VEC3;
  vec3->i64 = 0;
  Value boolean = value_test::Bool(1);
  Value int64 = value_test::Int64(0x0102030405060708);
  Value ref = value_test::Ref(100123);  // no instance mapping for a single value

  // Must exist before the writes, to catch the report about the vec3.
  value_test::ErrorCapture errors;
  IBuffer buffer(16, buffer_grow, 1);
  for (RValue* value : {&array, &method, &vec3, &boolean, &int64, &ref}) {
    // True is expected for the vec3 as well: a kind without an encoding is reported but does not
    // fail the write.
    EXPECT_TRUE(serializer.WriteValue(&buffer, nullptr, value));
  }
  Bytes expected;
  // Arrays use the same new-or-seen byte and id as structs, then the length; the second element
  // below refers back to id 0.
  expected.U32(KIND_ARRAY).U8(0).I32(0).I32(2);
  expected.U32(KIND_STRING).Str("hi");
  expected.U32(KIND_ARRAY).U8(1).I32(0);
  expected.U32(KIND_STRUCT).I32(0).I32(OBJECT_KIND_METHOD).U8(0).I32(1).I32(-1).I32(0).I32(0);
  expected.U32(KIND_VEC3);  // reported, no payload
  // A bool is written as a double, under its own kind.
  expected.U32(KIND_BOOL).F64(1.0);
  expected.U32(KIND_INT64).U64(0x0102030405060708);
  expected.U32(KIND_REF).I32(100123);
  EXPECT_EQ(Written(buffer), expected.data);
  // ASSERT, because Last() below needs an error to read.
  ASSERT_EQ(errors.Count(), 1u);
  EXPECT_NE(errors.Last().find("Can't serialize RValue with kind=4"), std::string::npos) << errors.Last();
}

TEST_F(RollbackWriterTest, CurvesChannelsAndPointsCarryTheirDataThenMembers) {
  CAnimCurve* curve = new CAnimCurve();
  CAnimCurveChannel* channel = new CAnimCurveChannel();
  CCurvePoint* point = new CCurvePoint();
  // Three different non-zero fields, so that a swap among them would show in the bytes.
  point->posx = 0.5f;
  point->value = 2;
  point->outDy = 3;
  channel->name = KVC_StrDup("x");
  channel->type = 2;
  channel->SetPoints(&point, 1);
  curve->name = KVC_StrDup("bounce");
  curve->SetChannels(&channel, 1);

  RollbackSerializer serializer({});
  IBuffer buffer(16, buffer_grow, 1);
  Value v;
  // The order matters: the curve goes first and takes id 0, then the channel gets 1 and the point
  // 2.
  for (KVObjectBase* object : {static_cast<KVObjectBase*>(curve), static_cast<KVObjectBase*>(channel),
                               static_cast<KVObjectBase*>(point)}) {
    RValue_FromObject(&v.v, object);
    EXPECT_TRUE(serializer.WriteValue(&buffer, nullptr, &v.v));
  }
  Bytes pointBytes;
  // The position and value come first and outDy last; the three zeros between are fields left
  // unset above.
  pointBytes.F32(0.5f).F32(2).F32(0).F32(0).F32(0).F32(3);
  Bytes expected;
  expected.U32(KIND_STRUCT).I32(0).I32(OBJECT_KIND_ANIM_CURVE).U8(0).I32(0);
  expected.Str("bounce").I32(1).I32(0);
  // Inside the curve, the channel and its point are bare data: one member count, the zero below,
  // closes the whole curve.
  expected.Str("x").I32(2).I32(16).I32(1).Append(pointBytes);
  expected.I32(0);
  // The channel and point were written inside the curve with no header: here they are new.
  expected.U32(KIND_STRUCT).I32(0).I32(OBJECT_KIND_ANIM_CURVE_CHANNEL).U8(0).I32(1);
  // Written by itself, the channel ends with its own member count, while the point inside it is
  // still bare.
  expected.Str("x").I32(2).I32(16).I32(1).Append(pointBytes).I32(0);
  expected.U32(KIND_STRUCT).I32(0).I32(OBJECT_KIND_CURVE_POINT).U8(0).I32(2).Append(pointBytes).I32(0);
  EXPECT_EQ(Written(buffer), expected.data);
}

}  // namespace
