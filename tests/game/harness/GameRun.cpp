#include "tests/game/harness/GameRun.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "host/gpu/GpuDevice.h"
#include "host/window/HostWindow.h"
#include "host/window/WindowMessages.h"
#include "runtime/Files/Base/Random.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/ScriptException.h"
#include "runtime/Files/Function/Function_Misc.h"
#include "runtime/Files/Graphics/Surface.h"
#include "runtime/Files/Graphics/WindowViews.h"
#include "runtime/Files/Graphics_API/ImagePNGWrite.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Runner/DataFile.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Run/RunFrameHooks.h"
#include "runtime/Files/Run/Run_Main.h"
#include "runtime/Files/Script/ScriptError.h"
#include "runtime/Files/Shell/ShellServices.h"
#include "runtime/Files/Shell/WindowHooks.h"
#include "runtime/Files/Sound/Audio_Main.h"
#include "runtime/Files/Sound/Audio_OggThread.h"
#include "runtime/Files/Sound/KVOpenAL/ALDevice.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/MessagePump.h"
#include "runtime/Platform/Timing.h"
#include "runtime/StartupSteps.h"
#include "runtime/Win32/ProgramEntry.h"
#include "runtime/Win32/Window.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/TestPaths.h"
#include "tests/support/VirtualPads.h"

namespace game_test {

const char* DefaultDataFile() { return test_paths::DefaultDataFile(); }

bool DefaultDataFileExists() { return std::filesystem::is_regular_file(DefaultDataFile()); }

void CopyDefaultDataCompanions(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(fs::path(DefaultDataFile()).parent_path(), ec)) {
    const bool texts = e.path().filename().string().rfind("LOC_", 0) == 0 && e.path().extension() == ".txt";
    if (e.is_regular_file() && (e.path().extension() == ".kv" || texts)) {
      fs::copy_file(e.path(), fs::path(folder) / e.path().filename(), fs::copy_options::overwrite_existing, ec);
    }
  }
}

namespace {

GameRun* g_Active = nullptr;

// The fixed frame clock (microseconds): the frame loop and the null audio device read it, the
// device from its own thread.
std::atomic<int64_t> g_FrameClock{0};
int64_t FrameClockNow() { return g_FrameClock.load(std::memory_order_relaxed); }
constexpr int32_t kDefaultRoomSpeed = 60;

// What window_has_focus answers in a run (the run has the focus unless the test takes it).
bool g_WindowFocus = true;
void WindowHasFocus(RValue* result, KVObjectBase*, KVObjectBase*, int32_t, RValue*) {
  RValue_FromBool(result, g_WindowFocus);
}

// A console that keeps what it is given and passes it on to the console it stands in for.
struct CapturingConsole : tagIConsole {
  CapturingConsole(tagIConsole* next, std::string* text) : next(next), text(text) {}
  void Output(const char* format, ...) override __attribute__((format(printf, 2, 3))) {
    char buffer[4096];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length < 0) return;
    text->append(buffer);
    if (next != nullptr) next->Output("%s", buffer);
  }
  tagIConsole* next;
  std::string* text;
};

}  // namespace

// Everything the run installs into the runtime's seams, and what it replaced.
struct GameRun::Capture : CallLogSink, DrawRecordSink {
  std::string console;
  std::vector<std::string> debugMessages;
  std::vector<std::string> scriptErrors;
  std::vector<LoggedCall> calls;
  std::vector<RecordedDraw> draws;
  // The texts of dropped draws, kept for their buffers: a run that keeps its last frames only
  // records as many texts each frame as it drops, and reusing them spares an allocation a text.
  std::vector<std::string> spareTexts;
  std::vector<DrawRecordSink*> watchers;
  int32_t frame = 0;  // the frame being run (1-based), 0 during start-up

