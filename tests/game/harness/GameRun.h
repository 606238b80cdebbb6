// The game test harness: one run of the real runtime, driven frame by frame by a test.
//
//   game_test::GameRun run;                    // the default data file, the game's own start
//   game_test::GameRun run({.room = 3});        // or a room the test chooses
//   run.Random().Irandom(5).Choose("b");        // what the random built-ins answer, in order
//   run.Frames(10);
//   run.MouseMove(120, 80); run.MousePress(); run.Frames(1); run.MouseRelease();
//   EXPECT_EQ(run.Global("gold").Real(), 5);
//   EXPECT_EQ(run.Instances("obj_player").size(), 1u);
//
// The run goes through the program's own entry and start-up (Runner_EnterProgram ..
// Runner_BeginCycle), off-screen with no display, unpaced; each frame is one turn of the main
// loop, and (unless the options say otherwise) one step of the room's speed on the game's clock;
// the destructor (or Shutdown) takes the run down in the program's own order. One run at a
// time per process. A script error that escapes a frame ends the run (as the game would) and is
// kept in ScriptErrors() instead of ending the process.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Graphics/DrawRecorder.h"
#include "tests/game/harness/MixCapture.h"
#include "tests/game/harness/ScriptedRandom.h"

class CInstance;

namespace game_test {

// The default data file that CMake builds from data/ (an absolute path).
const char* DefaultDataFile();
// True when that file exists (it is built beside the program).
bool DefaultDataFileExists();
// Copies the files the default data file ships with beside it (the fonts' description files,
// "<font>.kv", and the localised texts, "LOC_<code>.txt") into `folder`, for a test that runs a
// changed copy of the default data there.
void CopyDefaultDataCompanions(const std::string& folder);

struct RunOptions {
  std::string dataFile = {};   // empty: the default data file
  int32_t room = -1;           // a room entered before the first frame; -1: the game's own start
  std::vector<std::string> arguments = {};  // further command-line options of kvrun
  // The folder that holds the game's save area ($XDG_DATA_HOME of the run); empty: a fresh
  // folder of the run's own, removed after it.
  std::string dataHome = {};
  // Each frame advances the game's clock (get_timer, delta_time, the null audio device, the sound
  // streams' workers, which the main thread then serves) by one step of the room's speed,
  // however fast the machine runs it; false: the wall clock.
  bool fixedFrameClock = true;
  // Keeps what the null audio device mixes (Mix()); each frame then waits until the device has
  // mixed every block due by the fixed clock. Needs the fixed clock.
  bool mix = false;
  // Room 0 holds the title sequence (obj_menu_intro): its Create boots the game, its steps open the
  // first-boot menu over a pause, cover the screen and take the controller away. False: once the
  // boot has run, the harness removes the title's instance (after every EnterRoom too), so room 0
  // is a quiet room to set up in; true: the title runs as the player sees it.
  bool title = false;
  // Virtual pads (0..3) connected before start-up, so the boot finds them as it finds the pads of
  // a player who starts with one plugged in (and turns gamepad mode on).
  int32_t padsAtStart = 0;
  // 0: every frame's draws are kept (Draws, DrawsOfFrame); N: only the last N frames'. A road of
  // thousands of frames otherwise keeps millions of draws, and each time that record doubles its
  // frame copies it whole (a second at the end of the campaign's first run).
  int32_t drawFramesKept = 0;
};

// One draw, with the frame it was drawn in (1 for the first frame the test runs).
struct RecordedDraw {
  RecordedDraw(int32_t frame, const DrawRecord& record) : frame(frame), record(record) {}
  int32_t frame;
  DrawRecord record;
  std::string text;  // the record's text, kept
};

// A compiled script's name as a template argument (run.LogInsteadOf<"gtxt">()).
template <size_t N>
struct ScriptName {
  char text[N];
  constexpr ScriptName(const char (&name)[N]) {
    for (size_t i = 0; i < N; ++i) text[i] = name[i];
  }
};
// A built script standing in as its stand-in did: it records the call and answers undefined.
template <ScriptName name>
RValue* LoggedOnly(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  ksl::LogCall(name.text, ksl::Arguments(argc, args));
  return ksl::Return(result, ksl::Value());
}

// One call that a stand-in logged.
struct LoggedCall {
  std::string name;
  std::vector<ksl::Value> args;
};

class GameRun {
 public:
  explicit GameRun(const RunOptions& options = {});
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // True when the runtime started and the game is running (no start-up failure, no game end).
  bool Running() const;
  // Runs n frames (fewer when the game ends or a script error stops it).
  void Frames(int32_t n);
  // Enters the room now, as a room_goto taken at once (before the next frame).
  void EnterRoom(int32_t room);
  // Frames run so far.
  int32_t FrameCount() const { return frames_; }
  // Runs `observer` after every frame from now on (a check that reads each frame's draws), in the
  // order they were added, for as long as `owner` lives.
  void AfterEachFrame(std::weak_ptr<void> owner, std::function<void()> observer) {
    frameObservers_.emplace_back(std::move(owner), std::move(observer));
  }
  // Runs `observer` before every input the test gives (mouse, key, pad), while the last frame is
  // still the one the player acted on, for as long as `owner` lives.
  void BeforeEachInput(std::weak_ptr<void> owner, std::function<void()> observer) {
    inputObservers_.emplace_back(std::move(owner), std::move(observer));
  }
  // Ends the run in the program's order (game end, end of the run, shutdown); the destructor
  // does it when the test has not.
  void Shutdown();
  // The process's exit code as the run left it (0 unless start-up failed or game_end said).
  int32_t ExitCode() const;

