// The animation-curve built-ins: creating, destroying and finding curves, their channels by
// number or name, new channels and points, and a channel's value at a position. A curve argument
// is a curve struct or a curve index.
#include <cstring>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionResource.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Function/SequenceArguments.h"
#include "runtime/Files/TimeLine/AnimCurve.h"
#include "runtime/Files/TimeLine/SequenceManager.h"

namespace {

// Shared by the messages of F_AnimCurveGetChannel, which insert it through %s; the parentheses are
// already part of the text.
constexpr const char* kGetChannel = "animcurve_get_channel()";

KV_BUILTIN(F_AnimCurveCreate) {
  // The failure answer goes in first and is replaced only on success. The other built-ins here
  // that can fail work the same way, so each early return leaves a defined result.
  RValue_FromReal(result, -1);
  if (CAnimCurve* curve = CSequenceManager::CreateAnimCurve()) RValue_FromObject(result, curve);
  else Error_Report("animcurve_create() - could not create new curve");
}

KV_BUILTIN(F_AnimCurveDestroy) {
  // Stays -1 even when the curve is destroyed, so the result does not tell success from failure.
  RValue_FromReal(result, -1);
  if (argc != 1) {
    Error_Report("animcurve_destroy() - requires a curve ID or object");
    return;
  }
  bool notCurve = false;
  // AnimCurve_FromValue needs somewhere to put its flag. It is not read here, since a null curve
  // gets the same message whatever the cause.
  CAnimCurve* curve = AnimCurve_FromValue(&args[0], &notCurve);
  if (curve == nullptr) {
    Error_Report("animcurve_destroy() - specified curve not valid");
  } else if (curve->fromDataFile) {
    Error_Report("animcurve_destroy() - can't delete a curve created in the IDE");
  } else {
    CSequenceManager::DestroyAnimCurve(curve);
  }
}

KV_BUILTIN(F_AnimCurveExists) {
  RValue_FromReal(result, 0);
  if (argc != 1) {
    Error_Report("animcurve_exists() - requires an animcurve ID or struct");
    return;
  }
  bool exists = false;
  // A struct and an index need different checks. A struct must be of the curve kind and also be
  // known to the manager; the kind is tested first, so other structs do not reach IsAnimCurve.
  if (RValue_Kind(&args[0]) == KIND_STRUCT) {
    exists = Sequence_ValueIsKind(&args[0], OBJECT_KIND_ANIM_CURVE) && CSequenceManager::IsAnimCurve(args[0].obj);
  } else {
    // Everything that is not a struct is read as an index, and the curve exists when the manager
    // finds one there.
    exists = CSequenceManager::GetAnimCurve(KVGI32(args, 0)) != nullptr;
  }
  RValue_FromReal(result, exists ? 1 : 0);
}

KV_BUILTIN(F_AnimCurveGet) {
  RValue_FromReal(result, -1);
  if (argc != 1) {
    Error_Report("animcurve_get() - requires a curve ID");
    return;
  }
  bool notCurve = false;
  if (CAnimCurve* curve = AnimCurve_FromValue(&args[0], &notCurve)) RValue_FromObject(result, curve);
  else Error_Report("animcurve_get() - specified curve not valid");
}

// The first channel named exactly `name`, and its position; null and -1 when none is.
CAnimCurveChannel* ChannelNamed(const CAnimCurve* curve, const char* name, int32_t* at) {
  // Searches in channel order, so with duplicate names the lowest position wins. Empty slots and
  // channels without a name are skipped, as strcmp must not be given null. The comparison is
  // case-sensitive: "Alpha" does not find "alpha".
  for (int32_t i = 0; i < curve->channelCount; ++i) {
    CAnimCurveChannel* c = curve->Channel(i);
    if (c != nullptr && c->name != nullptr && std::strcmp(c->name, name) == 0) {
      *at = i;
      return c;
    }
  }
  *at = -1;
  return nullptr;
}

KV_BUILTIN(F_AnimCurveGetChannel) {
  RValue_FromReal(result, -1);
  if (argc != 2) {
    Error_Report("%s - wrong number of arguments", kGetChannel);
    return;
  }
  bool bad = false;
  CAnimCurve* curve = AnimCurve_FromValue(&args[0], &bad);
  // Separates a wrong or null object, which is reported, from a curve that was merely not found,
  // which answers -1 silently just below.
  if (bad) {
    Error_Report("%s - invalid object specified as curve object (either null or wrong type)", kGetChannel);
    return;
  }
  if (curve == nullptr) return;
  CAnimCurveChannel* channel = nullptr;
  // A string is taken as a channel name, anything else as a channel number. An unknown name
  // quietly answers -1, while a number out of range is reported.
  if (const char* name = RValue_AsString(&args[1])) {
    int32_t at = -1;
    channel = ChannelNamed(curve, name, &at);
    if (channel == nullptr) return;
  } else {
    const int32_t index = KVGI32(args, 1);
    // Valid numbers run from 0 to channelCount - 1: with 3 channels, 2 is accepted and 3 is
    // refused.
    if (index < 0 || index >= curve->channelCount) {
      Error_Report("%s - specified channel index out of range", kGetChannel);
      return;
    }
    channel = curve->Channel(index);
    // A slot inside the range can still be empty, so the pointer is tested before it becomes an
    // object result.
    if (channel == nullptr) {
      Error_Report("%s - specified channel is invalid", kGetChannel);
      return;
    }
  }
  RValue_FromObject(result, channel);
}

KV_BUILTIN(F_AnimCurveGetChannelIndex) {
  RValue_FromReal(result, -1);
  if (argc != 2) {
    Error_Report("animcurve_get_channel_index() - wrong number of arguments");
    return;
  }
  bool notCurve = false;
  const CAnimCurve* curve = AnimCurve_FromValue(&args[0], &notCurve);
  if (curve == nullptr) {
    Error_Report("animcurve_get_channel_index() - specified curve not valid");
    return;
  }
  const char* name = RValue_AsString(&args[1]);
  if (name == nullptr) {
    Error_Report("animcurve_get_channel_index() - channel name must be a string");
    return;
  }
  int32_t at = -1;
  // The returned channel is ignored, as only the position is wanted; `at` is -1 when no name
  // matches, which is also the failure answer.
  ChannelNamed(curve, name, &at);
  RValue_FromReal(result, at);
}

// The new channel stands alone: nothing here attaches it to a curve, and the script receives the
// only reference made here. animcurve_point_new does the same for points.
KV_BUILTIN(F_AnimCurveChannelNew) { RValue_FromObject(result, new CAnimCurveChannel()); }

KV_BUILTIN(F_AnimCurvePointNew) { RValue_FromObject(result, new CCurvePoint()); }

KV_BUILTIN(F_AnimCurveChannelEvaluate) {
  RValue_FromReal(result, 0);
  if (argc != 2) {
    Error_Report("animcurvechannel_evaluate() - wrong number of arguments");
    return;
  }
  if (!Sequence_ValueIsKind(&args[0], OBJECT_KIND_ANIM_CURVE_CHANNEL)) {
    Error_Report("animcurvechannel_evaluate() - first parameter is not valid animation curve channel");
    return;
  }
  // The cast relies on the kind check above. Failures answer 0, which a channel may also evaluate
  // to, so only the message tells them apart.
  RValue_FromReal(result, static_cast<CAnimCurveChannel*>(args[0].obj)->Evaluate(KVGF(args, 1)));
}

constexpr BuiltinTableEntry kAnimCurveBuiltins[] = {
    {"animcurve_create", F_AnimCurveCreate, 0},
    {"animcurve_destroy", F_AnimCurveDestroy, 1},
    {"animcurve_exists", F_AnimCurveExists, 1},
    {"animcurve_get", F_AnimCurveGet, 1},
    {"animcurve_get_channel", F_AnimCurveGetChannel, 2},
    {"animcurve_get_channel_index", F_AnimCurveGetChannelIndex, 2},
    {"animcurve_channel_new", F_AnimCurveChannelNew, 0},
    {"animcurve_point_new", F_AnimCurvePointNew, 0},
    {"animcurve_channel_evaluate", F_AnimCurveChannelEvaluate, 2},
};

}  // namespace

// Hands the rows to the caller without registering them here; the built-ins themselves are local
// to this file.
BuiltinRows Resource_AnimCurveRows() { return RowsOf(kAnimCurveBuiltins); }
