// The miscellaneous module through the registry: its registration order, the collector and
// game-speed settings, debug commands and debug output (with the consoles captured), and the
// extension queries.
#include "runtime/Files/Function/MiscTestSupport.h"

namespace misc_test {

// --- Registration --------------------------------------------------------------------------------

TEST_F(MiscBuiltinsTest, RegistersBlocksInTheirOrder) {
  const char* order[] = {"event_inherited",     "event_perform_object", "external_define",
                         "external_free",       "show_debug_message",   "debug_get_callstack",
                         "alarm_set",           "static_set",           "gc_collect",
                         "gc_get_target_frame_time", "date_current_datetime", "date_get_timezone",
                         "game_set_speed",      "game_get_speed",       "extension_exists",
                         "extension_get_option_value"};
  int32_t previous = -1;
  for (const char* name : order) {
    const int32_t id = IdOf(name);
    EXPECT_GT(id, previous) << name;
    previous = id;
  }
  int32_t argc = 0;
  Function_GetEntry(IdOf("gc_get_target_frame_time"), nullptr, nullptr, &argc);
  EXPECT_EQ(argc, 1);
  Function_GetEntry(IdOf("game_get_speed"), nullptr, nullptr, &argc);
  EXPECT_EQ(argc, 2);
}

TEST_F(MiscBuiltinsTest, StoreBuildsAndOlderFormatsLeaveBlocksOut) {
  registry_test::ResetRuntimeNames();
  g_LaunchSettings.storeBuild = true;
  LayoutGeneration2 = false;
  Misc_RegisterFunctions();
  int32_t id = -1;
  EXPECT_FALSE(Function_FindByName("external_define", &id));
  EXPECT_FALSE(Function_FindByName("gc_collect", &id));
  EXPECT_TRUE(Function_FindByName("show_debug_message", &id));
  EXPECT_TRUE(Function_FindByName("game_set_speed", &id));
}

// --- Collector -------------------------------------------------------------------------------------

TEST_F(MiscBuiltinsTest, CollectorSettingsRoundTrip) {
  const bool wasEnabled = GC_IsEnabled();
  const int64_t wasBudget = GC_GetTargetFrameTime();
  Call("gc_enable", {value_test::Bool(0)});
  EXPECT_EQ(Real(Call("gc_is_enabled")), 0);
  Call("gc_enable", {value_test::Bool(1)});
  EXPECT_EQ(Real(Call("gc_is_enabled")), 1);

  Call("gc_target_frame_time", {Number(-5)});
  Value budget = Call("gc_get_target_frame_time");
  EXPECT_EQ(Kind(budget), KIND_INT64);
  EXPECT_EQ(budget.v.i64, 0);
  Call("gc_target_frame_time", {Number(250)});
  EXPECT_EQ(Call("gc_get_target_frame_time").v.i64, 250);

  GC_SetEnabled(wasEnabled);
  GC_SetTargetFrameTime(wasBudget);
}

TEST_F(MiscBuiltinsTest, CollectorStatsStructHasEveryFigure) {
  Value stats = Call("gc_get_stats");
  ASSERT_EQ(Kind(stats), KIND_STRUCT);
  for (const char* name : {"objects_touched", "objects_collected", "traversal_time",
                           "collection_time", "gc_frame", "generation_collected"}) {
    EXPECT_FALSE(std::isnan(Member(stats, name))) << name;
  }
  EXPECT_EQ(Member(stats, "num_generations"), 5);
  const RValue* generations = Object(stats)->FindOwnMemberByName("num_objects_in_generation");
  ASSERT_NE(generations, nullptr);
  ASSERT_EQ(RValue_Kind(generations), KIND_ARRAY);
  EXPECT_EQ(generations->arr->Length(), 5);
}

// --- debug_event ---------------------------------------------------------------------------------

TEST_F(MiscBuiltinsTest, CommandsMatchByTheirLeadingCharacters) {
  const bool wasThreaded = GC_IsThreaded();
  Call("debug_event", {String("MultithreadGCOf")});
  EXPECT_FALSE(GC_IsThreaded());
  Call("debug_event", {String("MultithreadGCOn")});
  EXPECT_TRUE(GC_IsThreaded());
  GC_SetThreaded(wasThreaded);

  Call("debug_event", {String("VMTraceOn")});
  EXPECT_TRUE(g_LaunchSettings.instructionTrace);
  Call("debug_event", {String("VMTraceOff")});
  EXPECT_FALSE(g_LaunchSettings.instructionTrace);

  g_ErrorState.breakOnError = false;
  Call("debug_event", {String("BreakOnErrorPlease")});
  EXPECT_TRUE(g_ErrorState.breakOnError);
  g_ErrorState.breakOnError = false;

  Value unknown = Call("debug_event", {String("NoSuchCommand")});
  ASSERT_EQ(Kind(unknown), KIND_STRUCT);
  EXPECT_EQ(MemberCount(unknown), 0);
}

TEST_F(MiscBuiltinsTest, DumpMemoryPrefixFillsInt64MembersQuietly) {
  Value stats = Call("debug_event", {String("DumpMe"), value_test::Bool(1)});
  ASSERT_EQ(Kind(stats), KIND_STRUCT);
  for (const char* name : {"totalUsed", "free", "peakUsage"}) {
    const RValue* member = Object(stats)->FindOwnMemberByName(name);
    if (member != nullptr) {
      EXPECT_EQ(RValue_Kind(member), KIND_INT64) << name;
    }
  }
  EXPECT_TRUE(output.lines.empty());
}

TEST_F(MiscBuiltinsTest, GetUsedMemReadsTheProcessMemory) {
  Value used = Call("debug_event", {String("GetUsedMem")});
  EXPECT_GT(Member(used, "usedMem"), 0);
}

TEST_F(MiscBuiltinsTest, ResourceCountsFillTheStructAndPrintUnlessQuiet) {
  DS_ListCreateIndex();
  DS_ListCreateIndex();
  Value quiet = Call("debug_event", {String("ResourceCounts"), value_test::Bool(1)});
  EXPECT_EQ(Member(quiet, "listCount"), 2);
  EXPECT_EQ(Member(quiet, "listMaxIndex"), 1);
  EXPECT_GE(Member(quiet, "listArrayAllocatedSize"), 2);
  EXPECT_EQ(Member(quiet, "mapCount"), 0);
  EXPECT_EQ(Member(quiet, "mpGridMaxIndex"), -1);  // no motion-planning grids in this build
  EXPECT_EQ(Member(quiet, "surfaceCount"), 0);
  EXPECT_FALSE(std::isnan(Member(quiet, "timelineCount")));
  EXPECT_TRUE(std::isnan(Member(quiet, "instanceCount")));  // no room runs
  EXPECT_TRUE(debug.lines.empty());

  Call("debug_event", {String("ResourceCounts")});
  ASSERT_FALSE(debug.lines.empty());
  EXPECT_EQ(debug.lines.front(), "Resource Counts\n");
  EXPECT_EQ(debug.lines[1], "DS Lists: 2\n");
  EXPECT_EQ(debug.lines.back(), "Timelines: 0\n");
}

TEST_F(MiscBuiltinsTest, CrashNowIsRefusedOutsideDebugMode) {
  g_LaunchSettings.debugMode = false;
  Value answer = Call("debug_event", {String("CrashNow")});
  EXPECT_EQ(Kind(answer), KIND_STRUCT);
  ASSERT_FALSE(debug.lines.empty());
  EXPECT_NE(debug.lines.back().find("debug mode is off"), std::string::npos);
}

TEST_F(MiscBuiltinsTest, CrashNowEndsTheProcessInDebugMode) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        g_LaunchSettings.debugMode = true;
        Call("debug_event", {String("CrashNow")});
      },
      "");
}

