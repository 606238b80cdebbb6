// The script-visible effect objects. An EffectInstance (object kind 22) binds one definition to a
// host: a FilterHost (object kind 21) for a filter, whose native methods draw the shader pass
// around a room layer, or the struct an effect's constructor script returns. Parameters are
// members of the host named like the parameter. Main thread only.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/KVObjectBase.h"

struct FilterEffectInfo;
struct ShaderRecord;

constexpr int32_t OBJECT_KIND_FILTER_HOST = 21;
constexpr int32_t OBJECT_KIND_EFFECT_INSTANCE = 22;

class EffectInstance : public KVObjectBase {
 public:
  EffectInstance(KVObjectBase* host, FilterEffectInfo* definition);
  bool Mark(uint32_t* markBits, int32_t bitCount) override;
  void Free(bool keepSmallMap) override;
  void ThreadFree(bool keepSmallMap, GCDeferList* deferList) override;
  void PreFree() override;

  // Writes raw values (defaults, room-layer properties) converted by type into the host member.
  void SetParameterRaw(const char* name, int32_t type, int32_t count, const void* values);
  void ApplyDefaults();
  // Declared names only (exact compare): the member becomes a copy of value.
  bool SetParameter(const char* name, const RValue* value);
  bool SetParameters(KVObjectBase* parameters);
  // The host member of a declared name (made when absent), or null.
  RValue* GetParameter(const char* name);
  void GetParameterNames(RValue* result);
  // A new "EffectParameterObject" struct of copies, or null.
  KVObjectBase* GetParameters();
  bool IsSingleLayer() const;

  KVObjectBase* host = nullptr;
  FilterEffectInfo* definition = nullptr;
  int32_t serial = 0;
  int32_t lastStepFrame = -1;
};

class FilterHost : public KVObjectBase {
 public:
  FilterHost(ShaderRecord* shader, FilterEffectInfo* definition);
  ~FilterHost() override;
  void Free(bool keepSmallMap) override;
  void ThreadFree(bool keepSmallMap, GCDeferList* deferList) override;

  void LayerBegin();
  void LayerEnd();
  void Step();

  ShaderRecord* shader = nullptr;
  FilterEffectInfo* definition = nullptr;
  int32_t tempSurface = -1;
  int64_t startTime = -1;
  int64_t elapsed = 0;
  // Uniforms of the shader (-1 absent): time, time, surface size, texel size, camera offset,
  // premultiplied alpha.
  int32_t timeVertex = -1, timePixel = -1, surfaceDimensions = -1, surfaceTexelSize = -1, camOffset = -1,
          preMultiplyAlpha = -1;
  // Per parameter: its constant or sampler stage, and the samplers' size constants.
  int32_t* parameterHandles = nullptr;
  int32_t* dimensionHandles = nullptr;
  int32_t* texelSizeHandles = nullptr;
};

// The value is a struct holding an EffectInstance.
bool Effect_IsEffectValue(const RValue* value);
// The instance a value holds, or null.
EffectInstance* Effect_FromValue(const RValue* value);
// The host member "kwAffectsSingleLayerOnly" as int32 0 or 1.
void Effect_SetSingleLayer(KVObjectBase* host, bool single);
