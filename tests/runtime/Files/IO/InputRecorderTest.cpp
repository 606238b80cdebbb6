// The input recorder of the pwt_* built-ins and the raw input file of the command line: frame
// blocks by flags, the random generator's state carried in the header, the refusals and their
// messages, the end of a playback posting its one event, bad recordings refused, and raw records
// replacing the frame state.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "runtime/Files/Base/Random.h"
#include "runtime/Files/Buffer/BufferTypes.h"
#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/IO/AsyncEventList.h"
#include "runtime/Files/IO/IOTestSupport.h"
#include "runtime/Files/IO/InputRecordFile.h"
#include "runtime/Files/IO/InputRecorder.h"
#include "runtime/Files/IO/InputReplayClock.h"
#include "runtime/Files/IO/InputSeams.h"
#include "runtime/Files/IO/InputState.h"
#include "runtime/Files/IO/InputStep.h"
#include "runtime/Files/Code/ValueTestSupport.h"
#include "runtime/Files/Graphics/Graphics_Window.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Sound/Audio_Main.h"
#include "runtime/Files/Sound/KVOpenAL/ALDevice.h"
#include "runtime/Platform/Timing.h"
#include "runtime/Win32/CommandLine.h"
#include "tests/support/FileBytes.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kHeaderBytes = 22 * 4 + 2;  // the numbers, then the null text "\x04" and its end

class InputRecorderTest : public io_test::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    Buffer_InitLocks();
    InputRecorder_Reset();
    std::memset(&g_InputFrame, 0, sizeof g_InputFrame);
  }
  void TearDown() override {
    InputRecorder_Reset();
    InputRecordFile_Close();
    g_InputHooks = InputHooks{};
    g_LaunchSettings.recordFile = g_LaunchSettings.playbackFile = nullptr;
    AsyncList_Shutdown();
    Buffer_DeleteAll();
    std::memset(&g_InputFrame, 0, sizeof g_InputFrame);
    SandboxTest::TearDown();
  }

  // The saved recording, inflated.
  std::vector<uint8_t> Inflated(const std::string& name) const {
    const std::string packedRead = test_files::ReadFile(Save(name));
    std::vector<uint8_t> packed(packedRead.begin(), packedRead.end());
    EXPECT_FALSE(packed.empty()) << name;
    IBuffer buffer;
    buffer.InitOverMemory(packed.data(), int32_t(packed.size()), buffer_grow, 1, false);
    buffer.RaiseUsedSize(int64_t(packed.size()));
    int32_t length = 0;
    uint8_t* bytes = buffer.Decompress(&length);
    std::vector<uint8_t> out(bytes, bytes + length);
    KV_FREE(bytes);
    return out;
  }
  // Writes a recording file of these bytes, compressed, into the save area.
  void WriteRecording(const std::string& name, const std::vector<uint8_t>& bytes) const {
    IBuffer buffer;
    std::vector<uint8_t> copy(bytes);
    buffer.InitOverMemory(copy.data(), int32_t(copy.size()), buffer_grow, 1, false);
    buffer.RaiseUsedSize(int64_t(copy.size()));
    int32_t length = 0;
    uint8_t* packed = buffer.Compress(0, int32_t(copy.size()), &length);
    std::ofstream(Save(name), std::ios::binary).write(reinterpret_cast<char*>(packed), length);
    KV_FREE(packed);
  }
  // Records `frames` frames under `flags`, each frame's state from `fill(frame)`, and saves.
  template <typename Fill>
  void Record(int32_t flags, int32_t frames, const std::string& name, Fill fill) {
    InputRecorder_StartRecording(flags);
    for (int32_t f = 0; f < frames; ++f) {
      fill(f);
      InputRecorder_Frame();
    }
    InputRecorder_Save(name.c_str());
  }
  static void Fill(int32_t f) {
    std::memset(&g_InputFrame, 0, sizeof g_InputFrame);
    for (int32_t d = 0; d < IO_DEVICE_COUNT; ++d) {
      g_InputFrame.deviceX[d] = 100 * f + d;
      g_InputFrame.deviceY[d] = -d;
      g_InputFrame.buttonHeld[d][0] = uint8_t(d % 2);
      g_InputFrame.buttonPressed[d][4] = 1;
      g_InputFrame.wheelDown[d] = 1;
    }
    g_InputFrame.keyHeld[int{'K'}] = 1;
    g_InputFrame.keyReleased[255] = 1;
    g_InputFrame.lastKey = 'K';
    g_InputFrame.currentKey = 'K' + f;
  }
  // Delivers the asynchronous list; the "type" of each system event (75) delivered.
  static std::vector<std::string> SystemEvents() {
    static std::vector<std::string> types;
    types.clear();
    AsyncEvent_Deliver(
        [](int32_t number, void*) {
          if (number != 75) return;
          CDS_Map* map = DS_FindMap(g_AsyncLoad);
          value_test::Value key = value_test::String("type");
          CDS_MapEntry* entry = map ? map->Find(&key.v) : nullptr;
          types.push_back(entry ? value_test::TextOf(&entry->value) : "<none>");
        },
        nullptr);
    return types;
  }
};

