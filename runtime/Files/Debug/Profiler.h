// The frame profiler: one process-wide instance, driven from the main thread, that times the
// frame loop's sections, the code entries and the built-ins called from bytecode in a call tree.
// It hands its figures out as a text table written to a dump file ("-profiledump") and as a block
// of typed values for the remote debugger's status reply, optionally with a record per frame.
//
// The call tree and the marker calls that fill it are the platform's (ProfilerTree.h); this
// profiler starts it, brackets each frame and its step, and reads it out. All times are
// microseconds of the profiler's clock. The time spent inside BeginMarker and BeginStep is the
// profiler's overhead: marker, step and frame times are measured in corrected time (the clock
// less the frame's overhead so far), and the frame loop's pacing leaves out the previous frame's
// overhead (g_ProfilerLastOverhead).
//
// Invariant: the marker stack is empty at the start of every profiled frame.
#pragma once
#include <cstdint>

#include "runtime/Platform/ProfilerTree.h"

class IBuffer;

// The previous profiled frame's overhead (µs).
extern uint64_t g_ProfilerLastOverhead;

struct ProfilerState {
  bool initialised = false;
  bool enabled = false;
  bool paused = false;
  bool frameOpen = false;
  bool recordFrames = false;
  bool dumpToFile = false;
  char* fileName = nullptr;
  uint64_t lastDump = 0;             // time of the last periodic dump, 0 for none
  const char** codeNames = nullptr;  // borrowed names by code index, made at the first dump
  int32_t codeNameCount = 0;
  int32_t dumpInterval = 0;          // seconds; 0: only at exit
  int32_t frameCount = 0;            // profiled frames since the last reset
  uint64_t frameStart = 0;           // 0 when the previous frame was not profiled
  uint64_t frameTimeTotal = 0;
  uint64_t framePeriodTotal = 0;     // start-to-start times of consecutive profiled frames
  uint64_t stepStart = 0;
  uint64_t stepTimeTotal = 0;
  uint64_t lastStepTime = 0;
  uint32_t* frameWords = nullptr;    // only when recording frames
  int32_t frameWordCapacity = 0;
  int32_t frameWordCount = 0;
};

namespace Profiler {

// Starts the profiler: with a file name it profiles every frame from the next one on and dumps
// to that file (a name without a directory lands in the save area) every `interval` seconds
// (0: only at exit); without one it stays off until SetEnabled.
void Init(const char* fileName, int32_t interval);
// Frees everything and returns to uninitialised.
void Shutdown();

// The frame bracket of the tick, and the step bracket around the frame's update and draw (the
// step bracket only while g_ProfilerActive is set).
void StartFrame();
void EndFrame();
void BeginStep();
void EndStep();

// The debugger's switches. Switching off or pausing clears g_ProfilerActive at once; switching
// on or resuming takes effect at the next StartFrame. A profiler that was never started cannot
// be switched on.
void SetEnabled(bool on);
void SetPaused(bool paused);

// Appends the debugger's block to the buffer and starts a new collection (nothing is reset when
// no frame was counted or a frame is open: only a 0 frame count is written).
void WriteToBuffer(IBuffer* buffer);

// Writes the dump file now; DumpAtExit only when the profiler dumps to a file.
void Dump();
void DumpAtExit();

// The profiler's state besides the tree (Profiler::Tree()), read-only (tests and the debugger's
// figures).
const ProfilerState& State();

}  // namespace Profiler

// Start-up's call from Run_Start: Init with the "-profiledump" file and interval, unless the
// data file disables debugging.
void Profiler_StartForRun();
