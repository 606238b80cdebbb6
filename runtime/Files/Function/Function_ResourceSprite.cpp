// The sprite built-ins of the resource group: queries, offsets and boxes, collision masks, adding,
// replacing, copying, merging, saving and deleting sprites, and texture prefetch and flush.
#include <algorithm>
#include <cstring>
#include <vector>

#include "runtime/Files/Animation/SkeletonAnimation_Class.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionResource.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Graphics_API/ImagePNGWrite.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureAccess.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureGroup.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Platform/Graphics_Bitmap32.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Sprite/NineSlice.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Platform/Console.h"

namespace {

// Script-facing sprite calls: most read a sprite index from argument 0, look the sprite up, read
// or change it and write the answer into result. A call that changes the origin, box, mask or
// nine-slice then refreshes the instance boxes, so that step has to stay last. Calls that depend
// on the sprite's kind check it after the null check and before touching pixels or textures. The
// prefetch and flush calls run through one shared worker, HandleSprite, which takes one sprite at
// a time and tells its caller whether to go on. The table at the end ties script names to these
// functions and is handed out by Resource_SpriteRows.
#define F(i) KVGF(args, i)
#define I(i) KVGI32(args, i)

void Log(const char* format, int32_t index) {
  // The format must hold exactly one %d, for the index. Without a debug console nothing is
  // printed.
  if (g_DebugConsole) g_DebugConsole->Output(format, index);
}

// A query answering -1 for a missing sprite.
template <typename Read>
void Query(RValue* result, RValue* args, Read read) {
  // The reader runs only on a sprite that was found, so the lambdas below need no null check. An
  // origin of -1 gives the same answer as a missing sprite, so sprite_exists is the sure test for
  // the offset queries.
  const CSprite* s = Sprite_Get(I(0));
  RValue_FromReal(result, s != nullptr ? double(read(*s)) : -1.0);
}

KV_BUILTIN(F_SpriteExists) { RValue_FromReal(result, Sprite_Exists(I(0)) ? 1 : 0); }
KV_BUILTIN(F_SpriteGetName) { RValue_SetString(result, Sprite_GetName(I(0))); }
KV_BUILTIN(F_SpriteGetNumber) { Query(result, args, [](const CSprite& s) { return s.frameCount; }); }
KV_BUILTIN(F_SpriteGetWidth) { Query(result, args, [](const CSprite& s) { return s.width; }); }
KV_BUILTIN(F_SpriteGetHeight) { Query(result, args, [](const CSprite& s) { return s.height; }); }
KV_BUILTIN(F_SpriteGetXOffset) { Query(result, args, [](const CSprite& s) { return s.originX; }); }
KV_BUILTIN(F_SpriteGetYOffset) { Query(result, args, [](const CSprite& s) { return s.originY; }); }
KV_BUILTIN(F_SpriteGetBBoxMode) { Query(result, args, [](const CSprite& s) { return s.bboxMode; }); }
KV_BUILTIN(F_SpriteGetBBoxLeft) { Query(result, args, [](const CSprite& s) { return s.bboxLeft; }); }
KV_BUILTIN(F_SpriteGetBBoxTop) { Query(result, args, [](const CSprite& s) { return s.bboxTop; }); }
KV_BUILTIN(F_SpriteGetBBoxRight) { Query(result, args, [](const CSprite& s) { return s.bboxRight; }); }
KV_BUILTIN(F_SpriteGetBBoxBottom) { Query(result, args, [](const CSprite& s) { return s.bboxBottom; }); }

// The speed queries answer the sprite's own values until sequences drive sprites.
KV_BUILTIN(F_SpriteGetSpeed) {
  // Written out instead of going through Query because a missing sprite also gets a console line
  // here. The answer is still -1.
  const CSprite* s = Sprite_Get(I(0));
  if (s == nullptr) Log("Sprite id %d not found\n", I(0));
  RValue_FromReal(result, s != nullptr ? double(s->playbackSpeed) : -1.0);
}
KV_BUILTIN(F_SpriteGetSpeedType) {
  const CSprite* s = Sprite_Get(I(0));
  if (s == nullptr) Log("Sprite id %d not found\n", I(0));
  RValue_FromReal(result, s != nullptr ? double(s->playbackSpeedType) : -1.0);
}
KV_BUILTIN(F_SpriteSetSpeed) {
  CSprite* s = Sprite_Get(I(0));
  if (s == nullptr) {
    Log("Sprite id %d not found\n", I(0));
    return;
  }
  // The speed is read as a real and the type as an integer. The type is stored as given, with no
  // range check here. A missing sprite has already returned above, leaving result as the caller
  // set it.
  s->playbackSpeed = F(1);
  s->playbackSpeedType = I(2);
}

KV_BUILTIN(F_SpriteSetOffset) {
  CSprite* s = Sprite_Get(I(0));
  if (s == nullptr) return;
  s->originX = I(1);
  s->originY = I(2);
  // The cull radius is worked out again once both origin fields are in place. Calling it between
  // the two would mix the new x with the old y.
  s->ComputeCullRadius();
  // Instances are refreshed last, when the sprite holds its final origin and radius. A new call
  // that moves the origin needs the same two steps.
  Sprite_RefreshInstanceBBoxes(I(0));
}

KV_BUILTIN(F_SpriteSetBBoxMode) {
  CSprite* s = Sprite_Get(I(0));
  if (s == nullptr) return;
  // The mode is applied before the refresh, which would otherwise work from the sprite's old box.
  // The mode number goes to SetBBoxMode unchecked.
  s->SetBBoxMode(I(1));
  Sprite_RefreshInstanceBBoxes(I(0));
}

KV_BUILTIN(F_SpriteSetBBox) {
  CSprite* s = Sprite_Get(I(0));
  if (s == nullptr) return;
  s->SetManualBBox(F(1), F(2), F(3), F(4));
  Sprite_RefreshInstanceBBoxes(I(0));
}

KV_BUILTIN(F_SpriteCollisionMask) {
  CSprite* s = Sprite_Get(I(0));
  // A sprite without frames is treated like a missing one: no error is raised and nothing changes.
  if (s == nullptr || s->frameCount <= 0) return;
  if (s->kind != SPRITE_KIND_BITMAP) {
    Error_Report("sprite_collision_mask: not supported for vector sprites");
    return;
  }
  const int32_t kind = I(7);
  // Every kind other than the rectangle counts as precise, so a newly added mask kind becomes
  // precise unless this test is changed.
  s->preciseMask = kind != SPRITE_MASK_RECTANGLE;
  // The last argument is moved into the top byte of a 32-bit word: 63 is 0x3F and becomes
  // 0x3F000000. Only its low eight bits survive, so 256 ends up as 0. The cast to unsigned comes
  // first so that values of 128 and above do not shift into a sign bit.
  s->SetCollisionMask(I(1) > 0, I(2), SpriteBox{F(3), F(4), F(5), F(6)}, kind, uint32_t(I(8)) << 24);
  Sprite_RefreshInstanceBBoxes(I(0));
}

KV_BUILTIN(F_SpriteAdd) {
  // Arguments 2 and 3 are switches: once read as integers, values above 0 turn them on, and 0 or a
  // negative number leaves them off. The two plain false values are fixed for this call and cannot
  // be set from a script.
  RValue_FromReal(result, Sprite_Add(KVGS(args, 0), I(1), false, I(2) > 0, I(3) > 0, false, I(4), I(5)));
}

KV_BUILTIN(F_SpriteReplace) {
  if (!Sprite_Exists(I(0))) {
    RValue_FromReal(result, -1);
    return;
  }
  // The arguments match sprite_add moved up by one, since the index to replace comes first. The
  // two fixed switches that are false in sprite_add are true here.
  RValue_FromReal(result, Sprite_Replace(I(0), KVGS(args, 1), I(2), true, I(3) > 0, I(4) > 0, true, I(5), I(6)));
}

KV_BUILTIN(F_SpriteDelete) {
  // There are three answers: -1 when there is no such sprite, 1 when it was deleted, and 0 when it
  // exists but Sprite_Delete reported failure.
  RValue_FromReal(result, Sprite_Exists(I(0)) ? (Sprite_Delete(I(0)) ? 1 : 0) : -1);
}

KV_BUILTIN(F_SpriteDuplicate) {
  // Set before the checks, so each early return below already answers -1. Only the last line
  // replaces it.
  RValue_FromReal(result, -1);
  const CSprite* s = Sprite_Get(I(0));
  if (s == nullptr) return;
  if (s->kind == SPRITE_KIND_VECTOR) {
    Error_Report("sprite_duplicate: not supported for vector sprites");
    return;
  }
  if (s->kind == SPRITE_KIND_SKELETON) {
    Error_Report("sprite_duplicate: not supported for skeleton based sprites");
    return;
  }
  RValue_FromReal(result, Sprite_Duplicate(I(0)));
}

// The kind checks that sprite_assign and sprite_merge share; false after the error.
bool KindsAllowPair(const char* what, const CSprite* destination, const CSprite* source) {
  // One message at most is raised, and the order decides which. Both vector checks come before
  // both skeleton checks, so a skeleton destination with a vector source is reported as a vector
  // source. Neither pointer may be null, so callers test for missing sprites first.
  if (destination->kind == SPRITE_KIND_VECTOR) {
    Error_Report("%s: not supported for vector sprites - destination sprite is a vector sprite", what);
  } else if (source->kind == SPRITE_KIND_VECTOR) {
    Error_Report("%s: not supported for vector sprites - source sprite is a vector sprite", what);
  } else if (destination->kind == SPRITE_KIND_SKELETON) {
    Error_Report("%s: not supported for skeleton based sprites - destination sprite is a skeleton sprite", what);
  } else if (source->kind == SPRITE_KIND_SKELETON) {
    Error_Report("%s: not supported for skeleton based sprites - source sprite is a skeleton sprite", what);
  } else {
    return true;
  }
  return false;
}

KV_BUILTIN(F_SpriteAssign) {
  CSprite* destination = Sprite_Get(I(0));
  const CSprite* source = Sprite_Get(I(1));
  if (destination == nullptr || source == nullptr) {
    Error_Report("Cannot assign to or from non-existing sprite");
    return;
  }
  if (!KindsAllowPair("sprite_assign", destination, source)) return;
  // The copy works on the two indices, while the pointers above serve only the existence and kind
  // checks. Nothing is written to result, so failure shows only through the error.
  if (!Sprite_Assign(I(0), I(1))) Error_Report("Error assigning a sprite.");
}

KV_BUILTIN(F_SpriteMerge) {
  CSprite* destination = Sprite_Get(I(0));
  const CSprite* source = Sprite_Get(I(1));
  if (destination == nullptr || source == nullptr) {
    Error_Report("Cannot merge to or from non-existing sprite");
    return;
  }
  if (!KindsAllowPair("sprite_merge", destination, source)) return;
  // The source is passed as const and only the destination is asked to change. Sprite indices stay
  // as they are, and no answer is written to result.
  destination->Merge(*source);
}

KV_BUILTIN(F_SpriteSetAlphaFromSprite) {
  CSprite* destination = Sprite_Get(I(0));
  const CSprite* source = Sprite_Get(I(1));
  if (destination == nullptr || source == nullptr) return;
  // Testing for the bitmap kind, not against the vector kind, turns skeleton sprites away here
  // too. The source gets the same test below, so SetAlphaFromSprite is reached only with two
  // bitmap sprites.
  if (destination->kind != SPRITE_KIND_BITMAP) {
    Error_Report("sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to change is a vector sprite");
    return;
  }
  if (source->kind != SPRITE_KIND_BITMAP) {
    Error_Report(
        "sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to derive transparency from is a "
        "vector sprite");
    return;
  }
  destination->SetAlphaFromSprite(*source);
}

// A frame bitmap's pixels as RGBA bytes (the words' byte order).
const uint8_t* Bytes(const CBitmap32* bitmap) {
  // This is a view of the bitmap's own memory, not a copy, so the bitmap has to stay alive while
  // the bytes are in use.
  return reinterpret_cast<const uint8_t*>(bitmap->GetData().pixels);
}

KV_BUILTIN(F_SpriteSave) {
  const CSprite* s = Sprite_Get(I(0));
  if (s == nullptr) return;
  if (s->kind != SPRITE_KIND_BITMAP) {
    Error_Report("sprite_save: not supported for vector sprites");
    return;
  }
  const CBitmap32* bitmap = s->GetFrameBitmap(I(1));
  // The frame number is not checked before the lookup. A null or invalid bitmap ends the call with
  // a console line, and no file is written.
  if (bitmap == nullptr || !bitmap->IsValid()) {
    if (g_DebugConsole) g_DebugConsole->Output("sprite_save() failed - no bitmap data available\n");
    return;
  }
  // At the bitmap's own size: a frame read back from a reduced page is smaller than the sprite.
  write_png_file(KVGS(args, 2), Bytes(bitmap), bitmap->GetWidth(), bitmap->GetHeight());
}

KV_BUILTIN(F_SpriteSaveStrip) {
  const CSprite* s = Sprite_Get(I(0));
  const char* name = KVGS(args, 1);
  // The file name is tested with the sprite, before the strip is allocated. A missing or empty
  // name ends the call silently.
  if (s == nullptr || name == nullptr || *name == 0) return;
  if (s->kind != SPRITE_KIND_BITMAP) {
    Error_Report("sprite_save_strip: not supported for vector sprites");
    return;
  }
  if (s->frameCount <= 0) return;
  // Widened to size_t before multiplying, so the product is not formed in 32-bit signed
  // arithmetic. Three frames of 32 x 16 give a strip 96 wide.
  const size_t stripWidth = size_t(s->width) * size_t(s->frameCount);
  // Each word starts with a full top byte and zero colour, which is opaque black in the RGBA byte
  // order. That shows wherever a frame's bitmap is smaller than the sprite.
  std::vector<uint32_t> strip(stripWidth * size_t(s->height), 0xFF000000u);
  for (int32_t f = 0; f < s->frameCount; ++f) {
    const CBitmap32* bitmap = s->GetFrameBitmap(f);
    // One missing frame gives up the whole strip. The file is written only after the loop, so no
    // partial image is left behind.
    if (bitmap == nullptr || !bitmap->IsValid()) {
      if (g_DebugConsole) g_DebugConsole->Output("sprite_save_strip() failed - Missing bitmap data\n");
      return;
    }
    // The copy is limited to the smaller of bitmap and sprite. A larger bitmap would otherwise run
    // into the next frame's columns or past the end of the strip.
    const int32_t w = std::min(bitmap->GetWidth(), s->width), h = std::min(bitmap->GetHeight(), s->height);
    const uint32_t* pixels = bitmap->GetData().pixels;
    for (int32_t y = 0; y < h; ++y) {
      // Rows step by the strip's width in the target and by the bitmap's own width in the source.
      // With three 32-wide frames, row 2 of frame 1 starts at 2 * 96 + 32 = 224. The factor 4
      // turns pixels into bytes.
      std::memcpy(&strip[size_t(y) * stripWidth + size_t(f) * size_t(s->width)],
                  pixels + size_t(y) * size_t(bitmap->GetWidth()), size_t(w) * 4);
    }
  }
  write_png_file(name, reinterpret_cast<const uint8_t*>(strip.data()), int(stripWidth), s->height);
}

// Prefetch and flush: each frame's texture (an entry's texture or the texture itself).
enum class TextureWork { Prefetch, Flush };

int32_t FrameTexture(const CSprite& s, int32_t frame) {
  // A frame names its texture in one of two ways. When it has an entry, the entry's texture index
  // wins; otherwise the index kept with the frame is used.
  const SpriteFrameTexture t = s.GetFrameTexture(frame);
  return t.entry != nullptr ? t.entry->textureIndex : t.index;
}

// One sprite of the four built-ins; false when the call must end with -1 (a vector sprite or a
// skeleton sprite without skeleton data), after its line. `name` heads the lines.
bool HandleSprite(const char* name, int32_t index, TextureWork work, int32_t* lastGroup) {
  const CSprite* s = Sprite_Get(index);
  if (s == nullptr) {
    if (g_DebugConsole) g_DebugConsole->Output("%s: Sprite id %d not found\n", name, index);
    // A missing sprite is logged but counts as handled, so a single call still answers 0 and a
    // list goes on to its next element.
    return true;
  }
  if (s->kind == SPRITE_KIND_VECTOR) {
    if (g_DebugConsole) g_DebugConsole->Output("%s: not supported for vector sprites (sprite id %d)\n", name, index);
    return false;
  }
  // A skeleton's textures are its atlas pages.
  const CSkeletonSprite* skeleton = Skeleton_OfSprite(s);
  // Having no skeleton is an error only for the skeleton kind. A bitmap sprite also gets null here
  // and goes on with its own frames.
  if (s->kind == SPRITE_KIND_SKELETON && skeleton == nullptr) {
    if (g_DebugConsole) {
      g_DebugConsole->Output("%s: spine sprite does not have skeleton (sprite id %d)\n", name, index);
    }
    return false;
  }
  // The same test picks both the count and the texture source below, so the loop index is an atlas
  // page for a skeleton and a frame otherwise.
  const int32_t count = skeleton != nullptr ? skeleton->CountAtlasPages() : s->frameCount;
  for (int32_t f = 0; f < count; ++f) {
    const int32_t texture = skeleton != nullptr ? skeleton->GetAtlasPageTexture(f) : FrameTexture(*s, f);
    if (work == TextureWork::Prefetch) {
      const TextureEntry* entry = Texture_Get(texture, true, true, false, true);
      // Entries without a page and borrowed entries are passed over. The group is recorded only
      // for a page that was prefetched, so lastGroup ends as the group of the last such page and
      // keeps its old value if there was none.
      if (entry != nullptr && entry->page != nullptr && !entry->borrowed) {
        TexturePage_Prefetch(entry->page);
        *lastGroup = entry->group;
      }
    } else {
      // Flushing looks the texture up with Texture_Find, while prefetching uses Texture_Get with
      // its switches. The borrowed test is the same, so both directions act on the same sort of
      // entry.
      const TextureEntry* entry = Texture_Find(texture);
      if (entry != nullptr && entry->page != nullptr && !entry->borrowed) TexturePage_Flush(entry->page);
    }
  }
  return true;
}

void SpriteTextures(RValue* result, RValue* args, const char* name, TextureWork work) {
  RValue_FromReal(result, -1);
  // Gathered vertices are flushed before any texture page, since they may still draw from it. A
  // missing sprite has no pages to flush, so the step is skipped.
  if (work == TextureWork::Flush && Sprite_Exists(I(0))) VertexBuilder_Flush();
  int32_t group = -1;
  const bool done = HandleSprite(name, I(0), work, &group);
  // The refresh runs even when HandleSprite returned false, and group is still -1 if no page was
  // prefetched.
  if (work == TextureWork::Prefetch) TextureGroup_RefreshStatus(group);
  if (done) RValue_FromReal(result, 0);
}

void SpriteTexturesMulti(RValue* result, RValue* args, const char* name, TextureWork work) {
  RValue_FromReal(result, -1);
  if (RValue_Kind(&args[0]) != KIND_ARRAY) {
    if (g_DebugConsole) g_DebugConsole->Output("%s: parameter should be array of sprite indices\n", name);
    return;
  }
  RefDynamicArrayOfRValue* array = args[0].arr;
  // An empty array may have no element storage and is accepted. It runs no loop and answers 0.
  // Missing storage counts as invalid only when the length is above 0.
  if (array == nullptr || (array->Length() > 0 && array->elements == nullptr)) {
    if (g_DebugConsole) g_DebugConsole->Output("%s: array parameter invalid\n", name);
    return;
  }
  // Once for the whole list, before the first page is flushed, and without checking whether the
  // sprites exist.
  if (work == TextureWork::Flush) VertexBuilder_Flush();
  int32_t group = -1;
  bool done = true;
  // The loop stops at the first vector sprite, or skeleton sprite without data, and the answer
  // stays -1. For a bitmap, a vector and another bitmap, the first is handled and the third is
  // never reached. Work already done is not undone.
  for (int32_t i = 0; i < array->Length() && done; ++i) {
    done = HandleSprite(name, RValue_ToInt32(array->ElementAt(i)), work, &group);
  }
  if (work == TextureWork::Prefetch) TextureGroup_RefreshStatus(group);
  if (done) RValue_FromReal(result, 0);
}

KV_BUILTIN(F_SpritePrefetch) { SpriteTextures(result, args, "sprite_prefetch", TextureWork::Prefetch); }
KV_BUILTIN(F_SpritePrefetchMulti) {
  SpriteTexturesMulti(result, args, "sprite_prefetch_multi", TextureWork::Prefetch);
}
KV_BUILTIN(F_SpriteFlush) { SpriteTextures(result, args, "sprite_flush", TextureWork::Flush); }
KV_BUILTIN(F_SpriteFlushMulti) { SpriteTexturesMulti(result, args, "sprite_flush_multi", TextureWork::Flush); }

// Nine-slice settings: a sprite's own (made on first ask), attached, detached or new.
KV_BUILTIN(F_SpriteGetNineSlice) {
  if (argc != 1) {
    Error_Report("Invalid number of arguments to sprite_get_nineslice() - should be 1 argument");
    return;
  }
  CSprite* s = Sprite_Get(I(0));
  if (s == nullptr) {
    Log("Sprite id %d not found\n", I(0));
    RValue_FromReal(result, -1);
    return;
  }
  // Asking for the settings can change the sprite: the first query attaches a new object, and
  // later queries return that one until it is replaced or detached.
  if (s->nineSlice == nullptr) s->SetNineSlice(new CNineSliceData());
  RValue_FromObject(result, s->nineSlice);
}

KV_BUILTIN(F_SpriteSetNineSlice) {
  if (argc != 2) {
    Error_Report("Invalid number of arguments passed to sprite_set_nineslice() - should be 2 arguments");
    return;
  }
  RValue_FromReal(result, -1);
  CSprite* s = Sprite_Get(I(0));
  if (s == nullptr) {
    Log("Sprite id %d not found\n", I(0));
    return;
  }
  // A struct is ruled out before the value is read as a number, so only a non-struct that reads as
  // -1 detaches the settings.
  if (RValue_Kind(&args[1]) != KIND_STRUCT && RValue_ToInt32(&args[1]) == -1) {
    s->SetNineSlice(nullptr);
  } else if (NineSlice_IsValue(&args[1])) {
    s->SetNineSlice(static_cast<CNineSliceData*>(args[1].obj));  // shared, not copied
  } else if (g_DebugConsole) {
    g_DebugConsole->Output(
        "Invalid second argument passed to sprite_set_nineslice() - should be a nineslice object\n");
  }
  // Runs for every sprite that was found, whichever branch was taken above, including the one that
  // rejects the argument.
  Sprite_RefreshInstanceBBoxes(I(0));
}

// The new object belongs to no sprite yet; sprite_set_nineslice attaches it. Attaching it to two
// sprites makes both use the same settings.
KV_BUILTIN(F_SpriteNineSliceCreate) { RValue_FromObject(result, new CNineSliceData()); }

// The resource group's sprite rows; ResourceBuiltins_Register places them.
const BuiltinTableEntry kSpriteBuiltins[] = {
    {"sprite_exists", F_SpriteExists, 1},
    {"sprite_get_name", F_SpriteGetName, 1},
    {"sprite_get_number", F_SpriteGetNumber, 1},
    {"sprite_get_width", F_SpriteGetWidth, 1},
    {"sprite_get_height", F_SpriteGetHeight, 1},
    {"sprite_get_xoffset", F_SpriteGetXOffset, 1},
    {"sprite_get_yoffset", F_SpriteGetYOffset, 1},
    {"sprite_get_bbox_mode", F_SpriteGetBBoxMode, 1},
    {"sprite_get_bbox_left", F_SpriteGetBBoxLeft, 1},
    {"sprite_get_bbox_right", F_SpriteGetBBoxRight, 1},
    {"sprite_get_bbox_top", F_SpriteGetBBoxTop, 1},
    {"sprite_get_bbox_bottom", F_SpriteGetBBoxBottom, 1},
    {"sprite_set_offset", F_SpriteSetOffset, 3},
    {"sprite_set_bbox_mode", F_SpriteSetBBoxMode, 2},
    {"sprite_set_bbox", F_SpriteSetBBox, 5},
    {"sprite_collision_mask", F_SpriteCollisionMask, 9},
    {"sprite_add", F_SpriteAdd, 6},
    {"sprite_replace", F_SpriteReplace, 7},
    {"sprite_delete", F_SpriteDelete, 1},
    {"sprite_duplicate", F_SpriteDuplicate, 1},
    {"sprite_assign", F_SpriteAssign, 2},
    {"sprite_merge", F_SpriteMerge, 2},
    {"sprite_set_alpha_from_sprite", F_SpriteSetAlphaFromSprite, 2},
    {"sprite_save", F_SpriteSave, 3},
    {"sprite_save_strip", F_SpriteSaveStrip, 2},
    {"sprite_prefetch", F_SpritePrefetch, 1},
    {"sprite_prefetch_multi", F_SpritePrefetchMulti, 1},
    {"sprite_flush", F_SpriteFlush, 1},
    {"sprite_flush_multi", F_SpriteFlushMulti, 1},
    {"sprite_get_nineslice", F_SpriteGetNineSlice, 1},
    {"sprite_set_nineslice", F_SpriteSetNineSlice, 2},
    {"sprite_nineslice_create", F_SpriteNineSliceCreate, 0},
    {"sprite_set_speed", F_SpriteSetSpeed, 3},
    {"sprite_get_speed_type", F_SpriteGetSpeedType, 1},
    {"sprite_get_speed", F_SpriteGetSpeed, 1},
    {"sprite_set_cache_size", Builtin_ReturnZero, 2},
    {"sprite_set_cache_size_ext", Builtin_ReturnZero, 3},
    {"sprite_get_tpe", Builtin_ReturnZero, 2},
};

}  // namespace

// The built-ins and the table are local to this source, so this function is the way to reach them.
// A new built-in also needs a row in the table.
BuiltinRows Resource_SpriteRows() { return RowsOf(kSpriteBuiltins); }
