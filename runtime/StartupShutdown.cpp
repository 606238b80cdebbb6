// The end of a run and the shutdown, which frees every part in a fixed order: first what refers
// to assets (gestures, sockets, curves, built-ins, rooms, instances, objects), then the assets
// and the data file, then audio, the device and the window, and last the buffers, the collector
// and the data structures.
#include "runtime/Startup.h"
#include "runtime/Platform/Console.h"
#include "runtime/StartupSteps.h"
#include "runtime/Win32/CommandLine.h"

int32_t g_RunnerReleaseMode = 0;

namespace {

template <typename... Params, typename... Args>
void Call(void (*step)(Params...), Args... args) {
  if (step) step(args...);
}

// A step of the end of the run or of the shutdown: named on the debug console before it runs, so
// a log shows how far the shutdown came and in what order.
void Step(void (*step)(), const char* name) {
  if (!step) return;
  if (g_DebugConsole) g_DebugConsole->Output("Shutdown: %s\n", name);
  step();
}
#define KV_SHUTDOWN_STEP(field) Step(s.field, #field)

// Runs the body; a script error that escapes it is the uncaught-error handler's.
template <typename Body>
void Guarded(Body body) {
  try {
    body();
  } catch (...) {
    if (!g_RunnerSteps.handleUncaughtException) throw;
    g_RunnerSteps.handleUncaughtException();
  }
}

void FreeEverything() {
  const RunnerSteps& s = g_RunnerSteps;
  KV_SHUTDOWN_STEP(freeGestures);
  KV_SHUTDOWN_STEP(displayHook);
  KV_SHUTDOWN_STEP(closeSockets);
  KV_SHUTDOWN_STEP(closeVideo);
  KV_SHUTDOWN_STEP(closeDebugServer);
  KV_SHUTDOWN_STEP(freeAnimationCurves);
  KV_SHUTDOWN_STEP(saveHighScores);
  KV_SHUTDOWN_STEP(freeBuiltinFunctions);
  KV_SHUTDOWN_STEP(freeMotionGrids);
  KV_SHUTDOWN_STEP(freeRoomList);
  KV_SHUTDOWN_STEP(freeInstanceIdMap);
  KV_SHUTDOWN_STEP(freeRunInstances);
  KV_SHUTDOWN_STEP(freeObjects);
  KV_SHUTDOWN_STEP(freeParticleSystems);
  KV_SHUTDOWN_STEP(freeSprites);
  KV_SHUTDOWN_STEP(freeVertexFormats);
  KV_SHUTDOWN_STEP(displayHook);
  KV_SHUTDOWN_STEP(freeBackgroundsAndTextures);
  KV_SHUTDOWN_STEP(freeScripts);
  KV_SHUTDOWN_STEP(freeBuiltinVariables);
  KV_SHUTDOWN_STEP(freeFonts);
  KV_SHUTDOWN_STEP(freeTextDrawing);
  KV_SHUTDOWN_STEP(freeFileState);
  KV_SHUTDOWN_STEP(freeSequences);
  KV_SHUTDOWN_STEP(freeDataFile);
  KV_SHUTDOWN_STEP(endProfiler);
  KV_SHUTDOWN_STEP(stopAudio);
  KV_SHUTDOWN_STEP(releaseGraphics);
  KV_SHUTDOWN_STEP(destroyWindow);
  KV_SHUTDOWN_STEP(freeBuffers);
  KV_SHUTDOWN_STEP(shutdownCollector);
  KV_SHUTDOWN_STEP(freeDataStructures);
  if (!g_LaunchSettings.headless) KV_SHUTDOWN_STEP(collectAll);
  KV_SHUTDOWN_STEP(resetCollectorContexts);
}

}  // namespace

void Runner_EndRun() {
  Guarded([] {
    const RunnerSteps& s = g_RunnerSteps;
    KV_SHUTDOWN_STEP(endInput);
    KV_SHUTDOWN_STEP(writeProfile);
  });
}

void Runner_Shutdown() { Guarded(FreeEverything); }

void Runner_SetReleaseMode(bool flag) {
  g_RunnerReleaseMode = flag ? 1 : 0;
  Call(g_RunnerSteps.bindGridAccessors, flag);
  Call(g_RunnerSteps.bindVertexWriters, flag);
}
