// The off-screen device of the drawing benchmarks: started with the hooks a run installs, a frame
// finished by flushing the batch and waiting for the frame target, and released again.
#pragma once
#include <benchmark/benchmark.h>

#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/ShaderM.h"
#include "runtime/Files/Graphics_API/WinMetro/StateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Platform/MemoryManager.h"

namespace bench_device {

inline bool Start(benchmark::State& state) {
  g_GraphicsHooks = GraphicsHooks{};
  RenderStateManager_InstallHooks();
  StateManager_InstallHooks();
  ShaderM_InstallHooks();
  VertexBuilder_InstallHooks();
  if (GR_D3D_Init(nullptr, 640, 480, 0) && GR_D3D_StartFrame()) return true;
  state.SkipWithError("no off-screen device");
  return false;
}

inline void FinishFrame() {
  VertexBuilder_Flush();
  MemoryManager_Free(GR_ReadFrameTarget(0, 0, 1, 1));  // waits for the frame
}

inline void Stop() {
  VertexBuilder_Shutdown();
  GR_D3D_Release();
}

}  // namespace bench_device
