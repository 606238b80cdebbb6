/*
 * Checks how variable reads and writes pick their instances from a target, which may be an object
 * number, an instance id, a special negative number, a reference or a struct. SetUp builds a room
 * of three instances whose hp is 1, 2 and 3, so the hp that comes back tells which instance
 * answered. The tests then deactivate instances, queue changes or set the destroyed flag, and read
 * or write again. A read yields one value, while a write by object number or TARGET_ALL can reach
 * several instances. Names, room and global object are shared by the whole process, so each test
 * sets them up afresh and TearDown puts them back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "RegistryTestSupport.h"
#include "ValueTestSupport.h"
#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/VariableAccess.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceSeam.h"

namespace {

using value_test::ErrorCapture;
using value_test::Number;
using value_test::Value;

constexpr int32_t kPlayer = 0, kEnemy = 1, kBoss = 2, kEmpty = 3;

// A room with a player, an enemy and a boss (a child of the enemy object), each with hp.
class VariableTargetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registry_test::ResetRuntimeNames();
    Variable_InitNameTables(4, 4);
    // Kept so that TearDown can put it back: the tests write hp into a global struct of their own.
    savedGlobal_ = g_GlobalObject;
    g_GlobalObject = Struct_Create();
    // Taken after the name tables are reset and before the first Make, which stores each starting
    // hp through this slot.
    hp_ = Variable_GetSlotForName("hp");
    InstanceSeam_Reset();
    InstanceSeam_DefineObject(kPlayer, "obj_player", -1);
    InstanceSeam_DefineObject(kEnemy, "obj_enemy", -1);
    // The last argument is the parent object, -1 for none. With kEnemy here, a target of kEnemy
    // also covers boss_.
    InstanceSeam_DefineObject(kBoss, "obj_boss", kEnemy);
    InstanceSeam_DefineObject(kEmpty, "obj_empty", -1);
    InstanceSeam_StartRoom();
    // The ids lie far above the object numbers 0 to 3, so one integer target can stand for either:
    // 1 is the enemy object, 100002 is enemy_.
    player_ = Make(100001, kPlayer, 1);
    enemy_ = Make(100002, kEnemy, 2);
    boss_ = Make(100003, kBoss, 3);
  }
  void TearDown() override {
    InstanceSeam_Reset();
    g_GlobalObject = savedGlobal_;
    registry_test::ResetRuntimeNames();
  }

  // Adds the instance to the room and gives it hp directly on the object, without going through a
  // target lookup.
  CInstance* Make(int32_t id, int32_t object, double hp) {
    auto* instance = new CInstance(0, 0, id, object);
    InstanceSeam_AddToRoom(instance);
    Value value = Number(hp);
    Variable_SetOnObject(instance, hp_, ARRAY_NO_INDEX, &value);
    return instance;
  }
  // Looks at the object's own member, bypassing the target lookup being tested. The member must
  // already exist and hold a number, because neither is checked here.
  double Hp(KVObjectBase* object) const { return object->FindOwnMember(hp_)->real; }

  KVObjectBase* savedGlobal_ = nullptr;
  int32_t hp_ = 0;
  CInstance* player_ = nullptr;
  CInstance* enemy_ = nullptr;
  CInstance* boss_ = nullptr;
};

TEST_F(VariableTargetTest, ReadsByTargetNumber) {
  // 50 differs from every instance's hp, so a read that strayed from the global object would show.
  Value global = Number(50);
  Variable_SetGlobalSlot(hp_, ARRAY_NO_INDEX, &global);
  // hp is compared only when kind is KIND_NUMBER; the zeros in the other rows are fillers.
  struct Case {
    int32_t target;
    uint32_t kind;
    double hp;
  } cases[] = {
      {TARGET_ALL, KIND_NUMBER, 1},   // the first active instance
      {TARGET_NOONE, KIND_UNDEFINED, 0},
      {TARGET_GLOBAL, KIND_NUMBER, 50},
      {kEnemy, KIND_NUMBER, 2},       // the oldest instance of the object or its children
      {kBoss, KIND_NUMBER, 3},
      {kEmpty, KIND_UNSET, 0},        // no instance: success without reading
      {100003, KIND_NUMBER, 3},
      {100099, KIND_UNSET, 0},        // no such instance: likewise
  };
  for (const Case& c : cases) {
    // A new value for each case, so KIND_UNSET proves that the call left it alone.
    Value out;
    EXPECT_TRUE(Variable_GetOnTargetId(c.target, hp_, ARRAY_NO_INDEX, &out, false, false)) << c.target;
    EXPECT_EQ(RValue_Kind(&out), c.kind) << c.target;
    if (c.kind == KIND_NUMBER) {
      EXPECT_EQ(out->real, c.hp) << c.target;
    }
  }
}

// A read by object number takes the first alive instance of the walk, whichever the list's head
// is: alive, destroyed, deactivated, or no head at all with an activation queued.
TEST_F(VariableTargetTest, ReadsByObjectNumberTakeTheFirstAliveInstance) {
  // Gives -1 when no number was read, which no instance here has as its hp. The call itself must
  // succeed even then.
  auto read = [&](int32_t target) {
    Value out;
    EXPECT_TRUE(Variable_GetOnTargetId(target, hp_, ARRAY_NO_INDEX, &out, false, false));
    return RValue_Kind(&out) == KIND_NUMBER ? out->real : -1.0;
  };
  EXPECT_EQ(read(kEnemy), 2);
  // Only the flag changes, so enemy_ stays at the head of the list and the walk has to step over
  // it to reach boss_.
  enemy_->instanceFlags |= INSTANCE_DESTROYED;
  EXPECT_EQ(read(kEnemy), 3) << "past a destroyed head";
  EXPECT_EQ(Variable_FindTargetInstance(kEnemy), boss_);
  InstanceSeam_Deactivate(boss_);
  EXPECT_EQ(read(kEnemy), -1) << "none alive";
  EXPECT_EQ(read(kBoss), -1);
  // Only queued, not yet carried out, but that is enough for boss_ to be found again.
  InstanceSeam_QueueActivation(boss_);
  EXPECT_EQ(read(kBoss), 3) << "the queued activation";
  // boss_ still has its activation queued, yet enemy_ wins because the list is walked before the
  // queue.
  enemy_->instanceFlags &= ~INSTANCE_DESTROYED;
  EXPECT_EQ(read(kEnemy), 2) << "the head alive again";
  // Changed from another object this step: met on the object-change list.
  CInstance* late = Make(100004, kPlayer, 4);
  InstanceSeam_QueueObjectChange(late, kEmpty);
  // No instance was created as kEmpty, so the 4 can only come from late, which was made as a
  // player.
  EXPECT_EQ(read(kEmpty), 4);
}

// What a read by number or reference copies, next to what the general read of the object gives:
// a plain number, text, an array and its element, and a member never set.
TEST_F(VariableTargetTest, ReadsByNumberAnswerAsTheObjectsOwnRead) {
  const int32_t name = Variable_GetSlotForName("name"), list = Variable_GetSlotForName("list");
  const int32_t never = Variable_GetSlotForName("never");
  Value text = value_test::String("orc");
  Variable_SetOnObject(enemy_, name, ARRAY_NO_INDEX, &text);
  Value array = value_test::NewArray();
  Variable_SetOnObject(enemy_, list, ARRAY_NO_INDEX, &array);
  Value seven = Number(7);
  Variable_SetOnObject(enemy_, list, 1, &seven);
  Value enemyRef = value_test::Ref(100002);
  // The same kind holding the same number, text or array.
  auto Same = [](const Value& a, const Value& b) {
    if (RValue_Kind(&a.v) != RValue_Kind(&b.v)) return false;
    if (RValue_Kind(&a.v) == KIND_STRING) return value_test::TextOf(&a.v) == value_test::TextOf(&b.v);
    // Compares raw bytes without any numeric conversion. Strings are handled above by their text,
    // since equal text need not sit at the same address.
    return std::memcmp(&a.v, &b.v, sizeof(double)) == 0;
  };
  struct Case {
    int32_t slot, index;
  } cases[] = {{hp_, ARRAY_NO_INDEX}, {name, ARRAY_NO_INDEX}, {list, ARRAY_NO_INDEX}, {list, 1}, {never, ARRAY_NO_INDEX}};
  for (const Case& c : cases) {
    Value own;
    // The general read sets the expectation, both its result and its value, so the test need not
    // spell out what a member never set gives.
    const bool ownRead = Variable_GetOnObject(enemy_, c.slot, c.index, &own, false, false);
    // enemy_ is the oldest enemy, so the object number and the id lead to the same instance.
    for (int32_t target : {kEnemy, 100002}) {
      Value out;
      EXPECT_EQ(Variable_GetOnTargetId(target, c.slot, c.index, &out, false, false), ownRead) << target;
      EXPECT_TRUE(Same(out, own)) << target << " " << c.slot;
    }
    Value out;
    EXPECT_EQ(Variable_GetOnTarget(&enemyRef, c.slot, c.index, &out, false, false), ownRead);
    EXPECT_TRUE(Same(out, own)) << c.slot;
  }
}

TEST_F(VariableTargetTest, FailedReadsNameTheirCause) {
  ErrorCapture errors;
  Value out;
  // The checked read fails with an error for an object without instances, where
  // Variable_GetOnTargetId returns true and leaves the output unset.
  EXPECT_FALSE(Variable_GetOnTargetIdChecked(kEmpty, hp_, ARRAY_NO_INDEX, &out));
  EXPECT_EQ(errors.Last(), "Unable to find any instance for object index '3' name 'obj_empty'");
  EXPECT_FALSE(Variable_GetOnTargetId(-9, hp_, ARRAY_NO_INDEX, &out, false, false));
  // The last number in the message is ARRAY_NO_INDEX printed as it is.
  EXPECT_EQ(errors.Last(), "Variable Get -9 (" + std::to_string(hp_) + ", -2147483648)");

  Value list = value_test::NewArray();
  Variable_SetOnObject(enemy_, hp_, ARRAY_NO_INDEX, &list);
  Value one = Number(1);
  // Writing element 1 of an empty array makes its length 2, which is the [2] in the message below;
  // the index 5 read next lies past it.
  Variable_SetOnObject(enemy_, hp_, 1, &one);
  EXPECT_FALSE(Variable_GetOnTargetId(100002, hp_, 5, &out, false, false));
  std::string slot = std::to_string(hp_);
  EXPECT_EQ(errors.Last(), "Variable Index [5] out of range [2] - 100002." + slot + "(" + slot + ",5)");
}

TEST_F(VariableTargetTest, WritesReachEveryInstanceTheTargetNames) {
  Value ten = Number(10);
  EXPECT_TRUE(Variable_SetOnTargetIdChecked(TARGET_ALL, hp_, ARRAY_NO_INDEX, &ten));
  // The hp values began as 1, 2 and 3, so 30 means that all three were written; had player_ been
  // missed, the sum would be 21.
  EXPECT_EQ(Hp(player_) + Hp(enemy_) + Hp(boss_), 30);

  Value twenty = Number(20);
  // Unlike a read, which stops at the first instance, a write by object number goes on to the
  // children's instances as well.
  EXPECT_TRUE(Variable_SetOnTargetIdChecked(kEnemy, hp_, ARRAY_NO_INDEX, &twenty));
  EXPECT_EQ(Hp(player_), 10);
  EXPECT_EQ(Hp(enemy_), 20);
  EXPECT_EQ(Hp(boss_), 20);

  // Changed to an enemy during this group of events: still in the object-change list.
  InstanceSeam_QueueObjectChange(player_, kBoss);
  // player_ holds 10 at this point. It is reached by kEnemy only through its queued change to
  // kBoss, whose parent is kEnemy.
  Value thirty = Number(30);
  EXPECT_TRUE(Variable_SetOnTargetId(kEnemy, hp_, ARRAY_NO_INDEX, &thirty));
  EXPECT_EQ(Hp(player_), 30);
  Value forty = Number(40);
  EXPECT_TRUE(Variable_SetOnTargetIdChecked(100002, hp_, ARRAY_NO_INDEX, &forty));
  EXPECT_EQ(Hp(enemy_), 40);
}

TEST_F(VariableTargetTest, DeactivatedInstancesAreSkippedUntilTheirActivationIsQueued) {
  InstanceSeam_Deactivate(enemy_);
  Value five = Number(5);
  Variable_SetOnTargetIdChecked(kEnemy, hp_, ARRAY_NO_INDEX, &five);
  // Still the starting hp: the write passed over enemy_ and went on to boss_.
  EXPECT_EQ(Hp(enemy_), 2);
  EXPECT_EQ(Hp(boss_), 5);
  Value out;
  Variable_GetOnTargetId(100002, hp_, ARRAY_NO_INDEX, &out, false, false);
  EXPECT_EQ(out->real, 2);  // by id a deactivated instance still answers

  InstanceSeam_QueueActivation(enemy_);
  Value six = Number(6);
  // The queued activation already makes enemy_ a target for writes by object number.
  Variable_SetOnTargetIdChecked(kEnemy, hp_, ARRAY_NO_INDEX, &six);
  EXPECT_EQ(Hp(enemy_), 6);
}

TEST_F(VariableTargetTest, WritesThatFindNoInstanceAreReported) {
  ErrorCapture errors;
  Value one = Number(1);
  // The wording depends on the number: 3 and 40 are reported with an object name, "(null)" when no
  // such object is defined, while 100099 and -9 get the shorter text.
  struct Case {
    int32_t target;
    const char* message;
  } cases[] = {
      {kEmpty, "Unable to find any instance for object index '3' name 'obj_empty'"},
      {40, "Unable to find any instance for object index '40' name '(null)'"},
      {100099, "Unable to find any instance for object index '100099'"},
      {-9, "Unable to find any instance for object index '-9'"},
  };
  for (const Case& c : cases) {
    errors.Clear();
    EXPECT_FALSE(Variable_SetOnTargetIdChecked(c.target, hp_, ARRAY_NO_INDEX, &one));
    EXPECT_EQ(errors.Last(), c.message);
  }
  // Starts the count again, so the zero checks below cover only the writes that follow.
  errors.Clear();
  boss_->instanceFlags |= INSTANCE_DESTROYED;
  // The result is still false, so a caller can tell that nothing was written even though no error
  // is raised.
  EXPECT_FALSE(Variable_SetOnTargetIdChecked(100003, hp_, ARRAY_NO_INDEX, &one));
  EXPECT_EQ(errors.Count(), 0u);  // a destroyed instance is skipped silently
  EXPECT_EQ(Hp(boss_), 3);
  InstanceSeam_Reset();  // no room: writing to all does nothing
  EXPECT_FALSE(Variable_SetOnTargetIdChecked(TARGET_ALL, hp_, ARRAY_NO_INDEX, &one));
  EXPECT_EQ(errors.Count(), 0u);
}

// A value that holds no instance is an error on every path, never an object pointer.
TEST_F(VariableTargetTest, TargetValuesThatHoldNoInstanceAreErrors) {
  boss_->instanceFlags |= INSTANCE_DESTROYED;
  Value nullStruct;
  RValue_FromObject(&nullStruct.v, nullptr);
  // A reference to the destroyed boss_ is an error here, whereas a write by its plain id is
  // skipped silently.
  Value targets[] = {value_test::Ref(100003), value_test::Ref(100077), nullStruct, Number(-9)};
  Value one = Number(1);
  for (Value& target : targets) {
    ErrorCapture errors;
    Value out;
    EXPECT_FALSE(Variable_GetOnTarget(&target, hp_, ARRAY_NO_INDEX, &out, false, false));
    EXPECT_FALSE(Variable_SetOnTarget(&target, hp_, ARRAY_NO_INDEX, &one));
    EXPECT_FALSE(Variable_SetBuiltInOnTarget(&target, hp_, ARRAY_NO_INDEX, &one));
    // One error for each of the three calls; the capture is made inside the loop, so counts do not
    // carry over between targets.
    EXPECT_EQ(errors.Count(), 3u) << RValue_Kind(&target);
  }
  EXPECT_EQ(Hp(boss_), 3);
}

TEST_F(VariableTargetTest, TargetValuesNameTheirObject) {
  Value player = value_test::Ref(100001);
  Value two = Number(2);
  EXPECT_TRUE(Variable_SetOnTarget(&player, hp_, ARRAY_NO_INDEX, &two));
  EXPECT_EQ(Hp(player_), 2);
  Value structTarget = value_test::NewStruct();
  // hp is an ordinary member of the struct, and the built-in variants store and read it there all
  // the same.
  EXPECT_TRUE(Variable_SetBuiltInOnTarget(&structTarget, hp_, ARRAY_NO_INDEX, &two));
  Value out;
  EXPECT_TRUE(Variable_GetBuiltInOnTarget(&structTarget, hp_, ARRAY_NO_INDEX, &out));
  EXPECT_EQ(out->real, 2);
  Value global = Number(TARGET_GLOBAL);
  EXPECT_TRUE(Variable_SetOnTarget(&global, hp_, ARRAY_NO_INDEX, &two));
  EXPECT_EQ(Hp(g_GlobalObject), 2);
  // A plain number held in a value is treated as a target number, so this reads the oldest enemy,
  // enemy_, with hp 2.
  Value enemies = Number(kEnemy);
  EXPECT_TRUE(Variable_GetOnTarget(&enemies, hp_, ARRAY_NO_INDEX, &out, false, false));
  EXPECT_EQ(out->real, 2);
}

TEST_F(VariableTargetTest, TargetNamesAndTargetInstances) {
  KVObjectBase* named = Struct_Create();
  // A struct's numbered class name is shortened to "struct", and a "ksl_Script_" prefix is dropped
  // further down. An instance is named after its object instead.
  named->className = "___struct___12";
  EXPECT_STREQ(Variable_TargetName(player_, named, TARGET_SELF), "obj_player");
  EXPECT_STREQ(Variable_TargetName(player_, named, TARGET_OTHER), "struct");
  named->className = "ksl_Script_spawn";
  EXPECT_STREQ(Variable_TargetName(named, nullptr, TARGET_SELF), "spawn");
  // Cleared first, so that finding it true afterwards shows the failed name lookup set it.
  g_VariableNotFound = false;
  EXPECT_STREQ(Variable_TargetName(player_, nullptr, TARGET_NOONE), "<unknown_object>");
  EXPECT_TRUE(g_VariableNotFound);

  // One function takes object numbers and instance ids alike. When it finds nothing, it returns
  // null and reports the error.
  EXPECT_EQ(Variable_FindTargetInstance(kBoss), boss_);
  EXPECT_EQ(Variable_FindTargetInstance(100001), player_);
  ErrorCapture errors;
  EXPECT_EQ(Variable_FindTargetInstance(kEmpty), nullptr);
  EXPECT_EQ(errors.Last(), "Unable to find any instance for object index '3' name 'obj_empty'");
}

}  // namespace