  tagIConsole* releaseConsole = g_ReleaseConsole;
  tagIConsole* debugConsole = g_DebugConsole;
  CapturingConsole release{g_ReleaseConsole, &console};
  CapturingConsole debug{g_DebugConsole, &console};
  ProgramEntrySteps entrySteps = g_ProgramEntrySteps;
  void (*tickHandler)() = g_FrameTickHooks.handleUncaughtException;
  void (*startupHandler)() = g_RunnerSteps.handleUncaughtException;
  void (*endGameHandler)() = g_RunFrameHooks.handleEndGameError;

  Capture() {
    g_ReleaseConsole = &release;
    g_DebugConsole = &debug;
    g_DebugMessageSink = [](const char* text, int32_t length) {
      if (g_Active) g_Active->capture_->debugMessages.emplace_back(text, size_t(length));
    };
    g_CallLogSink = this;
    g_DrawRecordSink = this;
    g_ProgramEntrySteps.tidyWorkingDirectory = nullptr;  // the test's folder stays as it is
    g_FrameTickHooks.handleUncaughtException = [] { g_Active->HandleEscapedError(); };
    g_RunnerSteps.handleUncaughtException = [] { g_Active->HandleEscapedError(); };
    g_RunFrameHooks.handleEndGameError = [] { g_Active->HandleEscapedError(); };
  }
  ~Capture() override {
    g_ReleaseConsole = releaseConsole;
    g_DebugConsole = debugConsole;
    g_DebugMessageSink = nullptr;
    g_CallLogSink = nullptr;
    g_DrawRecordSink = nullptr;
    g_ProgramEntrySteps = entrySteps;
    g_FrameTickHooks.handleUncaughtException = tickHandler;
    g_RunnerSteps.handleUncaughtException = startupHandler;
    g_RunFrameHooks.handleEndGameError = endGameHandler;
  }

  void Called(const char* name, int32_t argc, const RValue* const* args) override {
    LoggedCall call{name, {}};
    for (int32_t i = 0; i < argc; ++i) call.args.emplace_back(args[i]);
    calls.push_back(std::move(call));
  }
  void Drew(const DrawRecord& record) override {
    for (DrawRecordSink* w : watchers) w->Drew(record);
    if (record.tileset >= 0) return;  // a map draws hundreds a frame: only the watchers see them
    RecordedDraw& draw = draws.emplace_back(frame, record);
    draw.record.text = nullptr;  // the call's own text is gone after it; `text` keeps a copy
    if (record.text != nullptr && record.text[0] != '\0') {
      if (!spareTexts.empty()) {
        draw.text = std::move(spareTexts.back());
        spareTexts.pop_back();
      }
      draw.text = record.text;
    }
  }
  // Drops the draws of the frames before `first`, their texts' buffers kept for the next ones.
  void DropBefore(int32_t first) {
    const auto end = std::partition_point(draws.begin(), draws.end(), [&](const RecordedDraw& d) { return d.frame < first; });
    for (auto d = draws.begin(); d != end; ++d) {
      if (d->text.capacity() > std::string().capacity()) spareTexts.push_back(std::move(d->text));
    }
    draws.erase(draws.begin(), end);
  }
};

