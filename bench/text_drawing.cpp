// draw_text off-screen, with a FreeType font (DejaVu Sans, its glyph cache warm) and with the
// compiled-in sheet font: frames drawn and waited for (a 1,000-character paragraph wrapped at 600
// pixels; short outlined texts, each drawn nine times and measured), and the measures alone (the
// outlined texts'; a new text each time).
#include <benchmark/benchmark.h>

#include <cstdio>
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

// The off-screen device and the font of a case (DejaVu Sans 12 or the compiled-in sheet font).
struct TextBench {
  TextBench(benchmark::State& state, bool freeType) {
    g_GraphicsHooks = GraphicsHooks{};
    RenderStateManager_InstallHooks();
    StateManager_InstallHooks();
    ShaderM_InstallHooks();
    VertexBuilder_InstallHooks();
    ready = GR_D3D_Init(nullptr, 640, 480, 0) && GR_D3D_StartFrame();
    if (!ready) {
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
  }
  ~TextBench() {
    if (!ready) return;
    Text_Shutdown();
    Font_FreeAll();
    VertexBuilder_Shutdown();
    Texture_FreeAll();
    GR_D3D_Release();
  }
  bool ready = false;
};

// Each iteration one round of `work`, done once before as well (the glyph cache warm); with
// `frames`, a frame: drawn and waited for.
template <typename Work>
void Rounds(benchmark::State& state, bool freeType, bool frames, Work work) {
  TextBench bench(state, freeType);
  if (!bench.ready) return;
  int64_t round = 0;
  work(round++);
  for (auto _ : state) {
    if (frames) VertexBuilder_FrameReset();
    work(round++);
    if (frames) {
      VertexBuilder_Flush();
      MemoryManager_Free(GR_ReadFrameTarget(0, 0, 1, 1));  // waits for the frame
    }
  }
}

void Paragraphs(benchmark::State& state, bool freeType) {
  const std::string text = Paragraph();
  Rounds(state, freeType, true, [&](int64_t) { Text_Draw(10, 10, text.c_str(), -1, 600); });
  state.SetItemsProcessed(state.iterations() * int64_t(text.size()));
}

// A battle's wound names: 20 short texts with a one-pixel outline, each drawn eight times around
// its place and once on top, each draw measured as a draw recorder measures it.
constexpr const char* kNames[20] = {"Bruised", "Cut",      "Burnt",   "Frozen",   "Poisoned", "Dazed",  "Bleeding",
                                    "Cursed",  "Weak",     "Shocked", "Blinded",  "Stunned",  "Wounded", "Broken arm",
                                    "Sprained", "Scarred", "Drenched", "Feeble",  "Marked",   "Exhausted"};
constexpr int32_t kOffsets[9][2] = {{1, 1}, {-1, -1}, {0, 1}, {1, 0}, {0, -1}, {-1, 0}, {-1, 1}, {1, -1}, {0, 0}};

int32_t Measure(const char* text) {
  int32_t w = 0, h = 0;
  Text_StringSize(text, -1, 480, &w, &h);
  return w + h;
}

void Outlines(benchmark::State& state, bool freeType) {
  Text_SetHAlign(1);
  Rounds(state, freeType, true, [&](int64_t) {
    for (int32_t i = 0; i < 20; ++i) {
      const float x = float(60 + (i % 4) * 140), y = float(40 + (i / 4) * 80);
      for (const auto& d : kOffsets) {
        Text_Draw(x + float(d[0]), y + float(d[1]), kNames[i], -1, 480);
        benchmark::DoNotOptimize(Measure(kNames[i]));
      }
    }
  });
  Text_SetHAlign(0);
  state.SetItemsProcessed(state.iterations() * 20 * 9);
}

void OutlineMeasures(benchmark::State& state, bool freeType) {
  Rounds(state, freeType, false, [&](int64_t) {
    for (const char* name : kNames) {
      for (int32_t k = 0; k < 9; ++k) benchmark::DoNotOptimize(Measure(name));
    }
  });
  state.SetItemsProcessed(state.iterations() * 20 * 9);
}

// A new text each measure (a counter): what a layout costs when nothing kept can serve it.
void NewTextMeasures(benchmark::State& state, bool freeType) {
  char text[64];
  Rounds(state, freeType, false, [&](int64_t round) {
    for (int32_t i = 0; i < 50; ++i) {
      std::snprintf(text, sizeof text, "Gold %lld, turn %d", static_cast<long long>(round), i);
      benchmark::DoNotOptimize(Measure(text));
    }
  });
  state.SetItemsProcessed(state.iterations() * 50);
}

void BM_DrawTextFreeType(benchmark::State& state) { Paragraphs(state, true); }
void BM_DrawTextSheetFont(benchmark::State& state) { Paragraphs(state, false); }
void BM_DrawTextOutlinedFreeType(benchmark::State& state) { Outlines(state, true); }
void BM_DrawTextOutlinedSheetFont(benchmark::State& state) { Outlines(state, false); }
void BM_MeasureTextOutlinedFreeType(benchmark::State& state) { OutlineMeasures(state, true); }
void BM_MeasureTextOutlinedSheetFont(benchmark::State& state) { OutlineMeasures(state, false); }
void BM_MeasureTextNewEachTimeSheetFont(benchmark::State& state) { NewTextMeasures(state, false); }
BENCHMARK(BM_DrawTextFreeType)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawTextSheetFont)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawTextOutlinedFreeType)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawTextOutlinedSheetFont)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeasureTextOutlinedFreeType)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeasureTextOutlinedSheetFont)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeasureTextNewEachTimeSheetFont)->Unit(benchmark::kMicrosecond);

}  // namespace
