// The stencil clip levels: one bit per open clip, the render state saved at the first level.
#include "runtime/Files/Graphics/StencilClip.h"

#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"

const int32_t kClipStateIds[kClipStateCount] = {
    kRenderStateStencilRef,       kRenderStateStencilEnable, kRenderStateStencilFunc, kRenderStateStencilPass,
    kRenderStateStencilReadMask,  kRenderStateStencilWriteMask, kRenderStateColourWrite, kRenderStateDepthWrite,
    kRenderStateAlphaTest,        kRenderStateAlphaRef,      kRenderStateAlphaFunc};

namespace {

constexpr int32_t kLevels = 8;  // stencil bits
// Comparisons and stencil operations as the device numbers them.
constexpr int32_t kEqual = 3;
constexpr int32_t kGreater = 5;
constexpr int32_t kKeep = 1;
constexpr int32_t kZero = 2;
constexpr int32_t kReplace = 3;

int32_t g_Depth = 0;
bool g_InMask = false;
// What the content of a clip draws with: the colour writes, depth writes and alpha test in force
// before the first clip opened.
int32_t g_SavedColourWrite = 15;
int32_t g_SavedDepthWrite = 0;
int32_t g_SavedAlphaTest = 0;
int32_t g_SavedAlphaRef = 0;
int32_t g_SavedAlphaFunc = 0;

int32_t LowBits(int32_t n) { return (1 << n) - 1; }

// Level `level`'s mask: where the enclosing bits are set and alpha is above 0, `operation` on
// its own bit only, no colour, no depth.
void MaskStates(int32_t level, int32_t operation) {
  const TextClipState s{{LowBits(level + 1), 1, kEqual, operation, LowBits(level), 1 << level, 0, 0, 1, 0, kGreater}};
  TextClipState_Apply(s);
}

// The content inside `depth` open clips.
void ContentStates(int32_t depth) {
  const TextClipState s{{LowBits(depth), 1, kEqual, kKeep, LowBits(depth), 0, g_SavedColourWrite, g_SavedDepthWrite,
                         g_SavedAlphaTest, g_SavedAlphaRef, g_SavedAlphaFunc}};
  TextClipState_Apply(s);
}

}  // namespace

void TextClipState_Apply(const TextClipState& record) {
  for (int32_t i = 0; i < kClipStateCount; ++i) {
    if (record.values[i] != kClipStateUnchanged) g_RenderStateManager.SetRenderState(kClipStateIds[i], record.values[i]);
  }
}

int32_t StencilClip_Depth() { return g_Depth; }

bool StencilClip_BeginMask() {
  if (g_InMask || g_Depth >= kLevels) return false;
  if (g_Depth == 0) {
    RenderStateManager& r = g_RenderStateManager;
    g_SavedColourWrite = r.GetRenderState(kRenderStateColourWrite);
    g_SavedDepthWrite = r.GetRenderState(kRenderStateDepthWrite);
    g_SavedAlphaTest = r.GetRenderState(kRenderStateAlphaTest);
    g_SavedAlphaRef = r.GetRenderState(kRenderStateAlphaRef);
    g_SavedAlphaFunc = r.GetRenderState(kRenderStateAlphaFunc);
    r.PushState();
  }
  g_InMask = true;
  MaskStates(g_Depth, kReplace);
  return true;
}

void StencilClip_BeginContent() {
  g_InMask = false;
  ++g_Depth;
  ContentStates(g_Depth);
}

void StencilClip_BeginUnmask() {
  g_InMask = true;
  MaskStates(g_Depth - 1, kZero);
}

void StencilClip_End() {
  g_InMask = false;
  if (g_Depth > 0) --g_Depth;
  if (g_Depth == 0) {
    g_RenderStateManager.PopState();
  } else {
    ContentStates(g_Depth);
  }
}
