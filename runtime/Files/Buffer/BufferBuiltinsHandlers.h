// The handlers of the buffer built-ins, for their registration table (BufferBuiltinsRegister.cpp).
// Each is a BuiltinFunctionHandler; the file that holds each family is named beside it.
#pragma once
#include <cstdint>

class KVObjectBase;
struct RValue;

// The handler form with the names the bodies use; self, other and the count are not used (the
// argument readers guard the count).
#define BUFFER_BUILTIN_HANDLER(name)                                                  \
  void name([[maybe_unused]] RValue* result, KVObjectBase*, KVObjectBase*, int32_t, \
            [[maybe_unused]] RValue* args)

// Table and buffer state (BufferBuiltinsTable.cpp).
BUFFER_BUILTIN_HANDLER(BufferBuiltin_Create);
BUFFER_BUILTIN_HANDLER(BufferBuiltin_Delete);
BUFFER_BUILTIN_HANDLER(BufferBuiltin_Exists);
BUFFER_BUILTIN_HANDLER(BufferBuiltin_GetType);
BUFFER_BUILTIN_HANDLER(BufferBuiltin_GetAlignment);
BUFFER_BUILTIN_HANDLER(BufferBuiltin_GetSize);
BUFFER_BUILTIN_HANDLER(BufferBuiltin_Tell);
BUFFER_BUILTIN_HANDLER(BufferBuiltin_Resize);
BUFFER_BUILTIN_HANDLER(BufferBuiltin_SizeOf);
BUFFER_BUILTIN_HANDLER(BufferBuiltin_GetAddress);
BUFFER_BUILTIN_HANDLER(BufferBuiltin_SetUsedSize);

// Typed values, position and bulk copies (BufferBuiltinsValues.cpp).
BUFFER_BUILTIN_HANDLER(BufferBuiltin_Write);
BUFFER_BUILTIN_HANDLER(BufferBuiltin_Read);
BUFFER_BUILTIN_HANDLER(BufferBuiltin_Poke);
BUFFER_BUILTIN_HANDLER(BufferBuiltin_Peek);
BUFFER_BUILTIN_HANDLER(BufferBuiltin_Seek);
BUFFER_BUILTIN_HANDLER(BufferBuiltin_Fill);
BUFFER_BUILTIN_HANDLER(BufferBuiltin_Copy);

// Files (BufferBuiltinsFiles.cpp).
BUFFER_BUILTIN_HANDLER(BufferBuiltin_Save);
BUFFER_BUILTIN_HANDLER(BufferBuiltin_GetSurface);
BUFFER_BUILTIN_HANDLER(BufferBuiltin_SetSurface);
BUFFER_BUILTIN_HANDLER(BufferBuiltin_SaveExt);
BUFFER_BUILTIN_HANDLER(BufferBuiltin_Load);
BUFFER_BUILTIN_HANDLER(BufferBuiltin_LoadExt);
BUFFER_BUILTIN_HANDLER(BufferBuiltin_LoadPartial);

// Digests, Base64 and compression (BufferBuiltinsCodecs.cpp).
BUFFER_BUILTIN_HANDLER(BufferBuiltin_MD5);
BUFFER_BUILTIN_HANDLER(BufferBuiltin_SHA1);
BUFFER_BUILTIN_HANDLER(BufferBuiltin_CRC32);
BUFFER_BUILTIN_HANDLER(BufferBuiltin_Base64Encode);
BUFFER_BUILTIN_HANDLER(BufferBuiltin_Base64Decode);
BUFFER_BUILTIN_HANDLER(BufferBuiltin_Base64DecodeExt);
BUFFER_BUILTIN_HANDLER(BufferBuiltin_Compress);
BUFFER_BUILTIN_HANDLER(BufferBuiltin_Decompress);

// Buffers from script vertex buffers (BufferBuiltinsVertex.cpp).
BUFFER_BUILTIN_HANDLER(BufferBuiltin_CreateFromVertexBuffer);
BUFFER_BUILTIN_HANDLER(BufferBuiltin_CreateFromVertexBufferExt);
BUFFER_BUILTIN_HANDLER(BufferBuiltin_CopyFromVertexBuffer);
