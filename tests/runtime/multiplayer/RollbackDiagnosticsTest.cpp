// The persistent-reference check and the state diff report, compared as whole texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RollbackTestWorld.h"
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/ValueTestSupport.h"
#include "runtime/Files/Code/VariableNameSeam.h"
#include "runtime/multiplayer/RollbackReferenceChecker.h"
#include "runtime/multiplayer/RollbackStateDiff.h"

namespace {

using value_test::Value;

// Checks the texts that the state diff and the reference checker produce, character for character.
// The diff tests serialise the room with Image, change something, serialise it again and pass both
// images to Diff, expecting the report to sit between kOpen and kClose. The reference test makes
// no image and runs RollbackReferenceChecker over live instances. Expected lines for members are
// built by walking the same member map, because its entry order is not fixed by the tests.
constexpr char kOpen[] = "============= Diff =============\n";
constexpr char kClose[] = "=========== End Diff ===========\n";

class RollbackDiagnosticsTest : public rollback_test::RollbackWorld {
 protected:
  // A whole image: frame, room 0, the room's instance section.
  std::vector<uint8_t> Image(uint64_t frame) {
    std::vector<int32_t> ids;
    rollback_test::Bytes image;
    // The frame takes 8 bytes and the room 4, so the instance section starts at byte 12.
    image.U64(frame).I32(0);
    const std::vector<uint8_t> section = WriteRoom(&ids);
    image.data.insert(image.data.end(), section.begin(), section.end());
    return image.data;
  }
  static std::string Diff(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    // A new object for each comparison keeps text from an earlier report out of this one.
    RollbackStateDiff diff;
    return diff.Report(a.data(), static_cast<int32_t>(a.size()), b.data(), static_cast<int32_t>(b.size()));
  }
};

TEST_F(RollbackDiagnosticsTest, EqualImagesReportOnlyTheirLength) {
  Managed(1, 2);
  const std::vector<uint8_t> image = Image(5);
  // With no differing byte the reported position equals the image size, and no further lines
  // follow.
  EXPECT_EQ(Diff(image, image),
            std::string(kOpen) + "Diff at byte position " + std::to_string(image.size()) + "\n" + kClose);
}

TEST_F(RollbackDiagnosticsTest, ChangedMembersArrayElementsAlarmsAndFramesAreNamed) {
  const int32_t hp = Variable_GetSlotForName("hp");
  const int32_t bag = Variable_GetSlotForName("bag");
  CInstance* hero = Managed(1, 2);
  Value one = value_test::Number(1);
  Set(hero, hp, &one.v);
  Value array = value_test::NewArray();
  array->arr->Grow(2);
  Set(hero, bag, &array.v);
  const std::vector<uint8_t> before = Image(5);

  Value two = value_test::Number(2);
  Set(hero, hp, &two.v);
  RValue_Assign(hero->FindOwnMember(bag)->arr->ElementAt(1), &two.v);
  // The report prints timer[] without an index, so the two alarms get different values to keep
  // their lines apart.
  hero->SetAlarm(0, 5);
  hero->SetAlarm(4, 6);
  const std::vector<uint8_t> after = Image(6);

  // Members come in the map's entry order, which the two images share.
  std::string members;
  hero->members.ForEach([&](const MemberMap::Cell* cell) {
    if (cell->key == hp) members += "Instance 0 (obj_player) diff in varMap.hp: 1.000000 2.000000\n";
    if (cell->key == bag) members += "Instance 0 (obj_player) diff in varMap.bag[1]: 0.000000 2.000000\n";
  });
  // The frame number comes first and is little-endian, so going from 5 to 6 already changes byte
  // 0.
  EXPECT_EQ(Diff(before, after), std::string(kOpen) + "Diff at byte position 0\n" +
                                     "Diff in current frame: base: 5 rollback: 6\n" +
                                     "Instance 0 (obj_player) diff in timer[]: -1 5\n" +
                                     "Instance 0 (obj_player) diff in timer[]: -1 6\n" + members + kClose);
}

TEST_F(RollbackDiagnosticsTest, AnExtraInstanceIsACountDifferenceOnly) {
  Managed(1, 2);
  const std::vector<uint8_t> before = Image(5);
  Managed(3, 4);
  const std::vector<uint8_t> after = Image(5);
  const std::string text = Diff(before, after);
  // Both images carry frame 5 and room 0, so the 12 header bytes agree and the first difference is
  // at byte 12, where the instance section begins. Nothing is printed about the added instance's
  // members.
  EXPECT_EQ(text, std::string(kOpen) + "Diff at byte position 12\n" + "Diff in state len: base: " +
                      std::to_string(before.size()) + " rollback: " + std::to_string(after.size()) + "\n" +
                      "Diff in number of instances: 1 != 2\n" + kClose);
}

TEST_F(RollbackDiagnosticsTest, PersistentInstancesWarnOfRefsOutsideTheSavedSet) {
  const int32_t target = Variable_GetSlotForName("target");
  const int32_t list = Variable_GetSlotForName("list");
  CInstance* hero = Managed(0, 0);
  CInstance* friendly = Managed(0, 0);
  // The outsider is a real instance but is left out of the set given to the checker, which is what
  // makes a reference to it worth a warning.
  CInstance* outsider = Spawn(0, 0, 0);
  hero->instanceFlags |= INSTANCE_PERSISTENT;
  Value away = value_test::Ref(outsider->id);
  Value near = value_test::Ref(friendly->id);
  Set(hero, target, &away.v);
  Value array = value_test::NewArray();
  array->arr->Grow(3);
  RValue_Assign(array->arr->ElementAt(0), &near.v);
  RValue_Assign(array->arr->ElementAt(1), &away.v);
  // The array now contains itself, so a walk that did not remember visited arrays would never end.
  RValue_Assign(array->arr->ElementAt(2), &array.v);  // walked once
  Set(hero, list, &array.v);

  RollbackReferenceChecker checker({hero, friendly});
  checker.CheckInstance(hero);
  auto warning = [](const char* name) {
    return std::string("Warning! Object referenced in variable '") + name +
           "' does not exist in the current room. Likely caused by creating the object in a different room. "
           "This reference will be replaced with 'undefined' in Rollback state.\n";
  };
  std::string expected;
  hero->members.ForEach([&](const MemberMap::Cell* cell) {
    // One warning per variable is expected: target refers to the outsider directly and list
    // through element 1. The reference to friendly in element 0 adds none.
    expected += warning(cell->key == target ? "target" : "list");
  });
  EXPECT_EQ(checker.Text(), expected);
}

}  // namespace
