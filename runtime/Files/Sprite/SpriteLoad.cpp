// The SPRT chunk: one record per sprite slot. A record starts with fifteen words (name, size,
// box, flags, origin) and then either the frame count (the short form) or -1 followed by the
// record version and kind (the extended form), whose speed, sequence and nine-slice fields exist
// only in files of the newer layout generation.
#include <cstring>

#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Sprite/NineSlice.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Files/Sprite/VectorSprite.h"
#include "runtime/Files/Sprite/SpriteTable.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

// Turns each record of the chunk into a CSprite in the sprite table, at the slot given by its
// place in the list. Sprite_LoadChunk walks the list and LoadFromRecord decodes one record: the
// fixed words by offset, the rest through a RecordCursor that moves on as it reads. Kind-specific
// data goes to these three replaceable readers, and a null one is passed over without failing the
// load. Frame entries and stored masks are not copied but point into the file image, which must
// therefore outlive the sprites. The first failed check stops the whole chunk.
SpriteKindReader g_SpriteVectorReader = Vector_ReadRecordPart;
SpriteKindReader g_SpriteSkeletonReader = nullptr;
SpriteKindReader g_SpriteSequenceReader = nullptr;

namespace {

// Fifteen words of four bytes, including the count or -1 at offset 56, so the cursor starts just
// past that word.
constexpr uint32_t kRecordHead = 60;  // the fixed words up to the frame count or -1
// Stands in for a real count so that tests such as frameCount <= 0 let a skeleton sprite through;
// drawing takes its frame range from the animation track instead.
constexpr int32_t kSkeletonFrames = 0x7FFFFFFF;

// Reads consecutive words at file offsets, failing (reported) at the end of the file.
struct RecordCursor {
  // The position moves on after a successful read and stays where it was after a failed one.
  const WadChunk& chunk;
  uint32_t at;
  bool U32(uint32_t* out, const char* what) {
    if (!chunk.FileU32(at, out, what)) return false;
    at += 4;
    return true;
  }
  bool I32(int32_t* out, const char* what) {
    uint32_t v = 0;
    if (!U32(&v, what)) return false;
    *out = static_cast<int32_t>(v);
    return true;
  }
};

// There is no bounds check here: the caller must have range-checked the record or block first.
uint32_t Word(const uint8_t* record, uint32_t at) { return Wad_LoadU32(record + at); }

// Frame-entry offsets (0: no entry) into the data file; each entry must lie inside the file.
bool ReadFrameEntries(CSprite* sprite, RecordCursor& c, uint32_t count) {
  // The whole table is checked at once, in 64 bits so the product cannot wrap, which is why the
  // loop below ignores the result of its reads.
  if (!c.chunk.CheckFileRange(c.at, uint64_t(count) * 4, "sprite frame entries")) return false;
  if (count == 0) return true;
  sprite->frameEntries = static_cast<TPageEntry**>(KV_ALLOC(sizeof(TPageEntry*) * uint64_t(count)));
  sprite->entryCount = static_cast<int32_t>(count);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t entry = 0;
    c.U32(&entry, "sprite frame entry");
    if (entry != 0 && !c.chunk.CheckPageEntry(entry, "sprite frame entry")) return false;
    // The array is allocated but the entries belong to the file image, so they must not be freed
    // one by one.
    sprite->frameEntries[i] = entry != 0 ? reinterpret_cast<TPageEntry*>(c.chunk.image + entry) : nullptr;
  }
  return true;
}

// The stored masks: a count, then the bit rows, which collisions read in place.
bool ReadStoredMasks(CSprite* sprite, RecordCursor& c) {
  int32_t count = 0;
  if (!c.I32(&count, "sprite mask count")) return false;
  if (count < 1) return true;
  // Computed in 64 bits ahead of the size test, but used only once width and height are known to
  // be positive.
  const uint64_t maskBytes = uint64_t(sprite->MaskStride()) * uint32_t(sprite->height);
  if (sprite->width <= 0 || sprite->height <= 0 ||
      !c.chunk.CheckFileRange(c.at, maskBytes * uint32_t(count), "sprite masks")) {
    return false;
  }
  sprite->storedMasks = c.chunk.image + c.at;
  sprite->storedMaskCount = count;
  // One mask for eight frames is shared, eight masks for eight frames are separate. frameCount
  // must already be set when this runs.
  sprite->separateMasks = count == sprite->frameCount;
  c.at += uint32_t(maskBytes * uint32_t(count));
  return true;
}

// The block is ten words at a file offset of its own: four edges, the enabled word and five tile
// modes. It is read apart from the cursor, which does not move.
bool ReadNineSlice(CSprite* sprite, const WadChunk& chunk, uint32_t at) {
  if (!chunk.CheckFileRange(at, 40, "sprite nine-slice block")) return false;
  const uint8_t* p = chunk.image + at;
  auto* n = new CNineSliceData();
  n->left = int32_t(Word(p, 0));
  n->top = int32_t(Word(p, 4));
  n->right = int32_t(Word(p, 8));
  n->bottom = int32_t(Word(p, 12));
  n->enabled = Word(p, 16) != 0;
  for (int i = 0; i < 5; ++i) n->tileModes[i] = int32_t(Word(p, 20 + 4 * uint32_t(i)));
  sprite->SetNineSlice(n);
  return true;
}

// A missing reader is reported on the console but counts as success, so one unsupported sprite
// does not stop the rest from loading.
bool ReadKindPart(CSprite* sprite, RecordCursor& c, SpriteKindReader reader) {
  if (reader != nullptr) return reader(sprite, c.chunk, c.at);
  if (g_DebugConsole) {
    g_DebugConsole->Output("Sprite %s: no reader for sprites of kind %d; it has no frames\n",
                           sprite->name ? sprite->name : "<unnamed>", sprite->kind);
  }
  return true;
}

}  // namespace

