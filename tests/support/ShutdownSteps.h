// The steps of the end of a run and of the shutdown in the order Runner_EndRun and
// Runner_Shutdown take them (the display hook comes twice), each with whether a step table fills
// it. Tests compare a run's log with this order.
#pragma once
#include <vector>

#include "runtime/StartupSteps.h"

namespace startup_test {

struct NamedStep {
  const char* name;
  bool set;
};

#define KV_NAMED_STEP(field) NamedStep{#field, s.field != nullptr}
inline std::vector<NamedStep> ShutdownStepsInOrder(const RunnerSteps& s) {
  return {KV_NAMED_STEP(endInput),        KV_NAMED_STEP(writeProfile),
          KV_NAMED_STEP(freeGestures),    KV_NAMED_STEP(displayHook),
          KV_NAMED_STEP(closeSockets),    KV_NAMED_STEP(closeVideo),
          KV_NAMED_STEP(closeDebugServer),
          KV_NAMED_STEP(freeAnimationCurves),
          KV_NAMED_STEP(saveHighScores),  KV_NAMED_STEP(freeBuiltinFunctions),
          KV_NAMED_STEP(freeMotionGrids), KV_NAMED_STEP(freeRoomList),
          KV_NAMED_STEP(freeInstanceIdMap), KV_NAMED_STEP(freeRunInstances),
          KV_NAMED_STEP(freeObjects),     KV_NAMED_STEP(freeParticleSystems),
          KV_NAMED_STEP(freeSprites),     KV_NAMED_STEP(freeVertexFormats),
          KV_NAMED_STEP(displayHook),     KV_NAMED_STEP(freeBackgroundsAndTextures),
          KV_NAMED_STEP(freeScripts),     KV_NAMED_STEP(freeBuiltinVariables),
          KV_NAMED_STEP(freeFonts),       KV_NAMED_STEP(freeTextDrawing),
          KV_NAMED_STEP(freeFileState),   KV_NAMED_STEP(freeSequences),
          KV_NAMED_STEP(freeDataFile),    KV_NAMED_STEP(endProfiler),
          KV_NAMED_STEP(stopAudio),       KV_NAMED_STEP(releaseGraphics),
          KV_NAMED_STEP(destroyWindow),   KV_NAMED_STEP(freeBuffers),
          KV_NAMED_STEP(shutdownCollector), KV_NAMED_STEP(freeDataStructures),
          KV_NAMED_STEP(collectAll),      KV_NAMED_STEP(resetCollectorContexts)};
}
#undef KV_NAMED_STEP

}  // namespace startup_test
