// The rollback built-ins and variables: the settings refused once the session exists, session
// creation of each kind, the reads refused before the game runs, and the preferences limit.
#include <gtest/gtest.h>

#include "RollbackTestSupport.h"
#include "RollbackTestWorld.h"
#include "runtime/Files/Variable/VariableHandlers.h"
#include "runtime/Files/Run/Run_Main.h"
#include "runtime/multiplayer/RollbackFunctions.h"
#include "runtime/Files/Code/RollbackLock.h"

using namespace rollback_test;

namespace {

// Drives the rollback built-ins by name and checks the global session state, the returned values
// and the exact text of the reported errors. Rollback::g_State, g_Session and the report list
// outlive a single call, so SetUp starts from a forgotten session and a test clears Reports()
// whenever it begins a new stage. Most calls go through Call, which drops the result, while
// variables are read straight from their getter functions. The order of calls is what is under
// test: settings come before rollback_create_game, and reads depend on whether a session exists
// and whether it is running.
class RollbackBuiltinsTest : public RollbackWorld {
 protected:
  void SetUp() override {
    RollbackWorld::SetUp();
    Rollback_RegisterFunctions();
    CollectErrors();
    ForgetSession();
  }
  // Undoes SetUp in reverse: the session goes first, and the error handler is removed before the
  // function table and the world beneath it are torn down.
  void TearDown() override {
    ForgetSession();
    Error_SetHandler(nullptr);
    Function_FreeAll();
    RollbackWorld::TearDown();
  }

