// The OS, display and device built-ins: every stub answers its fixed value under its count, and
// the working built-ins keep their edge cases (GUI size with scale 0, the one-frame pause, the
// network mode check, base64 up to a zero byte, device indices, the url_open forms).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Function/OpenURL.h"
#include "runtime/Files/Function/OsQueries.h"
#include "runtime/Files/Function/VexoFunctions.h"
#include "runtime/Files/Function/VexoStubs.h"
#include "runtime/Files/Graphics/RoomDrawState.h"
#include "runtime/Files/IO/IOTestSupport.h"
#include "runtime/Files/IO/InputState.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSTables.h"
#include "tests/support/BuiltinTestCall.h"

namespace {

using builtin_test::CallReleasing;
using builtin_test::CallValueReleasing;
using builtin_test::Number;
using builtin_test::Text;


// Held in a function so that RecordSpawn, a plain function with no state of its own, can reach it.
// The vector outlives each test, which is why SetUp clears it.
std::vector<std::string>& Opened() {
  static std::vector<std::string> opened;
  return opened;
}

bool RecordSpawn(const char* const* argv) {
  std::string line;
  for (const char* const* a = argv; *a != nullptr; ++a) line += std::string(line.empty() ? "" : "|") + *a;
  Opened().push_back(line);
  return true;
}

// Takes over the value's reference: the text is copied out before the release, since the string
// may go with it. A value of another kind gives a marker text, so it can't pass for an empty
// string answer.
std::string TextOf(RValue v) {
  std::string s = RValue_Kind(&v) == KIND_STRING ? RValue_AsStringOrEmpty(&v) : "<not a string>";
  RValue_FreeIfRef(&v);
  return s;
}

// Runs each test with only the functions Vexo_Functions_Register adds, a recording URL spawner and
// no pause pending. The draw state is copied whole and put back, so tests may write any field of
// g_RoomDraw, but other globals they change they must restore themselves.
class VexoFunctionsTest : public io_test::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    // Emptying the registry first makes failed lookups meaningful: a name found afterwards was
    // added by the registration on the next line.
    Function_FreeAll();
    Vexo_Functions_Register();
    savedDraw_ = g_RoomDraw;
    OS_ResetPause();
    Opened().clear();
    g_UrlSpawner = RecordSpawn;
  }
  void TearDown() override {
    g_UrlSpawner = savedSpawner_;
    g_RoomDraw = savedDraw_;
    OS_ResetPause();
    Function_FreeAll();
    SandboxTest::TearDown();
  }

  RoomDrawState savedDraw_;
  // Initialised when the fixture is constructed, before SetUp installs RecordSpawn, so it holds
  // the spawner that was in place earlier.
  UrlSpawner savedSpawner_ = g_UrlSpawner;
};