struct FlagsCase {
  int32_t flags;
  int32_t valuesPerFrame;
  int32_t devicesBack;  // devices whose state comes back
  bool keyboardBack;
};

TEST_F(InputRecorderTest, FlagsChooseTheFrameBlockAndPlaybackRestoresIt) {
  const FlagsCase cases[] = {
      {5, 21 + 773, 1, true},
      {2, 210, 10, false},
      {3, 210, 10, false},  // all devices win over device 0 alone
      {4, 773, 0, true},
  };
  for (const FlagsCase& c : cases) {
    SCOPED_TRACE("flags " + std::to_string(c.flags));
    Record(c.flags, 3, "flags.rec", Fill);
    const std::vector<uint8_t> bytes = Inflated("flags.rec");
    ASSERT_EQ(bytes.size(), size_t(kHeaderBytes + 3 * 4 * c.valuesPerFrame)) << debug.text;
    EXPECT_EQ(InputRecorder_FrameValues(c.flags), c.valuesPerFrame);
    int32_t frameCount = 0;
    std::memcpy(&frameCount, bytes.data() + 20 * 4, 4);
    EXPECT_EQ(frameCount, 3) << "filled in on save";

    ASSERT_TRUE(InputRecorder_Load("flags.rec"));
    InputRecorder_StartPlayback();
    for (int32_t f = 0; f < 3; ++f) {
      std::memset(&g_InputFrame, 0, sizeof g_InputFrame);
      InputRecorder_Frame();
      for (int32_t d = 0; d < IO_DEVICE_COUNT; ++d) {
        const bool back = d < c.devicesBack;
        EXPECT_EQ(g_InputFrame.deviceX[d], back ? 100 * f + d : 0) << "device " << d;
        EXPECT_EQ(g_InputFrame.buttonHeld[d][0], back ? d % 2 : 0) << "device " << d;
        EXPECT_EQ(g_InputFrame.buttonPressed[d][4], back ? 1 : 0) << "device " << d;
        EXPECT_EQ(g_InputFrame.wheelDown[d], back ? 1 : 0) << "device " << d;
      }
      if (c.devicesBack > 0) {
        EXPECT_EQ(g_InputFrame.mouseX, 100 * f) << "the mouse is device 0";
      }
      EXPECT_EQ(g_InputFrame.keyHeld[int{'K'}], c.keyboardBack ? 1 : 0);
      EXPECT_EQ(g_InputFrame.keyReleased[255], c.keyboardBack ? 1 : 0);
      EXPECT_EQ(g_InputFrame.currentKey, c.keyboardBack ? 'K' + f : 0);
    }
    InputRecorder_Frame();
    EXPECT_FALSE(g_InputRecorder.playing);
    SystemEvents();
  }
}