GameRun::GameRun(const RunOptions& options) {
  if (g_Active != nullptr) {
    ADD_FAILURE() << "one game run at a time";
    return;
  }
  g_Active = this;
  capture_ = std::make_unique<Capture>();
  random_ = std::make_unique<ScriptedRandom>();

  // Whatever the game saves stays in a folder of the test's.
  if (const char* home = std::getenv("XDG_DATA_HOME")) {
    hadDataHome_ = true;
    savedDataHome_ = home;
  }
  dataHome_ = options.dataHome;
  if (dataHome_.empty()) {
    static int32_t runs = 0;
    dataHome_ = (std::filesystem::temp_directory_path() /
                 ("kv_game_home_" + std::to_string(getpid()) + "_" + std::to_string(++runs)))
                    .string();
    std::filesystem::remove_all(dataHome_);
    madeDataHome_ = dataHome_;
  }
  std::filesystem::create_directories(dataHome_);
  setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
  ResetSavePrePend();  // the save area is found again under this run's folder, not an earlier run's

  // The clock goes over before start-up, so every time the game keeps is on it from the first.
  fixedClock_ = options.fixedFrameClock;
  drawFramesKept_ = options.drawFramesKept;
  if (fixedClock_) {
    g_FrameClock = 0;
    g_TickClock.now = FrameClockNow;
    g_ALNullDeviceClock = FrameClockNow;
    g_ALNullDeviceOnMainThread = true;  // the mix keeps up with frames however cheap they are
    g_AudioClock = FrameClockNow;
    g_OggThreadStart = OggThread_MainThreadServes;  // the main thread serves the streams each frame
    g_OggMainThreadPolling = true;
    if (options.mix) {
      setenv("SDL_AUDIODRIVER", "dummy", 1);  // the null device mixes what the test reads
      mix_ = std::make_unique<MixCapture>();
    }
  }

  if (options.padsAtStart > 0) {
    padSubsystem_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) == 0;
    if (!padSubsystem_) ADD_FAILURE() << "no controller subsystem: " << SDL_GetError();
    if (padSubsystem_) Pad(std::min(options.padsAtStart, 4) - 1);
  }

  // The runs of a test process start on one off-screen context and the programs compiled for it
  // (each run still makes and ends its device through the game's own start-up and shutdown), and
  // read the data file into the block the last run read it into.
  host::gpu::KeepOffscreenDevice(true);
  Wad_KeepImageBlock(true);
  const std::string data = options.dataFile.empty() ? DefaultDataFile() : options.dataFile;
  std::vector<const char*> argv{"kvrun", "-game", data.c_str()};
  for (const std::string& a : options.arguments) argv.push_back(a.c_str());
  Runner_EnterProgram(int(argv.size()), argv.data());
  startingUp_ = true;
  started_ = Runner_BeginCycle();
  startingUp_ = false;
  title_ = options.title;
  RemoveTitle();
  g_WindowFocus = true;
  Function_Rebind("window_has_focus", WindowHasFocus);
  g_TimingEnabled = 0;  // frames run as fast as the test asks for them
  if (options.room >= 0) EnterRoom(options.room);
}

void GameRun::EnterRoom(int32_t room) {
  if (!Running()) return;
  g_PendingRoom = room;
  try {
    Run_HandlePendingRoom();
  } catch (...) {
    HandleEscapedError();
  }
  RemoveTitle();
}

void GameRun::RemoveTitle() {
  if (!title_ && Running()) kvrun_child::RemoveTitleInstances();
}

