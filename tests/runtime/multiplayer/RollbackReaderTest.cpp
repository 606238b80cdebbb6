// Restoring the game-state image: round trips through a changed room, and damaged images that
// must end in a clean false.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "RollbackTestWorld.h"
#include "runtime/Files/Buffer/BufferTypes.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/ValueTestSupport.h"
#include "runtime/Files/Object/InstanceTestWorld.h"
#include "runtime/multiplayer/RollbackDeserializer.h"
#include "runtime/multiplayer/RollbackSerializer.h"

namespace {

using rollback_test::Written;
using value_test::Value;

using rollback_test::kSlotA;
using rollback_test::kSlotB;
using rollback_test::kSlotC;

// Saves the room's managed instances as a byte image plus an id list, alters the room or the
// bytes, and restores. Image and id list belong together: the image starts with a four-byte
// instance count followed by the records, and the list starts with its own count followed by the
// ids. BuildRoom must run before WriteRoom in the tests that use first and second, since it
// creates them. The later tests cut or splice the bytes and expect either a refusal or a restore
// with a report.
class RollbackReaderTest : public rollback_test::RollbackWorld {
 protected:
  // Walks the active list only and skips instances already marked gone, so a destroyed instance
  // does not count even while it is still linked.
  static int32_t LiveManagedCount() {
    int32_t count = 0;
    for (CInstance* i = Run_CurrentRoom->activeFirst; i != nullptr; i = i->roomNext) {
      if ((i->instanceFlags & INSTANCE_MANAGED) != 0 && !i->IsGone()) ++count;
    }
    return count;
  }

  // Two managed instances whose members reach a shared struct that holds itself, an array, a
  // ref to the other one and a string.
  void BuildRoom() {
    // The order of creation matters: first becomes the head of the active list, and second is the
    // id the tests find in ids[2].
    first = Managed(10, 20);
    second = Managed(30, 40);
    first->SetAlarm(3, 7);
    // Only first gets a path position, which lets the detached test tell a record with path state
    // from one without.
    first->SetPathPosition(0.25f);
    Value shared = value_test::NewStruct();
    // The struct becomes its own member, so the writer must refer back to it instead of descending
    // into it again.
    RValue_Assign(shared->obj->SlotRef(kSlotA), &shared.v);
    Value array = value_test::NewArray();
    // Only element 1 is filled; element 0 stays as Grow leaves it.
    array->arr->Grow(2);
    Value text = value_test::String("loot");
    RValue_Assign(array->arr->ElementAt(1), &text.v);
    Value ref = value_test::Ref(second->id);
    Set(first, kSlotA, &shared.v);
    Set(first, kSlotB, &array.v);
    Set(first, kSlotC, &ref.v);
    Set(second, kSlotA, &shared.v);
  }