bool CSprite::LoadFromRecord(const WadChunk& chunk, uint32_t record) {
  if (!chunk.CheckFileRange(record, kRecordHead, "sprite record")) return false;
  const uint8_t* r = chunk.image + record;
  // Clear resets the sprite, so the name and index it was given beforehand are carried across by
  // hand.
  const char* keptName = name;
  const int32_t keptIndex = index;
  Clear();
  name = keptName;
  index = keptIndex;
  width = int32_t(Word(r, 4));
  height = int32_t(Word(r, 8));
  // The file stores the box as left, right, bottom, top. Each word passes through int32_t first so
  // that a negative edge keeps its sign.
  bboxLeft = float(int32_t(Word(r, 12)));
  bboxRight = float(int32_t(Word(r, 16)));
  bboxBottom = float(int32_t(Word(r, 20)));
  bboxTop = float(int32_t(Word(r, 24)));
  transparent = Word(r, 28) != 0;
  smooth = Word(r, 32) != 0;
  preload = Word(r, 36) != 0;
  bboxMode = int32_t(Word(r, 40));
  // Value 1 selects precise masks and 2 a rotated rectangle; with other values both flags are
  // false.
  const uint32_t collision = Word(r, 44);
  preciseMask = collision == 1;
  rotatedRectangle = collision == 2;
  originX = int32_t(Word(r, 48));
  originY = int32_t(Word(r, 52));
  const int32_t countOrForm = int32_t(Word(r, 56));
  RecordCursor c{chunk, record + kRecordHead};
  uint32_t nineSliceOffset = 0;
  kind = SPRITE_KIND_BITMAP;
  // Tells whether a bitmap sprite has a separate count word. In the newer layout a short record
  // with 12 has none, while one with 0 and the extended form both do. In the older layout the word
  // at 56 is the count, and the extended form leaves it at 0.
  bool countFollows = LayoutGeneration2;
  if (countOrForm != -1) {
    frameCount = countOrForm;
    // The newer generation repeats a count of 0 in a word of its own.
    countFollows = LayoutGeneration2 && countOrForm == 0;
  } else {
    int32_t version = 0;
    if (!c.I32(&version, "sprite record version") || !c.I32(&kind, "sprite kind")) return false;
    if (LayoutGeneration2) {
      uint32_t speedBits = 0, speedType = 0;
      if (!c.U32(&speedBits, "sprite speed") || !c.U32(&speedType, "sprite speed type")) return false;
      // The word holds the bits of a float, so they are copied and not converted.
      std::memcpy(&playbackSpeed, &speedBits, 4);
      playbackSpeedType = int32_t(speedType);
      // These words exist from version 2 and version 3 on. They must be read in this order, as the
      // frame count follows them at the cursor.
      if (version >= 2 && !c.U32(&sequenceOffset, "sprite sequence offset")) return false;
      if (version >= 3 && !c.U32(&nineSliceOffset, "sprite nine-slice offset")) return false;
    }
    frameCount = 0;
  }
  if (kind == SPRITE_KIND_BITMAP) {
    uint32_t count = uint32_t(frameCount);
    if (countFollows && !c.U32(&count, "sprite frame count")) return false;
    // An entry takes four bytes, so a larger count cannot fit in the file. A negative count is
    // caught too: -2 becomes 4294967294 here.
    if (count > chunk.imageSize / 4) return Wad_Fail(chunk.tag, "sprite frame count %u is too large", count);
    frameCount = int32_t(count);
    if (!ReadFrameEntries(this, c, count) || !ReadStoredMasks(this, c)) return false;
    ComputeCullRadius();
  } else if (kind == SPRITE_KIND_VECTOR) {
    if (!ReadKindPart(this, c, g_SpriteVectorReader)) return false;
  } else if (kind == SPRITE_KIND_SKELETON) {
    // The atlas pages' texture-page entries come first, then the skeleton record.
    uint32_t count = 0;
    if (!c.U32(&count, "skeleton page entry count")) return false;
    if (count > chunk.imageSize / 4) return Wad_Fail(chunk.tag, "skeleton page entry count %u is too large", count);
    if (!ReadFrameEntries(this, c, count)) return false;
    if (!ReadKindPart(this, c, g_SpriteSkeletonReader)) return false;
    // Set after the reader has run, and left at 0 without one, so the draws skip such a sprite.
    if (g_SpriteSkeletonReader != nullptr) frameCount = kSkeletonFrames;
  }
  // The offset stays 0 for the short form and for versions below 3, which skips the block.
  if (LayoutGeneration2 && nineSliceOffset != 0 && !ReadNineSlice(this, chunk, nineSliceOffset)) return false;
  if (LayoutGeneration2 && sequenceOffset != 0 && g_SpriteSequenceReader != nullptr &&
      !g_SpriteSequenceReader(this, chunk, sequenceOffset)) {
    return false;
  }
  return true;
}

bool Sprite_LoadChunk(const WadChunk& chunk) {
  uint32_t count = 0;
  if (!chunk.ListCount(&count)) return false;
  SpriteTable_Reset(int32_t(count));
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t record = 0;
    if (!chunk.ListRecord(i, kRecordHead, &record)) return false;
    // An empty slot still uses up its index, so the sprites after it keep their numbers.
    if (record == 0) continue;
    const char* name = nullptr;
    if (!chunk.String(Wad_LoadU32(chunk.image + record), &name, "sprite name")) return false;
    auto* sprite = new CSprite();
    // Stored before its record is read, so the table already holds the sprite if the record fails.
    SpriteTable_Store(int32_t(i), sprite, name);
    if (!sprite->LoadFromRecord(chunk, record)) return false;
  }
  return true;
}
