// Where sprite frames and textures lie on their texture pages (sprite_get_texture,
// sprite_get_uvs, texture_get_uvs, texture_get_width/height, and tileset_get_texture and
// tileset_get_uvs, registered with the layer built-ins), texture preloading and the texture
// scale the loader reads. A texture-page
// entry reaches script as a pointer value holding its registered handle (TextureHandle.h); a
// plain texture as its index.
#include <cmath>

#include "runtime/Files/Background/Background.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionMathArraySupport.h"
#include "runtime/Files/Function/FunctionGraphics.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Graphics_API/ImagePNG.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureAccess.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureHandle.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Sprite/Sprite.h"

namespace {

constexpr const char* kNoSprite = "Trying to get texture from non-existing sprite.";

// An entry's handle, or a texture index, as the pointer value scripts hold.
void ResultTexture(RValue* result, TPageEntry* entry, int32_t index) {
  RValue_FromPointer(result, nullptr);
  result->i64 = entry != nullptr ? TextureHandle_ForEntry(entry) : int64_t(index);
}

// Fills `values` with the entry's edges on its page (page-relative), then the trimmed image's
// place inside the full frame and its share of the frame. Without an entry or a page size:
// the whole texture, untrimmed.
void EntryUvs(const TPageEntry* entry, double values[8]) {
  const double whole[8] = {0, 0, 1, 1, 0, 0, 1, 1};
  for (int i = 0; i < 8; ++i) values[i] = whole[i];
  if (entry == nullptr) return;
  const TextureEntry* texture = Texture_Find(entry->textureIndex);
  if (texture == nullptr) return;
  const double rw = texture->reciprocalWidth, rh = texture->reciprocalHeight;
  values[0] = entry->sourceX * rw;
  values[1] = entry->sourceY * rh;
  values[2] = (entry->sourceX + entry->sourceWidth) * rw;
  values[3] = (entry->sourceY + entry->sourceHeight) * rh;
  values[4] = entry->targetX;
  values[5] = entry->targetY;
  values[6] = entry->boundingWidth > 0 ? double(entry->targetWidth) / entry->boundingWidth : 1.0;
  values[7] = entry->boundingHeight > 0 ? double(entry->targetHeight) / entry->boundingHeight : 1.0;
}

void ResultReals(RValue* result, const double* values, int32_t count) {
  RefDynamicArrayOfRValue* array = math_arrays::Result_NewArray(result);
  array->Grow(count);
  for (int32_t i = 0; i < count; ++i) RValue_FromReal(array->ElementAt(i), values[i]);
}

// The frame a sprite query names: a negative one is the calling instance's image index.
int32_t QueryFrame(KVObjectBase* self, RValue* args) {
  int32_t frame = KVGI32(args, 1);
  if (frame < 0) {
    CInstance* instance = Instance_FromObject(self);
    frame = instance != nullptr ? int32_t(std::floor(instance->GetImageIndex())) : 0;
  }
  return frame;
}

KV_BUILTIN(F_SpriteGetTexture) {
  RValue_FromReal(result, -1);
  const CSprite* sprite = Sprite_Get(KVGI32(args, 0));
  if (sprite == nullptr) return Error_Report("%s", kNoSprite);
  if (sprite->kind == SPRITE_KIND_VECTOR) return Error_Report("sprite_get_texture: not supported for vector sprites");
  if (sprite->kind == SPRITE_KIND_SKELETON) {
    return Error_Report("sprite_get_texture: not supported for skeleton based sprites");
  }
  const SpriteFrameTexture t = sprite->GetFrameTexture(QueryFrame(self, args));
  ResultTexture(result, t.entry, t.index);
}

KV_BUILTIN(F_SpriteGetUvs) {
  const CSprite* sprite = Sprite_Get(KVGI32(args, 0));
  if (sprite == nullptr) return Error_Report("%s", kNoSprite);
  if (sprite->kind != SPRITE_KIND_BITMAP) return Error_Report("sprite_get_uvs: not supported for vector sprites");
  double values[8];
  EntryUvs(sprite->GetFrameTexture(QueryFrame(self, args)).entry, values);
  ResultReals(result, values, 8);
}

KV_BUILTIN(F_TextureGetUvs) {
  const TextureArgument t = Texture_ResolveArgument(Arg_GetPointerOrNumber(args, 0));
  double values[8];
  EntryUvs(t.kind == TextureArgumentKind::Entry ? t.entry : nullptr, values);
  ResultReals(result, values, 8);
}

constexpr const char* kNoBackground = "Trying to get texture from non-existing background.";

// The share of its page a texture covers along one side; 1 for a plain texture (it is its page)
// and for a value that names nothing, which is refused rather than read.
double PageShare(RValue* args, bool across) {
  const TextureArgument t = Texture_ResolveArgument(Arg_GetPointerOrNumber(args, 0));
  if (t.kind != TextureArgumentKind::Entry) return 1;
  const TextureEntry* texture = Texture_Find(t.entry->textureIndex);
  if (texture == nullptr) return 1;
  return across ? t.entry->sourceWidth * double(texture->reciprocalWidth)
                : t.entry->sourceHeight * double(texture->reciprocalHeight);
}
KV_BUILTIN(F_TextureGetWidth) { RValue_FromReal(result, PageShare(args, true)); }
KV_BUILTIN(F_TextureGetHeight) { RValue_FromReal(result, PageShare(args, false)); }

// Asks for the texture's page as a draw would; the priority of texture_set_priority is not used.
KV_BUILTIN(F_TexturePreload) {
  const TextureArgument t = Texture_ResolveArgument(Arg_GetPointerOrNumber(args, 0));
  if (t.kind == TextureArgumentKind::Index || t.kind == TextureArgumentKind::Entry) Texture_Prefetch(t.index);
}

KV_BUILTIN(F_TextureGlobalScale) {
  const int32_t scale = KVGI32(args, 0);
  if (scale <= 0 || (scale & (scale - 1)) != 0) {
    Error_Report("texture global scale needs to be a positive power of 2 integer (i.e. 1, 2, 4, 8....)");
    return;
  }
  g_TextureGlobalScale = scale;
}

const BuiltinTableEntry kTextureQueryBuiltins[] = {
    {"sprite_get_uvs", F_SpriteGetUvs, 2},
    {"sprite_get_texture", F_SpriteGetTexture, 2},
    {"texture_get_width", F_TextureGetWidth, 1},
    {"texture_get_height", F_TextureGetHeight, 1},
    {"texture_preload", F_TexturePreload, 1},
    {"texture_set_priority", F_TexturePreload, 2},
    {"texture_global_scale", F_TextureGlobalScale, 1},
    {"texture_get_uvs", F_TextureGetUvs, 1},
};

}  // namespace

BuiltinRows Graphics_TextureQueryRows() { return RowsOf(kTextureQueryBuiltins); }

KV_BUILTIN(F_TilesetGetTexture) {
  RValue_FromReal(result, -1);
  const CBackground* tileset = Background_Get(KVGI32(args, 0));
  if (tileset == nullptr) return Error_Report("%s", kNoBackground);
  ResultTexture(result, tileset->pageEntry, tileset->TextureIndex());
}

KV_BUILTIN(F_TilesetGetUvs) {
  const CBackground* tileset = Background_Get(KVGI32(args, 0));
  if (tileset == nullptr) return Error_Report("%s", kNoBackground);
  double values[8];
  EntryUvs(tileset->pageEntry, values);
  ResultReals(result, values, 8);
}
