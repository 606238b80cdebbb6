// The set-up scripts on the default data, called as the game's code calls them: instance depths,
// the arguments of instance_create_v, macros and the Steam Deck test, the run data reset, the
// development floor list, and the trace log with its drawing.
#include <gtest/gtest.h>

#include <string>

#include "host/window/VirtualKeys.h"
#include "runtime/Files/Function/OsFacts.h"
#include "runtime/Files/IO/InputState.h"
#include "runtime/Files/Object/Instance.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"

// Calls the game's set-up scripts directly on a running game and checks what they leave in
// instances, globals, lists and recorded draws. Each test works through the fixture's run: it puts
// globals or platform facts into a known state, calls a script with CallScript, then reads the
// result back through run or a built-in. Starting values are mostly chosen to differ from the
// expected ones, so a script that wrote nothing would fail. The platform facts and the latched
// input live outside run, so whatever a test changes there has to be put back.
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(instance_create_v);
KV_DECLARE_SCRIPT(macros);
KV_DECLARE_SCRIPT(init_data);
KV_DECLARE_SCRIPT(trace);
KV_DECLARE_SCRIPT(draw_trace_log);

namespace game_test {
namespace {

class SetupScripts : public DefaultDataRunTest {
 protected:
  // Tests here change the platform type, the adapter and codeIsCompiled. Left as they are, a later
  // test would start with, for example, trace already writing lines. The facts go back to their
  // defaults before the base class tears down.
  void TearDown() override {
    g_OsFacts = OsFacts{};
    DefaultDataRunTest::TearDown();
  }
  ksl::Value Element(const ksl::Value& array, int32_t i) { return ArrayAt(array, i); }
};


TEST_F(SetupScripts, InstanceCreateTakesEachObjectsDepthFromTheTable) {
  const struct {
    int32_t object;
    double depth;
  } kDepths[] = {{93, 10},  {77, 5},       {81, -20},  {82, -10},        {85, -5},       {88, -1},
                 {44, -2},  {24, -20},     {10, -2},   {96, -100000},    {26, -100001},  {61, 120},
                 {73, 120}, {48, 170},     {70, 170},  {9, 50},          {68, 60},       {8, 60},
                 {2, 90},   {55, 50},      {37, 110},  {25, 39},         {27, 250},      {54, 30},
                 {51, 40},  {21, -12},     {50, -13},  {1, 2},           {79, 3},        {91, -10000000},
                 {75, 1},   {38, -10000000}, {22, 1},  {31, -10000001},  {95, -101},     {67, -10000005},
                 {35, -1},  {5, 0} /* not in the table */};
  // The instances made here are not destroyed between rounds. Taking back() picks the last listed
  // instance of the object, so the checks do not depend on there being just one.
  for (const auto& c : kDepths) {
    CallScript(ksl_Script_instance_create, {16, 32, c.object});
    ASSERT_FALSE(run->Instances(c.object).empty()) << "object " << c.object;
    CInstance* made = run->Instances(c.object).back();
    EXPECT_EQ(made->object_index, c.object);
    // The depth is compared as a float. A float holds whole numbers exactly up to 16777216, so
    // casting even -10000005 loses nothing.
    EXPECT_FLOAT_EQ(made->depth, float(c.depth)) << "object " << c.object;
    // The tutorial highlight's own Create puts its corner two pixels up and left of the point.
    EXPECT_FLOAT_EQ(made->x, c.object == 95 ? 14 : 16) << "object " << c.object;
  }
}

TEST_F(SetupScripts, InstanceCreateVHandsItsExtraValuesToTheCreateEventOnly) {
  // The positional saver keeps what its Create event was handed: a load of mode 1.
  const ksl::Value loader = CallScript(ksl_Script_instance_create_v, {0, 0, 71, true, 1});
  // The first three arguments are x, y and the object. What follows is handed on, so here true
  // arrives as loading and 1 as save_mode.
  CInstance* made = run->Instances(71).back();
  EXPECT_EQ(ksl::Value(made->id), loader);
  EXPECT_EQ(run->Variable(made, "loading").Kind(), uint32_t(KIND_BOOL));
  EXPECT_TRUE(run->Variable(made, "loading").Truth());
  EXPECT_EQ(run->Variable(made, "save_mode").Real(), 1);
  EXPECT_FALSE(run->Variable(made, "is_checkpoint").Truth()) << "only two values handed";
  // Both globals carry the extra values only while the call runs. Values left here would be found
  // by the next Create event that looks for them.
  EXPECT_TRUE(run->Global("g_ct_argument").IsUndefined());
  EXPECT_TRUE(run->Global("g_ct_count").IsUndefined());
  // Removes the first saver, so that the count of exactly one below refers to the saver made
  // without extras.
  CallBuiltin("instance_destroy", {loader});

  // No extras: the Create event finds no values, so the saver is no load and has no mode.
  CallScript(ksl_Script_instance_create_v, {0, 0, 71});
  ASSERT_EQ(run->Instances(71).size(), 1u);
  EXPECT_FALSE(run->Variable(run->Instances(71).back(), "loading").Truth());
  EXPECT_EQ(run->Variable(run->Instances(71).back(), "save_mode").Real(), -1);
  EXPECT_TRUE(run->Global("g_ct_argument").IsUndefined());
  // The idle saver still exists right after the call, as the reads above show. It takes a frame
  // for it to go.
  run->Frames(1);
  EXPECT_TRUE(run->Instances(71).empty()) << "a saver with nothing to do goes";
}

TEST_F(SetupScripts, ANestedInstanceCreateVLeavesItsCallersValues) {
  // As inside an outer call's Create event: the outer values are in the globals.
  ksl::Value outer = CallBuiltin("array_create", {1, "outer"});
  // The outer values differ from the inner ones in both content and count (one against two), so a
  // mix-up in either direction shows.
  run->SetGlobal("g_ct_argument", outer);
  run->SetGlobal("g_ct_count", 1);
  CallScript(ksl_Script_instance_create_v, {0, 0, 71, false, 7});
  ASSERT_EQ(run->Instances(71).size(), 1u);
  EXPECT_EQ(run->Variable(run->Instances(71)[0], "save_mode").Real(), 7) << "the inner Create sees its own values";
  // The inner call has to put back what it found rather than clear it. Otherwise the outer Create
  // event would lose its remaining values halfway through.
  EXPECT_EQ(run->Global("g_ct_count").Real(), 1);
  EXPECT_EQ(std::string(Element(run->Global("g_ct_argument"), 0).Text()), "outer");
}

TEST_F(SetupScripts, TheMacrosFileBodyAndMacrosSetTheFirstSettings) {
  // The body ran at preparation, before any Create event.
  EXPECT_EQ(run->Global("gp_x").Real(), 240);
  EXPECT_EQ(run->Global("gp_y").Real(), 135);
  EXPECT_EQ(run->Global("gp_x_real").Real(), 240);
  EXPECT_EQ(run->Global("gp_y_real").Real(), 135);
  // The position globals are read before this call, so their values can only come from the
  // preparation. The checks after it cover what macros sets.
  CallScript(ksl_Script_macros, {});
  const double sizes[] = {30, 30, 7, 7, 7, 7, 3, 3, 3, 3};
  const ksl::Value inv = run->Global("g_inv_max_size");
  ASSERT_EQ(CallBuiltin("array_length", {inv}).Real(), 10);
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(Element(inv, i).Real(), sizes[i]) << i;
  const ksl::Value languages = run->Global("arr_languages_enabled");
  ASSERT_EQ(CallBuiltin("array_length", {languages}).Real(), 2);
  EXPECT_EQ(Element(languages, 0).Real(), 0);
  EXPECT_EQ(Element(languages, 1).Real(), 1);
  EXPECT_FALSE(run->Global("g_game_is_saving").Truth());
}

TEST_F(SetupScripts, TheSteamDeckTestReadsTheAdapterOnlyOnItsPlatform) {
  const struct {
    int32_t osType;
    bool info;
    bool hasAdapter;
    const char* adapter;
    bool onDeck;
  } kCases[] = {
      {0, true, true, "AMD RADV VANGOGH", false},   // another platform: skipped
      {6, true, true, "AMD RADV VANGOGH", true},
      {6, true, true, "amd radv vangogh", false},   // letter case counts
      {6, true, true, "llvmpipe (LLVM 15.0.6, 256 bits)", false},
      {6, true, false, "", false},                  // no adapter key
      {6, false, true, "AMD RADV VANGOGH", false},  // os_get_info answers -1
  };
  for (const auto& c : kCases) {
    g_OsFacts.type = c.osType;
    g_OsFacts.infoAvailable = c.info;
    g_OsFacts.hasAdapter = c.hasAdapter;
    g_OsFacts.adapterDescription = c.adapter;
    // Starts from true so that each false result must have been written by macros and is not just
    // a leftover.
    run->SetGlobal("g_on_steamdeck", true);
    // The lowest free map id (maps of pending events, such as the audio status, hold others).
    double lowest = -1;
    // A map is made and freed only where os_get_info has one to give. With infoAvailable false it
    // answers -1, and there would be nothing to destroy.
    if (c.osType == 6 && c.info) {
      ksl::Value probe = CallBuiltin("os_get_info", {});
      lowest = probe.Real();
      // Freed before macros runs, so that macros gets this same id for its own map. If the probe
      // had id 5 and macros kept its map, the next request could not get 5 again.
      CallBuiltin("ds_map_destroy", {probe});
    }
    CallScript(ksl_Script_macros, {});
    EXPECT_EQ(run->Global("g_on_steamdeck").Truth(), c.onDeck) << c.osType << " " << c.adapter;
    // The map the test read is gone: the next one takes the same id again.
    if (c.osType == 6 && c.info) {
      ksl::Value next = CallBuiltin("os_get_info", {});
      EXPECT_TRUE(CallBuiltin("ds_exists", {next, 1}).Truth());
      EXPECT_EQ(next.Real(), lowest) << "a map was left behind";
      CallBuiltin("ds_map_destroy", {next});
    }
  }
}

TEST_F(SetupScripts, InitDataResetsTheRunDataAndIsIdempotent) {
  // A body table whose row 3 is [true, true], with rows 0 and 8 the test's own.
  ksl::Value body = CallBuiltin("array_create", {9, 0});
  for (int32_t i = 0; i < 9; ++i) {
    // Each row is a new array made inside the loop. One array shared by all rows would make a
    // write to row 1 show up in rows 0 and 8 too.
    ksl::Value row = CallBuiltin("array_create", {2, true});
    CallBuiltin("array_set", {body, i, row});
  }
  run->SetGlobal("g_body", body);
  // Thirty elements, three more than the script resets, so the end of the reset range can be seen
  // at index 27.
  run->SetGlobal("structure_spawns", CallBuiltin("array_create", {30, 5}));
  run->SetGlobal("g_dungeon_floor", 4);
  // The second pass starts from data already reset and must give the same result, including the
  // untouched rows and elements.
  for (int32_t pass = 0; pass < 2; ++pass) {
    CallScript(ksl_Script_init_data, {});
    const ksl::Value spawns = run->Global("structure_spawns");
    for (int32_t i = 0; i < 27; ++i) EXPECT_EQ(Element(spawns, i).Real(), 0) << i;
    EXPECT_EQ(Element(spawns, 27).Real(), 5) << "elements from 27 on keep their values";
    EXPECT_EQ(run->Global("g_dungeon_floor").Real(), 1);
    for (int32_t side = 0; side < 2; ++side) {
      EXPECT_EQ(Element(run->Global("g_wounds"), side).Real(), 0);
      EXPECT_EQ(Element(run->Global("g_life"), side).Real(), 3);
    }
    const ksl::Value table = run->Global("g_body");
    for (int32_t i = 0; i < 9; ++i) {
      // Only column 0 of rows 1 to 7 turns false. Rows 0 and 8 lie just outside the range and
      // catch a loop that runs one too far at either end.
      const bool reset = i >= 1 && i <= 7;
      EXPECT_EQ(Element(Element(table, i), 0).Truth(), !reset) << "row " << i;
      EXPECT_EQ(Element(Element(table, i), 0).Kind(), uint32_t(KIND_BOOL)) << "row " << i;
      EXPECT_TRUE(Element(Element(table, i), 1).Truth()) << "row " << i << " column 1";
    }
  }
}

TEST_F(SetupScripts, TheDevelopmentFloorListHoldsThirtyThreeEntries) {
  const ksl::Value list = run->Global("DIP_map_list");
  ASSERT_EQ(CallBuiltin("array_length", {list}).Real(), 33);
  const char* const members[] = {"name", "char", "zone", "quest", "dng_floor", "chapter"};
  for (int32_t i = 0; i < 33; ++i) {
    const ksl::Value entry = Element(list, i);
    // A count of six together with the six names found below means an entry has no other members.
    EXPECT_EQ(CallBuiltin("variable_struct_names_count", {entry}).Real(), 6) << i;
    for (const char* m : members) {
      EXPECT_TRUE(CallBuiltin("variable_struct_exists", {entry, m}).Truth()) << i << " " << m;
    }
    EXPECT_NE(CallBuiltin("variable_struct_get", {entry, "quest"}).Real(), 9) << "no entry for quest 9";
  }
  const ksl::Value first = Element(list, 0);
  EXPECT_EQ(std::string(CallBuiltin("variable_struct_get", {first, "name"}).Text()),
            "FLEET VS NECROMANCER (TEST ROOM)");
  EXPECT_EQ(CallBuiltin("variable_struct_get", {first, "quest"}).Real(), 10);
  EXPECT_EQ(CallBuiltin("variable_struct_get", {first, "dng_floor"}).Real(), 3);
  EXPECT_EQ(CallBuiltin("variable_struct_get", {first, "zone"}).Real(), 4);
  // Entries near the end are checked as well, since a missing or swapped entry would shift them
  // while the first one stayed right.
  EXPECT_EQ(CallBuiltin("variable_struct_get", {Element(list, 29), "dng_floor"}).Real(), 4);
  EXPECT_EQ(CallBuiltin("variable_struct_get", {Element(list, 32), "chapter"}).Real(), 5);
}

TEST_F(SetupScripts, TraceDoesNothingInCompiledCodeAndKeepsFiftyLinesOtherwise) {
  const ksl::Value log = CallBuiltin("ds_list_create", {});
  run->SetGlobal("g_log", log);
  const size_t boot = run->DebugMessages().size();  // the start-up's own lines
  CallScript(ksl_Script_trace, {"a", 1});
  EXPECT_EQ(CallBuiltin("ds_list_size", {log}).Real(), 0);
  EXPECT_EQ(run->DebugMessages().size(), boot);
  // This struct is passed as the script's self, which is where log_pos is found.
  ksl::Value drawer = ksl::NewStruct();
  CallBuiltin("variable_struct_set", {drawer, "log_pos", 0});
  CallScript(ksl_Script_draw_trace_log, {log}, drawer.Object());
  EXPECT_TRUE(run->Draws().empty()) << "an empty log draws no line";

  g_OsFacts.codeIsCompiled = false;
  CallScript(ksl_Script_trace, {});
  // A call without arguments still adds a line, an empty one.
  EXPECT_EQ(std::string(CallBuiltin("ds_list_find_value", {log, 0}).Text()), "");
  CallScript(ksl_Script_trace, {"a", 1, true});
  // New lines go in at index 0, and the arguments are joined with a comma and a space. The value
  // true is written as 1.
  EXPECT_EQ(std::string(CallBuiltin("ds_list_find_value", {log, 0}).Text()), "a, 1, 1");
  for (int32_t i = 0; i < 51; ++i) CallScript(ksl_Script_trace, {"line", i});
  EXPECT_EQ(CallBuiltin("ds_list_size", {log}).Real(), 50);
  EXPECT_EQ(std::string(CallBuiltin("ds_list_find_value", {log, 0}).Text()), "line, 50");
  EXPECT_EQ(std::string(CallBuiltin("ds_list_find_value", {log, 49}).Text()), "line, 1");
  // Two single calls and 51 from the loop make 53 messages. The limit of fifty applies to the
  // list, not to the debug output.
  EXPECT_EQ(run->DebugMessages().size(), boot + 53u);
}

TEST_F(SetupScripts, TheTraceLogFadesUpwardUnlessControlIsHeld) {
  g_OsFacts.codeIsCompiled = false;
  const ksl::Value log = CallBuiltin("ds_list_create", {});
  run->SetGlobal("g_log", log);
  // The last traced line is first in the list, which is why "bottom" is the first one drawn.
  for (const char* line : {"top", "middle", "bottom"}) CallScript(ksl_Script_trace, {line});
  ksl::Value drawer = ksl::NewStruct();
  CallBuiltin("variable_struct_set", {drawer, "log_pos", 0});
  CallScript(ksl_Script_draw_trace_log, {log}, drawer.Object());
  ASSERT_EQ(run->Draws().size(), 3u);
  const struct {
    const char* text;
    float alpha;
  } kFaded[] = {{"bottom", 0.75f}, {"middle", 0.5f}, {"top", 0.4f}};
  for (size_t i = 0; i < 3; ++i) {
    const RecordedDraw& d = run->Draws()[i];
    EXPECT_STREQ(d.record.call, "draw_text");
    EXPECT_EQ(d.text, kFaded[i].text);
    // A byte holds 0.75 only as a neighbouring step such as 191/255, about 0.749, so the check
    // allows one step of difference.
    EXPECT_NEAR(d.record.alpha, kFaded[i].alpha, 1.0f / 255) << "the drawing alpha is kept in a byte";
    EXPECT_EQ(d.record.font, 3);
    EXPECT_FLOAT_EQ(d.record.x, 5);
    if (i > 0) {
      EXPECT_LT(d.record.y, run->Draws()[i - 1].record.y) << "lines go upward";
    }
  }
  // Control held in the frame's latched input, as the Draw GUI event of that frame reads it.
  g_InputFrame.keyHeld[host::VK_CONTROL] = 1;
  CallScript(ksl_Script_draw_trace_log, {log}, drawer.Object());
  // The teardown in this class resets only the platform facts, so the key is released by hand.
  g_InputFrame.keyHeld[host::VK_CONTROL] = 0;
  // Recorded draws pile up across calls: the first three are the faded ones, and indices 3 to 5
  // belong to the call with Control held.
  ASSERT_EQ(run->Draws().size(), 6u);
  for (size_t i = 3; i < 6; ++i) EXPECT_FLOAT_EQ(run->Draws()[i].record.alpha, 1.0f);
  EXPECT_EQ(CallBuiltin("draw_get_alpha", {}).Real(), 1) << "the drawing alpha goes back to 1";
}

}  // namespace
}  // namespace game_test
