// Drawing a vertex range: the game's current shader when one is set, otherwise the built-in
// pair for the format (colour for position and colour, textured when there is a texture
// coordinate), with the input layout of the format, then the state objects and the draw.
// The built-in programs and layouts live from VertexBuilder_InitDevice to _ReleaseDevice; each
// built-in program comes in a variant per set of the pixel features in force (alpha test, fog),
// compiled when first drawn with, so the usual draw runs a pixel stage without either (that one
// is the fixed draws' own program, not compiled a second time).
#include "host/gpu/GpuBuiltinShaders.h"
#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuDevice.h"
#include "runtime/Files/Graphics_API/WinMetro/FixedDraw.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/ShaderM.h"
#include "runtime/Files/Graphics_API/WinMetro/StateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilderInternal.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexFormat.h"
#include "runtime/Files/Shader/ShaderRecord.h"
#include "runtime/Platform/Console.h"

using namespace host::gpu;

namespace {

constexpr int32_t kLayoutCacheSize = 16;  // game formats per built-in program
constexpr uint32_t kShaderDirtyBits = 0x7001;

struct LayoutCache {
  uint32_t format[kLayoutCacheSize];
  InputLayout* layout[kLayoutCacheSize];
  int32_t count;
  int32_t next;  // slot replaced when full
};

struct Pipelines {
  Program* colour[kBuiltinVariantCount] = {};
  Program* textured[kBuiltinVariantCount] = {};
  InputLayout* layout16 = nullptr;
  InputLayout* layout24 = nullptr;
  InputLayout* layout36 = nullptr;
  LayoutCache colourFormats{};
  LayoutCache texturedFormats{};
};

Pipelines g_Pipelines;

InputLayout* MakeLayout(const InputElementDesc* elements, uint32_t count) {
  InputLayout* layout = nullptr;
  if (count == 0) return nullptr;
  GR_CHECK(CreateInputLayout(g_Display.device, elements, count, &layout),
           "GR_D3D_Device->CreateInputLayout");
  return layout;
}

// The layout of a game format for a built-in program: each element the device carries.
InputLayout* GameFormatLayout(LayoutCache* cache, uint32_t formatId) {
  for (int32_t i = 0; i < cache->count; ++i)
    if (cache->format[i] == formatId) return cache->layout[i];
  const VertexFormat* format = VertexFormat_Find(formatId);
  if (!format || !format->inputElements || !g_Display.device) return nullptr;
  InputElementDesc elements[kVertexFormatMaxElements];
  uint32_t count = 0;
  for (int32_t i = 0; i < format->elementCount; ++i) {
    const ShaderVertexElement& e = format->inputElements[i];
    const char* semantic = ShaderM_SemanticOfUsage(e.usage);
    if (!semantic || SemanticLocation(semantic, uint32_t(e.semanticIndex)) < 0) continue;
    elements[count++] = {semantic, uint32_t(e.semanticIndex), e.format, 0, e.offset};
  }
  InputLayout* layout = MakeLayout(elements, count);
  int32_t slot = cache->count < kLayoutCacheSize ? cache->count++ : cache->next++ % kLayoutCacheSize;
  Release(cache->layout[slot]);
  cache->format[slot] = formatId;
  cache->layout[slot] = layout;
  return layout;
}

void ReleaseCache(LayoutCache* cache) {
  for (int32_t i = 0; i < cache->count; ++i) Release(cache->layout[i]);
  *cache = LayoutCache{};
}

// The variant of a built-in program for the alpha test and fog the next flush sends.
Program* BuiltinVariant(BuiltinProgram which) {
  uint32_t features = 0;
  if (g_StateShadow.alphaTestEnable) features |= kBuiltinAlphaTest;
  if (g_StateShadow.fogEnable) features |= kBuiltinFog;
  Program** slot = which == BuiltinProgram::Colour ? &g_Pipelines.colour[features]
                                                    : &g_Pipelines.textured[features];
  if (*slot) return *slot;
  // Without either feature it is the fixed draws' program, made with the device.
  if (features == 0 && (*slot = FixedDraw_Program(which))) {
    AddRef(*slot);
    return *slot;
  }
  *slot = GR_CreateBuiltinProgram(which, features);
  GR_D3D_ProgramsMade();
  return *slot;
}

// The display's one-texel white page: sampling it gives 1 everywhere, so a textured draw from it
// shows just its vertices' colours, which the colour program gives without a texture fetch per
// pixel (a fetch is most of a software rasteriser's cost for the shapes drawn with it).
bool SamplesWhiteOnly(const TexturePage* page) {
  const auto* white = static_cast<const TextureEntry*>(g_Display.whiteTextureEntry);
  return page && white && page == white->page;
}

// The built-in program and layout for a format (the textured program ignores a normal, the
// colour program drawing from the white page a texture coordinate).
void ChooseBuiltin(uint32_t format, bool whiteOnly, Program** program, InputLayout** layout) {
  BuiltinProgram which = BuiltinProgram::Colour;
  *layout = nullptr;
  switch (format) {
    case kVertexFormatColour: *layout = g_Pipelines.layout16; break;
    case kVertexFormatTextured:
      which = BuiltinProgram::Textured;
      *layout = g_Pipelines.layout24;
      break;
    case kVertexFormatNormal:
      which = BuiltinProgram::Textured;
      *layout = g_Pipelines.layout36;
      break;
    default:
      if (const VertexFormat* user = VertexFormat_Find(format)) {
        if (user->usageMask == 6) {
          *layout = GameFormatLayout(&g_Pipelines.colourFormats, format);
        } else if (user->usageMask == 22 || user->usageMask == 30) {
          which = BuiltinProgram::Textured;
          *layout = GameFormatLayout(&g_Pipelines.texturedFormats, format);
        } else {
          *layout = g_Pipelines.layout36;
        }
      }
      break;
  }
  if (whiteOnly) which = BuiltinProgram::Colour;
  *program = *layout ? BuiltinVariant(which) : nullptr;
}

ShaderProgram* CurrentGameProgram() {
  ShaderRecord* record = ShaderM_GetCurrent();
  return record ? ShaderM_GetProgram(record) : nullptr;
}

}  // namespace

