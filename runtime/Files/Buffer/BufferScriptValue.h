// Script values to and from buffer values, with the conversions of the buffer built-ins: integer
// types through KVGI32 (u16 and u32 through KVGU32), f16 and f64 through KVGR, f32 through KVGF,
// bool through KVGB, string and text through KVGS, u64 through RValue_ToInt64.
#pragma once
#include <cstdint>

#include "runtime/Files/Buffer/BufferValue.h"

struct RValue;

// Encodes argument `index` of a built-in's argument array as `type`. Fill encodes u16 and u32
// through KVGI32 (the same low bits). A text stays valid until the end of the tick.
BufferEncoded Buffer_EncodeArgument(int32_t type, RValue* args, int32_t index, bool forFill);

// Makes `out` the script value of a read: int32, int64, real or a new string.
void Buffer_ValueToRValue(const BufferValue& value, RValue* out);
