// The two shader passes of a filter around a room layer. A single-layer filter draws the layer
// into a temporary surface ("layer_begin") and composites the filtered surface over the target
// ("layer_end"); a full filter runs the shader over everything drawn into the target so far.
#include <cstring>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Graphics/Camera.h"
#include "runtime/Files/Graphics/DrawShapes.h"
#include "runtime/Files/Graphics/RoomDraw.h"
#include "runtime/Files/Graphics/Surface.h"
#include "runtime/Files/Graphics_API/Matrix.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/ShaderM.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureAccess.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Shader/EffectObjects.h"
#include "runtime/Files/Shader/EffectsManager.h"
#include "runtime/Files/Shader/Shader_Main.h"
#include "runtime/Files/Shell/ShellServices.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// Both passes return at once outside the normal draw event, so a call from any other event changes
// neither target nor states.
bool InDrawEvent() { return g_EventState.type == EVENT_DRAW && g_EventState.number == EVENT_DRAW_NORMAL; }

// An absent or unset member counts as false, and LayerBegin then redirects nothing. LayerEnd does
// not read the member again; it goes by whether tempSurface holds a surface.
bool SingleLayerMember(KVObjectBase* host) {
  const RValue* v = host->FindOwnMemberByName("kwAffectsSingleLayerOnly");
  return v != nullptr && RValue_Kind(v) != KIND_UNSET && RValue_ToBool(v);
}

void SetState(int32_t id, int32_t value) { g_RenderStateManager.SetRenderState(id, value); }

// Handle -1 marks a uniform the shader does not have, so the write is skipped. The setter takes
// four values; only the first two count here.
void SetConstant2(int32_t handle, double x, double y) {
  if (handle == -1) return;
  const double v[4] = {x, y, 0, 0};
  ShaderM_SetConstantF(handle, 2, v);
}

// Whole-target quad of surface `id`: with identity matrices (-1, 1) .. (1, -1) is the target.
void DrawCovering(int32_t id, int32_t w, int32_t h) {
  // Scaling by 2 / size makes the quad two units wide and high whatever the surface measures: at w
  // = 320 the scale is 0.00625, and 320 * 0.00625 = 2, from -1 to 1. The y scale is negative
  // because the quad starts at the top, y = 1.
  Surface_DrawExt(id, -1.0f, 1.0f, 2.0f / float(w), -2.0f / float(h), 0.0f, 0xFFFFFFu, 1.0f);
  // The quad has to be drawn now, since the callers change shader, target and states right
  // afterwards.
  VertexBuilder_Flush();
}

void SetIdentityMatrices() {
  const Matrix4 identity = Matrix_Identity();
  GR_SetMatrices(&identity, &identity, &identity);
}

// An empty array writes nothing, so the uniform keeps its earlier value.
void UploadArray(int32_t handle, int32_t type, RefDynamicArrayOfRValue* array) {
  const int32_t n = array->Length();
  if (n <= 0) return;
  // Four zero floats follow the last element: 3 elements make a cleared block of 7 floats.
  auto* block = static_cast<float*>(KV_ALLOC_CLEAR(sizeof(float) * size_t(n + 4)));
  for (int32_t i = 0; i < n; ++i) {
    if (type == kEffectParamFloat) {
      block[i] = float(RValue_ToReal(array->ElementAt(i)));
    } else {
      const int32_t word = RValue_ToInt32(array->ElementAt(i));
      // Integers travel through the float block as raw bits. Assigning would convert them, and 1
      // would arrive as the bit pattern of 1.0f.
      std::memcpy(block + i, &word, 4);
    }
  }
  ShaderM_SetConstantFArray(handle, n, block);
  KV_FREE(block);
}

