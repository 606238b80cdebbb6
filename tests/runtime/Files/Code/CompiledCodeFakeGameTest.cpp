// The fake compiled game (fakegame/) run through start-up, a room and a few frames' events.
#include <gtest/gtest.h>

#include "RegistryTestSupport.h"
#include "ValueTestSupport.h"
#include "fakegame/FakeGame.h"
#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceSeam.h"

namespace {

using value_test::Value;

// Starts the fake game afresh for each test, with one player, one enemy and one boss already
// created. The tests then run event entries or scripts by hand and read the variables they
// changed.
class CompiledCodeFakeGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registry_test::ResetRuntimeNames();
    savedGlobal_ = g_GlobalObject;
    ASSERT_TRUE(FakeGame_Start());
    InstanceSeam_Reset();
    InstanceSeam_DefineObject(OBJ_PLAYER, "obj_player", -1);
    InstanceSeam_DefineObject(OBJ_ENEMY, "obj_enemy", -1);
    // The boss has the enemy as its parent, so code that addresses enemies reaches it too.
    InstanceSeam_DefineObject(OBJ_BOSS, "obj_boss", OBJ_ENEMY);
    Run("ksl_GlobalScript_init", g_GlobalObject, g_GlobalObject);  // the global initialisation code
    InstanceSeam_StartRoom();
    Run("ksl_Room_rm_start_Create", g_GlobalObject, g_GlobalObject);
    player_ = Spawn(100001, OBJ_PLAYER, "ksl_Object_obj_player_Create_0");
    enemy_ = Spawn(100002, OBJ_ENEMY, "ksl_Object_obj_enemy_Create_0");
    boss_ = Spawn(100003, OBJ_BOSS, "ksl_Object_obj_enemy_Create_0");  // inherited Create
  }
  void TearDown() override {
    InstanceSeam_Reset();
    FakeGame_Stop();
    g_GlobalObject = savedGlobal_;
    registry_test::ResetRuntimeNames();
  }

  // An event as the dispatch would run it: the entry's code for self and other.
  static void Run(const char* entry, KVObjectBase* self, KVObjectBase* other) {
    CCode* code = FakeGame_Code(entry);
    ASSERT_NE(code, nullptr) << entry;
    Value scratch;
    Code_Execute(self, other, code, &scratch, 0);
  }
  static CInstance* Spawn(int32_t id, int32_t object, const char* create) {
    auto* instance = new CInstance(0, 0, id, object);
    // Put in the room before its Create code runs, so that code can already find the instance
    // there.
    InstanceSeam_AddToRoom(instance);
    Run(create, instance, instance);
    return instance;
  }
  static ksl::Value Var(KVObjectBase* object, const char* name) {
    // User variables are looked up first, then built-ins. The name must belong to one of them,
    // since the result of the second lookup is used unchecked.
    return ksl::Member(object, Variable_FindSlot(name) >= 0 ? Variable_FindSlot(name) : Variable_FindBuiltIn(name)).Get();
  }
  // Calls a script directly with the global object as self and other. It takes at most four
  // arguments, the size of the pointer array. The pointers refer to the caller's list, which lives
  // until the call returns.
  static ksl::Value Script(RValue* (*script)(KVObjectBase*, KVObjectBase*, RValue*, int32_t, RValue**),
                           std::initializer_list<ksl::Value> arguments) {
    ksl::Context context(g_GlobalObject, g_GlobalObject);
    RValue* pointers[4];
    int32_t n = 0;
    for (const ksl::Value& argument : arguments) pointers[n++] = const_cast<RValue*>(argument.Raw());
    ksl::Value result;
    script(g_GlobalObject, g_GlobalObject, result.Raw(), n, pointers);
    return result;
  }

  KVObjectBase* savedGlobal_ = nullptr;
  CInstance* player_ = nullptr;
  CInstance* enemy_ = nullptr;
  CInstance* boss_ = nullptr;
};

TEST_F(CompiledCodeFakeGameTest, CreateEventsAndRoomCodeRan) {
  EXPECT_EQ(Var(g_GlobalObject, "gold").Real(), 0);
  EXPECT_STREQ(Var(g_GlobalObject, "title").Text(), "Dice");
  EXPECT_EQ(Var(player_, "hp").Real(), 3);
  EXPECT_STREQ(ksl::Member(player_, Variable_FindSlot("inventory"))[0].Get().Text(), "sword");
  // The boss ran the enemy's Create code, hence the enemy's 10.
  EXPECT_EQ(Var(boss_, "hp").Real(), 10);
  ASSERT_EQ(FakeGame_Log().size(), 1u);
  EXPECT_EQ(FakeGame_Log()[0], "player ready");
}