TEST_F(InputRecorderTest, LoadingRestoresTheRandomGeneratorSoTheSameNumbersFollow) {
  Random_SetSeed(4711);
  Random_Next();
  RandomState before{};
  Random_SaveState(&before);
  InputRecorder_StartRecording(1);
  std::vector<uint32_t> drawn;
  for (int i = 0; i < 5; ++i) drawn.push_back(Random_Next());
  for (int i = 0; i < 2; ++i) InputRecorder_Frame();
  InputRecorder_Save("random.rec");

  const std::vector<uint8_t> bytes = Inflated("random.rec");
  uint32_t seed = 0, index = 0, word0 = 0;
  std::memcpy(&seed, bytes.data() + 4, 4);
  std::memcpy(&index, bytes.data() + 8, 4);
  std::memcpy(&word0, bytes.data() + 12, 4);
  EXPECT_EQ(seed, 4711u);
  EXPECT_EQ(index, uint32_t(before.index));
  EXPECT_EQ(word0, before.state[0]) << "the state as the recording began";

  Random_SetSeed(1);
  ASSERT_TRUE(InputRecorder_Load("random.rec"));
  EXPECT_EQ(Random_GetSeed(), 4711u);
  std::vector<uint32_t> replayed;
  for (int i = 0; i < 5; ++i) replayed.push_back(Random_Next());
  EXPECT_EQ(replayed, drawn);
  EXPECT_TRUE(debug.Has("Found input playback of 2 frames \n")) << debug.text;
}

TEST_F(InputRecorderTest, RefusalsPrintTheirMessagesAndChangeNothing) {
  Record(1, 1, "one.rec", Fill);
  ASSERT_TRUE(InputRecorder_Load("one.rec"));
  InputRecorder_StartPlayback();
  InputRecorder_StartPlayback();
  EXPECT_TRUE(debug.Has("Input already playing back\n"));
  InputRecorder_StartRecording(1);
  EXPECT_TRUE(debug.Has("Input already playing back, can't record\n"));
  EXPECT_EQ(g_InputRecorder.recordBuffer, -1);
  InputRecorder_Frame();
  InputRecorder_Frame();
  ASSERT_FALSE(g_InputRecorder.playing);

  InputRecorder_StartRecording(1);
  InputRecorder_StartRecording(1);
  EXPECT_TRUE(debug.Has("Input already recording, can't record\n"));
  InputRecorder_StartPlayback();
  EXPECT_TRUE(debug.Has("Input already recording, can't playback\n"));
  EXPECT_FALSE(g_InputRecorder.playing);
  InputRecorder_Save("two.rec");
  InputRecorder_Save("two.rec");
  EXPECT_TRUE(debug.Has("Unable to find RecordBuffer, can't save recording\n"));
  InputRecorder_RecordFrame();
  EXPECT_TRUE(debug.Has("Not recording, can't record frame\n"));

  // Another version: both numbers, and nothing is read or played.
  std::vector<uint8_t> other = Inflated("one.rec");
  other[0] = 7;
  other[1] = other[2] = other[3] = 0;
  WriteRecording("other.rec", other);
  EXPECT_FALSE(InputRecorder_Load("other.rec"));
  EXPECT_TRUE(debug.Has("Version mismatch in input playback 7 to 20817 \n")) << debug.text;
  EXPECT_EQ(g_InputRecorder.playBuffer, -1);
  EXPECT_FALSE(g_InputRecorder.playing);
}

TEST_F(InputRecorderTest, TheEndOfTheDataPostsReplayPlaybackStoppedOnce) {
  Record(5, 2, "end.rec", Fill);
  ASSERT_TRUE(InputRecorder_Load("end.rec"));
  InputRecorder_StartPlayback();
  for (int i = 0; i < 2; ++i) InputRecorder_Frame();
  EXPECT_TRUE(SystemEvents().empty());
  EXPECT_TRUE(g_InputRecorder.playing);
  for (int i = 0; i < 5; ++i) InputRecorder_Frame();
  EXPECT_EQ(SystemEvents(), std::vector<std::string>{"ReplayPlaybackStopped"});
  EXPECT_TRUE(debug.Has("Ending playback as we have reached the end of the buffer")) << debug.text;
  EXPECT_TRUE(SystemEvents().empty());
}