// --- Debug output ---------------------------------------------------------------------------------

TEST_F(MiscBuiltinsTest, LongMessageIsWrittenInPieces) {
  const std::string text(2500, 'x');
  Call("show_debug_message", {String(text.c_str())});
  ASSERT_EQ(output.lines.size(), 3u);
  EXPECT_EQ(output.lines[0].size(), 1023u);
  EXPECT_EQ(output.lines[1].size(), 1023u);
  EXPECT_EQ(output.lines[2], std::string(454, 'x') + "\n");
}

TEST_F(MiscBuiltinsTest, MessageForms) {
  struct Case {
    std::vector<Value> arguments;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {{String("{0} and {1}"), String("first"), String("second")}, "first and second\n"},
      {{String("{1}{0}"), Number(1), Number(2)}, "21\n"},
      {{Number(5)}, "5\n"},
      {{String("left {0} alone")}, "left {0} alone\n"},
      {{Number(1), Number(2)}, "1\n"},  // a format must be a string
  };
  const int32_t id = IdOf("show_debug_message");
  for (const Case& c : cases) {
    output.lines.clear();
    std::vector<RValue> args;
    for (const Value& argument : c.arguments) args.push_back(argument.v);
    Value result;
    RValue_InitUndefined(&result.v);
    KVC_CallBuiltinArray(nullptr, nullptr, &result.v, static_cast<int32_t>(args.size()), id,
                         args.data());
    EXPECT_EQ(ReleaseText(), c.expected);
  }
}