  // --- Input, latched at the start of the next frame (the game's first room start clears what
  // came before the first frame) ---
  // The mouse to room coordinates (through the views drawn in the last frame).
  void MouseMove(int32_t roomX, int32_t roomY);
  // Buttons 1 left, 2 right, 3 middle.
  void MousePress(int32_t button = 1);
  void MouseRelease(int32_t button = 1);
  // The wheel turned by `steps` notches (positive away from the player: mouse_wheel_up), read as
  // a turn for one step.
  void MouseWheel(int32_t steps);
  // Virtual-key codes (VK_* of host/window/VirtualKeys.h, or 'A'.. '9').
  void KeyPress(int32_t key);
  void KeyRelease(int32_t key);
  // A gamepad button (gp_face1 .. gp_padr, 0x8001..0x8010) of pad 0..3, through a virtual
  // SDL game controller attached for the pad on first use: the run discovers it ("gamepad
  // discovered" in the next frame) and reads the button as a real pad's from then on.
  void PadButton(int32_t pad, int32_t button, bool down);
  // A stick axis (gp_axislh .. gp_axisrv, 0x8011..0x8014) of pad 0..3, from -1 to 1 with the
  // vertical axes positive downwards, as gamepad_axis_value reads it.
  void PadAxis(int32_t pad, int32_t axis, double value);
  // Attaches pad 0..3 (and the default pads before it) as a virtual controller with this product
  // name and these USB ids, from which SDL takes the controller's type; before the pad's first use.
  void PadConnect(int32_t pad, const char* name, uint16_t vendor = 0, uint16_t product = 0);

  // --- The window ---
  // Whether the window has the focus, as window_has_focus answers: an off-screen run has no
  // window, so the run is given the focus; a test may take it away and give it back.
  void SetWindowFocus(bool focused);

  // --- The random generator ---
  void Seed(uint32_t seed);
  // The queue of scripted answers; an empty queue leaves the real generator to draw.
  ScriptedRandom& Random() { return *random_; }

  // --- Script overrides: undone when the run ends ---
  // Sends every call of the compiled script (its entry name, "ksl_Script_<name>") to `function`.
  void OverrideScript(const char* entryName, CompiledScriptFunction function);
  // Sends the script's calls to the call log only, for a test that checks what a caller asked
  // of a built script rather than what it drew.
  template <ScriptName name>
  void LogInsteadOf() {
    OverrideScript((std::string("ksl_Script_") + name.text).c_str(), LoggedOnly<name>);
  }

