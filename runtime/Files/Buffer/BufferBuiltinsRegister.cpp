// The registration of the buffer built-ins. The order of this table fixes their function ids, so
// the names that are not built yet keep their places as comments: a module that adds them fills
// its line in here.
#include "runtime/Files/Buffer/AsyncSaveLoad.h"
#include "runtime/Files/Buffer/BufferBuiltins.h"
#include "runtime/Files/Buffer/BufferBuiltinsHandlers.h"
#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Code/CodeFunction.h"

namespace {

struct BufferBuiltinEntry {
  const char* name;
  BuiltinFunctionHandler handler;
  int32_t argc;
};

const BufferBuiltinEntry kBufferBuiltins[] = {
    {"buffer_create", BufferBuiltin_Create, 3},
    {"buffer_delete", BufferBuiltin_Delete, 1},
    {"buffer_write", BufferBuiltin_Write, 3},
    {"buffer_read", BufferBuiltin_Read, 2},
    {"buffer_poke", BufferBuiltin_Poke, 4},
    {"buffer_peek", BufferBuiltin_Peek, 3},
    {"buffer_seek", BufferBuiltin_Seek, 3},
    {"buffer_save", BufferBuiltin_Save, 2},
    {"buffer_save_ext", BufferBuiltin_SaveExt, 4},
    {"buffer_load", BufferBuiltin_Load, 1},
    {"buffer_load_ext", BufferBuiltin_LoadExt, 3},
    {"buffer_load_partial", BufferBuiltin_LoadPartial, 5},
    {"buffer_save_async", F_BUFFER_Save_Async, 4},
    {"buffer_load_async", F_BUFFER_Load_Async, 4},
    {"buffer_async_group_begin", F_BUFFER_Async_Group_Begin, 1},
    {"buffer_async_group_end", F_BUFFER_Async_Group_End, 0},
    {"buffer_async_group_option", F_BUFFER_Async_Group_Option, 2},
    {"buffer_copy", BufferBuiltin_Copy, 5},
    {"buffer_exists", BufferBuiltin_Exists, 1},
    {"buffer_get_type", BufferBuiltin_GetType, 1},
    {"buffer_get_alignment", BufferBuiltin_GetAlignment, 1},
    {"buffer_fill", BufferBuiltin_Fill, 5},
    {"buffer_get_size", BufferBuiltin_GetSize, 1},
    {"buffer_tell", BufferBuiltin_Tell, 1},
    {"buffer_resize", BufferBuiltin_Resize, 2},
    {"buffer_md5", BufferBuiltin_MD5, 3},
    {"buffer_sha1", BufferBuiltin_SHA1, 3},
    {"buffer_crc32", BufferBuiltin_CRC32, 3},
    {"buffer_base64_encode", BufferBuiltin_Base64Encode, 3},
    {"buffer_base64_decode", BufferBuiltin_Base64Decode, 1},
    {"buffer_base64_decode_ext", BufferBuiltin_Base64DecodeExt, 3},
    {"buffer_sizeof", BufferBuiltin_SizeOf, 1},
    {"buffer_get_address", BufferBuiltin_GetAddress, 1},
    {"buffer_get_surface", BufferBuiltin_GetSurface, 3},
    {"buffer_set_surface", BufferBuiltin_SetSurface, 3},
    {"buffer_set_used_size", BufferBuiltin_SetUsedSize, 2},
    {"buffer_create_from_vertex_buffer", BufferBuiltin_CreateFromVertexBuffer, 3},
    {"buffer_create_from_vertex_buffer_ext", BufferBuiltin_CreateFromVertexBufferExt, 5},
    {"buffer_copy_from_vertex_buffer", BufferBuiltin_CopyFromVertexBuffer, 5},
    {"buffer_compress", BufferBuiltin_Compress, 3},
    {"buffer_decompress", BufferBuiltin_Decompress, 1},
};

}  // namespace

void Buffer_RegisterBuiltins() {
  Buffer_InitLocks();
  for (const BufferBuiltinEntry& entry : kBufferBuiltins) {
    Function_Register(entry.name, entry.handler, entry.argc);
  }
}
