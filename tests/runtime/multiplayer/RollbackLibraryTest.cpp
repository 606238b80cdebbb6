// The session library on its own, over a fake listener whose "game state" is one counter: the
// checksum, the ring of 22 saved frames, the sync test's re-run and comparison, the backends'
// result codes and events, and the environment switches of the log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/multiplayer/lib/RollbackLog.h"
#include "runtime/multiplayer/lib/SinglePlayerBackend.h"
#include "runtime/multiplayer/lib/Sync.h"
#include "runtime/multiplayer/lib/SyncTestBackend.h"

using namespace Rollback;

namespace {

// The state is the counter as 4 bytes; a frame adds the first player's input byte, and `drift`
// is added on every re-run (a game that is not deterministic).
class FakeListener : public SessionListener {
 public:
  // The whole saved image is the counter, so two runs of a frame match exactly when they end on
  // the same number.
  bool SaveState(std::vector<uint8_t>* state, std::vector<int32_t>* ids) override {
    state->assign(reinterpret_cast<const uint8_t*>(&counter), reinterpret_cast<const uint8_t*>(&counter) + 4);
    ids->assign({0});
    return true;
  }
  // Returning false declines compression; LoadState still expects the plain 4 bytes.
  bool CompressState(const uint8_t*, int32_t, std::vector<uint8_t>*) override { return false; }
  bool LoadState(const uint8_t* state, int32_t length, const std::vector<int32_t>&) override {
    EXPECT_EQ(length, 4);
    std::memcpy(&counter, state, 4);
    ++loads;
    return true;
  }
  bool DecompressState(const uint8_t*, int32_t, std::vector<uint8_t>*) override { return false; }
  bool LogState(const char* name, const uint8_t*, int32_t) override {
    logged.push_back(name);
    return false;
  }
  bool DiffStates(const uint8_t*, int32_t, const uint8_t*, int32_t) override {
    ++diffs;
    return true;
  }
  // The sync test calls this to repeat a frame. It goes through Simulate again, which calls back
  // into backend->AdvanceFrame, so the backend has to tell a re-run from a first run or the two
  // would call each other without end. Only this path adds drift, so any nonzero drift makes the
  // second result differ.
  bool AdvanceFrame() override {
    ++reruns;
    return Simulate(drift);
  }
  bool OnEvent(const SessionEvent& event) override {
    events.push_back(event);
    return true;
  }
  bool AvatarsReady() override { return true; }
  void OnDesync(const char* text) override { desyncs.push_back(text); }

  // One frame of the game through the backend, as the frame step runs it.
  bool Simulate(int32_t extra = 0) {
    // Eight bytes bound inputSize * players; a test with larger sizes needs a larger array.
    uint8_t inputs[8] = {};
    if (backend->SyncInput(inputs, inputSize * players, nullptr) != 0) return false;
    lastInputs.assign(inputs, inputs + inputSize * players);
    // The extra 1 makes the state change even when the input is zero. With an input of 3 a frame
    // adds 4.
    counter += inputs[0] + extra + 1;
    // This comes last, because the backend saves the state as the finished frame left it.
    backend->AdvanceFrame();
    return true;
  }

