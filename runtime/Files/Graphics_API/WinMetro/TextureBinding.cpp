// Binding pages: the 8 texture stages, the stack of render-target levels that surfaces are
// pushed onto, and the two pages the display owns (the blank page and the frame target).
// A page is never sampled while it is a target of the current level.
#include "host/gpu/GpuContext.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Platform/Console.h"

using namespace host::gpu;

// Tracks which pages are sampled and which are drawn to, and keeps the device bindings in step.
// GR_SetTextureStage refuses a page that is a target of the current pushed level, and
// GR_BindRenderTargets empties stages that hold a page about to be drawn to. Pushing copies the
// current level, GR_SetRenderTarget changes it, and popping binds the one below again. When the
// display's pages are replaced, the levels are pointed at the new frame target before the old one
// is freed.
TexturePage* g_TextureStages[8] = {};
// Level 0 is the base, and up to eight more can be pushed.
RenderTargetLevel g_TargetLevels[9] = {};
int g_CurrentTargetLevel = 0;

namespace {

constexpr int kStageCount = 8;
constexpr int kTopLevel = 8;

// An empty stage samples white instead of nothing. Before the blank page exists, the device
// binding is left as it is.
void BindBlank(int stage) {
  TexturePage* blank = g_Display.blankPage;
  if (!blank) return;
  TexturePage_EnsureDevice(blank, true, -1, nullptr, 0, 0);
  PSSetShaderResource(g_Display.context, uint32_t(stage),
                      blank->device ? blank->device->view : nullptr);
}

int StageMipEnable(int stage) {
  return g_GraphicsHooks.appliedSamplerState ? g_GraphicsHooks.appliedSamplerState(stage, 9) : 2;
}

// Points every target slot that holds `from` at `to`.
void ReplaceInTargets(TexturePage* from, TexturePage* to) {
  // Null would match every empty slot and fill them all with `to`.
  if (!from) return;
  for (RenderTargetLevel& level : g_TargetLevels) {
    for (TexturePage*& slot : level.colour) {
      if (slot == from) slot = to;
    }
    if (level.depth == from) level.depth = to;
  }
}

// One page carries both colour and depth, so it can serve as colour slot 0 and depth together. A
// display size not yet known becomes 1, because a texture cannot have zero width or height.
TexturePage* CreateFrameTarget() {
  int w = g_Display.maxWidth > 0 ? g_Display.maxWidth : 1;
  int h = g_Display.maxHeight > 0 ? g_Display.maxHeight : 1;
  TexturePage* page =
      TexturePage_Create(w, h, 1, kCreateKeep | kCreateDepth | kCreateRenderTarget, kPageKindRGBA);
  SetupD3DTexture(page, 0, nullptr, 0, 0);
  TexturePage_EnsureDevice(page, true, -1, nullptr, 0, 0);
  return page;
}

TexturePage* CreateBlankPage() {
  TexturePage* page = TexturePage_Create(16, 16, 1, 0, kPageKindRGBA);
  uint8_t white[16 * 16 * 4];
  for (uint8_t& b : white) b = 0xFF;
  TexturePage_SetPixels(page, white, 16, 16);
  return page;
}

}  // namespace

// --- Stages ---------------------------------------------------------------------------------

void GR_SetTexture(int stage, TexturePage* page) { GR_SetTextureStage(stage, page, false); }

TexturePage* GR_GetTextureStage(int stage) {
  return stage >= 0 && stage < kStageCount ? g_TextureStages[stage] : nullptr;
}

// `force` skips both the already-bound test and the target test. Without a device nothing is
// recorded, so the caller has to set the stage again later.
void GR_SetTextureStage(int stage, TexturePage* page, bool force) {
  if (stage < 0 || stage >= kStageCount) return;
  if (!force) {
    if (g_TextureStages[stage] == page) return;
    if (g_CurrentTargetLevel > 0 && page) {
      const RenderTargetLevel& level = g_TargetLevels[g_CurrentTargetLevel];
      if (page == level.depth) {
        if (g_DebugConsole)
          g_DebugConsole->Output(
              "Trying to set texture that is also bound as depth buffer - bailing...\n");
        // The stage keeps its earlier page.
        return;
      }
      for (TexturePage* slot : level.colour) {
        if (slot == page) {
          if (g_DebugConsole)
            g_DebugConsole->Output(
                "Trying to set texture that is also bound as surface - bailing...\n");
          return;
        }
      }
    }
  }
  if (!g_Display.device) return;
  if (!page) {
    g_TextureStages[stage] = nullptr;
    BindBlank(stage);
    return;
  }
  // Must be read before the next line overwrites the stage.
  bool wasEmpty = g_TextureStages[stage] == nullptr;
  g_TextureStages[stage] = page;
  // A stage that held nothing has no sampler object yet.
  if (wasEmpty && g_GraphicsHooks.markSamplerDirty) g_GraphicsHooks.markSamplerDirty(stage);
  TexturePage_EnsureDevice(page, true, StageMipEnable(stage), nullptr, 0, 0);
  if (page->device) {
    PSSetShaderResource(g_Display.context, uint32_t(stage), page->device->view);
  } else {
    BindBlank(stage);
    // The stage is recorded as empty so that setting the same page again is not skipped as already
    // bound and gets another try.
    g_TextureStages[stage] = nullptr;
  }
  ++g_TextureBindCount;
}

// The record is cleared even without a device, so no stage keeps a pointer to a page that may be
// freed.
void GR_BindBlankToAllStages() {
  for (int stage = 0; stage < kStageCount; ++stage) {
    g_TextureStages[stage] = nullptr;
    if (g_Display.device) BindBlank(stage);
  }
}