GameRun::~GameRun() {
  if (g_Active != this) return;
  Shutdown();
  mix_.reset();
  if (fixedClock_) {
    g_TickClock.now = TickClock_Default().now;
    g_ALNullDeviceClock = Timing_Time;
    g_ALNullDeviceOnMainThread = false;
    g_AudioClock = Timing_Time;
    g_OggThreadStart = Thread_Start;
    g_OggMainThreadPolling = false;
  }
  random_.reset();
  capture_.reset();
  if (hadDataHome_) {
    setenv("XDG_DATA_HOME", savedDataHome_.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  std::error_code ignored;
  if (!madeDataHome_.empty()) std::filesystem::remove_all(madeDataHome_, ignored);
  g_Active = nullptr;
}

bool GameRun::Running() const { return started_ && !shutDown_ && g_Running != 0; }

void GameRun::Frames(int32_t n) {
  for (int32_t i = 0; i < n && Running(); ++i) {
    capture_->frame = frames_ + 1;
    if (drawFramesKept_ > 0) DropDrawsBefore(capture_->frame - drawFramesKept_ + 1);
    if (fixedClock_) {
      int32_t speed = 0;
      if (!Run_RoomSpeed(&speed) || speed <= 0) speed = kDefaultRoomSpeed;
      clockMicros_ += 1e6 / speed;
      g_FrameClock = int64_t(clockMicros_);
    }
    Runner_MainLoopTurn();
    if (mix_) mix_->WaitForDue(g_FrameClock);
    ++frames_;
    for (const auto& [owner, observer] : frameObservers_) {
      if (!owner.expired()) observer();
    }
  }
}

void GameRun::DropDrawsBefore(int32_t frame) { capture_->DropBefore(frame); }

void GameRun::AddDrawWatcher(DrawRecordSink* watcher) { capture_->watchers.push_back(watcher); }

GameRun* GameRun::Active() { return g_Active; }

void GameRun::RemoveDrawWatcher(DrawRecordSink* watcher) {
  std::erase(capture_->watchers, watcher);
}

MixSamples GameRun::Mix() { return mix_ ? mix_->Take() : MixSamples{}; }

void GameRun::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  for (const std::string& name : overridden_) CompiledGame_OverrideScript(name.c_str(), nullptr);
  overridden_.clear();
  // The logged values live in the run's heap: they are released while it still exists (the
  // names stay).
  for (LoggedCall& call : capture_->calls) call.args.clear();
  for (void* joystick : pads_) SDL_JoystickClose(static_cast<SDL_Joystick*>(joystick));
  pads_.clear();  // the virtual controllers go with the controller subsystem
  if (started_) {
    g_Running = 0;  // as the main loop leaves it
    Runner_EndCycle();
    g_TimingEnabled = 1;
    Runner_LeaveProgram();
  }
  if (padSubsystem_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
  padSubsystem_ = false;
}

int32_t GameRun::ExitCode() const { return g_ExitCode; }

// A script error escaped a frame, start-up or the game's end: the run stops, as the game would,
// and the report is kept for the test instead of ending the process.
void GameRun::HandleEscapedError() {
  try {
    throw;
  } catch (const KVKSLException& error) {
    std::string report = "script error";
    if (KVObjectBase* exception = RValue_AsObject(error.Value())) {
      if (const RValue* message = exception->FindOwnMemberByName("longMessage")) {
        report = RValue_AsStringOrEmpty(message);
      }
    }
    // No test can act on a run that never started: the error is the test's failure.
    if (startingUp_) ADD_FAILURE() << "a script error at start-up: " << report;
    capture_->scriptErrors.push_back(report);
    g_Running = 0;
  }
}

// --- Input ------------------------------------------------------------------------------------

// The window point that the runtime converts to the room point: the conversion of the last
// frame's views is sampled at the window's corners, inverted, and the nearest exact point taken.
void GameRun::WindowPoint(int32_t roomX, int32_t roomY, int32_t* x, int32_t* y) const {
  const int32_t w = g_GameWindow.clientWidth > 1 ? g_GameWindow.clientWidth : 1;
  const int32_t h = g_GameWindow.clientHeight > 1 ? g_GameWindow.clientHeight : 1;
  int32_t ax = 0, ay = 0, bx = 0, by = 0, cx = 0, cy = 0;
  Window_ToRoomCoordinates(0, 0, &ax, &ay);
  Window_ToRoomCoordinates(w, 0, &bx, &by);
  Window_ToRoomCoordinates(0, h, &cx, &cy);
  *x = bx != ax ? int32_t(int64_t(roomX - ax) * w / (bx - ax)) : roomX;
  *y = cy != ay ? int32_t(int64_t(roomY - ay) * h / (cy - ay)) : roomY;
  for (int32_t dy = -2; dy <= 2; ++dy) {
    for (int32_t dx = -2; dx <= 2; ++dx) {
      int32_t rx = 0, ry = 0;
      Window_ToRoomCoordinates(*x + dx, *y + dy, &rx, &ry);
      if (rx == roomX && ry == roomY) {
        *x += dx;
        *y += dy;
        return;
      }
    }
  }
}

namespace {

void Send(uint32_t message, uint64_t wparam, int64_t lparam) {
  host::SendWindowMessage(g_GameWindow.handle, message, wparam, lparam);
}

int64_t MousePoint() { return host::PackPoint(g_GameWindow.mouseX, g_GameWindow.mouseY); }

struct ButtonMessages {
  uint32_t down, up;
  uint64_t held;
};

ButtonMessages ButtonMessagesOf(int32_t button) {
  switch (button) {
    case 2:
      return {host::WM_RBUTTONDOWN, host::WM_RBUTTONUP, host::MK_RBUTTON};
    case 3:
      return {host::WM_MBUTTONDOWN, host::WM_MBUTTONUP, host::MK_MBUTTON};
    default:
      return {host::WM_LBUTTONDOWN, host::WM_LBUTTONUP, host::MK_LBUTTON};
  }
}

}  // namespace

void GameRun::BeforeInput() {
  for (const auto& [owner, observer] : inputObservers_) {
    if (!owner.expired()) observer();
  }
}

void GameRun::MouseMove(int32_t roomX, int32_t roomY) {
  BeforeInput();
  int32_t x = 0, y = 0;
  WindowPoint(roomX, roomY, &x, &y);
  Send(host::WM_MOUSEMOVE, host::MouseButtonState(), host::PackPoint(x, y));
}

void GameRun::MousePress(int32_t button) {
  BeforeInput();
  ButtonMessages m = ButtonMessagesOf(button);
  Send(m.down, m.held, MousePoint());
}

void GameRun::MouseRelease(int32_t button) {
  BeforeInput();
  Send(ButtonMessagesOf(button).up, 0, MousePoint());
}

void GameRun::MouseWheel(int32_t steps) {
  BeforeInput();
  const uint64_t delta = uint16_t(int16_t(steps * 120));
  Send(host::WM_MOUSEWHEEL, (delta << 16) | host::MouseButtonState(), MousePoint());
}

void GameRun::KeyPress(int32_t key) {
  BeforeInput();
  Send(host::WM_KEYDOWN, uint64_t(key), 1);
}

void GameRun::KeyRelease(int32_t key) {
  BeforeInput();
  Send(host::WM_KEYUP, uint64_t(key), int64_t(0xC0000001u));
}

void* GameRun::Pad(int32_t pad, const char* name, uint16_t vendor, uint16_t product) {
  while (int32_t(pads_.size()) <= pad) {
    const bool asked = int32_t(pads_.size()) == pad;
    SDL_Joystick* joystick = asked ? virtual_pads::AttachController(name, vendor, product)
                                   : virtual_pads::AttachController();
    if (joystick == nullptr) {
      ADD_FAILURE() << "no virtual controller: " << SDL_GetError();
      return nullptr;
    }
    pads_.push_back(joystick);
    // As the window procedure does on the device change, so the next frame reads the pad.
    if (g_WindowHooks.xinputRescan) g_WindowHooks.xinputRescan();
  }
  return pads_[size_t(pad)];
}

void GameRun::PadConnect(int32_t pad, const char* name, uint16_t vendor, uint16_t product) {
  if (pad < 0 || pad > 3 || int32_t(pads_.size()) > pad) {
    ADD_FAILURE() << "pad " << pad << ": pads 0..3, connected before their first use";
    return;
  }
  Pad(pad, name, vendor, product);
}

void GameRun::PadButton(int32_t pad, int32_t button, bool down) {
  // SDL's virtual controller: buttons a, b, x, y, back, guide, start, left and right stick,
  // left and right shoulder, d-pad up, down, left, right; the triggers are its axes 4 and 5.
  static const int8_t kVirtualButton[16] = {0, 1, 2, 3, 9, 10, -4, -5, 4, 6, 7, 8, 11, 12, 13, 14};
  BeforeInput();
  const int32_t standard = button - 0x8001;
  if (pad < 0 || pad > 3 || standard < 0 || standard > 15) {
    ADD_FAILURE() << "pad " << pad << " button " << button << ": pads 0..3, gp_face1..gp_padr";
    return;
  }
  auto* joystick = static_cast<SDL_Joystick*>(Pad(pad));
  if (joystick == nullptr) return;
  const int target = kVirtualButton[standard];
  if (target >= 0) {
    SDL_JoystickSetVirtualButton(joystick, target, down ? 1 : 0);
  } else {
    SDL_JoystickSetVirtualAxis(joystick, -target, down ? SDL_JOYSTICK_AXIS_MAX : SDL_JOYSTICK_AXIS_MIN);
  }
}

void GameRun::PadAxis(int32_t pad, int32_t axis, double value) {
  BeforeInput();
  const int32_t stick = axis - 0x8011;  // the virtual controller's axes 0..3: left x, y, right x, y
  if (pad < 0 || pad > 3 || stick < 0 || stick > 3 || !(value >= -1 && value <= 1)) {
    ADD_FAILURE() << "pad " << pad << " axis " << axis << " value " << value
                  << ": pads 0..3, gp_axislh..gp_axisrv, -1..1";
    return;
  }
  auto* joystick = static_cast<SDL_Joystick*>(Pad(pad));
  if (joystick == nullptr) return;
  // SDL reads an axis as its value / 32768; full deflection to the right or down is 32767.
  const double raw = value * 32768.0;
  SDL_JoystickSetVirtualAxis(joystick, stick, Sint16(raw > 32767 ? 32767 : raw));
}

void GameRun::SetWindowFocus(bool focused) { g_WindowFocus = focused; }

// --- Random, overrides --------------------------------------------------------------------------

void GameRun::Seed(uint32_t seed) { Random_SetSeed(seed); }

void GameRun::OverrideScript(const char* entryName, CompiledScriptFunction function) {
  if (!CompiledGame_OverrideScript(entryName, function)) {
    ADD_FAILURE() << "the program has no compiled script " << entryName;
    return;
  }
  overridden_.emplace_back(entryName);
}

// --- What the run said and drew -----------------------------------------------------------------

const std::vector<std::string>& GameRun::DebugMessages() const { return capture_->debugMessages; }
std::string GameRun::ConsoleText() const { return capture_->console; }
const std::vector<std::string>& GameRun::ScriptErrors() const { return capture_->scriptErrors; }
const std::vector<LoggedCall>& GameRun::Calls() const { return capture_->calls; }
const std::vector<RecordedDraw>& GameRun::Draws() const { return capture_->draws; }

std::vector<RecordedDraw> GameRun::DrawsOfFrame(int32_t frame) const {
  // A frame the run no longer keeps would read as one that drew nothing: say so instead.
  if (drawFramesKept_ > 0 && frame >= 1 && frame <= frames_ - drawFramesKept_) {
    ADD_FAILURE() << "the draws of frame " << frame << " are not kept: the run keeps its last " << drawFramesKept_
                  << " frames' (RunOptions.drawFramesKept)";
  }
  // Draws are kept in the order of their frames: a long road asks for one frame of many thousands.
  const std::vector<RecordedDraw>& all = capture_->draws;
  const auto first = std::partition_point(all.begin(), all.end(), [&](const RecordedDraw& d) { return d.frame < frame; });
  const auto last = std::partition_point(first, all.end(), [&](const RecordedDraw& d) { return d.frame == frame; });
  return std::vector<RecordedDraw>(first, last);
}

bool GameRun::WriteFramePng(const std::string& path) const {
  // Where the application surface is shown in the back buffer, and its own size.
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, width = 0, height = 0;
  Window_GetAppSurfaceRect(&x1, &y1, &x2, &y2);
  Surface_GetAppSurfaceSize(&width, &height);
  const int32_t shownWidth = x2 - x1, shownHeight = y2 - y1;
  if (width <= 0 || height <= 0 || shownWidth <= 0 || shownHeight <= 0) return false;
  uint8_t* shown = GR_ReadFrameTarget(x1, y1, shownWidth, shownHeight);
  if (shown == nullptr) return false;
  // Each pixel of the surface from the middle of the back-buffer pixels that show it.
  std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
  for (int32_t y = 0; y < height; ++y) {
    const int32_t sy = int32_t((y + 0.5) * shownHeight / height);
    for (int32_t x = 0; x < width; ++x) {
      const int32_t sx = int32_t((x + 0.5) * shownWidth / width);
      uint8_t* pixel = &pixels[(size_t(y) * width + x) * 4];
      std::memcpy(pixel, shown + (size_t(sy) * shownWidth + sx) * 4, 4);
      // A window shows the back buffer's colours opaque whatever alpha the frame left in it (a
      // subtractive veil leaves none): the picture shows what the player sees.
      pixel[3] = 255;
    }
  }
  KV_FREE(shown);
  int32_t size = 0;
  uint8_t* png = PNG_Encode(pixels.data(), width, height, &size);
  if (png == nullptr) return false;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png), size);
  KV_FREE(png);
  return bool(out);
}