// A sampler parameter: the first frame of a bitmap sprite on the parameter's stage.
void BindSampler(const EffectParameterDef& p, int32_t stage, int32_t dimensions, int32_t texelSize, int32_t sprite) {
  const CSprite* s = Sprite_Get(sprite);
  // With no usable sprite or no stage, the stage and both size uniforms stay as they were.
  if (s == nullptr || s->kind != SPRITE_KIND_BITMAP || stage < 0) return;
  // Vertices already queued must be drawn before the texture of a stage changes under them.
  VertexBuilder_Flush();
  const SpriteFrameTexture frame = s->GetFrameTexture(0);
  // A frame names its texture through its entry if it has one, otherwise directly by index.
  const int32_t texture = frame.entry != nullptr ? frame.entry->textureIndex : frame.index;
  if (texture < 0) {
    GR_SetTexture(stage, nullptr);
  } else if (Texture_RequestLoad(texture, false, false, false, true)) {
    GR_SetTexture(stage, Texture_GetPage(texture));
  } else if (frame.entry == nullptr) {
    // After a failed load only a frame without an entry clears the stage; one with an entry leaves
    // the earlier texture bound.
    GR_SetTexture(stage, nullptr);
  }
  SetConstant2(dimensions, s->width, s->height);
  // A sprite 64 wide gives 0.015625; a size below 1 gives 0 instead of a division by zero.
  SetConstant2(texelSize, s->width >= 1 ? 1.0 / s->width : 0.0, s->height >= 1 ? 1.0 / s->height : 0.0);
  const int32_t address = p.repeat ? 0 : 1;
  const int32_t filter = p.filter ? 1 : 0;
  g_RenderStateManager.SetSamplerState(stage, kSamplerAddressU, address);
  g_RenderStateManager.SetSamplerState(stage, kSamplerAddressV, address);
  g_RenderStateManager.SetSamplerState(stage, kSamplerMinFilter, filter);
  g_RenderStateManager.SetSamplerState(stage, kSamplerMagFilter, filter);
}

}  // namespace

// Leaves the target redirected and one render state pushed. LayerEnd undoes both, so the two must
// be paired within the same draw event.
void FilterHost::LayerBegin() {
  if (!InDrawEvent() || !SingleLayerMember(this)) return;
  // The temporary surface takes the size of the current target, or the render size if none is set,
  // so the composite maps it pixel for pixel.
  int32_t width = g_Display.renderWidth, height = g_Display.renderHeight;
  const int32_t target = Surface_GetTarget();
  if (target != -1 && Surface_Exists(target)) {
    width = Surface_GetWidth(target);
    height = Surface_GetHeight(target);
  }
  tempSurface = EffectsManager::AcquireTempSurface(width, height);
  Surface_SetTarget(0, tempSurface);
  // Starting from alpha 0 means pixels the layer never touches carry no coverage.
  Draw_ClearAlpha(0, 0);
  // The view is set again after the change of target, so the layer is drawn in the active camera's
  // coordinates.
  if (CCamera* camera = g_CameraManager.GetActive()) {
    Camera_SetViewRect(camera->GetViewX(), camera->GetViewY(), camera->GetViewWidth(), camera->GetViewHeight(),
                       camera->GetViewAngle(), camera->GetID());
  }
  g_RenderStateManager.PushState();
  // Coverage accumulates in the surface's alpha, so the composite can use premultiplied alpha.
  if (g_RenderStateManager.GetRenderState(kRenderStateSeparateAlpha) == 0 &&
      g_RenderStateManager.GetRenderState(kRenderStateSourceBlend) == kBlendSourceAlpha &&
      g_RenderStateManager.GetRenderState(kRenderStateDestBlend) == kBlendInverseSourceAlpha) {
    // Alpha becomes s * (1 - d) + d: two half-transparent draws give 0.5 * 0.5 + 0.5 = 0.75. Under
    // the shared blend factors they would give 0.5 * 0.5 + 0.5 * 0.5 = 0.5, too little coverage.
    // Other blend modes are left alone.
    SetState(kRenderStateSeparateAlpha, 1);
    SetState(kRenderStateSourceBlendAlpha, kBlendInverseDestAlpha);
    SetState(kRenderStateDestBlendAlpha, kBlendOne);
  }
}