  // Frees whatever the built-in returned, so it suits calls made for their side effects; a test
  // that inspects the result uses CallBuiltin and frees the value itself.
  static void Call(const char* name, std::vector<RValue> args = {}) {
    RValue result = CallBuiltin(name, std::move(args));
    RValue_FreeIfRef(&result);
  }
  static RValue Text(const char* text) {
    RValue value{};
    RValue_InitString(&value, text);
    return value;
  }
  // A rollback variable through its getter.
  static RValue Variable(bool (*getter)(CInstance*, int32_t, RValue*)) {
    RValue out{};
    // Starting as undefined means a getter that writes nothing shows up as KIND_UNDEFINED in the
    // checks.
    RValue_InitUndefined(&out);
    getter(nullptr, ARRAY_NO_INDEX, &out);
    return out;
  }
};

TEST_F(RollbackBuiltinsTest, SettingsAreRefusedOnceTheSessionIsCreated) {
  Call("rollback_define_player", {Real(0)});
  Call("rollback_create_game", {Real(1)});
  // The message after << is evaluated only when the assertion fails, so Reports()[0] is never read
  // from an empty list.
  ASSERT_TRUE(Reports().empty()) << Reports()[0];
  EXPECT_EQ(Rollback::g_State.kind, Rollback::KIND_SYNC_TEST) << "the sync-test flag defaults to true";
  Reports().clear();
  RValue definition = MakeStruct({{"jump", {32}}});
  RValue copy{};
  RValue_CopyConstruct(&copy, &definition);
  Call("rollback_use_manual_start");
  Call("rollback_use_late_join");
  Call("rollback_use_player_prefs", {Real(1)});
  Call("rollback_define_input", {definition});
  Call("rollback_define_mock_input", {Real(0), copy});
  Call("rollback_define_player", {Real(1)});
  Call("rollback_define_player", {Real(0), Text("Players")});  // the same object: only the layer changes
  // Seven calls give six reports, in call order. Changing the layer of player 0 is still allowed
  // after creation, so rollback_define_player appears once, for player 1.
  const char* const expected[] = {"rollback_use_manual_start", "rollback_use_late_join", "rollback_use_player_prefs",
                                  "rollback_define_input", "rollback_define_mock_input", "rollback_define_player"};
  // This has to be fatal: the loop indexes Reports() by position and would read past the end of a
  // shorter list.
  ASSERT_EQ(Reports().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(Reports()[i], std::string(expected[i]) + " must be called before rollback_create_game and rollback_join_game.");
  }
  EXPECT_EQ(Rollback::g_State.playerLayer, "Players");
  EXPECT_FALSE(Rollback::g_State.manualStart);
  // The refused definition has one key and would need a single byte; the twelve default keys need
  // two, so 2 shows that it had no effect.
  EXPECT_EQ(RollbackInput_BytesPerPlayer(), 2) << "the defaults stay";
}

TEST_F(RollbackBuiltinsTest, SessionKindsByPlayerCountAndFlag) {
  // A null report means that the call must succeed silently, and session tells whether g_Session
  // may exist afterwards.
  struct Case {
    std::vector<double> args;
    int32_t kind;
    bool session;
    const char* report;
  };
  // The second argument is the sync-test flag. Leaving it out counts as true, so {1} is a sync
  // test and {1, 0} is single player. {2, 0} still records the multiplayer kind although no
  // session is made, while {5, 1} fails the range check before a kind is chosen.
  const Case cases[] = {
      {{1}, Rollback::KIND_SYNC_TEST, true, nullptr},
      {{1, 0}, Rollback::KIND_SINGLE_PLAYER, true, nullptr},
      {{4, 1}, Rollback::KIND_SYNC_TEST, true, nullptr},
      {{2, 0}, Rollback::KIND_MULTIPLAYER, false, "Multiplayer rollback is only supported in the lunetab target."},
      {{5, 1}, Rollback::KIND_NONE, false, "rollback_create_game, number of players set to 5 but must be in the range 1 to 4."},
  };
  for (const Case& c : cases) {
    ForgetSession();
    Reports().clear();
    std::vector<RValue> args;
    for (double a : c.args) args.push_back(Real(a));
    Call("rollback_create_game", args);
    EXPECT_EQ(Rollback::g_State.kind, c.kind) << c.args[0];
    EXPECT_EQ(Rollback::g_Session != nullptr, c.session) << c.args[0];
    // These three hold for each case, even {5, 1}: a refused creation still marks the state as
    // created, locks the seed and turns managed mode on.
    EXPECT_TRUE(Rollback::g_State.created);
    EXPECT_TRUE(g_RandomSeedLocked);
    EXPECT_TRUE(Rollback_Active) << "managed mode is on";
    if (c.report != nullptr) {
      EXPECT_EQ(Reports(), std::vector<std::string>{c.report});
    } else {
      EXPECT_TRUE(Reports().empty()) << Reports()[0];
    }
    RValue confirmed = Variable(VarGet_rollback_confirmed_frame);
    // A new sync test already reports frame 0, whereas single player reports -1 until a frame has
    // been completed. Without a session the answer is -1 as well.
    EXPECT_EQ(confirmed.i64, c.session ? (c.kind == Rollback::KIND_SYNC_TEST ? 0 : -1) : -1);
  }
}

TEST_F(RollbackBuiltinsTest, ReadsBeforeTheGameRunsAreRefused) {
  RValue confirmed = Variable(VarGet_rollback_confirmed_frame);
  EXPECT_EQ(RValue_Kind(&confirmed), KIND_INT64);
  EXPECT_EQ(confirmed.i64, -1) << "no session";
  RValue running = Variable(VarGet_rollback_game_running);
  EXPECT_EQ(RValue_ToReal(&running), 0);
  RValue sync = CallBuiltin("rollback_sync_on_frame", {});
  EXPECT_EQ(RValue_Kind(&sync), KIND_BOOL);
  EXPECT_EQ(sync.real, 0.0) << "false without a session";
  RValue input = CallBuiltin("rollback_get_input", {});
  EXPECT_EQ(RValue_Kind(&input), KIND_STRUCT);
  RValue info = CallBuiltin("rollback_get_info", {});
  EXPECT_EQ(RValue_Kind(&info), KIND_STRUCT);
  // The value has the struct kind but a null object, so code that receives it must test obj before
  // looking up a member.
  EXPECT_EQ(info.obj, nullptr) << "no record before the game runs";
  Call("rollback_set_player_prefs", {Real(1)});
  Call("rollback_get_player_prefs");
  // The two variables and rollback_sync_on_frame answer with a default and add nothing here; only
  // the two reads and the two preference calls report.
  EXPECT_EQ(Reports(), (std::vector<std::string>{
                           "Do not read player input before the game has started. Call to rollback_get_input().",
                           "Do not read player info before the game has started. Call to rollback_get_info().",
                           "rollback_use_player_prefs must be called before rollback_set_player_prefs.",
                           "rollback_use_player_prefs must be called before rollback_get_player_prefs.",
                       }));
  // With the flag left out, two players make a sync test, which needs no network and therefore
  // gets a session.
  Call("rollback_create_game", {Real(2)});
  RValue withSession = CallBuiltin("rollback_sync_on_frame", {});
  EXPECT_EQ(withSession.real, 1.0) << "the sync test accepts it";
  RValue server = Variable(VarGet_rollback_api_server);
  EXPECT_EQ(std::string(RValue_AsStringOrEmpty(&server)), "https://" + Rollback::g_ApiHost);
  RValue_FreeIfRef(&server);
}

TEST_F(RollbackBuiltinsTest, PreferencesTravelAsValuesAndLongOnesAreRefused) {
  Call("rollback_use_player_prefs", {Text("blue")});
  ASSERT_TRUE(Rollback::g_State.defaultPrefs.present);
  // One player with the flag off gives a single-player session. The default preferences have to be
  // set before this call, because creation is what sends them.
  Call("rollback_create_game", {Real(1), Real(0)});
  ASSERT_TRUE(Reports().empty()) << Reports()[0];
  // The default preferences were sent at creation: event 1014 filled the player's record.
  RValue mine = CallBuiltin("rollback_get_player_prefs", {Real(0)});
  ASSERT_EQ(RValue_Kind(&mine), KIND_STRING);
  EXPECT_EQ(std::string(RValue_AsStringOrEmpty(&mine)), "blue");
  RValue_FreeIfRef(&mine);
  RValue nobody = CallBuiltin("rollback_get_player_prefs", {Real(3)});
  // An unknown player yields undefined without an error; the single report counted further down
  // would otherwise be two.
  EXPECT_EQ(RValue_Kind(&nobody), KIND_UNDEFINED);
  // A value whose serialised form exceeds 800 bytes never reaches the record.
  const std::string huge(900, 'x');
  Call("rollback_set_player_prefs", {Text(huge.c_str())});
  ASSERT_EQ(Reports().size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test that
  // leaves the reported size open.
  EXPECT_EQ(Reports()[0].rfind("The player preferences take ", 0), 0u) << Reports()[0];
  RValue still = CallBuiltin("rollback_get_player_prefs", {Real(0)});
  EXPECT_EQ(std::string(RValue_AsStringOrEmpty(&still)), "blue");
  RValue_FreeIfRef(&still);
}

TEST_F(RollbackBuiltinsTest, JoinAndLeave) {
  RValue joined = CallBuiltin("rollback_join_game", {});
  EXPECT_EQ(RValue_Kind(&joined), KIND_BOOL);
  EXPECT_EQ(joined.real, 0.0);
  EXPECT_TRUE(Rollback::g_State.created);
  EXPECT_EQ(Rollback::g_Session, nullptr) << "no session is made";
  // Leaving switches managed mode off at once but only requests the reset; the state is cleared by
  // the next Rollback_FrameStep.
  Call("rollback_leave_game");
  EXPECT_TRUE(Rollback::g_State.resetRequested);
  EXPECT_FALSE(Rollback_Active);
  Rollback_FrameStep(nullptr);  // the reset
  EXPECT_FALSE(Rollback::g_State.created);
  EXPECT_FALSE(Rollback::g_State.resetRequested);
  EXPECT_EQ(Rollback::g_State.kind, Rollback::KIND_NONE);
}

TEST_F(RollbackBuiltinsTest, ReadsWhileRunningNameTheirPlayer) {
  Call("rollback_create_game", {Real(2)});
  Rollback::SessionEvent running;
  running.type = Rollback::EVENT_RUNNING;
  // The running event is handed straight to the listener, which puts the state into running
  // without a poll or a frame step.
  Rollback::Listener()->OnEvent(running);
  ASSERT_TRUE(Rollback::g_State.running);
  RValue info = CallBuiltin("rollback_get_info", {Real(1)});
  // A missing member becomes "(none)", so the comparison fails with readable text and no null
  // pointer is dereferenced.
  auto text = [](const RValue& value, const char* name) {
    const RValue* member = RValue_AsObject(&value)->FindOwnMemberByName(name);
    return std::string(member != nullptr ? RValue_AsStringOrEmpty(member) : "(none)");
  };
  EXPECT_EQ(text(info, "player_name"), "player 1");
  EXPECT_EQ(text(info, "player_type"), "Guest") << "every player but the first in a sync test";
  RValue_FreeIfRef(&info);
  // This instance has no player_id yet, so the first read without an argument is refused. Once the
  // member is set to 1, the same call finds its player.
  CInstance* caller = Managed(0, 0);
  RValue none = CallBuiltin("rollback_get_input", {}, caller);
  RValue_FreeIfRef(&none);
  caller->SetMemberReal("player_id", 1, kFlags);
  RValue input = CallBuiltin("rollback_get_input", {}, caller);
  EXPECT_EQ(MemberReal(input, "left"), 0) << "the caller's player_id picks the player";
  RValue_FreeIfRef(&input);
  // Ids count from 0, so 2 is the first one outside a two-player session.
  RValue outside = CallBuiltin("rollback_get_info", {Real(2)});
  RValue_FreeIfRef(&outside);
  EXPECT_EQ(Reports(), (std::vector<std::string>{
                           "Could not find player_id on this instance, you need to pass it in to rollback_get_input().",
                           "Info player_id 2 is out of range.",
                       }));
  ForgetSession();
  Reports().clear();
  Call("rollback_create_game", {Real(2), Real(0)});
  Call("rollback_chat", {Text("hello")});
  // The first report comes from creating a multiplayer session on this target, the second from the
  // chat call.
  ASSERT_EQ(Reports().size(), 2u);
  EXPECT_EQ(Reports()[1],
            "Could not call rollback_chat before fully connected to the game. Try waiting for the rollback_game_info "
            "event.");
}

}  // namespace
