/*
 * Fills the hook tables with drawing functions and supplies the virtual-key overlay, itself
 * installed as one of those hooks. The overlay borrows the global transforms and quad depth, so
 * its drawing has to sit between two batch flushes.
 */
#include "runtime/Files/Graphics/DrawHooks.h"

#include "runtime/Files/Buffer/Buffer_Vertex.h"
#include "runtime/Files/Graphics/DrawShapesInternal.h"
#include "runtime/Files/Graphics/Graphics_Text.h"
#include "runtime/Files/Graphics/WindowViews.h"
#include "runtime/Files/Graphics_API/DrawState.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureQuad.h"
#include "runtime/Files/IO/InputSeams.h"
#include "runtime/Files/Run/RunFrameHooks.h"
#include "runtime/Files/Shader/Shader_Main.h"

void Draw_VirtualKeyQuads(const VirtualKeyQuad* quads, int32_t count) {
  // Submits what is already queued before the matrices change, so that it is drawn under its own
  // transforms.
  GR_FlushBatch();
  const Matrix4 saved[3] = {g_Transforms[kTransformWorld], g_Transforms[kTransformView],
                            g_Transforms[kTransformProjection]};
  const float savedDepth = g_TextureQuadDepth;
  int32_t width = 0, height = 0;
  Window_GetBackBufferSize(&width, &height);
  const Matrix4 identity = Matrix_Identity();
  GR_SetMatrix(kTransformWorld, identity);
  GR_SetViewMatrices(0, 0, float(width), float(height), 0);
  g_TextureQuadDepth = 0.5f;
  constexpr uint32_t kWhite = 0xFFFFFFFFu;
  for (int32_t i = 0; i < count; ++i) {
    const VirtualKeyQuad& q = quads[i];
    // Corners go round the rectangle from (x1, y1) through (x2, y2) to (x1, y2).
    Texture_DrawQuad(Shape_WhitePage(), q.x1, q.y1, q.x2, q.y1, q.x2, q.y2, q.x1, q.y2, 0, 0, 1, 1,
                     kWhite, kWhite, kWhite, kWhite);
  }
  // The quads must go out before the restore, or they would be drawn with the caller's matrices.
  GR_FlushBatch();
  g_TextureQuadDepth = savedDepth;
  GR_SetMatrices(&saved[0], &saved[1], &saved[2]);
}

void Draw_InstallHooks() {
  g_GraphicsHooks.suspendShader = Shader_Suspend;
  g_GraphicsHooks.resumeShader = Shader_Resume;
  g_GraphicsHooks.releaseScriptVertexBuffers = VertexBuffer_ReleaseDeviceBuffers;
  g_RunFrameHooks.resetDrawState = Text_Reset;  // the draw state with the text state
  g_VirtualKeyHooks.drawWhiteQuads = Draw_VirtualKeyQuads;
}
