// The animation-curve built-in that reads a channel: animcurve_get_channel(curve, channel), the
// curve a curve struct or a curve index, the channel a number or a channel name. The other curve
// built-ins come with the sequence and curve module and take their places beside it.
#include <cstring>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionResource.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/TimeLine/AnimCurve.h"
#include "runtime/Files/TimeLine/SequenceManager.h"

namespace {

constexpr const char* kGetChannel = "animcurve_get_channel()";

// The curve an argument names; null when an index names none (`bad` when a struct is no curve).
CAnimCurve* CurveOf(RValue* value, bool* bad) {
  *bad = false;
  if (RValue_Kind(value) == KIND_STRUCT) {
    if (value->obj == nullptr || value->obj->objectKind != OBJECT_KIND_ANIM_CURVE) {
      *bad = true;
      return nullptr;
    }
    return static_cast<CAnimCurve*>(value->obj);
  }
  return CSequenceManager::GetAnimCurve(KVGI32(value, 0));
}

KV_BUILTIN(F_AnimCurveGetChannel) {
  RValue_FromReal(result, -1);
  if (argc != 2) {
    Error_Report("%s - wrong number of arguments", kGetChannel);
    return;
  }
  bool bad = false;
  CAnimCurve* curve = CurveOf(&args[0], &bad);
  if (bad) {
    Error_Report("%s - invalid object specified as curve object (either null or wrong type)", kGetChannel);
    return;
  }
  if (curve == nullptr) return;
  CAnimCurveChannel* channel = nullptr;
  if (const char* name = RValue_AsString(&args[1])) {
    for (int32_t i = 0; i < curve->channelCount && channel == nullptr; ++i) {
      CAnimCurveChannel* c = curve->Channel(i);
      if (c != nullptr && c->name != nullptr && std::strcmp(c->name, name) == 0) channel = c;
    }
    if (channel == nullptr) return;
  } else {
    const int32_t index = KVGI32(args, 1);
    if (index < 0 || index >= curve->channelCount) {
      Error_Report("%s - specified channel index out of range", kGetChannel);
      return;
    }
    channel = curve->Channel(index);
    if (channel == nullptr) {
      Error_Report("%s - specified channel is invalid", kGetChannel);
      return;
    }
  }
  RValue_FromObject(result, channel);
}

constexpr BuiltinTableEntry kAnimCurveBuiltins[] = {
    {"animcurve_get_channel", F_AnimCurveGetChannel, 2},
};

}  // namespace

BuiltinRows Resource_AnimCurveRows() { return RowsOf(kAnimCurveBuiltins); }
