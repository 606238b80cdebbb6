// draw_text off-screen: a 1,000-character paragraph wrapped at 600 pixels each frame, with a
// FreeType font (DejaVu Sans, its glyph cache warm) and with the compiled-in sheet font; each
// frame drawn and waited for.
#include <benchmark/benchmark.h>

#include <string>

#include "runtime/Files/Font/Font_Main.h"
#include "runtime/Files/Graphics/Graphics_Text.h"
#include "runtime/Files/Graphics_API/DrawState.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/ShaderM.h"
#include "runtime/Files/Graphics_API/WinMetro/StateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

std::string Paragraph() {
  const std::string words = "the dice roll across the table and the goblin counts its gold twice ";
  std::string text;
  while (text.size() < 1000) text += words;
  text.resize(1000);
  return text;
}

void Run(benchmark::State& state, bool freeType) {
  g_GraphicsHooks = GraphicsHooks{};
  RenderStateManager_InstallHooks();
  StateManager_InstallHooks();
  ShaderM_InstallHooks();
  VertexBuilder_InstallHooks();
  if (!GR_D3D_Init(nullptr, 640, 480, 0) || !GR_D3D_StartFrame()) {
    state.SkipWithError("no off-screen device");
    return;
  }
  VertexBuilder_InitDevice();
  GR_SetViewport(0, 0, 640, 480);
  GR_SetView(0, 0, 640, 480, 0);
  LayoutGeneration2 = true;
  Font_InitFreeType();
  Text_SetFont(freeType ? Font_AddFile("DejaVuSans.ttf", 12, false, false, 32, 128) : -1);
  Draw_SetColour(0xFFFFFF);
  Draw_SetAlpha(1);
  const std::string text = Paragraph();
  Text_Draw(10, 10, text.c_str(), -1, 600);  // warms the glyph cache
  for (auto _ : state) {
    VertexBuilder_FrameReset();
    Text_Draw(10, 10, text.c_str(), -1, 600);
    VertexBuilder_Flush();
    MemoryManager_Free(GR_ReadFrameTarget(0, 0, 1, 1));  // waits for the frame
  }
  state.SetItemsProcessed(state.iterations() * int64_t(text.size()));
  Text_Shutdown();
  Font_FreeAll();
  VertexBuilder_Shutdown();
  Texture_FreeAll();
  GR_D3D_Release();
}

void BM_DrawTextFreeType(benchmark::State& state) { Run(state, true); }
void BM_DrawTextSheetFont(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_DrawTextFreeType)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawTextSheetFont)->Unit(benchmark::kMicrosecond);

}  // namespace