TEST_F(InputRecorderTest, ABadRecordingIsRefusedAndLeavesTheRecorderIdle) {
  Record(5, 2, "good.rec", Fill);
  std::vector<uint8_t> good = Inflated("good.rec");
  std::vector<uint8_t> claims = good;
  claims[20 * 4] = 200;  // 200 frames claimed, two present
  std::vector<uint8_t> shortHeader(good.begin(), good.begin() + 40);
  WriteRecording("claims.rec", claims);
  WriteRecording("short.rec", shortHeader);
  std::ofstream(Save("garbage.rec"), std::ios::binary) << "not a compressed stream at all";
  for (const char* name : {"claims.rec", "short.rec", "garbage.rec", "missing.rec"}) {
    SCOPED_TRACE(name);
    debug.text.clear();
    EXPECT_FALSE(InputRecorder_Load(name));
    EXPECT_TRUE(debug.Has(std::string("Unable to load file unable to playback input ") + name)) << debug.text;
    EXPECT_EQ(g_InputRecorder.playBuffer, -1);
    EXPECT_FALSE(g_InputRecorder.playing);
  }
  // Inflating stops at the limit: a stream of more is no recording.
  std::vector<uint8_t> zeros(4096, 0);
  IBuffer plain;
  plain.InitOverMemory(zeros.data(), int32_t(zeros.size()), buffer_grow, 1, false);
  plain.RaiseUsedSize(4096);
  int32_t length = 0;
  uint8_t* packed = plain.Compress(0, 4096, &length);
  IBuffer stream;
  stream.InitOverMemory(packed, length, buffer_grow, 1, true);
  stream.RaiseUsedSize(length);
  int32_t out = 0;
  EXPECT_EQ(stream.Decompress(&out, 4095), nullptr);
  uint8_t* whole = stream.Decompress(&out, 4096);
  EXPECT_EQ(out, 4096);
  KV_FREE(whole);
}

TEST_F(InputRecorderTest, ASavedRecordingReplacesTheOldOneThroughATemporaryFile) {
  Record(1, 1, "keep.rec", Fill);
  const std::vector<uint8_t> first = Inflated("keep.rec");
  Record(5, 4, "keep.rec", Fill);
  EXPECT_EQ(Inflated("keep.rec").size(), size_t(kHeaderBytes + 4 * 4 * 794));
  for (const auto& entry : fs::directory_iterator(Save(""))) {
    const std::string file = entry.path().filename().string();
    EXPECT_TRUE(file == "keep.rec") << "left behind: " << file;
  }
  EXPECT_EQ(first.size(), size_t(kHeaderBytes + 4 * 21));
  // A name the save area refuses: said so, the buffer let go, the recorder idle.
  Record(1, 1, Outside("x.rec"), Fill);
  EXPECT_TRUE(debug.Has("Unable to save input playback " + Outside("x.rec"))) << debug.text;
  EXPECT_FALSE(fs::exists(Outside("x.rec")));
  EXPECT_EQ(g_InputRecorder.recordBuffer, -1);
  EXPECT_FALSE(g_InputRecorder.recording);
}

// --- The raw file of the command line ------------------------------------------------------------

TEST_F(InputRecorderTest, ARawRecordFileReplaysFrameByFrameAndAShortOneLeavesTheClearedState) {
  g_InputHooks.playbackFrame = InputRecordFile_PlayFrame;
  g_InputHooks.recordFileFrame = InputRecordFile_RecordFrame;
  char name[] = "raw.rec";
  g_LaunchSettings.recordFile = name;
  InputRecordFile_Open();
  g_LaunchSettings.recordFile = nullptr;
  for (int32_t f = 0; f < 2; ++f) {
    Fill(f);
    g_InputFrame.keyboardString[0] = 'a' + uint32_t(f);
    g_InputFrame.mouseX = 300 + f;
    InputRecordFile_RecordFrame();
  }
  InputRecordFile_Close();
  EXPECT_EQ(fs::file_size(Save("raw.rec")), uintmax_t(2 * IO_RAW_RECORD_SIZE));

  g_LaunchSettings.playbackFile = name;
  InputRecordFile_Open();
  for (int32_t f = 0; f < 2; ++f) {
    std::memset(&g_InputFrame, 0, sizeof g_InputFrame);
    IO_Update();
    EXPECT_EQ(g_InputFrame.keyboardString[0], 'a' + uint32_t(f));
    EXPECT_EQ(g_InputFrame.currentKey, 'K' + f);
    EXPECT_EQ(g_InputFrame.mouseX, 300 + f);
    EXPECT_EQ(g_InputFrame.deviceX[0], 300 + f) << "device 0 mirrors the mouse";
    EXPECT_EQ(g_InputFrame.buttonPressed[9][4], 1);
  }
  // At the end nothing is read: the frame keeps what the step cleared, and the latch stays off.
  g_InputMessage.keyPressed[int{'Q'}] = 1;
  IO_Update();
  EXPECT_EQ(g_InputFrame.buttonPressed[9][4], 0);
  EXPECT_EQ(g_InputFrame.keyPressed[int{'Q'}], 0);
  EXPECT_EQ(g_InputFrame.keyHeld[int{'K'}], 1) << "held flags are kept";
  InputRecordFile_Close();

  // A file shorter than one record gives nothing from the first frame on.
  std::ofstream(Save("short.raw"), std::ios::binary) << std::string(100, '\x7f');
  char shortName[] = "short.raw";
  g_LaunchSettings.playbackFile = shortName;
  InputRecordFile_Open();
  Fill(0);
  IO_Update();
  EXPECT_EQ(g_InputFrame.buttonPressed[3][4], 0);
  EXPECT_EQ(g_InputFrame.keyReleased[255], 0);
  EXPECT_EQ(g_InputFrame.lastKey, 'K') << "as the step left it";
  g_LaunchSettings.playbackFile = nullptr;
}

