// The console's account scripts against a scripted console back end (the runtime's console
// built-ins are stubs that answer -1): the first open account is taken, the selection dialog is
// asked again when cancelled but never forever, and the online login is made once.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Files/Code/CodeFunction.h"
#include "tests/game/save/SaveCampaign.h"

namespace save_test {
namespace {

using ksl::Value;

// What the scripted back end answers and what it was asked.
struct Console {
  double accounts = 0;
  // Account indexes that IsOpen reports as open; an index missing here answers 0.
  std::vector<double> open;
  std::deque<double> selections;  // then -1: cancelled
  double loginResult = 0;
  // Calls in the order they came. Accounts leaves no entry, so asking for the count never shows in
  // an expected list.
  std::vector<std::string> asked;
};
// The handlers are plain functions with no context argument, so they reach the running test's
// Console through this pointer. It is set only while they are bound.
Console* g_console = nullptr;

double Number(RValue* args, int32_t i) { return RValue_ToReal(&args[i]); }
void Answer(RValue* result, double v) { RValue_FromReal(result, v); }

void Accounts(RValue* r, KVObjectBase*, KVObjectBase*, int32_t, RValue*) { Answer(r, g_console->accounts); }
void IsOpen(RValue* r, KVObjectBase*, KVObjectBase*, int32_t, RValue* args) {
  const double i = Number(args, 0);
  g_console->asked.push_back("is_open(" + std::to_string(int(i)) + ")");
  bool open = false;
  for (double o : g_console->open) open = open || o == i;
  Answer(r, open ? 1 : 0);
}
// Each call uses up one scripted selection from the front. With {-1, -1, 1} the third call answers
// 1, and every later one answers -1.
void Select(RValue* r, KVObjectBase*, KVObjectBase*, int32_t, RValue*) {
  g_console->asked.push_back("select");
  double v = -1;
  if (!g_console->selections.empty()) {
    v = g_console->selections.front();
    g_console->selections.pop_front();
  }
  Answer(r, v);
}
void Login(RValue* r, KVObjectBase*, KVObjectBase*, int32_t, RValue*) {
  g_console->asked.push_back("login");
  Answer(r, g_console->loginResult);
}
void ServerLogin(RValue* r, KVObjectBase*, KVObjectBase*, int32_t, RValue*) {
  g_console->asked.push_back("gameserver");
  Answer(r, 0);
}

class ConsoleAccounts : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
    run_ = std::make_unique<game_test::GameRun>();
    ASSERT_TRUE(run_->Running());
    // Set before the first handler is bound, since each handler dereferences it unchecked. The run
    // has already started by now, so its start-up meets the stubs.
    g_console = &console_;
    for (const auto& [name, handler] : kBackEnd) {
      int32_t id = -1;
      ASSERT_TRUE(Function_FindByName(name, &id)) << name;
      BuiltinFunctionHandler stub = nullptr;
      Function_GetEntry(id, nullptr, &stub, nullptr);
      // Saved before the rebind and one at a time: if a later name is not found, TearDown puts
      // back just those already replaced.
      stubs_.emplace_back(name, stub);
      Function_Rebind(name, handler);
    }
  }
  // Also runs after a skipped or failed SetUp, when run_ may be null and stubs_ empty or partial.
  // The stubs return before the pointer is cleared, and run_ is destroyed later still, so its end
  // meets no scripted handler.
  void TearDown() override {
    for (const auto& [name, stub] : stubs_) Function_Rebind(name, stub);
    g_console = nullptr;
    if (run_ && !run_->ScriptErrors().empty()) ADD_FAILURE() << run_->ScriptErrors().front();
  }

  static constexpr std::pair<const char*, BuiltinFunctionHandler> kBackEnd[] = {
      {"switch_accounts_get_accounts", Accounts}, {"switch_accounts_is_user_open", IsOpen},
      {"switch_accounts_select_account", Select}, {"switch_accounts_login_user", Login},
      {"switch_gameserver_login_user", ServerLogin}};
  Console console_;
  std::vector<std::pair<const char*, BuiltinFunctionHandler>> stubs_;
  std::unique_ptr<game_test::GameRun> run_;
};

TEST_F(ConsoleAccounts, TheFirstOpenAccountIsTakenWithoutTheDialog) {
  console_.accounts = 4;
  console_.open = {2, 3};
  EXPECT_EQ(CallGame("switch_find_first_open_account", {}).Real(), 2);
  // The search stops at the first hit: account 3 is open too but is never asked about.
  EXPECT_EQ(console_.asked, (std::vector<std::string>{"is_open(0)", "is_open(1)", "is_open(2)"}));
  console_.open.clear();
  EXPECT_TRUE(CallGame("switch_find_first_open_account", {}).IsUndefined());
}

TEST_F(ConsoleAccounts, ACancelledDialogIsAskedAgainButNotForever) {
  console_.selections = {-1, -1, 1};
  EXPECT_EQ(CallGame("switch_force_open_account", {}).Real(), 1);
  EXPECT_EQ(console_.asked.size(), 3u);
  console_.asked.clear();
  // The script is used up by now, so each dialog answers -1. That the call returns at all shows
  // that the retries are bounded.
  EXPECT_TRUE(CallGame("switch_force_open_account", {}).IsUndefined()) << "a back end that never chooses";
  EXPECT_GT(console_.asked.size(), 3u);
}

TEST_F(ConsoleAccounts, TheOnlineLoginIsMadeOnceAndAFailedOneIsTriedAgain) {
  run_->SetGlobal("switch_logged_in", false);
  run_->SetGlobal("g_switch_ID", 0);
  // loginResult is still 0, so this login fails and the flag stays false, which lets the next call
  // try again.
  CallGame("switch_online_init", {});
  EXPECT_FALSE(run_->Global("switch_logged_in").Truth());
  console_.loginResult = 1;
  CallGame("switch_online_init", {});
  // Already logged in, so this third call asks nothing: three calls leave two logins in the list.
  CallGame("switch_online_init", {});
  // No access key in the default configuration: no game-server login.
  EXPECT_EQ(console_.asked, (std::vector<std::string>{"login", "login"}));
  EXPECT_TRUE(run_->Global("switch_logged_in").Truth());
}

}  // namespace
}  // namespace save_test