// Walks both stub tables for name, count and answer, then checks a fixed sample. The sample is
// needed because the tables are compared only with themselves: a wrong count in a table would also
// be the count registered from it.
TEST_F(VexoFunctionsTest, EveryStubNameAnswersItsValueUnderItsCount) {
  const struct {
    const VexoStubName* names;
    int32_t count;
    double answer;
  } kTables[] = {{kVexoZeroStubs, kVexoZeroStubCount, 0}, {kVexoMinusOneStubs, kVexoMinusOneStubCount, -1}};
  for (const auto& table : kTables) {
    for (int32_t i = 0; i < table.count; ++i) {
      const VexoStubName& stub = table.names[i];
      int32_t id = -1;
      ASSERT_TRUE(Function_FindByName(stub.name, &id)) << stub.name;
      EXPECT_EQ(Function_Entry(id).argc, stub.argc) << stub.name;
      // Arguments of any kind are never read.
      EXPECT_EQ(CallReleasing(stub.name, {Text("x"), Number(7)}), table.answer) << stub.name;
      // Called with nothing as well, so a stub that reached for its first argument would show up
      // here.
      EXPECT_EQ(CallReleasing(stub.name), table.answer) << stub.name;
    }
  }
  // Some names as the platform lists them, with their counts.
  const struct {
    const char* name;
    int32_t argc;
    double answer;
  } kSamples[] = {
      {"achievement_post_score", 2, 0},          {"winphone_tile_cycle_images", -1, 0},
      {"extension_stubfunc_real", 0, 0},         {"Vexo_GetPlatform", 0, 0},
      {"ps4_share_screenshot_enable", 1, -1},    {"xboxone_fire_event", -1, -1},
      {"psn_post_uds_event", 3, -1},             {"switch_controller_vibrate_hd", 6, -1},
      {"switch_mask_profanity", 1, -1},          {"matchmaking_join_invite", 1, -1},
      {"ps5_set_high_frame_rate", 1, -1},        {"xboxseriesxs_get_high_frame_rate", 0, -1},
  };
  for (const auto& s : kSamples) {
    int32_t id = -1;
    ASSERT_TRUE(Function_FindByName(s.name, &id)) << s.name;
    EXPECT_EQ(Function_Entry(id).argc, s.argc) << s.name;
    EXPECT_EQ(CallReleasing(s.name, {Number(1)}), s.answer) << s.name;
  }
  // This name must stay out of what Vexo_Functions_Register adds, or two registrations would claim
  // it.
  int32_t id = -1;
  EXPECT_FALSE(Function_FindByName("pwt_start_movie_recording", &id)) << "input recording's own";
  EXPECT_EQ(TextOf(CallValueReleasing("extension_stubfunc_string")), "");
  EXPECT_EQ(CallReleasing("Vexo_GetDevice"), -1);
  EXPECT_EQ(TextOf(CallValueReleasing("url_get_domain", {Text("x")})), "localhost");
}

// The steps build on each other: each call starts from the GUI fields the last one left, so their
// order matters.
TEST_F(VexoFunctionsTest, TheGuiSizeFollowsItsSettingsAndAScaleOfZeroCountsAsOne) {
  g_RoomDraw.appSurfaceEnabled = true;
  g_RoomDraw.appSurfaceWidth = 640;
  g_RoomDraw.appSurfaceHeight = 360;
  EXPECT_EQ(CallReleasing("display_get_gui_width"), 640) << "follows the application surface";
  EXPECT_EQ(CallReleasing("display_set_gui_size", {Number(480), Number(270)}), 0);
  EXPECT_EQ(CallReleasing("display_get_gui_width"), 480);
  EXPECT_EQ(CallReleasing("display_get_gui_height"), 270);
  // The arguments are x scale, y scale, x offset and y offset. The -999 is what the call helper
  // gives when a built-in leaves its result undefined, unlike display_set_gui_size, which answers
  // 0.
  EXPECT_EQ(CallReleasing("display_set_gui_maximise", {Number(2), Number(0), Number(5), Number(6)}), -999);
  EXPECT_TRUE(g_RoomDraw.guiMaximised);
  EXPECT_EQ(g_RoomDraw.guiWidth, -1) << "an explicit size is cleared";
  EXPECT_FLOAT_EQ(g_RoomDraw.guiOffsetX, 5);
  // The maximise call reset the size to -1, so one is written straight into the state to make the
  // division by the scales visible.
  g_RoomDraw.guiWidth = 300;
  g_RoomDraw.guiHeight = 200;
  EXPECT_EQ(CallReleasing("display_get_gui_width"), 150) << "300 / 2";
  EXPECT_EQ(CallReleasing("display_get_gui_height"), 200) << "a y scale of 0 divides by 1";
  g_RoomDraw.guiWidth = 480;
  // A scale of -1 is stored as 1, replacing the 2 from before, and offsets that are left out
  // become GUI_OFFSET_NOT_GIVEN instead of keeping the earlier 5 and 6.
  CallReleasing("display_set_gui_maximise", {Number(-1), Number(-1)});
  EXPECT_TRUE(g_RoomDraw.guiMaximised);
  EXPECT_EQ(g_RoomDraw.guiWidth, -1);
  EXPECT_FLOAT_EQ(g_RoomDraw.guiScaleX, 1);
  EXPECT_FLOAT_EQ(g_RoomDraw.guiOffsetX, GUI_OFFSET_NOT_GIVEN);
  // Setting a size leaves maximised mode and drops the offsets too, so the two settings never
  // apply together.
  CallReleasing("display_set_gui_size", {Number(100), Number(50)});
  EXPECT_FALSE(g_RoomDraw.guiMaximised);
  EXPECT_FLOAT_EQ(g_RoomDraw.guiOffsetY, GUI_OFFSET_NOT_GIVEN);
}

