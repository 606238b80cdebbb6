// The end of a run and the shutdown, which frees every part in a fixed order: first what refers
// to assets (gestures, sockets, curves, built-ins, rooms, instances, objects), then the assets
// and the data file, then audio, the device and the window, and last the buffers, the collector
// and the data structures.
#include "runtime/Startup.h"
#include "runtime/StartupSteps.h"
#include "runtime/Win32/CommandLine.h"

int32_t g_RunnerReleaseMode = 0;

namespace {

template <typename... Params, typename... Args>
void Call(void (*step)(Params...), Args... args) {
  if (step) step(args...);
}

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
  Call(s.freeGestures);
  Call(s.displayHook);
  Call(s.closeSockets);
  Call(s.freeAnimationCurves);
  Call(s.saveHighScores);
  Call(s.freeBuiltinFunctions);
  Call(s.freeMotionGrids);
  Call(s.freeRoomList);
  Call(s.freeInstanceIdMap);
  Call(s.freeRunInstances);
  Call(s.freeObjects);
  Call(s.freeParticleSystems);
  Call(s.freeSprites);
  Call(s.freeVertexFormats);
  Call(s.displayHook);
  Call(s.freeBackgroundsAndTextures);
  Call(s.freeScripts);
  Call(s.freeBuiltinVariables);
  Call(s.freeFonts);
  Call(s.freeTextDrawing);
  Call(s.freeFileState);
  Call(s.freeSequences);
  Call(s.freeDataFile);
  Call(s.endProfiler);
  Call(s.stopAudio);
  Call(s.releaseGraphics);
  Call(s.destroyWindow);
  Call(s.freeBuffers);
  Call(s.shutdownCollector);
  Call(s.freeDataStructures);
  if (!g_LaunchSettings.headless) Call(s.collectAll);
  Call(s.resetCollectorContexts);
}

}  // namespace

void Runner_EndRun() {
  Guarded([] {
    Call(g_RunnerSteps.endInput);
    Call(g_RunnerSteps.writeProfile);
  });
}

void Runner_Shutdown() { Guarded(FreeEverything); }

void Runner_SetReleaseMode(bool flag) {
  g_RunnerReleaseMode = flag ? 1 : 0;
  Call(g_RunnerSteps.bindGridAccessors, flag);
  Call(g_RunnerSteps.bindVertexWriters, flag);
}