// --- Render-target levels -------------------------------------------------------------------

bool GR_PushTargetLevel() {
  // At level 8 the push fails and changes nothing; a caller must then not pop, or it would drop
  // someone else's level.
  if (g_CurrentTargetLevel >= kTopLevel) return false;
  // The new level starts with the same targets, so the device needs no rebinding until
  // GR_SetRenderTarget changes one.
  g_TargetLevels[g_CurrentTargetLevel + 1] = g_TargetLevels[g_CurrentTargetLevel];
  ++g_CurrentTargetLevel;
  return true;
}

bool GR_PopTargetLevel() {
  // Batched geometry belongs to the targets still bound, so it must be drawn before they change.
  GR_FlushBatch();
  if (g_CurrentTargetLevel > 0) --g_CurrentTargetLevel;
  GR_BindRenderTargets();
  return true;
}

bool GR_SetRenderTarget(int slot, TexturePage* page) {
  GR_FlushBatch();
  if (slot < 0 || slot > 3) return false;
  RenderTargetLevel& level = g_TargetLevels[g_CurrentTargetLevel];
  level.colour[slot] = page;
  // Slot 0 also decides the depth buffer: a null page there removes it, while slots 1 to 3 leave
  // it alone.
  if (slot == 0) level.depth = page;
  GR_BindRenderTargets();
  return true;
}

void GR_BindRenderTargets() {
  if (!g_Display.device) return;
  RenderTargetLevel& level = g_TargetLevels[g_CurrentTargetLevel];
  RenderTargetView* views[4] = {};
  bool anyColour = false;
  for (int slot = 0; slot < 4; ++slot) {
    TexturePage* page = level.colour[slot];
    if (!page) continue;
    TexturePage_EnsureDevice(page, false, -1, nullptr, 0, 0);
    if (!page->device) continue;
    page->device->flags |= kDeviceUnresolved;
    views[slot] = page->device->targetView;
    anyColour |= views[slot] != nullptr;
    for (int stage = 0; stage < kStageCount; ++stage) {
      // Done before OMSetRenderTargets below, because Direct3D does not allow a resource to be
      // read and written at once.
      if (g_TextureStages[stage] == page) GR_SetTextureStage(stage, nullptr, true);
    }
  }
  DepthStencilView* depthView = nullptr;
  if (TexturePage* depth = level.depth) {
    TexturePage_EnsureDevice(depth, false, -1, nullptr, 0, 0);
    if (depth->device) depthView = depth->device->depthView;
  }
  if (!anyColour && !depthView) {
    // Nothing of our own: the swap chain's back buffer, which has no depth buffer.
    OMSetRenderTargets(g_Display.context, 1, &g_Display.backBufferView, nullptr);
    return;
  }
  // All four slots are passed, so a slot without a page is unbound and does not keep its earlier
  // target.
  OMSetRenderTargets(g_Display.context, 4, views, depthView);
}

namespace {
int64_t g_DeviceDraws = 0;
}  // namespace

int64_t GR_DeviceDrawCount() { return g_DeviceDraws; }

// To be called after a draw, while its target level is still current.
void GR_NoteTargetsDrawn() {
  ++g_DeviceDraws;
  const RenderTargetLevel& level = g_TargetLevels[g_CurrentTargetLevel];
  for (TexturePage* page : level.colour) TexturePage_ContentChanged(page);
  // The draw may have written depth, so the buffer no longer counts as cleared.
  if (level.depth && level.depth->device) level.depth->device->flags &= ~kDeviceDepthCleared;
}

// --- The display's own pages ----------------------------------------------------------------

void GR_D3D_SetMaxTextureSize() {
  uint32_t level = g_Display.featureLevel;
  // Tested from the highest level down, so 10_1 takes 8192 and 9_1 takes 2048.
  g_LargestTextureSize = level >= kFeatureLevel11_0   ? 16384
                         : level >= kFeatureLevel10_0 ? 8192
                         : level >= kFeatureLevel9_3  ? 4096
                                                      : 2048;
}

void GR_D3D_CreateFrameTargets() {
  TexturePage* oldBlank = g_Display.blankPage;
  TexturePage* oldFrame = g_Display.frameTarget;
  g_Display.blankPage = CreateBlankPage();
  g_Display.frameTarget = CreateFrameTarget();
  // Comes before the frees, or a level would be left with a pointer to the freed frame target.
  ReplaceInTargets(oldFrame, g_Display.frameTarget);
  TexturePage_Free(oldBlank);
  TexturePage_Free(oldFrame);
}

void GR_D3D_RecreateFrameTarget() {
  TexturePage* old = g_Display.frameTarget;
  g_Display.frameTarget = CreateFrameTarget();
  // Only the stored pointers change here; the device gets the new target at the next
  // GR_BindRenderTargets.
  ReplaceInTargets(old, g_Display.frameTarget);
  TexturePage_Free(old);
}

void GR_D3D_ReleaseFrameTargets() {
  TexturePage* blank = g_Display.blankPage;
  TexturePage* frame = g_Display.frameTarget;
  // Cleared before the frees so that g_Display never points at a freed page; BindBlank returns
  // early while blankPage is null.
  g_Display.blankPage = nullptr;
  g_Display.frameTarget = nullptr;
  TexturePage_Free(blank);
  // Freed while not the frame target any more, it must not be a colour target either.
  ReplaceInTargets(frame, nullptr);
  TexturePage_Free(frame);
}