TEST_F(VexoFunctionsTest, TheGuiSettersRebuildTheTransformOnlyDuringTheGuiPass) {
  // Static so that the lambda can count without capturing anything; it is zeroed by hand because a
  // static keeps its value if the test is repeated in one process.
  static int rebuilt;
  rebuilt = 0;
  g_RoomDraw.refreshGuiTransform = [] { ++rebuilt; };
  CallReleasing("display_set_gui_size", {Number(100), Number(50)});
  EXPECT_EQ(rebuilt, 0);
  // From here both setters must call the hook once each, giving 2. The earlier call, made outside
  // the pass, only stored its size.
  g_RoomDraw.inGuiPass = true;
  CallReleasing("display_set_gui_size", {Number(100), Number(50)});
  CallReleasing("display_set_gui_maximise");
  EXPECT_EQ(rebuilt, 2);
}

TEST_F(VexoFunctionsTest, TheApplicationSurfaceSwitchesKeepTheSizeWhenTurnedOff) {
  g_RoomDraw.appSurfaceEnabled = true;
  g_RoomDraw.appSurfaceWidth = 800;
  g_RoomDraw.appSurfaceHeight = 450;
  // 0.4 is not zero yet turns the surface off, so the argument is read as a runtime boolean and
  // not compared with zero.
  CallReleasing("application_surface_enable", {Number(0.4)});
  EXPECT_FALSE(g_RoomDraw.appSurfaceEnabled);
  EXPECT_EQ(g_RoomDraw.savedWidth, 800);
  EXPECT_EQ(CallReleasing("application_surface_is_enabled"), 0);
  // A width changed while the surface is off must not reach savedWidth: switching on leaves the
  // 800 stored by the switch off.
  g_RoomDraw.appSurfaceWidth = 10;
  CallReleasing("application_surface_enable", {Number(1)});
  EXPECT_EQ(g_RoomDraw.savedWidth, 800) << "it was off: nothing to remember";
  EXPECT_EQ(CallReleasing("application_surface_is_enabled"), 1);
  CallReleasing("application_surface_draw_enable", {Number(0)});
  EXPECT_FALSE(g_RoomDraw.appSurfaceDrawn);
}

TEST_F(VexoFunctionsTest, DevicePositionsAnswerForDevicesZeroToNineOnly) {
  // g_InputFrame is not restored by the fixture, so the test zeroes device 3 again at its end.
  g_InputFrame.deviceX[3] = 40;
  g_InputFrame.deviceY[3] = 30;
  // Scales sit at indices 0 and 5 and the translation at 12 and 13, so x becomes x * 0.5 + 10 and
  // y becomes y * 0.5 + 20.
  const float scaleHalf[16] = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 10, 20, 0, 1};
  std::copy(std::begin(scaleHalf), std::end(scaleHalf), g_RoomDraw.guiInverse);
  EXPECT_EQ(CallReleasing("device_mouse_raw_x", {Number(3)}), 40);
  EXPECT_EQ(CallReleasing("Vexo_MouseYRaw", {Number(3)}), 30);
  EXPECT_EQ(CallReleasing("device_mouse_x_to_gui", {Number(3)}), 30) << "40 * 0.5 + 10";
  EXPECT_EQ(CallReleasing("device_mouse_y_to_gui", {Number(3)}), 35) << "30 * 0.5 + 20";
  EXPECT_EQ(CallReleasing("device_mouse_raw_x", {Number(10)}), 0);
  EXPECT_EQ(CallReleasing("device_mouse_raw_y", {Number(-1)}), 0);
  EXPECT_EQ(CallReleasing("device_mouse_x_to_gui", {Number(10)}), -999) << "left undefined";
  float x = 0, y = 0;
  // An odd input is used because 40 maps to a whole number and would hide rounding: 41 * 0.5 + 10
  // is 30.5.
  Display_WindowToGui(41, 31, &x, &y);
  EXPECT_FLOAT_EQ(x, 30.5f) << "no rounding";
  g_InputFrame.deviceX[3] = g_InputFrame.deviceY[3] = 0;
}

