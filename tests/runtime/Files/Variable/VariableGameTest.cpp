// Game state, identity and folders, room instances, input, clocks, events, errors and display.
#include <string>

#include "VariableTestSupport.h"
#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/IO/InputState.h"
#include "runtime/Files/IO/LoadSaveDirectories.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Script/ScriptError.h"
#include "runtime/Platform/Console.h"

namespace {

using namespace variable_test;

// Plain globals, because the event functions are bare function pointers with no fixture to reach.
int g_NoMoreLives = 0;
int g_NoMoreHealth = 0;

void CountNoMoreLives(KVObjectBase*, KVObjectBase*) { ++g_NoMoreLives; }
void CountNoMoreHealth(KVObjectBase*, KVObjectBase*) { ++g_NoMoreHealth; }

// Entries made by hand: when the event runs, its code calls the counting function through the
// native entry. They are globals because the events keep pointers to them.
CompiledFunctionEntry g_LivesEntry{"ksl_Object_obj_test_Other_6", {.event = CountNoMoreLives}, nullptr, false};
CompiledFunctionEntry g_HealthEntry{"ksl_Object_obj_test_Other_9", {.event = CountNoMoreHealth}, nullptr, false};

// Gives object 0 handlers for both "no more" events, so a write to lives or health has something
// to run and the counters tell how often it did.
class VariableGameTest : public VariableWorld {
 protected:
  void SetUp() override {
    VariableWorld::SetUp();
    // The counters outlive a test, so each one starts them at 0.
    g_NoMoreLives = g_NoMoreHealth = 0;
    AddEvent(EVENT_OTHER_NO_MORE_LIVES, &g_LivesEntry);
    AddEvent(EVENT_OTHER_NO_MORE_HEALTH, &g_HealthEntry);
  }
  // Stores the event under the key made from its type and number, on object 0, the object of the
  // test instance. A handler under another key would not be found.
  static void AddEvent(int32_t number, CompiledFunctionEntry* entry) {
    auto* event = new CEvent();
    event->code = new CCode(0, 0);
    event->code->native = entry;
    event->owner = 0;
    Object_Get(0)->events.Insert(Event_Key(EVENT_OTHER, number), event);
  }
};

TEST_F(VariableGameTest, RunningOutOfLivesRaisesTheEventOnce) {
  // Lives start at -1, which already counts as out. A positive value has to come first, so that
  // the next write can cross to 0.
  ASSERT_TRUE(Set("lives", 3));
  EXPECT_EQ(g_NoMoreLives, 0);
  ASSERT_TRUE(Set("lives", 0));
  EXPECT_EQ(g_NoMoreLives, 1);
  // From 0 to -1 nothing is crossed: the event needs a value above 0 before and one of 0 or less
  // after.
  ASSERT_TRUE(Set("lives", -1));
  EXPECT_EQ(g_NoMoreLives, 1);
  ASSERT_TRUE(Set("lives", 2.5));  // rounds to 2
  EXPECT_EQ(Number("lives"), 2);
  // The rounded value decides: 0.4 becomes 0, and coming from 2 that is a second crossing.
  ASSERT_TRUE(Set("lives", 0.4));
  EXPECT_EQ(g_NoMoreLives, 2);
}

TEST_F(VariableGameTest, RunningOutOfHealthRaisesTheEventOnce) {
  EXPECT_EQ(Number("health"), 100);
  ASSERT_TRUE(Set("health", 1));
  // Health is not rounded, unlike lives. 0.5 is still above 0, so no event runs until the write of
  // exactly 0.
  ASSERT_TRUE(Set("health", 0.5));
  EXPECT_EQ(g_NoMoreHealth, 0);
  EXPECT_EQ(Number("health"), 0.5);
  ASSERT_TRUE(Set("health", 0));
  EXPECT_EQ(g_NoMoreHealth, 1);
  ASSERT_TRUE(Set("health", -5));
  EXPECT_EQ(g_NoMoreHealth, 1);
}

TEST_F(VariableGameTest, ScoreAndDisplaySwitches) {
  EXPECT_EQ(Number("score"), 0);
  EXPECT_EQ(Number("lives"), -1);
  // The score is a whole number, and the half in 10.5 goes down to 10.
  ASSERT_TRUE(Set("score", 10.5));
  EXPECT_EQ(Number("score"), 10);
  struct Case {
    const char* name;
    double start;
  } cases[] = {{"show_score", 1}, {"show_lives", 0}, {"show_health", 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(Number(c.name), c.start) << c.name;
    // 0.5 rounds to 0 and switches off, 0.6 rounds to 1 and switches on. Writing off first and on
    // second makes both changes visible whatever the start value.
    ASSERT_TRUE(Set(c.name, 0.5));
    EXPECT_EQ(Number(c.name), 0) << c.name;
    ASSERT_TRUE(Set(c.name, 0.6));
    EXPECT_EQ(Number(c.name), 1) << c.name;
  }
  EXPECT_TRUE(g_VariableGameState.scoreDisplaySet);
  // Here the half goes up, 3.5 to 4. With 2.5 giving 2 for lives, halves go to the even neighbour.
  ASSERT_TRUE(Set("cursor_sprite", 3.5));
  EXPECT_EQ(Number("cursor_sprite"), 4);
}

TEST_F(VariableGameTest, CaptionsShareTheirText) {
  EXPECT_EQ(Text("caption_health"), "Health: ");
  EXPECT_EQ(Text("caption_score"), "");
  EXPECT_EQ(Text("caption_lives"), "");
  Value caption = value_test::String("Gold: ");
  ASSERT_TRUE(Set("caption_score", caption));
  // The game state holds the very string that was written, so the write adds a reference and
  // copies no text.
  EXPECT_EQ(g_VariableGameState.captionScore, caption.v.str);
  EXPECT_EQ(Text("caption_score"), "Gold: ");
  // A number is not turned into text here but clears the caption. The old string must be released,
  // which leaves the local value as its one holder.
  ASSERT_TRUE(Set("caption_score", 4));
  EXPECT_EQ(Text("caption_score"), "");
  EXPECT_EQ(caption.v.str->refCount, 1);
}

TEST_F(VariableGameTest, TransitionKindAlwaysFallsBackToZero) {
  TErrStreamConsole console;
  tagIConsole* saved = g_DebugConsole;
  // The console is swapped just for this write and put back before the checks, so their own output
  // does not end up in the compared text.
  g_DebugConsole = &console;
  ASSERT_TRUE(Set("transition_kind", 2));
  g_DebugConsole = saved;
  EXPECT_EQ(Number("transition_kind"), 0);
  EXPECT_STREQ(console.Text(),
            "BUG: Room transitions don't function well - setting to 0 - look at Variable_BuiltIn "
            "SV_TransitionKind() .\n");
  // The write succeeds, but the value is not kept: 7 still reads as 0.
  ASSERT_TRUE(Set("transition_steps", 7));
  EXPECT_EQ(Number("transition_steps"), 0);
}

TEST_F(VariableGameTest, IdentityFromTheHeader) {
  // The header is a global that is about to point at local arrays, so a full copy is kept and
  // restored before they go out of scope.
  WadHeaderInfo saved = g_WadHeader;
  uint8_t header[8] = {0};
  g_WadHeader.header = header;
  g_WadHeader.headerLength = sizeof header;
  g_WadHeader.gameId = 4242;
  char project[] = "dice";
  g_WadHeader.gameName = project;
  g_WadHeader.displayName = nullptr;
  // The first header byte works in reverse: 0 means debug mode is on, 1 means it is off.
  EXPECT_EQ(Number("debug_mode"), 1);
  header[0] = 1;
  EXPECT_EQ(Number("debug_mode"), 0);
  EXPECT_EQ(Number("game_id"), 4242);
  EXPECT_EQ(Text("game_project_name"), "dice");
  // A null display name falls back to a fixed text, not to the project name, which is set here.
  EXPECT_EQ(Text("game_display_name"), "Made with Kilnworks");
  g_WadHeader = saved;
}

// Folders end with a separator.
TEST_F(VariableGameTest, DirectoriesEndWithASeparator) {
  // The path is given without a closing separator, so the one that is read back was added on the
  // way.
  LoadSave_OverrideSaveArea("/tmp");
  for (const char* name : {"game_save_id", "temp_directory", "program_directory"}) {
    const std::string folder = Text(name);
    ASSERT_FALSE(folder.empty()) << name;
    EXPECT_EQ(folder.back(), '/') << name;
  }
  LoadSave_OverrideSaveArea(nullptr);
  // A path that ends in a file name is given here, and the script must still read something it can
  // append a name to.
  LoadSave_SetWorkingDirectory("/tmp/game.kvd");
  EXPECT_EQ(Text("working_directory").back(), '/');
}

TEST_F(VariableGameTest, InstanceIdsOfTheRoomByPosition) {
  auto* second = new CInstance(0, 0, 100002, 0);
  InstanceSeam_AddToRoom(second);
  // The world already holds the instance 100001, so the new one takes position 1.
  EXPECT_EQ(Number("instance_count"), 2);
  EXPECT_EQ(Number("instance_id", 0), 100001);
  EXPECT_EQ(Number("instance_id", 1), 100002);
  // Positions outside the room's list read as -4 and report no error; with two instances, 2 is the
  // first of them.
  for (int32_t index : {2, -1, kNoIndex}) EXPECT_EQ(Number("instance_id", index), -4) << index;
}

TEST_F(VariableGameTest, InputWritesKeepTheRangesTheInputStateAccepts) {
  IO_Clear();
  ASSERT_TRUE(Set("mouse_button", 2));
  // The setter reports success even for a value the input state does not accept. 0 is dropped and
  // button 2 stays.
  ASSERT_TRUE(Set("mouse_button", 0));
  EXPECT_EQ(Number("mouse_button"), 2);
  ASSERT_TRUE(Set("mouse_lastbutton", 6));
  EXPECT_EQ(Number("mouse_lastbutton"), 0);
  ASSERT_TRUE(Set("keyboard_key", 65.5));  // rounds to 66
  // 300 is out of range and leaves the 66 in place; it is not clamped.
  ASSERT_TRUE(Set("keyboard_key", 300));
  EXPECT_EQ(Number("keyboard_key"), 66);
  ASSERT_TRUE(Set("keyboard_lastkey", 13));
  EXPECT_EQ(Number("keyboard_lastkey"), 13);
  ASSERT_TRUE(Set("keyboard_lastchar", value_test::String("hi")));
  EXPECT_EQ(Text("keyboard_lastchar"), "h");
  // A number leaves the last character alone, while the same kind of write to keyboard_string
  // below clears the text.
  ASSERT_TRUE(Set("keyboard_lastchar", 5));
  EXPECT_EQ(Text("keyboard_lastchar"), "h");
  ASSERT_TRUE(Set("keyboard_string", value_test::String("typed")));
  EXPECT_EQ(Text("keyboard_string"), "typed");
  ASSERT_TRUE(Set("keyboard_string", 1));
  EXPECT_EQ(Text("keyboard_string"), "");
  IO_Clear();
}

TEST_F(VariableGameTest, ClocksAndEvents) {
  const double year = Number("current_year");
  // These values come from the machine's clock, so only their ranges can be tested.
  EXPECT_GE(year, 2020);
  const double month = Number("current_month"), weekday = Number("current_weekday");
  EXPECT_TRUE(month >= 1 && month <= 12);
  EXPECT_TRUE(weekday >= 0 && weekday <= 6);
  EXPECT_GE(Number("current_time"), 0);
  // current_time is the game's clock in milliseconds, as get_timer reads it in microseconds: on a
  // clock of frames it follows the frames, not the machine.
  g_TickClock.now = [] { return int64_t(5'000'999); };
  // 5,000,999 microseconds divided by 1000 gives 5000. The remaining 999 are dropped, as rounding
  // would give 5001.
  EXPECT_EQ(Number("current_time"), 5000);
  // The clock is global, so the default comes back before the next test reads a time.
  g_TickClock.now = TickClock_Default().now;
  g_FPS = 58;
  EXPECT_EQ(Number("fps"), 58);
  g_FPS = 0;
  EXPECT_EQ(Number("event_object"), g_EventState.object);
  EXPECT_EQ(Number("event_action"), 0);
  EXPECT_EQ(Number("event_data"), -1);
  EXPECT_EQ(Number("webgl_enabled"), 1);
  EXPECT_EQ(Number("application_surface"), -17899859);
}

TEST_F(VariableGameTest, ErrorState) {
  g_ErrorState.occurred = true;
  EXPECT_EQ(Number("error_occurred"), 1);
  ASSERT_TRUE(Set("error_occurred", 0.4));
  EXPECT_FALSE(g_ErrorState.occurred);
  // 0.5 counts as true here, unlike for the display switches, where it rounds to 0.
  ASSERT_TRUE(Set("error_occurred", 0.5));
  EXPECT_TRUE(g_ErrorState.occurred);
  g_ErrorState.occurred = false;
  ASSERT_TRUE(Set("error_last", value_test::String("boom")));
  EXPECT_EQ(Text("error_last"), "boom");
  // The last error takes text only: a number stores an empty string, not "1".
  ASSERT_TRUE(Set("error_last", 1));
  EXPECT_EQ(Text("error_last"), "");
}

TEST_F(VariableGameTest, FontTexturePageSizeIsAnInt64Setting) {
  Value size = Get("font_texture_page_size");
  EXPECT_EQ(RValue_Kind(&size.v), KIND_INT64);
  EXPECT_EQ(size.v.i64, 1024);
  // The fraction is cut off: rounding 2048.7 would give 2049.
  ASSERT_TRUE(Set("font_texture_page_size", 2048.7));
  EXPECT_EQ(Font_TexturePageSize, 2048);
  // The setting is global, so the value that the first check expects is put back.
  Font_TexturePageSize = 1024;
  EXPECT_EQ(Kind("audio_bus_main"), KIND_UNDEFINED);
}

}  // namespace
