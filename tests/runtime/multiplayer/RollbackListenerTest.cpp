// The listener's session events: each raises Other 78 with rollback_event_id and a struct of its
// fields (except running and time sync), and makes its change to the session state; and the
// managed-object lock that guards managed instances outside the simulation.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "RollbackTestSupport.h"
#include "RollbackTestWorld.h"
#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/VariableAccess.h"
#include "runtime/Platform/Timing.h"
#include "runtime/multiplayer/RollbackListener.h"
#include "runtime/Files/Code/RollbackLock.h"

using namespace rollback_test;
using Rollback::g_State;
using Rollback::SessionEvent;

namespace {

// Hands hand-built session events straight to the rollback listener and checks what each leaves in
// the shared g_State and in the struct posted as eventParam. Events that post a struct run through
// one table, with the session reset before each case; running and time sync stand apart because
// they must leave eventParam null. A save and load pair then shows that frame, inputs and random
// generator go back together. The last test writes members with and without RollbackManagedLock
// and compares the complete list of reports.
class RollbackListenerTest : public SessionWorld {
 protected:
  static SessionEvent Event(int32_t type, int32_t player = 0, int32_t value = 0, int32_t total = 0,
                            const char* text = "") {
    SessionEvent event;
    event.type = type;
    event.player = player;
    event.value = value;
    event.total = total;
    // strncpy fills the rest with zeros after a short text and leaves the last byte as
    // SessionEvent initialised it.
    std::strncpy(event.text, text, sizeof event.text - 1);
    return event;
  }
};

TEST_F(RollbackListenerTest, EachSessionEventPostsItsMapAndMakesItsChange) {
  struct Case {
    SessionEvent event;
    // Only the members named here are looked up, so an empty list asks no more than that a struct
    // was posted. A null check means the case has no session change to test.
    std::vector<std::pair<const char*, double>> members;
    std::function<void()> check;
  };
  const auto resetRequested = [] {
    EXPECT_TRUE(g_State.resetRequested);
    EXPECT_FALSE(g_State.running);
  };
  // The 3 is the byte length that the case below expects back in prefs. Three bytes are too few
  // for a kind word and an eight-byte double, yet the entry must still be marked present.
  SessionEvent prefs = Event(1014, 2, 3);
  prefs.data[0] = 5;  // a serialised number is its kind word then the double; a cut one reads as nothing
  const Case cases[] = {
      {Event(1000, 3), {{"player_id", 3}}, [] { EXPECT_EQ(g_State.playerInstances.at(3), -1); }},
      {Event(1001, 1, 2, 4), {{"player_id", 1}, {"count", 2}, {"total", 4}}, nullptr},
      {Event(1002, 1), {{"player_id", 1}}, nullptr},
      {Event(1006, 0, 500), {{"player_id", 0}, {"timeout", 500}},
       [] { EXPECT_EQ(g_State.playerInfo.at(0).status, "INTERRUPTED"); }},
      {Event(1007, 0), {{"player_id", 0}}, [] { EXPECT_EQ(g_State.playerInfo.at(0).status, "RESUMED"); }},
      {Event(1008), {}, resetRequested},
      {Event(1009, 1, 0, 2), {{"player_id", 1}, {"num_players", 2}},
       [] {
         EXPECT_EQ(g_State.ownPlayerId, 1);
         EXPECT_EQ(g_State.playerCount, 2);
         EXPECT_TRUE(g_State.joined);
       }},
      {Event(1010), {}, resetRequested},
      {Event(1011, 0, 0, 0, "v9"), {}, resetRequested},
      {Event(1012, 0, 0, 0, "gone"), {},
       [&] {
         resetRequested();
         EXPECT_FALSE(Rollback_Active) << "managed mode off";
       }},
      {Event(1013, 2, -1, 0, "hello"), {{"from", 2}, {"to", -1}}, nullptr},
      {prefs, {{"player_id", 2}},
       [] {
         EXPECT_TRUE(g_State.prefs.at(2).present);
         EXPECT_EQ(g_State.prefs.at(2).length, 3);
       }},
      {Event(1015), {}, resetRequested},
      {Event(1016, 1), {}, [] { EXPECT_EQ(g_State.playersToCreate.count(1), 1u); }},
      {Event(1004, 3), {{"player_id", 3}},
       [] { EXPECT_EQ(g_State.playerInstances.count(3), 0u) << "the disconnected player leaves the map"; }},
  };
  for (const Case& c : cases) {
    ForgetSession();
    // Managed mode is switched on so that event 1012 has something to switch off. Player 0 gets an
    // info entry because the checks of 1006 and 1007 read playerInfo.at(0), and player 3 gets an
    // instance entry for 1004 to erase.
    Rollback_SetManagedMode(true);
    Rollback_AddPlayerInfo(0, false);
    g_State.playerInstances[3] = -1;
    Rollback::Listener()->OnEvent(c.event);
    EXPECT_EQ(g_State.eventId, c.event.type);
    // An ASSERT, since the loop below reads members out of this struct; a null one ends the whole
    // test, not just this case.
    ASSERT_NE(g_State.eventParam, nullptr) << c.event.type;
    for (const auto& [name, value] : c.members) {
      EXPECT_EQ(MemberReal(g_State.eventParam, name), value) << c.event.type << " " << name;
    }
    if (c.check) c.check();
  }
  // The message is evaluated only when the expectation fails, so Reports()[0] is not reached on an
  // empty list.
  EXPECT_TRUE(Reports().empty()) << Reports()[0];
}

TEST_F(RollbackListenerTest, RunningAndTimeSyncChangeTheSessionWithoutAnEvent) {
  // The running event carries no player count, so the three players expected below come from
  // g_State.playerCount. Frame 7 and image 4 are non-zero so that their reset to 0 shows.
  g_State.kind = Rollback::KIND_SYNC_TEST;
  g_State.playerCount = 3;
  g_State.ownPlayerId = 0;
  g_State.currentFrame = 7;
  RollbackInput_SetDefaults();
  CInstance* managed = Managed(1, 1);
  managed->image_index = 4;
  Rollback::Listener()->OnEvent(Event(1003));
  EXPECT_TRUE(g_State.running);
  EXPECT_EQ(g_State.playerInstances.size(), 3u) << "every player of a sync test";
  EXPECT_EQ(g_State.currentFrame, 0);
  EXPECT_EQ(RollbackInput_PlayerCount(), 3);
  // Two input bytes for each of the three players.
  EXPECT_EQ(RollbackInput_CurrentBlock().size(), 6u);
  EXPECT_EQ(managed->image_index, 0);
  EXPECT_EQ(g_State.eventParam, nullptr) << "no rollback event";
  // Read before the event, so a wait counted from any later moment ends after it.
  const int64_t before = Timing_Time();
  Rollback::Listener()->OnEvent(Event(1005, 0, 30));
  EXPECT_GT(Rollback::g_WaitUntil, before);
}

TEST_F(RollbackListenerTest, ASavedStateLoadsBackFrameInputsAndRandomState) {
  RollbackInput_SetDefaults();
  RollbackInput_Allocate(1);
  Managed(10, 20);
  g_State.currentFrame = 12;
  RollbackInput_PreviousBlock() = {0xAB, 0xCD};
  Random_SetSeed(99);
  std::vector<uint8_t> state;
  std::vector<int32_t> ids;
  ASSERT_TRUE(Rollback::Listener()->SaveState(&state, &ids));
  // Drawn after the save: the saved generator stands just before this number, and the first draw
  // after loading must give it again.
  const uint32_t next = Random_Next();
  // Frame and inputs are overwritten with other values, so the checks below can pass only if
  // LoadState puts 12 and AB CD back.
  g_State.currentFrame = 40;
  RollbackInput_PreviousBlock() = {0, 0};
  ASSERT_TRUE(Rollback::Listener()->LoadState(state.data(), int32_t(state.size()), ids));
  EXPECT_EQ(g_State.currentFrame, 12);
  EXPECT_EQ(RollbackInput_PreviousBlock(), (std::vector<uint8_t>{0xAB, 0xCD}));
  EXPECT_EQ(Random_Next(), next) << "the generator continues where the saved state was";
}

TEST_F(RollbackListenerTest, TheManagedLockRefusesWritesAndUnmanagedRefs) {
  CInstance* managed = Managed(0, 0);
  CInstance* plain = Spawn(0, 0, 0);
  Rollback_SetManagedMode(true);
  const int32_t slot = Variable_SlotForWrite("rb_score");
  RValue five = Real(5);
  {
    // The lock lasts until the closing brace, and its text becomes the end of the first expected
    // report. The plain instance still takes its write inside this scope.
    RollbackManagedLock lock("Managed object can't be changed during the draw event");
    Variable_SetOnObject(managed, slot, ARRAY_NO_INDEX, &five);
    Variable_SetOnObject(plain, slot, ARRAY_NO_INDEX, &five);
  }
  EXPECT_EQ(Rollback_CallbackDepth, 0);
  EXPECT_EQ(MemberReal(managed, "rb_score"), -999) << "nothing written";
  EXPECT_EQ(MemberReal(plain, "rb_score"), 5);
  RValue ref{};
  ref.i64 = 0;
  ref.i32 = plain->id;
  ref.flags = 0;
  ref.kind = KIND_REF;
  // The lock is gone, yet this write is still reported, because a managed instance may not refer
  // to an unmanaged one. The opposite direction, just below, gives no report.
  Variable_SetOnObject(managed, slot, ARRAY_NO_INDEX, &ref);
  ref.i32 = managed->id;
  Variable_SetOnObject(plain, slot, ARRAY_NO_INDEX, &ref);
  Variable_SetOnObject(managed, slot, ARRAY_NO_INDEX, &five);
  EXPECT_EQ(MemberReal(managed, "rb_score"), 5) << "unlocked, a managed instance takes writes";
  // The whole list is compared, so an extra report from any other write fails too. Both instances
  // are of obj_player: the rules go by the instance, not by its object.
  EXPECT_EQ(Reports(), (std::vector<std::string>{
                           "Writing to variable 'rb_score' in managed object 'obj_player' which is read-only. "
                           "Managed object can't be changed during the draw event",
                           "Writing reference to unmanaged object 'obj_player' to variable 'rb_score' in managed "
                           "object 'obj_player'.",
                       }));
}

}  // namespace
