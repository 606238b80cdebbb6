// The tileset queries: a tileset's geometry and animation as a struct, and its name (registered
// with the layer built-ins).
#include <cstdio>

#include "runtime/Files/Background/Background.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/Struct.h"
#include "runtime/Files/Function/FunctionResource.h"
#include "runtime/Files/Function/FunctionTable.h"

namespace {

// The "frames" member: one array of frame tiles per animated tile, named by the tile index.
void SetFrames(KVObjectBase* info, const CBackground& b) {
  // Given a defined value before Struct_NewPlain turns it into the struct that collects the tiles.
  RValue frames;
  RValue_InitUndefined(&frames);
  KVObjectBase* object = Struct_NewPlain(&frames);
  // A 32-bit number needs at most 11 characters and the closing zero, so 16 is enough.
  char name[16];
  for (int32_t tile = 0; tile < b.tileCount; ++tile) {
    const uint32_t* list = nullptr;
    const int32_t count = b.AnimatedFrames(tile, &list);
    // Tiles without animation get no member at all. If tile 3 runs through tiles 3, 4 and 5, the
    // result is a member "3" holding [3, 4, 5].
    if (count == 0) continue;
    RValue array;
    RefDynamicArrayOfRValue* elements = Array_CreateEmpty();
    elements->Grow(count);
    for (int32_t f = 0; f < count; ++f) RValue_FromReal(elements->ElementAt(f), list[f]);
    // The value is put together by hand, so pointer, kind and flags must all be set before it is
    // used.
    array.arr = elements;
    array.kind = KIND_ARRAY;
    array.flags = 0;
    std::snprintf(name, sizeof name, "%d", tile);
    object->SetMemberValue(name, &array, 0);
    // The local reference is given up only after the member is set, once per tile.
    RValue_FreeIfRef(&array);
  }
  info->SetMemberValue("frames", &frames, 0);
  RValue_FreeIfRef(&frames);
}

}  // namespace

KV_BUILTIN(F_TilesetGetInfo) {
  const CBackground* b = Background_Get(KVGI32(args, 0));
  // An unknown tileset creates no struct and leaves result untouched.
  if (b == nullptr) return;
  KVObjectBase* info = Struct_NewPlain(result);
  info->SetMemberReal("width", b->width, 0);
  info->SetMemberReal("height", b->height, 0);
  info->SetMemberReal("texture", b->TextureIndex(), 0);
  info->SetMemberReal("tile_width", b->tileWidth, 0);
  info->SetMemberReal("tile_height", b->tileHeight, 0);
  info->SetMemberReal("tile_horizontal_separator", b->tileSeparatorX, 0);
  info->SetMemberReal("tile_vertical_separator", b->tileSeparatorY, 0);
  info->SetMemberReal("tile_columns", b->tileColumns, 0);
  info->SetMemberReal("tile_count", b->tileCount, 0);
  info->SetMemberReal("frame_count", b->frameCount, 0);
  // Kept in thousandths of a millisecond: 33333 becomes 33.333. Converting to double first keeps
  // the fraction.
  info->SetMemberReal("frame_length_ms", double(b->frameLength) / 1000.0, 0);
  SetFrames(info, *b);
}

KV_BUILTIN(F_TilesetGetName) { RValue_SetString(result, Background_GetName(KVGI32(args, 0))); }