// A single-layer filter draws the temporary surface through the shader onto the target below. A
// full filter draws the target through the shader into a temporary surface, then copies that back
// without a shader.
void FilterHost::LayerEnd() {
  if (!InDrawEvent()) return;
  int32_t t = Surface_GetTarget();
  if (t == -1) return;
  const bool single = tempSurface != -1;
  int32_t temp = -1;
  if (single) {
    // The layer's last vertices must reach the temporary surface before its states and target are
    // taken away.
    VertexBuilder_Flush();
    g_RenderStateManager.PopState();
    Surface_ResetTarget();
    t = tempSurface;
  }
  const int32_t w = Surface_GetWidth(t), h = Surface_GetHeight(t);
  // A full filter needs a second surface, because it cannot sample the target while drawing into
  // it.
  if (!single) temp = EffectsManager::AcquireTempSurface(w, h);

  ShaderRecord* savedShader = Shader_GetCurrent();
  g_RenderStateManager.PushState();
  Matrix4 world, view, projection;
  GR_GetMatrix(kTransformWorld, &world);
  GR_GetMatrix(kTransformView, &view);
  GR_GetMatrix(kTransformProjection, &projection);
  const float savedDepth = g_CurrentDepth;
  float camX = 0, camY = 0;
  if (CCamera* camera = g_CameraManager.GetActive()) {
    camX = camera->GetViewX();
    camY = camera->GetViewY();
  }
  if (!single) Surface_SetTarget(0, temp);

  // The shader is applied before any constant is set, because constants go to the current program.
  Shader_SetPending(shader);
  Shader_Apply();
  SetState(kRenderStateDepthTest, 0);
  SetState(kRenderStateDepthWrite, 0);
  // Blending is off so that the filtered pixels replace what the destination held; the
  // single-layer path turns it on again before drawing.
  SetState(kRenderStateBlendEnable, 0);
  SetState(kRenderStateColourWrite, -1);
  SetState(kRenderStateCullMode, 0);
  SetIdentityMatrices();

  // The counter is divided by a million: 2500000 becomes 2.5 seconds.
  const double seconds = double(elapsed) / 1000000.0;
  const double time[4] = {seconds, 0, 0, 0};
  if (timeVertex != -1) ShaderM_SetConstantF(timeVertex, 1, time);
  if (timePixel != -1) ShaderM_SetConstantF(timePixel, 1, time);
  SetConstant2(surfaceDimensions, w, h);
  SetConstant2(surfaceTexelSize, w >= 1 ? 1.0 / w : 0.0, h >= 1 ? 1.0 / h : 0.0);
  SetConstant2(camOffset, camX, camY);
  if (preMultiplyAlpha != -1) {
    // Set to 1 only for a single layer, whose blend below expects colour already multiplied by
    // alpha.
    const double pre[4] = {single ? 1.0 : 0.0, 0, 0, 0};
    ShaderM_SetConstantF(preMultiplyAlpha, 1, pre);
  }
  for (int32_t i = 0; definition != nullptr && i < definition->parameterCount; ++i) {
    const EffectParameterDef& p = definition->parameters[i];
    if (p.name == nullptr || parameterHandles == nullptr) continue;
    // Values are read from the host's members on every pass, so a changed member shows in the next
    // one. A missing or unset member leaves its uniform alone.
    const RValue* v = FindOwnMemberByName(p.name);
    if (v == nullptr || RValue_Kind(v) == KIND_UNSET || RValue_Kind(v) == KIND_UNDEFINED) continue;
    const int32_t handle = parameterHandles[i];
    if (RValue_Kind(v) == KIND_ARRAY) {
      if (p.type != kEffectParamSampler && handle != -1 && v->arr != nullptr) UploadArray(handle, p.type, v->arr);
    } else if (p.type == kEffectParamFloat) {
      const double one[4] = {RValue_ToReal(v), 0, 0, 0};
      if (handle != -1) ShaderM_SetConstantF(handle, 1, one);
    } else if (p.type == kEffectParamInt || p.type == kEffectParamBool) {
      const double one[4] = {double(RValue_ToInt32(v)), 0, 0, 0};
      if (handle != -1) ShaderM_SetConstantI(handle, 1, one);
    } else if (p.type == kEffectParamSampler) {
      // For a sampler the handle is the texture stage; BindSampler itself rejects a negative one.
      BindSampler(p, handle, dimensionHandles[i], texelSizeHandles[i], RValue_ToInt32(v));
    }
  }
  if (single) {
    // The result is source + target * (1 - alpha): premultiplied 0.4 at alpha 0.5 over 0.6 gives
    // 0.4 + 0.3 = 0.7.
    SetState(kRenderStateBlendEnable, 1);
    SetState(kRenderStateSeparateAlpha, 0);
    SetState(kRenderStateSourceBlend, kBlendOne);
    SetState(kRenderStateDestBlend, kBlendInverseSourceAlpha);
  }
  g_CurrentDepth = 0;
  DrawCovering(t, w, h);
  if (single) {
    EffectsManager::ReleaseTempSurface(tempSurface);
    // Back to -1, or the next LayerEnd would take a full filter for a single-layer one.
    tempSurface = -1;
  } else {
    // The copy back runs on the original target with no shader and with blending still off, so it
    // replaces the unfiltered picture.
    Surface_ResetTarget();
    SetIdentityMatrices();
    Shader_SetPending(nullptr);
    Shader_Apply();
    DrawCovering(temp, w, h);
    EffectsManager::ReleaseTempSurface(temp);
  }
  // Restores the states, shader, depth and matrices saved above, so later drawing carries on as
  // before the filter.
  g_RenderStateManager.PopState();
  Shader_SetPending(savedShader);
  Shader_Apply();
  g_CurrentDepth = savedDepth;
  GR_SetMatrices(&world, &view, &projection);
}