TEST_F(VexoFunctionsTest, OsIsPausedHoldsForOneFrameAfterEachDeactivation) {
  std::vector<double> frames;
  // A request alone changes nothing the test reads; the next OS_UpdatePauseEvent turns it into a
  // paused frame and the one after ends it, giving 1, 0, 0.
  OS_RequestPause();
  for (int frame = 0; frame < 3; ++frame) {
    OS_UpdatePauseEvent();
    frames.push_back(CallReleasing("os_is_paused"));
  }
  OS_RequestPause();
  OS_RequestPause();  // deactivated twice before the next frame: still one paused frame
  OS_UpdatePauseEvent();
  frames.push_back(CallReleasing("os_is_paused"));
  OS_UpdatePauseEvent();
  frames.push_back(CallReleasing("os_is_paused"));
  EXPECT_EQ(frames, (std::vector<double>{1, 0, 0, 1, 0}));
  EXPECT_TRUE(debug.Has("Pause event has been registered for this frame\n"));
  EXPECT_TRUE(debug.Has("Pause event has been unregistered\n"));
}

TEST_F(VexoFunctionsTest, NetworkModesZeroToThreeAskTheSystemAndOthersRaise) {
  // Only the kind of the answer is checked, since its value depends on the network of the machine
  // running the test.
  for (double mode : {0.0, 1.0, 2.0, 3.0}) {
    RValue r = CallValueReleasing("os_is_network_connected", {Number(mode)});
    EXPECT_EQ(RValue_Kind(&r), uint32_t(KIND_BOOL)) << mode;
  }
  RValue none = CallValueReleasing("os_is_network_connected");
  EXPECT_EQ(RValue_Kind(&none), uint32_t(KIND_BOOL)) << "no argument is mode 1";
  EXPECT_TRUE(errors.All().empty());
  CallReleasing("os_is_network_connected", {Number(4)});
  EXPECT_EQ(errors.Last(), "os_is_network_connected called with unsupported attempt_connection parameter (4)\n");
}

TEST_F(VexoFunctionsTest, Base64RoundTripsTextAndDecodingStopsAtAZeroByte) {
  // The first text is six bytes in UTF-8, so it encodes to eight characters without padding: bytes
  // are counted, not letters. The last three rows cover two, one and no padding signs.
  const struct {
    const char* text;
    const char* encoded;
  } kCases[] = {{"h\xC3\xA9llo", "aMOpbGxv"}, {"", ""}, {"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"}};
  for (const auto& c : kCases) {
    EXPECT_EQ(TextOf(CallValueReleasing("base64_encode", {Text(c.text)})), c.encoded) << c.text;
    EXPECT_EQ(TextOf(CallValueReleasing("base64_decode", {Text(c.encoded)})), c.text) << c.encoded;
  }
  EXPECT_EQ(TextOf(CallValueReleasing("base64_decode", {Text("YWIAY2Q=")})), "ab") << "\"ab\\0cd\"";
  // Input outside the base64 alphabet decodes to an empty string, still of string kind.
  EXPECT_EQ(TextOf(CallValueReleasing("base64_decode", {Text("!!")})), "");
}