int32_t VertexBuilder_BaseTextureStage() {
  ShaderRecord* record = ShaderM_GetCurrent();
  if (!record || !ShaderM_GetProgram(record)) return 0;
  return record->baseTextureStage >= 0 ? record->baseTextureStage : 0;
}

void VertexBuilder_DrawRange(int32_t primitive, int32_t count, int32_t offset, uint32_t format,
                             TexturePage* page, Buffer* buffer) {
  GR_SetTexture(VertexBuilder_BaseTextureStage(), page);
  DeviceContext* c = g_Display.context;
  if (!c || !buffer) return;
  int32_t stride = VertexFormat_Stride(format);
  if (stride <= 0) {
    if (g_DebugConsole) g_DebugConsole->Output("Invalid vertex format: 0x%x\n", format);
    return;
  }
  Program* program = nullptr;
  InputLayout* layout = nullptr;
  ShaderProgram* game = CurrentGameProgram();
  if (game) {
    SetProgram(c, game->program);  // bound before its globals go up, so that binds it once
    // A program whose uniforms are its own (no buffer in a slot) leaves the built-in programs'
    // buffers bound and as they were: only one that took their slots has them sent again.
    if (ShaderProgram_ApplyConstants(game)) g_StateManager.dirty |= kShaderDirtyBits;
    program = game->program;
    layout = ShaderProgram_GetInputLayout(game, int32_t(format));
  } else {
    ChooseBuiltin(format, SamplesWhiteOnly(page), &program, &layout);
  }
  if (!layout || !program) {
    if (g_DebugConsole) g_DebugConsole->Output("Draw failed due to invalid input layout\n");
    return;
  }
  IASetVertexBuffer(c, buffer, uint32_t(stride), uint32_t(offset));
  bool known = primitive >= kPrimPointList && primitive <= kPrimTriangleStrip;
  IASetPrimitiveTopology(c, static_cast<PrimitiveTopology>(known ? primitive : kPrimPointList));
  IASetInputLayout(c, layout);
  SetProgram(c, program);
  StateManager_Flush(game == nullptr);
  Draw(c, uint32_t(count), 0);
}

void VertexBuilder_CreatePipelines() {
  if (!g_Display.device) return;
  const InputElementDesc colour[] = {{"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0},
                                     {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 12}};
  const InputElementDesc textured[] = {{"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0},
                                       {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 8},
                                       {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 12}};
  const InputElementDesc normal[] = {{"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0},
                                     {"NORMAL", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 12},
                                     {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 24},
                                     {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 28}};
  g_Pipelines.layout16 = MakeLayout(colour, 2);
  g_Pipelines.layout24 = MakeLayout(textured, 3);
  g_Pipelines.layout36 = MakeLayout(normal, 4);
}

void VertexBuilder_ReleasePipelines() {
  if (g_Display.context) {
    SetProgram(g_Display.context, nullptr);
    IASetInputLayout(g_Display.context, nullptr);
    IASetVertexBuffer(g_Display.context, nullptr, 0, 0);
  }
  for (uint32_t i = 0; i < kBuiltinVariantCount; ++i) {
    Release(g_Pipelines.colour[i]);
    Release(g_Pipelines.textured[i]);
  }
  Release(g_Pipelines.layout16);
  Release(g_Pipelines.layout24);
  Release(g_Pipelines.layout36);
  ReleaseCache(&g_Pipelines.colourFormats);
  ReleaseCache(&g_Pipelines.texturedFormats);
  g_Pipelines = Pipelines{};
}