TEST_F(MiscBuiltinsTest, ArrayFormSubstitutesElementsAndChecksItsArguments) {
  Value array;
  RefDynamicArrayOfRValue* elements = Array_CreateEmpty();
  elements->Grow(2);
  RValue_InitString(elements->ElementAt(0), "a");
  RValue_FromReal(elements->ElementAt(1), 7);
  array.v.arr = elements;
  array.v.kind = KIND_ARRAY;
  Call("show_debug_message_ext", {String("{0}-{1}"), array});
  EXPECT_EQ(ReleaseText(), "a-7\n");

  Call("show_debug_message_ext", {Number(1), array});
  EXPECT_EQ(errors.Last(), "string_build_ext :: argument 0 is not a string");
  Call("show_debug_message_ext", {String("{0}"), Number(1)});
  EXPECT_EQ(errors.Last(), "string_build_ext :: argument 1 is not an array");
}

TEST_F(MiscBuiltinsTest, OverlaySwitchesOnlyItsBit) {
  DebugOverlay_Flags = 0x12;
  Call("show_debug_overlay", {value_test::Bool(0)});
  EXPECT_EQ(DebugOverlay_Flags, 0x10);
  Call("show_debug_overlay", {value_test::Bool(1)});
  EXPECT_EQ(DebugOverlay_Flags, 0x12);
  DebugOverlay_Flags = 0;
}

// --- Game speed ------------------------------------------------------------------------------------

TEST_F(MiscBuiltinsTest, GameSpeedInBothUnits) {
  const GameSpeed saved = g_GameSpeed;
  struct Case {
    double value;
    int32_t type;
    double fps;
  };
  const Case cases[] = {{60, 0, 60}, {16666, 1, 1000000.0 / 16666}, {0, 1, 0}, {0, 0, 0}, {30, 0, 30}};
  for (const Case& c : cases) {
    Call("game_set_speed", {Number(c.value), Number(c.type)});
    EXPECT_DOUBLE_EQ(g_GameSpeed.fps, c.fps) << c.value << " type " << c.type;
  }
  EXPECT_EQ(Real(Call("game_get_speed", {Number(0)})), 30);
  EXPECT_DOUBLE_EQ(Real(Call("game_get_speed", {Number(1)})), 1000000.0 / 30);

  Call("game_set_speed", {Number(16666), Number(1)});
  EXPECT_NEAR(Real(Call("game_get_speed", {Number(0)})), 60.0024, 1e-4);

  Call("game_set_speed", {Number(45), Number(7)});  // an unknown type changes nothing
  EXPECT_NEAR(g_GameSpeed.fps, 60.0024, 1e-4);
  Call("game_set_speed", {Number(-1), Number(0)});
  EXPECT_EQ(errors.Last(), "game_set_speed() - game time can't run backwards");
  EXPECT_NEAR(g_GameSpeed.fps, 60.0024, 1e-4);

  Call("game_set_speed", {Number(0), Number(0)});
  EXPECT_EQ(Real(Call("game_get_speed", {Number(0)})), 0);
  EXPECT_EQ(Real(Call("game_get_speed", {Number(1)})), 0);
  g_GameSpeed = saved;
}

// --- Extensions ------------------------------------------------------------------------------------