  // --- What the run said and drew ---
  const std::vector<std::string>& DebugMessages() const;  // show_debug_message, one per call
  std::string ConsoleText() const;                        // release and debug console, in order
  const std::vector<std::string>& ScriptErrors() const;   // escaped script errors' reports
  const std::vector<LoggedCall>& Calls() const;           // the call log (values until Shutdown)
  const std::vector<RecordedDraw>& Draws() const;         // every recorded draw but the tiles'
  // A sink told of every draw as it is made, tile draws too, whatever the run keeps (a check
  // over a whole road); the run forgets it when it ends.
  void AddDrawWatcher(DrawRecordSink* watcher);
  void RemoveDrawWatcher(DrawRecordSink* watcher);
  // The run now alive, if any (one at a time).
  static GameRun* Active();
  std::vector<RecordedDraw> DrawsOfFrame(int32_t frame) const;
  // The last frame as the player saw it, at the application surface's size whatever the window
  // scale or full-screen option (the part of the back buffer that shows the application surface,
  // sampled back to its pixels, the GUI layer drawn over it included), written as a PNG; false
  // without a device.
  bool WriteFramePng(const std::string& path) const;

  // What the null audio device mixed since the last call (with RunOptions.mix).
  MixSamples Mix();

  // The run's $XDG_DATA_HOME: the game's save area is its "<game>/" folder.
  const std::string& DataHome() const { return dataHome_; }

  // --- The game's state ---
  int32_t Room() const;                              // the current room's index
  ksl::Value Global(const char* name) const;         // undefined when not set
  void SetGlobal(const char* name, const ksl::Value& value);
  // The live instances of an object (and its descendants), oldest first.
  std::vector<CInstance*> Instances(int32_t objectIndex) const;
  std::vector<CInstance*> Instances(const char* objectName) const;
  ksl::Value Variable(CInstance* instance, const char* name) const;
  int32_t Alarm(CInstance* instance, int32_t alarm) const;

 private:
  struct Capture;
  void HandleEscapedError();
  void DropDrawsBefore(int32_t frame);  // the kept draws of earlier frames
  void BeforeInput();  // the input observers, before an input is sent
  void WindowPoint(int32_t roomX, int32_t roomY, int32_t* x, int32_t* y) const;
  // The virtual controller of the pad, the pads up to it attached first; null on failure.
  void* Pad(int32_t pad, const char* name = nullptr, uint16_t vendor = 0, uint16_t product = 0);
  // A quiet run's room 0: the title's instances go (kvrun_child::RemoveTitleInstances).
  void RemoveTitle();

  std::unique_ptr<Capture> capture_;
  std::unique_ptr<ScriptedRandom> random_;
  std::unique_ptr<MixCapture> mix_;
  std::vector<std::string> overridden_;
  std::vector<void*> pads_;  // the virtual controllers, by pad
  std::vector<std::pair<std::weak_ptr<void>, std::function<void()>>> frameObservers_;
  std::vector<std::pair<std::weak_ptr<void>, std::function<void()>>> inputObservers_;
  std::string dataHome_;
  std::string madeDataHome_;  // removed after the run
  std::string savedDataHome_;
  bool hadDataHome_ = false;
  int32_t frames_ = 0;
  int32_t drawFramesKept_ = 0;
  bool started_ = false;
  bool startingUp_ = false;  // within the start-up (Runner_BeginCycle)
  bool shutDown_ = false;
  bool fixedClock_ = false;
  bool title_ = false;
  bool padSubsystem_ = false;  // the controller subsystem the harness opened for padsAtStart
  double clockMicros_ = 0;  // the fixed clock, kept exact across frames
};

// The compiled script "ksl_Script_<name>" of the running program; a missing one fails the test
// and answers a no-op that returns its result untouched.
CompiledScriptFunction ScriptNamed(const char* name);

}  // namespace game_test
