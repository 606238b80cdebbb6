// sprite_get_info: a struct describing a sprite (size, origin, flags, box, frames and their
// texture-page places, nine-slice settings). Nothing for a missing sprite.
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/Struct.h"
#include "runtime/Files/Function/FunctionGraphics.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Sprite/NineSlice.h"
#include "runtime/Files/Sprite/Sprite.h"

namespace {

// One frame's texture-page entry: where it lies on its page, its trim inside the full frame and
// its page.
void SetFrame(RValue* slot, const TPageEntry* e) {
  KVObjectBase* frame = Struct_NewPlain(slot);
  frame->SetMemberReal("x", e ? e->sourceX : 0, 0);
  frame->SetMemberReal("y", e ? e->sourceY : 0, 0);
  frame->SetMemberReal("w", e ? e->sourceWidth : 0, 0);
  frame->SetMemberReal("h", e ? e->sourceHeight : 0, 0);
  frame->SetMemberReal("x_offset", e ? e->targetX : 0, 0);
  frame->SetMemberReal("y_offset", e ? e->targetY : 0, 0);
  frame->SetMemberReal("crop_width", e ? e->targetWidth : 0, 0);
  frame->SetMemberReal("crop_height", e ? e->targetHeight : 0, 0);
  frame->SetMemberReal("original_width", e ? e->boundingWidth : 0, 0);
  frame->SetMemberReal("original_height", e ? e->boundingHeight : 0, 0);
  frame->SetMemberReal("texture", e ? e->textureIndex : -1, 0);
}

void SetFrames(KVObjectBase* info, const CSprite& s) {
  RValue frames;
  RValue_InitUndefined(&frames);
  RefDynamicArrayOfRValue* array = Array_CreateEmpty();
  frames.arr = array;
  frames.kind = KIND_ARRAY;
  if (s.frameCount > 0) array->Grow(s.frameCount);
  for (int32_t i = 0; i < s.frameCount; ++i) SetFrame(array->ElementAt(i), s.GetFrameTexture(i).entry);
  info->SetMemberValue("frames", &frames, 0);
  RValue_FreeIfRef(&frames);
}

KV_BUILTIN(F_SpriteGetInfo) {
  const CSprite* s = Sprite_Get(KVGI32(args, 0));
  if (s == nullptr) return;
  KVObjectBase* info = Struct_NewPlain(result);
  info->SetMemberReal("width", s->width, 0);
  info->SetMemberReal("height", s->height, 0);
  info->SetMemberReal("xoffset", s->originX, 0);
  info->SetMemberReal("yoffset", s->originY, 0);
  info->SetMemberBool("transparent", s->transparent, 0);
  info->SetMemberBool("smooth", s->smooth, 0);
  info->SetMemberBool("preload", s->preload, 0);
  info->SetMemberReal("type", s->kind, 0);
  info->SetMemberReal("bbox_left", s->bboxLeft, 0);
  info->SetMemberReal("bbox_top", s->bboxTop, 0);
  info->SetMemberReal("bbox_right", s->bboxRight, 0);
  info->SetMemberReal("bbox_bottom", s->bboxBottom, 0);
  info->SetMemberString("name", s->name ? s->name : "", 0);
  info->SetMemberReal("num_subimages", s->frameCount, 0);
  const bool sequenced = s->sequence != nullptr;
  info->SetMemberReal("frame_speed", sequenced ? s->playbackSpeed : -1, 0);
  info->SetMemberReal("frame_type", sequenced ? s->playbackSpeedType : -1, 0);
  info->SetMemberBool("use_mask", s->preciseMask, 0);
  info->SetMemberReal("num_masks", s->masksBuilt ? s->maskCount : s->storedMaskCount, 0);
  if (s->kind == SPRITE_KIND_BITMAP) SetFrames(info, *s);
  if (s->nineSlice != nullptr) {
    info->SetMemberObject("nineslice", s->nineSlice, 0);
  } else {
    RValue none;
    RValue_InitUndefined(&none);
    info->SetMemberValue("nineslice", &none, 0);
  }
}

const BuiltinTableEntry kSpriteInfoBuiltins[] = {
    {"sprite_get_info", F_SpriteGetInfo, 1},
};

}  // namespace

BuiltinRows Graphics_SpriteInfoRows() { return RowsOf(kSpriteInfoBuiltins); }