class ExtensionQueriesTest : public MiscBuiltinsTest {
 protected:
  void SetUp() override {
    MiscBuiltinsTest::SetUp();
    CExtensionPackage* package = Extension_AddPackage("Store");
    ExtensionPackage_AddOption(package, "enabled", "VHJ1ZQ==", EXTENSION_OPTION_BOOL);    // True
    ExtensionPackage_AddOption(package, "lower", "dHJ1ZQ==", EXTENSION_OPTION_BOOL);      // true
    ExtensionPackage_AddOption(package, "rate", "MC4x", EXTENSION_OPTION_NUMBER);         // 0.1
    ExtensionPackage_AddOption(package, "title", "aGVsbG8=", EXTENSION_OPTION_STRING);    // hello
    ExtensionPackage_AddOption(package, "rate", "Mg==", EXTENSION_OPTION_NUMBER);         // 2
  }
};

TEST_F(ExtensionQueriesTest, PackagesAreFoundByExactName) {
  EXPECT_EQ(Real(Call("extension_exists", {String("Store")})), 1);
  EXPECT_EQ(Real(Call("extension_exists", {String("store")})), 0);
  Value count = Call("extension_get_option_count", {String("Store")});
  EXPECT_EQ(Kind(count), KIND_INT64);
  EXPECT_EQ(count.v.i64, 5);
  EXPECT_EQ(Kind(Call("extension_get_option_count", {String("Nope")})), KIND_UNDEFINED);
  EXPECT_EQ(Kind(Call("extension_get_option_names", {String("Nope")})), KIND_UNDEFINED);
  EXPECT_EQ(Kind(Call("extension_get_options", {String("Nope")})), KIND_UNDEFINED);
  EXPECT_EQ(Kind(Call("extension_get_option_value", {String("Nope"), String("rate")})),
            KIND_UNDEFINED);
}

TEST_F(ExtensionQueriesTest, OptionValuesAreTyped) {
  Value enabled = Call("extension_get_option_value", {String("Store"), String("enabled")});
  EXPECT_EQ(Kind(enabled), KIND_BOOL);
  EXPECT_EQ(Real(enabled), 1);
  EXPECT_EQ(Real(Call("extension_get_option_value", {String("Store"), String("lower")})), 0);
  EXPECT_EQ(Real(Call("extension_get_option_value", {String("Store"), String("rate")})),
            static_cast<double>(0.1f));
  Value title = Call("extension_get_option_value", {String("Store"), String("title")});
  EXPECT_EQ(value_test::TextOf(&title.v), "hello");
  EXPECT_EQ(Kind(Call("extension_get_option_value", {String("Store"), String("none")})),
            KIND_UNDEFINED);

  Value options = Call("extension_get_options", {String("Store")});
  ASSERT_EQ(Kind(options), KIND_STRUCT);
  EXPECT_EQ(MemberCount(options), 4);
  EXPECT_EQ(Member(options, "rate"), static_cast<double>(0.1f));  // the first of the name

  Value names = Call("extension_get_option_names", {String("Store")});
  ASSERT_EQ(Kind(names), KIND_ARRAY);
  ASSERT_EQ(names.v.arr->Length(), 5);
  EXPECT_EQ(value_test::TextOf(names.v.arr->ElementAt(3)), "title");

  EXPECT_EQ(Extension_GetOptionValueReal("Store", "rate"), static_cast<double>(0.1f));
  EXPECT_EQ(ds_test::Take(Extension_GetOptionValueString("Store", "title")), "hello");
}

TEST_F(ExtensionQueriesTest, WrongArgumentCountsAreReported) {
  Call("extension_get_option_count", {});
  EXPECT_EQ(errors.Last(), "extension_get_option_count() - requires one argument to be passed in");
  Call("extension_get_option_names", {String("a"), String("b")});
  EXPECT_EQ(errors.Last(), "extension_get_option_names() - requires one argument to be passed in");
  Call("extension_get_options", {});
  EXPECT_EQ(errors.Last(), "extension_get_options() - requires one argument to be passed in");
  Call("extension_get_option_value", {String("Store")});
  EXPECT_EQ(errors.Last(), "extension_get_option_value() - requires two arguments to be passed in");
  Call("extension_exists", {});
  EXPECT_NE(errors.Last().find("extension_exists"), std::string::npos);
}

}  // namespace misc_test