// A replay stands in for the window whose input it recorded: while the playback file is open the
// game sees its window focused, even with no window at all; recording leaves the focus to the
// real window, and closing the file gives it back.
TEST_F(InputRecorderTest, WhileAFilePlaysBackTheGameSeesItsWindowFocused) {
  char name[] = "focus.rec";
  ASSERT_FALSE(Window_HasFocus()) << "no window here";
  struct Case {
    const char* what;
    char** option;
    bool focused;
  };
  for (const Case& c : {Case{"record", &g_LaunchSettings.recordFile, false},
                        Case{"playback", &g_LaunchSettings.playbackFile, true}}) {
    SCOPED_TRACE(c.what);
    *c.option = name;
    InputRecordFile_Open();
    EXPECT_EQ(InputRecordFile_Playing(), c.focused);
    EXPECT_EQ(Window_HasFocus(), c.focused);
    InputRecordFile_Close();
    EXPECT_FALSE(Window_HasFocus());
    *c.option = nullptr;
  }
}

// A run whose input is recorded or replayed keeps a clock of frames: each turn one step of the
// room's speed (60 a second without a room), the game's and the audio's clocks on it, however
// long the turn took; closing the file gives the timer back. A clock replaced before is kept.
TEST_F(InputRecorderTest, ARawFileRunsTheGameOnAClockOfFramesUntilItCloses) {
  const uint8_t timing = g_TimingEnabled;
  g_TimingEnabled = 0;  // unpaced: the turns do not wait for the wall clock
  char name[] = "clock.rec";
  for (bool playback : {false, true}) {
    SCOPED_TRACE(playback ? "playback" : "record");
    (playback ? g_LaunchSettings.playbackFile : g_LaunchSettings.recordFile) = name;
    InputRecordFile_Open();
    ASSERT_TRUE(InputReplayClock_Running());
    EXPECT_EQ(g_TickClock.now(), 0);
    for (int32_t turn = 0; turn < 3; ++turn) InputReplayClock_NextTurn();
    EXPECT_EQ(g_TickClock.now(), 50000) << "three steps of 1/60 s, kept exact";
    EXPECT_EQ(g_AudioClock(), 50000);
    EXPECT_TRUE(g_ALNullDeviceOnMainThread) << "the mix follows the stepped clock, not a thread's sleep";
    InputRecordFile_Close();
    EXPECT_FALSE(InputReplayClock_Running());
    EXPECT_EQ(g_TickClock.now, Timing_Time);
    EXPECT_EQ(g_AudioClock, Timing_Time);
    EXPECT_FALSE(g_ALNullDeviceOnMainThread);
    g_LaunchSettings.recordFile = g_LaunchSettings.playbackFile = nullptr;
  }

  // A test's own clock stays what it is.
  g_TickClock.now = [] { return int64_t(777); };
  g_LaunchSettings.recordFile = name;
  InputRecordFile_Open();
  EXPECT_FALSE(InputReplayClock_Running());
  InputReplayClock_NextTurn();
  EXPECT_EQ(g_TickClock.now(), 777);
  InputRecordFile_Close();
  EXPECT_EQ(g_TickClock.now(), 777);
  g_TickClock.now = Timing_Time;
  g_LaunchSettings.recordFile = nullptr;
  g_TimingEnabled = timing;
}

}  // namespace
