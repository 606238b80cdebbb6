// The controller's room and user events: when a pause request may open the pause menu, what a
// room's end clears, the challenge bank's saver, and the screenshots the store asks for.
#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/game/controller/ControllerTestSupport.h"

void ksl_Object_obj_control_Other_11(KVObjectBase* self, KVObjectBase* other);
void ksl_Object_obj_control_Other_12(KVObjectBase* self, KVObjectBase* other);

namespace game_test {
namespace {

constexpr int32_t kObjDialog = 46;
constexpr int32_t kObjMap = 78;
constexpr int32_t kObjIngameMenu = 91;

using Events = ControllerRun;

TEST_F(Events, APauseRequestOpensThePauseMenuOnlyWhereNothingForbidsIt) {
  struct Case {
    const char* what;
    int32_t room;
    const char* field;  // a controller field set to 0.5, or a global when it starts with "g_"
    bool opens;
  };
  // Each refusing case outside the forbidden rooms has one obstacle, so a failure names its cause.
  // The same fade_time of 0.5 refuses in room 2 and is allowed in room 3.
  const std::vector<Case> cases = {
      {"title", 1, nullptr, false},      {"start-up", 0, nullptr, false},
      {"spoils", 5, nullptr, false},     {"run end", 6, nullptr, false},
      {"credits", 8, nullptr, false},    {"shutters", 2, "shutters_time", false},
      {"town fade", 2, "fade_time", false}, {"generation", 3, "g_generation_time", false},
      {"boss transit", 2, "boss_transit_countdown", false}, {"alarm 5", 2, "alarm5", false},
      {"fade on the map", 3, "fade_time", true}, {"town", 2, nullptr, true},
  };
  for (const Case& c : cases) {
    run->EnterRoom(c.room);
    run->SetGlobal("g_paused", false);
    // Globals outlive the room change, so the values left by the case before are put back first.
    run->SetGlobal("g_generation_time", false);
    CInstance* map = nullptr;
    // A case without a field becomes an empty string, so the comparisons below never read a null
    // pointer and compare text, not addresses.
    const std::string field = c.field != nullptr ? c.field : "";
    if (field == "g_generation_time") run->SetGlobal(c.field, true);
    if (field == "shutters_time" || field == "fade_time") Set(c.field, 0.5);
    // The request is raised directly with no frame run after this, so the alarm is still pending
    // when the event looks at it.
    if (field == "alarm5") Control()->SetAlarm(5, 10);
    if (field == "boss_transit_countdown") {
      // The map controller's status icons stand above the hero's attack slots outside the map.
      run->SetGlobal("g_attack_number", CallBuiltin("array_create", {2, 3}));
      // The countdown belongs to the map controller, not to the main one, so this case alone makes
      // an instance to hold it.
      map = Make(kObjMap);
      Set(map, c.field, 1);
    }
    // The sound count below starts here; without it the second case that opens the menu would also
    // count the first one's sound.
    Mark();
    Raise(ksl_Object_obj_control_Other_11);
    EXPECT_EQ(run->Instances(kObjIngameMenu).size(), c.opens ? 1u : 0u) << c.what;
    EXPECT_EQ(run->Global("g_paused").Truth(), c.opens) << c.what;
    EXPECT_EQ(SoundsPlayed(19), c.opens ? 1u : 0u) << c.what;
    // A menu left open would make the next case's request a resume, as the next test shows,
    // instead of an opening.
    for (CInstance* menu : run->Instances(kObjIngameMenu)) CallBuiltin("instance_destroy", {menu->id});
    if (map != nullptr) CallBuiltin("instance_destroy", {map->id});
    Set("shutters_time", 0);
    Set("fade_time", 0);
    Control()->SetAlarm(5, -1);
  }
}

TEST_F(Events, WithThePauseMenuOpenARequestOnPage203Resumes) {
  // The call is logged and not carried out, so the test sees the decision to resume without its
  // effects.
  run->LogInsteadOf<"pause_resume">();
  run->EnterRoom(2);
  Make(kObjIngameMenu);
  // Set after the menu is made, so the page is 203 whatever the menu's creation does to it.
  run->SetGlobal("g_menu_current", 203);
  Mark();
  Raise(ksl_Object_obj_control_Other_11);
  EXPECT_EQ(CallsOf("pause_resume").size(), 1u);
  EXPECT_EQ(SoundsPlayed(19), 1u);
}

TEST_F(Events, RoomEndClearsTheConversationsAndThePause) {
  run->EnterRoom(2);
  Make(kObjDialog);
  run->SetGlobal("g_paused", true);
  Mark();
  // Leaving room 2 is what raises the room's end; the dialog and the pause must be in place before
  // it.
  run->EnterRoom(3);
  EXPECT_TRUE(run->Instances(kObjDialog).empty());
  EXPECT_FALSE(run->Global("g_paused").Truth());
  EXPECT_FALSE(CallsOf("tooltip_clear").empty());
  EXPECT_EQ(Get("menu_nameplate_str").Text(), std::string());
}

// DIP_new_saving chooses the kind of saver: object 71 when off, object 58 when on. With challenge
// mode off neither is made.
TEST_F(Events, TheChallengeBankSaverIsMadeOnlyInChallengeModeAndOnlyOnce) {
  run->SetGlobal("DIP_new_saving", false);
  run->SetGlobal("g_challenge_mode", false);
  Mark();
  Raise(ksl_Object_obj_control_Other_12);
  EXPECT_TRUE(run->Instances(71).empty());
  EXPECT_TRUE(run->Instances(58).empty());
  run->SetGlobal("g_challenge_mode", true);
  Raise(ksl_Object_obj_control_Other_12);
  ASSERT_EQ(run->Instances(71).size(), 1u);
  EXPECT_EQ(run->Variable(run->Instances(71)[0], "save_mode").Real(), 3) << "the positional saver of the bank";
  // 71 is the object's number here, not an instance's id. The old saver has to go first, since a
  // saver at work keeps another from being made.
  CallBuiltin("instance_destroy", {71});
  run->SetGlobal("DIP_new_saving", true);
  Raise(ksl_Object_obj_control_Other_12);
  EXPECT_EQ(run->Instances(58).size(), 1u);
  Raise(ksl_Object_obj_control_Other_12);  // a saver is at work: no second one
  EXPECT_EQ(run->Instances(58).size(), 1u);
}

// The store library's test entry, which asks for a screenshot as the store's overlay key would.
void AskTheStoreForAScreenshot() {
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  // RTLD_NOLOAD gives a handle only to a library already in the process, so the request reaches
  // the copy the game uses and a second one is never loaded.
  void* library = dlopen((self / "libkvstore.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
  // A failed ASSERT returns from this helper only; the calling test goes on and fails later on the
  // number of names.
  ASSERT_NE(library, nullptr) << "the store library is loaded";
  auto ask = reinterpret_cast<double (*)()>(dlsym(library, "store_request_screenshot"));
  ASSERT_NE(ask, nullptr);
  ask();
  // Gives back only the reference taken by dlopen above; the game's own keeps the library loaded.
  dlclose(library);
}

TEST_F(Events, ScreenshotsTheStoreAsksForGoToTheirOwnFolderUnderDistinctNames) {
  run->Frames(1);  // the store is ready from its first update
  for (int32_t i = 0; i < 3; ++i) {
    AskTheStoreForAScreenshot();
    // A frame after each request lets the game answer it before the next one is made.
    run->Frames(1);
  }
  std::ifstream list(std::filesystem::path(run->DataHome()) / "kvdice/store/screenshots.txt");
  std::vector<std::string> names;
  for (std::string line; std::getline(list, line);) names.push_back(line);
  // Stops the test here on a wrong count, because the checks below index three names.
  ASSERT_EQ(names.size(), 3u);
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  for (const std::string& name : names) EXPECT_EQ(name.rfind("screenshots/", 0), 0u) << name;
  EXPECT_NE(names[0], names[1]);
  EXPECT_NE(names[1], names[2]);
  // The first and third need their own check: names that alternate between two values would pass
  // the two checks above.
  EXPECT_NE(names[0], names[2]);
  bool folder = false;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(run->DataHome())) {
    folder = folder || (entry.is_directory() && entry.path().filename() == "screenshots");
  }
  EXPECT_TRUE(folder);
}

}  // namespace
}  // namespace game_test