// --- The game's state ---------------------------------------------------------------------------

int32_t GameRun::Room() const { return g_CurrentRoomIndex; }

ksl::Value GameRun::Global(const char* name) const {
  ksl::Value out;
  int32_t slot = Variable_FindSlot(name);
  if (slot < 0 || !Variable_GetGlobalSlot(slot, ARRAY_NO_INDEX, out.Raw(), false, false) ||
      out.Kind() == KIND_UNSET) {
    return ksl::Value();
  }
  return out;
}

void GameRun::SetGlobal(const char* name, const ksl::Value& value) {
  Variable_SetGlobalSlot(Variable_GetSlotForName(name), ARRAY_NO_INDEX, value.Raw());
}

std::vector<CInstance*> GameRun::Instances(int32_t objectIndex) const {
  std::vector<CInstance*> out;
  CObjectDef* object = Object_Get(objectIndex);
  if (object == nullptr) return out;
  out.reserve(size_t(object->allInstances.Count()));  // one allocation: the checks ask every frame
  for (auto* node = object->allInstances.First(); node != nullptr; node = node->newer) {
    CInstance* instance = node->item;
    if ((instance->instanceFlags & (INSTANCE_DESTROYED | INSTANCE_DEACTIVATED)) == 0) {
      out.push_back(instance);
    }
  }
  return out;
}

std::vector<CInstance*> GameRun::Instances(const char* objectName) const {
  int32_t index = Object_FindByName(objectName);
  if (index < 0) ADD_FAILURE() << "the data file has no object " << objectName;
  return Instances(index);
}

ksl::Value GameRun::Variable(CInstance* instance, const char* name) const {
  ksl::Value out;
  int32_t slot = Variable_GetSlotForName(name);
  if (instance == nullptr ||
      !Variable_GetOnObject(instance, slot, ARRAY_NO_INDEX, out.Raw(), false, false) ||
      out.Kind() == KIND_UNSET) {
    return ksl::Value();
  }
  return out;
}

int32_t GameRun::Alarm(CInstance* instance, int32_t alarm) const {
  return instance != nullptr ? instance->GetAlarm(alarm) : -1;
}

CompiledScriptFunction ScriptNamed(const char* name) {
  const std::string entry = std::string("ksl_Script_") + name;
  CompiledFunctionEntry* found = CompiledGame_Entry(CompiledGame_FindCodeIndex(entry.c_str()));
  if (found == nullptr) {
    ADD_FAILURE() << "no script " << entry;
    return [](KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) { return result; };
  }
  return found->function.script;
}

}  // namespace game_test
