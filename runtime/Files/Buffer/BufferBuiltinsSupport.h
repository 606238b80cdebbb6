// What the buffer built-ins share: the buffer argument (an index converted with KVGI32 and looked
// up in the buffer table) and the publication of a buffer made outside the table.
#pragma once
#include <cstdint>

class IBuffer;
struct RValue;

// The live buffer that argument `index` names; null after reporting "Illegal Buffer Index %d".
IBuffer* BufferArg_Get(RValue* args, int32_t index);

// Argument `index` itself for the value operations that convert it later (write, poke, fill);
// an undefined value when the built-in was given fewer arguments, so nothing past the array is
// ever read.
RValue* BufferArg_Value(RValue* args, int32_t index);

// The live buffer that argument `index` names, without any report: only a real, string, int32,
// int64, bool or ref whose integer value names a live buffer counts; anything else gives null.
IBuffer* BufferArg_GetQuietly(RValue* args, int32_t index);

// Stores a buffer made outside the table in the lowest free slot and answers its index; when no
// slot can be had the buffer is destroyed and the answer is -1. A buffer is published only once
// its bytes exist, so a failed load or decode takes no slot.
int32_t BufferBuiltin_PublishNew(IBuffer* buffer);