TEST_F(VexoFunctionsTest, UrlOpenTakesSchemesFilesAndRefusesFileUris) {
  WriteFile(Save("notes.txt"), "saved");
  WriteFile(Bundle("manual.txt"), "included");
  // The result alone can't tell the cases apart: a refused file URI and a missing file answer 0
  // just as an opened link does, while an unlisted scheme answers 1 without a message. So each row
  // also gives the recorded command and the error. The first two rows show the clean-up: a
  // backslash becomes a slash, doubled slashes in the path shrink to one, and a quote becomes %22.
  const struct {
    const char* url;
    double result;
    const char* opened;  // the opener's argument vector, or "" when nothing opens
    const char* error;
  } kCases[] = {
      {"https://example.org/a\\b//c", 0, "xdg-open|https://example.org/a/b/c", ""},
      {"HTTP://x.org/q\"r", 0, "xdg-open|HTTP://x.org/q%22r", ""},
      {"mailto:someone@example.org", 0, "xdg-open|mailto:someone@example.org", ""},
      {"ftp://example.org/f", 1, "", ""},
      {"javascript:alert(1)", 1, "", ""},
      {"FiLe:/etc/passwd", 0, "", "file URI protocol not support."},
      {"C:\\games\\readme.txt", 0, "",
       "Protocol missing from URL. Should start with http, https, mailto etc or reference a saved or included file."},
      {"nothing-here.txt", 0, "",
       "Protocol missing from URL. Should start with http, https, mailto etc or reference a saved or included file."},
  };
  for (const auto& c : kCases) {
    // Both records are emptied for each row, so an empty expectation means this call opened
    // nothing or raised nothing.
    Opened().clear();
    errors.Clear();
    EXPECT_EQ(CallReleasing("url_open", {Text(c.url)}), c.result) << c.url;
    EXPECT_EQ(Opened().empty() ? "" : Opened()[0], std::string(c.opened)) << c.url;
    EXPECT_EQ(errors.Last(), c.error) << c.url;
  }
  Opened().clear();
  EXPECT_EQ(CallReleasing("url_open", {Text("notes.txt")}), 0);
  EXPECT_EQ(CallReleasing("url_open_ext", {Text("manual.txt"), Text("_blank")}), 0);
  EXPECT_EQ(Opened(), (std::vector<std::string>{"xdg-open|file://" + Save("notes.txt"),
                                                "xdg-open|file://" + Bundle("manual.txt")}));
  errors.Clear();
  CallReleasing("url_open", {Number(3)});
  EXPECT_EQ(errors.Last(), "Illegal argument type");
  CallReleasing("url_open", {Text("a"), Text("b")});
  EXPECT_EQ(errors.Last(), "Illegal argument count");
}

TEST_F(VexoFunctionsTest, OsInfoCarriesAnApplicationDigestOfTheMachineId) {
  const std::string idFile = Root() + "/machine-id", missingFile = Root() + "/missing";
  WriteFile(idFile, "0123456789abcdef0123456789abcdef\n");
  const char* savedPath = g_OsMachineIdPath;
  // The global only borrows the string's buffer, so the old path has to be back before idFile and
  // missingFile go out of scope.
  g_OsMachineIdPath = idFile.c_str();
  const double map = CallReleasing("os_get_info");
  ASSERT_GE(map, 0);
  CDS_Map* info = DS_FindMap(int32_t(map));
  ASSERT_NE(info, nullptr);
  // The key is released right after the lookup; the entry returned still belongs to the map, and
  // is null when the key is absent.
  auto member = [&](const char* key) {
    RValue k = Text(key);
    CDS_MapEntry* e = info->Find(&k);
    RValue_FreeIfRef(&k);
    return e;
  };
  ASSERT_NE(member("udid"), nullptr);
  const std::string udid = RValue_AsStringOrEmpty(&member("udid")->value);
  EXPECT_EQ(udid.size(), 40u);
  // The id file repeats this half twice, so finding neither copy covers both halves of the raw id.
  EXPECT_EQ(udid.find("0123456789abcdef"), std::string::npos) << "never the raw id";
  ASSERT_NE(member("is64bit"), nullptr);
  EXPECT_EQ(member("is64bit")->value.real, 1);
  // The machine id file is unchanged here, so a different result can only come from gameId. It is
  // put back at once because the header is global.
  g_WadHeader.gameId += 1;
  char other[64];
  OS_MachineId(other, sizeof other);
  g_WadHeader.gameId -= 1;
  EXPECT_NE(udid, other) << "another game sees another id";
  g_OsMachineIdPath = missingFile.c_str();
  char missing[64];
  OS_MachineId(missing, sizeof missing);
  EXPECT_STREQ(missing, "NOT SUPPORTED");
  g_OsMachineIdPath = savedPath;
  // The map that os_get_info made stays in the map table until it is destroyed by its index, so
  // info and its entries must not be used after this.
  DS_MapDestroyIndex(int32_t(map));
}

}  // namespace