// Steps call a built-in by id, a built-in variable's setter, and a script directly.
TEST_F(CompiledCodeFakeGameTest, StepsUseBuiltinsBuiltinVariablesAndScripts) {
  // Three steps move x by 2 each, from 0 to 6, and bring hp from 3 down to 0.
  for (int i = 0; i < 3; ++i) Run("ksl_Object_obj_player_Step_0", player_, player_);
  EXPECT_EQ(player_->x, 6.0f);
  // The write to x went through the built-in's setter into the instance's field, so no own member
  // of that name appeared.
  EXPECT_EQ(player_->FindOwnMember(Variable_FindBuiltIn("x")), nullptr);
  EXPECT_EQ(Var(player_, "hp").Real(), 0);
  EXPECT_EQ(Var(g_GlobalObject, "gold").Real(), 5);
  // 5 + 500 would be 505, so the result shows the cap at 100.
  EXPECT_EQ(Script(ksl_Script_add_gold, {500}).Real(), 100);  // min() caps it

  // The boss is self and the player is other: the hit takes the player's hp from 0 to -1 and
  // raises the global score to 1.
  Run("ksl_Object_obj_enemy_Collision_0", boss_, player_);
  EXPECT_EQ(Var(player_, "hp").Real(), -1);
  EXPECT_EQ(Var(g_GlobalObject, "score").Real(), 1);
}

TEST_F(CompiledCodeFakeGameTest, WritesByObjectAndToAllReachTheirInstances) {
  Script(ksl_Script_hurt_enemies, {4});
  // 10 - 4 for the enemy, and the same for the boss through its parent. The player is no enemy and
  // keeps 3.
  EXPECT_EQ(Var(enemy_, "hp").Real(), 6);
  EXPECT_EQ(Var(boss_, "hp").Real(), 6);
  EXPECT_EQ(Var(player_, "hp").Real(), 3);
  Script(ksl_Script_hurt_everyone, {1});  // all.hp -= 1 reads the first instance: player's 3
  // The value written to every instance is 3 - 1 = 2, so the enemy drops from 6 to 2 and not to 5.
  EXPECT_EQ(Var(enemy_, "hp").Real(), 2);
  EXPECT_EQ(Var(player_, "hp").Real(), 2);
}

TEST_F(CompiledCodeFakeGameTest, StaticsAndLambdasKeepTheirState) {
  // The counter lives in the script's statics, so it goes on from call to call: 1, then 2.
  EXPECT_EQ(Script(ksl_Script_next_ticket, {}).Real(), 1);
  EXPECT_EQ(Script(ksl_Script_next_ticket, {}).Real(), 2);
  ksl::Value ticket;
  KVC_MakeMethod(ticket.Raw(), ksl_Script_next_ticket, nullptr);
  ksl::Context context(g_GlobalObject, g_GlobalObject);
  EXPECT_EQ(context.CallMethod(ticket).Real(), 3);  // a method value shares the script's statics

  ksl::Value addTen = Script(ksl_Script_make_adder, {10});
  // The adder keeps the 10 it was made with after its maker has returned: 1 + 10 = 11, then 11 +
  // 10 = 21.
  EXPECT_EQ(Script(ksl_Script_apply_twice, {addTen, 1}).Real(), 21);
}

// Function records and script entries were bound by name: scripts by their slot in the table.
TEST_F(CompiledCodeFakeGameTest, NamesWereBoundAtStartUp) {
  int32_t id = FUNCTION_ID_NONE;
  ASSERT_TRUE(Function_FindByName("ksl_Script_make_adder", &id));
  // Script ids are 100000 plus the slot, so this script stands in slot 3.
  EXPECT_EQ(id, 100003);
  EXPECT_TRUE(Function_FindByName("fake_log", &id));
  EXPECT_EQ(id, 1);
  EXPECT_GE(Variable_FindSlot("gold"), 100000);
  // Declared globals take the first variable ids, so gold lies within globalCount of 100000.
  EXPECT_LT(Variable_FindSlot("gold"), 100000 + g_CompiledGame->globalCount);
}

}  // namespace