  // Not owned. The backend takes the listener in its constructor, so a test sets this pointer
  // afterwards, and must do so before the first Simulate.
  Backend* backend = nullptr;
  int32_t inputSize = 1;
  int32_t players = 1;
  int32_t counter = 0;
  int32_t drift = 0;
  int loads = 0, reruns = 0, diffs = 0;
  std::vector<uint8_t> lastInputs;
  std::vector<std::string> logged, desyncs;
  std::vector<SessionEvent> events;
};

TEST(RollbackLibraryTest, FletcherChecksumOfKnownBlocks) {
  struct Case {
    std::string bytes;
    uint32_t checksum;
  };
  // The empty block shows the starting value of the sums. "abc" has an odd length, so it also
  // covers a last byte that has no partner to form a 16-bit word.
  const Case cases[] = {{"", 0xFFFFFFFFu}, {"abc", 0xC52562C4u}};
  for (const Case& c : cases) {
    EXPECT_EQ(Rollback_Fletcher32(reinterpret_cast<const uint8_t*>(c.bytes.data()), int32_t(c.bytes.size())),
              c.checksum)
        << '"' << c.bytes << '"';
  }
  // Long blocks are reduced every 360 words: the same bytes always give the same sum, and one
  // changed byte changes it.
  std::vector<uint8_t> block(2000, 0xA5);
  const uint32_t first = Rollback_Fletcher32(block.data(), 2000);
  EXPECT_EQ(first, Rollback_Fletcher32(block.data(), 2000));
  // 2000 bytes are 1000 words, summed in runs of 360, 360 and 280. Byte 1500 lies in word 750,
  // inside the last run, so the change is made after two reductions.
  block[1500] ^= 1;
  EXPECT_NE(first, Rollback_Fletcher32(block.data(), 2000));
}

TEST(RollbackLibraryTest, TheRingKeepsTwentyTwoFramesAndLoadsThemBack) {
  FakeListener listener;
  Sync sync;
  SyncConfig config;
  config.listener = &listener;
  sync.Init(config);
  sync.SaveCurrentFrame();  // frame 0 holds counter 0
  for (int32_t f = 1; f <= 21; ++f) {
    // The counter is set before IncrementFrame because that call saves the state of the frame it
    // moves to; frame f therefore holds f * 10.
    listener.counter = f * 10;
    sync.IncrementFrame();
  }
  // Frames 0 to 21 fill the 22 slots exactly, so nothing has been overwritten yet.
  EXPECT_EQ(sync.FrameCount(), 21);
  EXPECT_EQ(sync.GetLastSavedFrame().frame, 21);
  sync.LoadFrame(5);
  EXPECT_EQ(listener.counter, 50);
  // Loading also moves the frame count back, so the next increment continues from the loaded
  // frame.
  EXPECT_EQ(sync.FrameCount(), 5);
  sync.LoadFrame(0);
  EXPECT_EQ(listener.counter, 0);
  // Frame 22 takes frame 0's slot: frame 0 is gone from the ring.
  for (int32_t f = 1; f <= 22; ++f) sync.IncrementFrame();
  // The slot now holds frame 22, and the stored number no longer matches the requested 0. The
  // death check runs in a child process, so the abort does not end the test program.
  EXPECT_DEATH(sync.LoadFrame(0), "Assertion: state->frame == frame");
}

TEST(RollbackLibraryTest, TheSyncTestReRunsEveryFrameFromTheOneBefore) {
  FakeListener listener;
  SyncTestBackend backend(&listener, 1, 1, false, false);
  listener.backend = &backend;
  EXPECT_EQ(backend.AddLocalInput(0, nullptr, 0), RESULT_NOT_RUNNING) << "before the first poll";
  backend.Poll();
  ASSERT_EQ(listener.events.size(), 1u);
  EXPECT_EQ(listener.events[0].type, EVENT_RUNNING);
  const uint8_t input = 3;
  for (int frame = 1; frame <= 30; ++frame) {
    ASSERT_EQ(backend.AddLocalInput(0, &input, 1), RESULT_OK);
    listener.Simulate();
    // A first run adds 3 + 1 = 4. Had the re-run started from the finished state and not from the
    // one before, each frame would add 8.
    EXPECT_EQ(listener.counter, 4 * frame) << "the re-run leaves the state the first run made";
  }
  EXPECT_EQ(listener.reruns, 30);
  EXPECT_EQ(listener.loads, 30);
  EXPECT_TRUE(listener.desyncs.empty());
  // Frames are counted from 0, so after 30 frames the last confirmed one is 29.
  EXPECT_EQ(backend.GetConfirmedFrame(), 29);
  EXPECT_EQ(backend.SyncState().FrameCount(), 30);
}

TEST(RollbackLibraryTest, AReRunThatDiffersIsLoggedDiffedAndReported) {
  FakeListener listener;
  SyncTestBackend backend(&listener, 1, 1, false, false);
  listener.backend = &backend;
  // With no input added, the first run ends at 1 and the re-run at 2, so frame 1 already fails.
  listener.drift = 1;
  backend.Poll();
  // Capturing has to begin before Simulate, since the mismatch is found and written to stderr
  // inside that call.
  testing::internal::CaptureStderr();
  listener.Simulate();
  const std::string stderrText = testing::internal::GetCapturedStderr();
  ASSERT_EQ(listener.desyncs.size(), 1u);
  // Only the beginning is compared; the checksums that follow are left open.
  EXPECT_EQ(listener.desyncs[0].rfind("Checksum for frame 1 does not match saved (", 0), 0u) << listener.desyncs[0];
  EXPECT_NE(stderrText.find(listener.desyncs[0]), std::string::npos);
  EXPECT_EQ(listener.logged, (std::vector<std::string>{"state-original.log", "state-rollback.log"}));
  EXPECT_EQ(listener.diffs, 1);
}

TEST(RollbackLibraryTest, FramesAroundAConfirmedRoomChangeAreNotCompared) {
  FakeListener listener;
  SyncTestBackend backend(&listener, 1, 1, false, false);
  listener.backend = &backend;
  backend.Poll();
  listener.Simulate();
  listener.Simulate();
  ASSERT_EQ(listener.reruns, 2);
  // The confirmed change at count 2 exempts the frames that start from counts 2 and 3. The frame
  // starting from count 4 is re-run again, and there the drift shows.
  ASSERT_EQ(backend.SyncOnFrame(true), RESULT_OK);  // at frame count 2
  listener.drift = 1;                               // would fail any comparison
  listener.Simulate();                              // previous count 2
  listener.Simulate();                              // previous count 3
  EXPECT_EQ(listener.reruns, 2);
  EXPECT_TRUE(listener.desyncs.empty());
  listener.Simulate();
  EXPECT_EQ(listener.reruns, 3);
  EXPECT_EQ(listener.desyncs.size(), 1u);
}

TEST(RollbackLibraryTest, RandomInputFillsTheOtherPlayersAndTheReRunReusesIt) {
  FakeListener listener;
  listener.players = 2;
  SyncTestBackend backend(&listener, 2, 1, false, false);
  listener.backend = &backend;
  backend.Poll();
  // A fixed seed makes the generated bytes the same on each run of the test.
  std::srand(7);
  std::vector<uint8_t> seen;
  for (int frame = 0; frame < 16; ++frame) {
    listener.Simulate();
    ASSERT_EQ(listener.lastInputs.size(), 2u);
    EXPECT_EQ(listener.lastInputs[0], 0) << "the own player's bytes are its own";
    // When Simulate returns, the nested re-run has assigned lastInputs last, so these are the
    // bytes the re-run received.
    seen.push_back(listener.lastInputs[1]);
  }
  EXPECT_TRUE(listener.desyncs.empty()) << "the re-run reads the bytes the first run had";
  EXPECT_NE(std::count(seen.begin(), seen.end(), seen[0]), 16) << "player 1's bytes are random";
}

TEST(RollbackLibraryTest, BackendResultCodes) {
  FakeListener listener;
  SinglePlayerBackend single(&listener, false, false);
  // The last flag turns preferences on here and off for the single-player backend, which is why
  // the same kind of call is accepted by one and refused by the other.
  SyncTestBackend sync(&listener, 2, 1, false, true);
  int32_t handle = -1;
  struct Case {
    const char* what;
    int32_t code, expected;
  };
  // One byte over the limit, so a single array serves both the refused length of 801 and the
  // accepted 800.
  const uint8_t big[kPrefsBytes + 1] = {};
  // The calls run while the array is being filled, and a braced list is evaluated from top to
  // bottom. Rows therefore depend on those above them: SetReady is refused before the preferences
  // are sent and accepted after, so reordering them changes the results.
  const Case cases[] = {
      {"single: player 1", single.AddPlayer({0, 1}, &handle), RESULT_OK},
      {"single: player 2", single.AddPlayer({1, 2}, &handle), RESULT_PLAYER_OUT_OF_RANGE},
      {"single: input before running", single.AddLocalInput(0, big, 1), RESULT_NOT_RUNNING},
      {"single: frame delay", single.SetFrameDelay(2), RESULT_UNSUPPORTED},
      {"single: random input", single.SetRandomInput(true), RESULT_UNSUPPORTED},
      {"single: extra latency", single.SetExtraLatency(1), RESULT_UNSUPPORTED},
      {"single: prefs for a player", single.SetPlayerPrefsFor(big, 1, 0), RESULT_UNSUPPORTED},
      {"single: prefs not in use", single.SetPlayerPrefs(big, 1), RESULT_NOT_ALLOWED},
      {"single: sync on frame", single.SyncOnFrame(true), RESULT_OK},
      {"single: confirmed before a frame", single.GetConfirmedFrame(), -1},
      {"sync: player 2 of 2", sync.AddPlayer({1, 2}, &handle), RESULT_OK},
      {"sync: player 3 of 2", sync.AddPlayer({1, 3}, &handle), RESULT_PLAYER_OUT_OF_RANGE},
      {"sync: ready before prefs", sync.SetReady(), RESULT_NOT_ALLOWED},
      {"sync: prefs of 801 bytes", sync.SetPlayerPrefsFor(big, kPrefsBytes + 1, 1), RESULT_PREFS_TOO_LONG},
      {"sync: prefs of 800 bytes", sync.SetPlayerPrefsFor(big, kPrefsBytes, 1), RESULT_OK},
      {"sync: ready after prefs", sync.SetReady(), RESULT_OK},
      {"sync: frame delay", sync.SetFrameDelay(1), RESULT_UNSUPPORTED},
  };
  for (const Case& c : cases) EXPECT_EQ(c.code, c.expected) << c.what;
  // Player numbers start at 1 and handles at 0, so player 2 gets handle 1. The refused player 3
  // that follows leaves the handle alone.
  EXPECT_EQ(handle, 1);
  // Of all the rows only the accepted 800 bytes raise an event; it carries the length as its
  // value.
  ASSERT_EQ(listener.events.size(), 1u);
  EXPECT_EQ(listener.events[0].type, EVENT_PREFERENCES);
  EXPECT_EQ(listener.events[0].player, 1);
  EXPECT_EQ(listener.events[0].value, kPrefsBytes);
  sync.Poll();
  EXPECT_EQ(listener.events.back().type, EVENT_RUNNING) << "ready with its preferences sent, it starts";
  EXPECT_EQ(sync.SetPlayerPrefs(big, 1), RESULT_NOT_ALLOWED) << "not once running";
}

TEST(RollbackLibraryTest, SinglePlayerInputsCombineWithinAFrameAndClearAfterIt) {
  FakeListener listener;
  SinglePlayerBackend single(&listener, true, false);
  single.Poll();
  EXPECT_TRUE(listener.events.empty()) << "a manual start waits for ready";
  EXPECT_EQ(single.SetReady(), RESULT_OK);
  single.Poll();
  ASSERT_EQ(listener.events.size(), 1u);
  const uint8_t a[2] = {0x01, 0x10}, b[2] = {0x02, 0x00};
  // Two inputs added in one frame are merged byte by byte: 0x01 with 0x02 gives 0x03, and 0x10
  // with 0x00 stays 0x10.
  single.AddLocalInput(0, a, 2);
  single.AddLocalInput(0, b, 2);
  uint8_t out[2] = {};
  single.SyncInput(out, 2, nullptr);
  EXPECT_EQ(out[0], 0x03);
  EXPECT_EQ(out[1], 0x10);
  // Finishing the frame confirms frame 0 and drops the merged input, so a frame without new input
  // reads zero.
  single.AdvanceFrame();
  EXPECT_EQ(single.GetConfirmedFrame(), 0);
  single.SyncInput(out, 2, nullptr);
  EXPECT_EQ(out[0], 0);
  // A chat text longer than its field is cut and still ends in its terminator.
  const std::string longText(300, 'x');
  single.Chat(longText.c_str(), -1);
  ASSERT_EQ(listener.events.back().type, EVENT_CHAT);
  // One byte of the field is kept for the terminator, hence one character less than its size.
  EXPECT_EQ(std::strlen(listener.events.back().text), size_t(kChatTextBytes - 1));
  EXPECT_EQ(listener.events.back().value, -1);
}

TEST(RollbackLibraryTest, InputRecordSizesAreChecked) {
  GameInput input;
  const uint8_t bits[3] = {1, 2, 3};
  input.Init(bits, 3);
  EXPECT_EQ(input.size, 3);
  EXPECT_EQ(input.bits[2], 3);
  // A record belongs to no frame until one is assigned, which -1 marks.
  EXPECT_EQ(input.frame, -1);
  EXPECT_DEATH(input.Init(nullptr, 0), "Assertion: newSize");
  // 31 is the first refused size. The 30 bytes allowed are the same 240 bits that the input
  // definition is limited to.
  EXPECT_DEATH(input.Init(nullptr, 31), "Assertion: newSize <= GAMEINPUT_MAX_BYTES");
}

TEST(RollbackLibraryTest, TheLogFollowsItsEnvironmentSwitch) {
  struct Case {
    const char* value;
    bool on;
  };
  // Nonzero numbers and the word true in capitals switch the flag on; a variable that is unset or
  // holds another word, such as yes, leaves it off.
  const Case cases[] = {{nullptr, false}, {"0", false}, {"false", false}, {"1", true},
                        {"TRUE", true},   {"7", true},  {"yes", false}};
  for (const Case& c : cases) {
    if (c.value != nullptr) setenv("kv_rollback_test_flag", c.value, 1);
    else unsetenv("kv_rollback_test_flag");
    EXPECT_EQ(RollbackLog_EnvFlag("kv_rollback_test_flag"), c.on) << (c.value ? c.value : "(unset)");
  }
  // The environment belongs to the whole process, so the variable is removed before other tests
  // run.
  unsetenv("kv_rollback_test_flag");
}

}  // namespace
