// The conversions every built-in variable getter and setter shares: a value's number, integer
// settings rounded to nearest with halves to even, 32-bit float settings narrowed, the two truth
// rules of switches, and the clamping of array indexes. Small and inline: they run on every
// variable access.
#pragma once
#include <cmath>
#include <cstdint>

#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ValueConversions.h"

// The number a setter works with: a real's number directly, any other kind through the number
// conversion (which reports kinds that have none).
inline double Variable_Number(const RValue* value) {
  return RValue_Kind(value) == KIND_NUMBER ? value->real : RValue_ToReal(value);
}

// Round to nearest, halves to even (the processor's default mode); NaN and numbers outside the
// int32 range give INT32_MIN, as the processor's conversion does.
inline int32_t Variable_RoundToInt32(double number) {
  const double rounded = std::nearbyint(number);
  if (rounded > -2147483649.0 && rounded < 2147483648.0) return static_cast<int32_t>(rounded);
  return INT32_MIN;
}

inline int32_t Variable_RoundValue(const RValue* value) {
  return Variable_RoundToInt32(Variable_Number(value));
}
inline int32_t Variable_TruncateValue(const RValue* value) {
  return Real_TruncateToInt32(Variable_Number(value));
}
inline float Variable_FloatValue(const RValue* value) {
  return static_cast<float>(Variable_Number(value));
}
// Narrowed to float first, then rounded (mask_index, path_endaction, timeline_index).
inline int32_t Variable_RoundFloatValue(const RValue* value) {
  return Variable_RoundToInt32(static_cast<double>(Variable_FloatValue(value)));
}

// Room, view, background, score-display and timeline switches: the rounded number is 1 or more
// (0.5 rounds to 0 and is false).
inline bool Variable_SwitchValue(const RValue* value) { return Variable_RoundValue(value) > 0; }
// Instance switches (visible, solid, persistent): narrowed, rounded, not 0 (so -1 is true).
inline bool Variable_InstanceSwitchValue(const RValue* value) {
  return Variable_RoundFloatValue(value) != 0;
}

// An array variable's element: an index beyond the array, a negative one and the no-index value
// all select element 0.
inline int32_t Variable_ClampIndex(int32_t index, int32_t count) {
  return static_cast<uint32_t>(index) < static_cast<uint32_t>(count) ? index : 0;
}

// Getter results are reals; booleans read 1 and 0.
inline bool Variable_Answer(RValue* out, double number) {
  RValue_FromReal(out, number);
  return true;
}
inline bool Variable_AnswerFlag(RValue* out, bool on) { return Variable_Answer(out, on ? 1.0 : 0.0); }

// Text kept as a counted string: the getter's string shares it (a null one reads as "").
inline bool Variable_AnswerSharedText(RValue* out, CountedString* text) {
  if (text == nullptr) {
    RValue_InitString(out, "");
    return true;
  }
  ++text->refCount;
  out->str = text;
  out->flags = 0;
  out->kind = KIND_STRING;
  return true;
}
// The setter keeps a string value's counted string with a new reference; any other kind clears
// the slot.
inline void Variable_StoreSharedText(CountedString** slot, const RValue* value) {
  CountedString* text = RValue_Kind(value) == KIND_STRING ? value->str : nullptr;
  if (text != nullptr) ++text->refCount;
  if (*slot != nullptr) CountedString_Release(*slot);
  *slot = text;
}
