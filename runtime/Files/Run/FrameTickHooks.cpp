// The tick's links to the parts that exist; the rest stay null until their parts land and set
// them here.
#include "runtime/Files/Code/ArgumentScratch.h"
#include "runtime/Files/Debug/Profiler.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/IO/VirtualKeyTable.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Run/RunGlobals.h"
#include "runtime/Files/Run/Run_Main.h"
#include "runtime/Files/Run/TimeSource.h"
#include "runtime/Files/Script/ScriptError.h"
#include "runtime/Platform/JobManager.h"
#include "runtime/Platform/Timing.h"

namespace {

int64_t HelpWhileWaiting(int64_t micros) {
  // The pool pointer is read on every call, so a pool created later is used without setting the
  // hook again. Sleep passes the result on to pool trimming and then to the timer.
  return g_pJobManager ? g_pJobManager->RunOnMainThread(micros) : micros;
}

void StartFrame() { GR_D3D_StartFrame(); }
void Present(bool timed) { GR_D3D_Present(timed); }
void ResetDevice() { GR_D3D_ResetDisplay(); }

}  // namespace

TickClock TickClock_Default() { return {Timing_Time, Timing_Wait, HelpWhileWaiting}; }
// May still be all null while other files' static initialisers run, so none of them may call
// GameSpeed_SetFPS with a positive rate: it calls now() without a null check.
TickClock g_TickClock = TickClock_Default();

FrameTickHooks FrameTickHooks_Defaults() {
  // The empty braces null every entry, and the tick's null tests rely on that for entries not
  // assigned below, such as audioTick.
  FrameTickHooks h{};
  h.profiling = [] { return g_ProfilerActive; };
  h.profilerBeginFrame = Profiler::StartFrame;
  h.profilerEndFrame = Profiler::EndFrame;
  // TickBody subtracts this from the elapsed time, so profiling does not shorten the wait: at rate
  // 60, 10000 µs elapsed with 2000 of overhead waits 8666 µs, not 6666.
  h.profilerOwnTime = [] { return int64_t(g_ProfilerLastOverhead); };
  h.profilerBeginMarker = Profiler::BeginMarker;
  h.profilerEndMarker = Profiler::EndMarker;
  h.profilerBeginStep = Profiler::BeginStep;
  h.profilerEndStep = Profiler::EndStep;
  h.releaseArgumentScratch = ArgScratch_Reset;
  h.addRealTime = TimeSources_AddRealTime;
  // Asked only when LayoutGeneration2 is false; an answer of false leaves the rate at 60.
  h.roomSpeed = Run_RoomSpeed;
  h.setRoomSpeed = Run_SetRoomSpeed;
  h.applyWindowSize = GR_D3D_RestoreWindowSize;
  h.resetDevice = ResetDevice;
  h.startFrame = StartFrame;
  h.frame = ReZStep;
  h.drawVirtualKeys = VirtualKey_Draw;
  h.drawEnabled = [] { return g_DrawEnabled != 0; };
  h.present = Present;
  h.handlePendingRoom = Run_HandlePendingRoom;
  h.handleUncaughtException = ScriptError_EndGameAfterEscaped;
  return h;
}
FrameTickHooks g_FrameTickHooks = FrameTickHooks_Defaults();
