// FilterHost: the native host of a filter, its methods and its time keeping.
#include <cstdio>
#include <cstring>

#include "runtime/Files/Code/CodeSeam.h"
#include "runtime/Files/Code/NativeClass.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Graphics/Surface.h"
#include "runtime/Files/Graphics_API/WinMetro/ShaderM.h"
#include "runtime/Files/Shader/EffectObjects.h"
#include "runtime/Files/Shader/EffectsManager.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/Timing.h"

namespace {

NativeClassHolder g_FilterHostPrototype;

// The native methods get a plain KVObjectBase as self. The kind tag is checked before the cast,
// and a null or different object makes the method do nothing.
FilterHost* HostOf(KVObjectBase* self) {
  return self != nullptr && self->objectKind == OBJECT_KIND_FILTER_HOST ? static_cast<FilterHost*>(self) : nullptr;
}

// Forgets the id without freeing the surface; RoomEndMethod is the one that frees it.
void ForgetSurface(RValue*, KVObjectBase* self, KVObjectBase*, int32_t, RValue*) {
  if (FilterHost* h = HostOf(self)) h->tempSurface = -1;
}

void StepMethod(RValue*, KVObjectBase* self, KVObjectBase*, int32_t, RValue*) {
  if (FilterHost* h = HostOf(self)) h->Step();
}

void LayerBeginMethod(RValue*, KVObjectBase* self, KVObjectBase*, int32_t, RValue*) {
  if (FilterHost* h = HostOf(self)) h->LayerBegin();
}

void LayerEndMethod(RValue*, KVObjectBase* self, KVObjectBase*, int32_t, RValue*) {
  if (FilterHost* h = HostOf(self)) h->LayerEnd();
}

void Nothing(RValue*, KVObjectBase*, KVObjectBase*, int32_t, RValue*) {}

void RoomEndMethod(RValue*, KVObjectBase* self, KVObjectBase*, int32_t, RValue*) {
  FilterHost* h = HostOf(self);
  if (h == nullptr) return;
  if (h->tempSurface != -1) Surface_Free(h->tempSurface, false);
  // Reset so that a second room_end does not free the same id again.
  h->tempSurface = -1;
}

// For a sampler named noise and the suffix Dimensions this looks up noiseDimensions. The joined
// name is cut to 255 characters by snprintf.
int32_t FindConstantSuffixed(const ShaderRecord* shader, const char* name, const char* suffix) {
  char text[256];
  std::snprintf(text, sizeof text, "%s%s", name, suffix);
  return ShaderM_FindConstant(shader, text);
}

}  // namespace

FilterHost::FilterHost(ShaderRecord* s, FilterEffectInfo* d) : KVObjectBase(0, KIND_UNSET), shader(s), definition(d) {
  objectKind = OBJECT_KIND_FILTER_HOST;
  RegisterWithCollector();
  InitNativeClass(&g_FilterHostPrototype.prototype, "FilterHost", "FilterHostPrototype", nullptr, 0);
  SetMemberObject("cleanup", Function_CreateNative(ForgetSurface, 0, false), 0);
  SetMemberObject("@@Dispose@@", Function_CreateNative(ForgetSurface, 0, false), 0);
  SetMemberObject("step", Function_CreateNative(StepMethod, 0, false), 0);
  SetMemberObject("layer_begin", Function_CreateNative(LayerBeginMethod, 1, false), 0);
  SetMemberObject("layer_end", Function_CreateNative(LayerEndMethod, 1, false), 0);
  SetMemberObject("room_start", Function_CreateNative(Nothing, 0, false), 0);
  SetMemberObject("room_end", Function_CreateNative(RoomEndMethod, 0, false), 0);
  // The methods above are installed even without a shader; the handles then stay at -1 and the
  // three arrays stay null.
  if (shader == nullptr) return;
  timeVertex = ShaderM_FindConstant(shader, "kw_vTime");
  timePixel = ShaderM_FindConstant(shader, "kw_pTime");
  surfaceDimensions = ShaderM_FindConstant(shader, "kw_pSurfaceDimensions");
  surfaceTexelSize = ShaderM_FindConstant(shader, "kw_pSurfaceTexelSize");
  camOffset = ShaderM_FindConstant(shader, "kw_pCamOffset");
  preMultiplyAlpha = ShaderM_FindConstant(shader, "kw_pPreMultiplyAlpha");
  const int32_t n = definition != nullptr ? definition->parameterCount : 0;
  // One slot more than needed, so the size is never 0: three parameters give 16 bytes, none gives
  // 4.
  const size_t size = sizeof(int32_t) * size_t(n + 1);
  parameterHandles = static_cast<int32_t*>(KV_ALLOC(size));
  dimensionHandles = static_cast<int32_t*>(KV_ALLOC(size));
  texelSizeHandles = static_cast<int32_t*>(KV_ALLOC(size));
  for (int32_t i = 0; i < n; ++i) {
    const EffectParameterDef& p = definition->parameters[i];
    // Set first for every parameter, so an unnamed one has no handles at all and a non-sampler has
    // no size handles. Index i matches definition->parameters[i], so the parameter list must keep
    // its order while the host lives.
    dimensionHandles[i] = texelSizeHandles[i] = parameterHandles[i] = -1;
    if (p.name == nullptr) continue;
    if (p.type == kEffectParamSampler) {
      parameterHandles[i] = ShaderM_FindSampler(shader, p.name);
      dimensionHandles[i] = FindConstantSuffixed(shader, p.name, "Dimensions");
      texelSizeHandles[i] = FindConstantSuffixed(shader, p.name, "TexelSize");
    } else {
      parameterHandles[i] = ShaderM_FindConstant(shader, p.name);
    }
  }
}

// The host owns its handle arrays, but only borrows the shader and the definition.
FilterHost::~FilterHost() {
  KV_FREE(parameterHandles);
  KV_FREE(dimensionHandles);
  KV_FREE(texelSizeHandles);
}

void FilterHost::Free(bool keepSmallMap) {
  KVObjectBase::Free(keepSmallMap);
  // The base teardown needs the object intact, so the delete comes last.
  delete this;
}

void FilterHost::ThreadFree(bool keepSmallMap, GCDeferList* deferList) {
  KVObjectBase::ThreadFree(keepSmallMap, deferList);
  delete this;
}

void FilterHost::Step() {
  const int64_t now = Timing_Time();
  // A negative startTime marks a host that has not stepped. With clock readings 5000, 5016 and
  // 5050, the first only sets the origin and elapsed goes 0, 16, 50. It is measured from the
  // origin rather than summed, so after a spell on a hidden layer, which EffectsManager::Step
  // skips, elapsed jumps ahead.
  if (startTime < 0) {
    startTime = now;
  } else {
    elapsed = now - startTime;
  }
}