  CInstance* first = nullptr;
  CInstance* second = nullptr;
};

TEST_F(RollbackReaderTest, ARestoredRoomWritesTheSameImageAgain) {
  BuildRoom();
  std::vector<int32_t> ids;
  const std::vector<uint8_t> saved = WriteRoom(&ids);

  first->x = 99;
  first->SetAlarm(3, -1);
  Value number = value_test::Number(5);
  Set(first, kSlotA, &number.v);
  Set(second, kSlotB, &number.v);  // added after the save: kept
  Managed(1, 1);                   // made after the save: destroyed by the restore

  ASSERT_TRUE(Restore(saved, &ids));
  EXPECT_EQ(LiveManagedCount(), 2);
  EXPECT_FLOAT_EQ(first->x, 10);
  EXPECT_EQ(first->GetAlarm(3), 7);
  RValue* a = first->FindOwnMember(kSlotA);
  ASSERT_EQ(RValue_Kind(a), KIND_STRUCT);
  // Pointers are compared, because two equal copies would look right by value but would no longer
  // share changes.
  EXPECT_EQ(a->obj, second->FindOwnMember(kSlotA)->obj) << "one struct held by both";
  EXPECT_EQ(a->obj->FindOwnMember(kSlotA)->obj, a->obj) << "the struct holds itself again";
  EXPECT_EQ(RValue_Kind(second->FindOwnMember(kSlotB)), KIND_NUMBER);
  RValue_InitUnset(second->FindOwnMember(kSlotB));  // unset members are not written

  std::vector<int32_t> idsAgain;
  // Equal bytes also cover the fields not checked one by one, such as the array, its string and
  // the path position.
  EXPECT_EQ(WriteRoom(&idsAgain), saved);
  EXPECT_EQ(idsAgain, ids);
}

TEST_F(RollbackReaderTest, AnImageCannotMoveAnInstanceToAListItIsNotIn) {
  BuildRoom();
  std::vector<int32_t> ids;
  std::vector<uint8_t> saved = WriteRoom(&ids);
  // The first record's flags (after the count) claim the deactivated list and a queued change.
  uint32_t flags;
  std::memcpy(&flags, saved.data() + 4, 4);
  flags |= INSTANCE_IN_DEACTIVATED_LIST | INSTANCE_OBJECT_CHANGE_PENDING;
  std::memcpy(saved.data() + 4, &flags, 4);
  ASSERT_TRUE(Restore(saved, &ids));
  // These bits describe where the room holds the instance. Taken from the image, they would
  // contradict the active list that first is still linked in.
  EXPECT_EQ(first->instanceFlags & (INSTANCE_IN_DEACTIVATED_LIST | INSTANCE_OBJECT_CHANGE_PENDING), 0u);
  EXPECT_EQ(LiveManagedCount(), 2);
  // The room unlinks it from the list it is in.
  Run_CurrentRoom->RemoveInstance(first);
  EXPECT_EQ(Run_CurrentRoom->activeFirst, second);
  EXPECT_EQ(LiveManagedCount(), 1);
}

TEST_F(RollbackReaderTest, AListedInstanceTheRoomLacksComesBackAsANewInstanceOfItsObject) {
  BuildRoom();
  std::vector<int32_t> ids;
  const std::vector<uint8_t> saved = WriteRoom(&ids);
  // Only the room loses the instance; its record and its id in ids[2] remain, so the restore has
  // to make a replacement.
  Run_CurrentRoom->RemoveInstance(second);

  ASSERT_TRUE(Restore(saved, &ids));
  EXPECT_EQ(LiveManagedCount(), 2);
  CInstance* remade = Run_CurrentRoom->activeLast;
  // The replacement is expected at the tail of the active list. If none had been made, the tail
  // would be first itself.
  ASSERT_NE(remade, first);
  EXPECT_NE(remade->id, ids[2]) << "a fresh id";
  EXPECT_EQ(remade->object_index, 0);
  EXPECT_FLOAT_EQ(remade->x, 30);
}

TEST_F(RollbackReaderTest, AnEmptyIdListDestroysEveryManagedInstance) {
  BuildRoom();
  Spawn(0, 0, 0);  // unmanaged: untouched
  // Four zero bytes are an instance count of 0, and the id list likewise holds just its count.
  const std::vector<uint8_t> empty = {0, 0, 0, 0};
  const std::vector<int32_t> none = {0};
  ASSERT_TRUE(Restore(empty, &none));
  EXPECT_EQ(LiveManagedCount(), 0);
  EXPECT_FALSE(Run_CurrentRoom->activeLast->IsGone());
}

TEST_F(RollbackReaderTest, DetachedInstancesReadEveryRecordOfTheImage) {
  BuildRoom();
  std::vector<int32_t> ids;
  const std::vector<uint8_t> saved = WriteRoom(&ids);
  IBuffer buffer(static_cast<int32_t>(saved.size()), buffer_grow, 1);
  buffer.WriteBytes(saved.data(), static_cast<int32_t>(saved.size()), 1);
  // Writing left the position at the end, so it goes back to the start before reading.
  buffer.Seek(0, 0);
  std::vector<CInstance*> detached;
  ASSERT_TRUE(Rollback_ReadDetachedInstances(&buffer, &detached));
  ASSERT_EQ(detached.size(), 2u);
  EXPECT_FLOAT_EQ(detached[1]->y, 40);
  ASSERT_NE(detached[0]->pathState, nullptr) << "made for the record's path";
  EXPECT_FLOAT_EQ(detached[0]->pathState->path_position, 0.25f);
  EXPECT_EQ(detached[1]->pathState, nullptr);
  // Ending exactly at the last byte shows that no record was read short or too far.
  EXPECT_EQ(buffer.Position(), static_cast<int32_t>(saved.size()));
  // The caller owns detached instances; no room holds them.
  for (CInstance* instance : detached) delete instance;
}

// Every cut of a real image, at every byte, is a clean false with a report: never a read past
// the end (the sanitizer build checks that too).
TEST_F(RollbackReaderTest, AnImageCutAnywhereIsRefused) {
  BuildRoom();
  std::vector<int32_t> ids;
  const std::vector<uint8_t> saved = WriteRoom(&ids);
  value_test::ErrorCapture errors;
  // Runs from an empty image up to one byte short of the whole. The full length is left out
  // because it restores.
  for (size_t length = 0; length < saved.size(); ++length) {
    const std::vector<uint8_t> cut(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(length));
    // Without this, the report of the previous cut could satisfy the check for this one.
    errors.Clear();
    EXPECT_FALSE(Restore(cut, &ids)) << "cut at " << length;
    EXPECT_NE(errors.Last().find("could not be restored"), std::string::npos) << "cut at " << length;
  }
}

struct DamageCase {
  const char* name;
  std::vector<uint8_t> value;  // one member value of an instance record
  const char* report;
  // True when the bad value is only reported and the restore goes on, false when the whole image
  // is refused.
  bool restores;
};

TEST_F(RollbackReaderTest, DamagedValuesAreRefusedOrReportedByName) {
  Managed(0, 0);
  std::vector<int32_t> ids;
  std::vector<uint8_t> record = WriteRoom(&ids);
  // An instance without members ends in a four-byte count of 0. Dropping it lets each case append
  // a count of 1, a slot id and its damaged value.
  record.resize(record.size() - 4);  // without the member count
  auto word = [](int32_t v) {
    std::vector<uint8_t> b(4);
    std::memcpy(b.data(), &v, 4);
    return b;
  };
  auto join = [](std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  // An array is its kind word, a tag byte, then the content: tag 0 brings the array itself, tag 1
  // the number of one already read, and 9 is neither. A struct has two more words before its tag,
  // the second being its object kind, here 25 in one case. A text is its kind word and characters
  // up to a zero byte, which the "string with no end" case lacks.
  const DamageCase cases[] = {
      {"array length -3", join({word(KIND_ARRAY), {0}, word(0), word(-3)}), "array length -3 does not fit", false},
      {"array longer than the image", join({word(KIND_ARRAY), {0}, word(0), word(1 << 28)}), "does not fit", false},
      {"unknown reference tag", join({word(KIND_ARRAY), {9}}), "Invalid ReferenceKind 9", false},
      {"unknown value kind", word(KIND_VEC3), "Invalid RValue in deserialisation.", true},
      {"back-reference never written", join({word(KIND_ARRAY), {1}, word(42)}), "RefID 42 has no object", true},
      {"object of no known kind", join({word(KIND_STRUCT), word(0), word(25), {0}, word(0), word(0)}),
       "No idea how to create OBJECT_KIND=25", false},
      {"string with no end", {1, 0, 0, 0, 'a', 'b'}, "a string", false},
      {"method bound to a text", join({word(KIND_STRUCT), word(0), word(OBJECT_KIND_METHOD), {0}, word(0), word(-1), word(1),
                                       {1, 0, 0, 0, 'a', 0}}),
       "a method bound to a value that is no object", false},
  };
  value_test::ErrorCapture errors;
  for (const DamageCase& c : cases) {
    const std::vector<uint8_t> image = join({record, word(1), word(kSlotA), c.value});
    errors.Clear();
    EXPECT_EQ(Restore(image, &ids), c.restores) << c.name;
    // The reports are joined because the expected one need not be the last.
    std::string all;
    for (const std::string& r : errors.All()) all += r + "\n";
    EXPECT_NE(all.find(c.report), std::string::npos) << c.name << ": " << all;
  }
}

TEST_F(RollbackReaderTest, ASlotIdBeyondAnObjectsFixedSlotsIsRefused) {
  CInstance* hero = Managed(0, 0);
  std::vector<int32_t> ids;
  std::vector<uint8_t> image = WriteRoom(&ids);
  rollback_test::Bytes member;
  // One member in slot 7, while the object below has room only for slots 0 and 1.
  member.I32(1).I32(7).U32(KIND_UNDEFINED);
  image.resize(image.size() - 4);
  image.insert(image.end(), member.data.begin(), member.data.end());

  RValue fixed[2]{};
  RValue_InitUnset(&fixed[0]);
  RValue_InitUnset(&fixed[1]);
  // The instance borrows an array on this test's stack, so it must be detached before the function
  // returns.
  hero->slots = fixed;
  hero->slotCount = 2;
  value_test::ErrorCapture errors;
  // EXPECT rather than ASSERT, so that a failure still reaches the lines that take the borrowed
  // slots away.
  EXPECT_FALSE(Restore(image, &ids));
  hero->slots = nullptr;
  hero->slotCount = 0;
  EXPECT_NE(errors.Last().find("slot id 7 outside the object's 2 slots"), std::string::npos) << errors.Last();
}

}  // namespace
