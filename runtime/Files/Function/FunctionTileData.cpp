// The tile data word built-ins: words in and out as signed 32-bit numbers.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Function/FunctionTilemap.h"
#include "runtime/Files/Room/TileData.h"

namespace {

// The preset -1 and the count check; false after the report.
bool Begin(RValue* result, int32_t argc, int32_t wanted, const char* name) {
  // Set before the count check, so a call with the wrong number of arguments still answers -1.
  RValue_FromReal(result, -1.0);
  if (argc == wanted) return true;
  Error_Report("%s() - wrong number of arguments", name);
  return false;
}

// The cast to signed makes a word with the top bit set a negative real: 0x80000000 answers
// -2147483648. KVGI32 then reads that number back to the same 32 bits.
void Answer(RValue* result, uint32_t word) { RValue_FromReal(result, double(int32_t(word))); }

// A flag that is not a number is not set.
bool Flag(RValue* args) {
  // The kind is tested before KVGF, so a text or an undefined value gives false without being
  // converted.
  const uint32_t kind = RValue_Kind(&args[1]);
  if (kind != KIND_NUMBER && kind != KIND_INT32 && kind != KIND_INT64 && kind != KIND_BOOL) return false;
  // Strictly above one half: 1 sets the flag, while 0.5, 0 and negative numbers do not.
  return KVGF(args, 1) > 0.5f;
}

void SetBit(RValue* result, int32_t argc, RValue* args, uint32_t bit, const char* name) {
  if (!Begin(result, argc, 2, name)) return;
  const bool on = Flag(args);
  const uint32_t word = uint32_t(KVGI32(args, 0));
  // Just the one bit changes, so the index and the other flags survive, and repeating the call
  // gives the same word.
  Answer(result, on ? word | bit : word & ~bit);
}

void GetBit(RValue* result, int32_t argc, RValue* args, uint32_t bit, const char* name) {
  if (!Begin(result, argc, 1, name)) return;
  // The answer is 1 or 0, not the value of the bit itself.
  RValue_FromReal(result, (uint32_t(KVGI32(args, 0)) & bit) != 0 ? 1.0 : 0.0);
}

}  // namespace

KV_BUILTIN(F_TileSetEmpty) {
  if (!Begin(result, argc, 1, "tile_set_empty")) return;
  // Clears the index and keeps the mirror, flip and rotate bits, so an emptied tile need not be
  // the word 0.
  Answer(result, uint32_t(KVGI32(args, 0)) & ~TILE_INDEX_MASK);
}

KV_BUILTIN(F_TileSetIndex) {
  if (!Begin(result, argc, 2, "tile_set_index")) return;
  const uint32_t word = uint32_t(KVGI32(args, 0));
  // The index is not masked: a large or negative one reaches the flag bits.
  Answer(result, (word & ~TILE_INDEX_MASK) | uint32_t(KVGI32(args, 1)));
}

KV_BUILTIN(F_TileSetMirror) { SetBit(result, argc, args, TILE_MIRROR, "tile_set_mirror"); }
KV_BUILTIN(F_TileSetFlip) { SetBit(result, argc, args, TILE_FLIP, "tile_set_flip"); }
KV_BUILTIN(F_TileSetRotate) { SetBit(result, argc, args, TILE_ROTATE, "tile_set_rotate"); }

KV_BUILTIN(F_TileGetEmpty) {
  if (!Begin(result, argc, 1, "tilemap_tile_get_empty")) return;
  // Looks at the index alone: a word with flags set but index 0 still counts as empty.
  RValue_FromReal(result, Tile_Index(uint32_t(KVGI32(args, 0))) == 0 ? 1.0 : 0.0);
}

KV_BUILTIN(F_TileGetIndex) {
  if (!Begin(result, argc, 1, "tilemap_tile_get_index")) return;
  RValue_FromReal(result, double(Tile_Index(uint32_t(KVGI32(args, 0)))));
}

KV_BUILTIN(F_TileGetMirror) { GetBit(result, argc, args, TILE_MIRROR, "tilemap_tile_get_mirror"); }
KV_BUILTIN(F_TileGetFlip) { GetBit(result, argc, args, TILE_FLIP, "tilemap_tile_get_flip"); }
KV_BUILTIN(F_TileGetRotate) { GetBit(result, argc, args, TILE_ROTATE, "tilemap_tile_get_rotate"); }
