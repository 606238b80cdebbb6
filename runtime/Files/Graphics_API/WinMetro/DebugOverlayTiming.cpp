// The overlay's frame: opening it at scene begin, the timing bars other modules open and close,
// the per-frame counters, and the hooks that connect it to the display and the frame tick.
#include "runtime/Files/Graphics_API/WinMetro/DebugOverlay.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Platform/Timing.h"

// Cleared at start-up; the command line, the data file's debug option or show_debug_overlay set it.
int32_t DebugOverlay_Flags = 0;
DebugOverlayState g_DebugOverlay;

void DebugOverlay_BeginFrame() {
  DebugOverlayState& o = g_DebugOverlay;
  o.frameOpen = true;
  o.depth = 0;
  o.barCount = 0;
  o.frameStart = Timing_Time();
  g_TextureBindCount = 0;
  o.textureBinds = 0;
  o.drawCalls = 0;
  o.drawCallBase = VertexBuilder_GetStats().drawCalls;
  DebugOverlay_BeginTiming(0xFF000080u, "Total");
}

void DebugOverlay_BeginTiming(uint32_t colour, const char* label) {
  DebugOverlayState& o = g_DebugOverlay;
  if (!o.frameOpen) DebugOverlay_BeginFrame();
  // A bar past the last one kept is not opened: its EndTiming closes the innermost open bar.
  if (o.barCount >= kOverlayMaxBars) return;
  o.bars[o.barCount] = {Timing_Time(), 0, colour, label};
  o.stack[o.depth++] = o.barCount++;
}

void DebugOverlay_EndTiming() {
  DebugOverlayState& o = g_DebugOverlay;
  if (o.depth <= 0) return;  // nothing open: nothing to close
  o.bars[o.stack[--o.depth]].end = Timing_Time();
}

void DebugOverlay_CloseBatchStatistics() {
  g_DebugOverlay.drawCalls = int32_t(VertexBuilder_GetStats().drawCalls - g_DebugOverlay.drawCallBase);
}

void DebugOverlay_InstallHooks() {
  g_GraphicsHooks.overlayInit = DebugOverlay_Init;
  g_GraphicsHooks.overlayBeginFrame = DebugOverlay_BeginFrame;
  g_GraphicsHooks.overlayDraw = DebugOverlay_EndFrame;
  g_GraphicsHooks.closeBatchStatistics = DebugOverlay_CloseBatchStatistics;
  g_FrameTickHooks.overlayBeginTiming = DebugOverlay_BeginTiming;
  g_FrameTickHooks.overlayEndTiming = DebugOverlay_EndTiming;
}
