// The code directory (CODE), the variable table (VARI) and the function table (FUNC).
//
// Each variable and function entry names its references inside the bytecode as a chain: the word
// at reference + 4 holds the distance to the next reference in its low bits. Resolving an entry
// writes its id into every word of its chain. Every reference is checked against the image before
// it is touched, and a chain can never be longer than the file has room for.
#include <cstring>

#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Runner/DataFile.h"
#include "runtime/Files/Runner/DataFileFormat.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Runner/DataFileReaders.h"
#include "runtime/Files/Runner/WadCodeRecords.h"
#include "runtime/Files/Runner/WadCodeSeam.h"
#include "runtime/Platform/Console.h"

namespace {

// The code chunk met in the pre-pass; valid while g_WadDirectories.hasCodeChunk is set.
WadChunk g_CodeChunk;

// Moves the field's top bit up to bit 31, then shifts back so that the signed shift fills the
// upper bits with copies of it. With 28 bits, 0x0FFFFFF8 becomes 0xFFFFFF80 and then -8. `bits`
// must be 1 to 32, because a shift by 32 is undefined.
int32_t SignExtend(uint32_t value, uint32_t bits) {
  uint32_t shift = 32 - bits;
  return int32_t(value << shift) >> shift;
}

// KeepTopBits serves variables, whose words must keep their top five bits beside the slot;
// WholeWord serves functions, whose id takes all 32 bits.
enum class ChainWrite : uint8_t { KeepTopBits, WholeWord };

bool WriteChain(const WadChunk& chunk, const char* name, int32_t references, int32_t first,
                uint32_t distanceBits, ChainWrite write, int32_t id) {
  if (references <= 0) return true;
  // A reference takes 8 bytes, so a 4000-byte file holds at most 500, and a larger count is
  // refused before any word changes. The count is also what ends the loop when a zero or backward
  // distance leads to a place already visited.
  if (uint64_t(references) > chunk.imageSize / 8) {
    return Wad_Fail(chunk.tag, "%s: reference count %d is more than the file can hold", name,
                    references);
  }
  // Held in 64 bits so that adding a signed distance cannot wrap round before the range check sees
  // it.
  int64_t at = first;
  uint32_t mask = (1u << distanceBits) - 1;
  for (int32_t i = 0; i < references; ++i) {
    if (at < 0 || at + 8 > int64_t(chunk.imageSize)) {
      return Wad_Fail(chunk.tag,
                      "%s: reference %d at file offset %lld lies outside the file "
                      "(%u bytes)",
                      name, i, static_cast<long long>(at), chunk.imageSize);
    }
    uint8_t* word = chunk.image + at + 4;
    // The link must be read before the store below overwrites it. Resolving uses the chain up, so
    // the same image cannot be resolved a second time.
    uint32_t old = Wad_LoadU32(word);
    int32_t distance = SignExtend(old & mask, distanceBits);
    uint32_t value = write == ChainWrite::KeepTopBits
                         ? (old & ~WAD_VARIABLE_SLOT_MASK) | (uint32_t(id) & WAD_VARIABLE_SLOT_MASK)
                         : uint32_t(id);
    Wad_StoreU32(word, value);
    // The distance counts from the reference, not from the patched word: for a reference at 1000
    // with distance 24, the word at 1004 is patched and the next reference is at 1024.
    at += distance;
  }
  return true;
}

// Always answers false, so a caller can return the result directly. The separate flag tells a
// missing name apart from malformed data.
bool Unresolved(const char* kind, const char* name) {
  ++g_WadLoadState.failures;
  g_WadLoadState.unresolvedName = true;
  Error_Report("Error on load\nUnable to find %s %s\n", kind, name ? name : "");
  return false;
}

// Entries of `size` bytes from `start` to the end of the payload; a partial entry is bad data.
bool WholeEntries(const WadChunk& chunk, uint32_t start, uint32_t size, uint32_t* count,
                  const char* what) {
  // `start` must not exceed the chunk length, or this unsigned subtraction wraps. The variable
  // reader ensures it by leaving early below 32 bytes; a 52-byte table with a 12-byte head then
  // gives 40 bytes, or two 20-byte entries.
  uint32_t bytes = chunk.length - start;
  if (bytes % size != 0) {
    return Wad_Fail(chunk.tag, "%s: %u bytes are not a whole number of %u-byte entries", what,
                    bytes, size);
  }
  *count = bytes / size;
  return true;
}

// Opcode map of bytecode below format 15 (index: the old opcode).
constexpr uint8_t kOldOpcodeMap[32] = {0,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                       15, 16, 17, 18, 19, 20, 21, 21, 21, 21, 21,
                                       21, 22, 23, 24, 25, 26, 27, 28, 29, 31};
// The old opcodes 17 to 22 all map to this one; which comparison was meant moves into the
// instruction's second byte.
constexpr uint32_t kCompareOpcode = 21;
constexpr uint32_t kOperandFlag = 0x40;

// Bytes of the operand that follows an instruction, by its first type.
uint32_t OperandSize(uint32_t type) {
  switch (type & 0xF) {
    case 0:
    case 3:
      return 8;
    case 1:
    case 2:
    case 4:
    case 5:
    case 6:
      return 4;
    default:
      // Other types carry no operand, so the following word is read as the next instruction.
      return 0;
  }
}

// Rewrites the block in place and steps over operands, whose bytes must not be taken for opcodes.
// It may run only once on a block: a second run would map old opcode 1, by then 5, on to 9.
bool FixUpInstructions(const WadChunk& chunk, uint32_t record) {
  uint32_t length = Wad_LoadU32(chunk.image + record + 4);
  uint32_t start = record + WAD_CODE_RECORD_OLD;
  if (!chunk.CheckFileRange(start, length, "instruction block")) return false;
  uint8_t* code = chunk.image + start;
  uint32_t pos = 0;
  while (pos < length) {
    // `pos` never passes `length`, so the subtraction cannot wrap.
    if (length - pos < 4) {
      return Wad_Fail(chunk.tag, "code record at %u: instruction block ends inside a word", record);
    }
    uint32_t word = Wad_LoadU32(code + pos);
    uint32_t top = word >> 24;
    uint32_t opcode = kOldOpcodeMap[top & 0x1F];
    // Only the five opcode bits change; the three above them, the operand flag among them, stay as
    // they were.
    word = (word & ~(0x1Fu << 24)) | (opcode << 24);
    // A top byte of 0x13 (19) becomes opcode 21 with 3 in bits 8 to 15. Bits 16 to 23 are
    // untouched, so the operand type can still be read from the new word.
    if (opcode == kCompareOpcode) word = (word & ~0xFF00u) | (((top - 16) & 0xFF) << 8);
    Wad_StoreU32(code + pos, word);
    pos += 4;
    if (top & kOperandFlag) {
      uint32_t operand = OperandSize(word >> 16);
      if (length - pos < operand) {
        return Wad_Fail(chunk.tag, "code record at %u: an operand runs past its block", record);
      }
      pos += operand;
    }
  }
  return true;
}

}  // namespace

bool Wad_NoteCode(const WadChunk& chunk) {
  if (g_DebugConsole) g_DebugConsole->Output("Code_Load()\n");
  // Kept for the entries that have no compiled function and run as bytecode.
  g_CodeChunk = chunk;
  g_WadDirectories.hasCodeChunk = true;
  // Reads the flag at each call, so once Wad_FreeHeader clears the directories the source reports
  // no code without being uninstalled.
  g_CodeSource.hasCodeChunk = [] { return g_WadDirectories.hasCodeChunk; };
  g_CodeSource.record = Wad_CodeRecord;
  g_CodeSource.debugInfo = Code_DebugInfoOf;
  g_CodeSource.sourceText = Code_SourceText;
  return true;
}

// Decodes one record of the noted chunk afresh on each call. A length of 0 is valid and gives size
// 0, which Wad_CheckCompiledCodeNames relies on. Some fields may already be filled when the answer
// is false, so use `out` only after true.
bool Wad_CodeRecord(int32_t index, WadCodeRecord* out) {
  *out = WadCodeRecord{};
  const WadChunk& chunk = g_CodeChunk;
  if (!g_WadDirectories.hasCodeChunk || index < 0 || chunk.image == nullptr) return false;
  const bool newLayout = chunk.formatVersion >= WAD_FV_CODE_FORMAT_15;
  const uint32_t recordSize = newLayout ? WAD_CODE_RECORD : WAD_CODE_RECORD_OLD;
  uint32_t count = 0, record = 0;
  if (!chunk.ListCount(&count) || uint32_t(index) >= count) return false;
  if (!chunk.ListRecord(uint32_t(index), recordSize, &record) || record == 0) return false;
  const uint8_t* r = chunk.image + record;
  const uint32_t length = Wad_LoadU32(r + 4);
  int64_t start = int64_t(record) + WAD_CODE_RECORD_OLD;
  // In the new layout a record at 1000 with relative offset -512 has its block at 1000 + 12 - 512
  // = 500. In the old one the block directly follows the 8-byte record.
  if (newLayout) {
    const uint32_t word = Wad_LoadU32(r + 8);
    out->locals = int32_t(word & 0xFFFF);
    out->argWord = int32_t(word >> 16);
    // The block's offset is relative to its field and may point back, but never before the file.
    start = int64_t(record) + WAD_CODE_BLOCK_FIELD + int64_t(int32_t(Wad_LoadU32(r + WAD_CODE_BLOCK_FIELD)));
  }
  // The sign of `start` is tested before the cast to unsigned, where a negative value would turn
  // huge. The cap on `length` keeps the signed size below from going negative.
  if (length % 4 != 0 || length > 0x7FFFFFF0u || start < 0 || uint64_t(start) + length > chunk.imageSize) return false;
  const char* name = nullptr;
  if (!chunk.String(Wad_LoadU32(r), &name, "code name")) return false;
  out->name = name;
  // Points into the image, so the record is usable only as long as the image is.
  out->words = chunk.image + start;
  out->size = int32_t(length);
  return true;
}

int32_t Wad_CodeRecordCount() {
  uint32_t count = 0;
  if (!g_WadDirectories.hasCodeChunk || g_CodeChunk.image == nullptr || !g_CodeChunk.ListCount(&count)) return 0;
  return int32_t(count);
}

bool Wad_CheckCompiledCodeNames() {
  bool allFound = true;
  const int32_t count = Wad_CodeRecordCount();
  for (int32_t i = 0; i < count; ++i) {
    WadCodeRecord record;
    // Entries with bytecode need no compiled function, and records that cannot be read are passed
    // over here. The loop goes on after a miss, so one load reports every missing name.
    if (!Wad_CodeRecord(i, &record) || record.size > 0 || record.name == nullptr) continue;
    if (CompiledGame_FindCodeIndex(record.name) < 0) allFound = Unresolved("function", record.name);
  }
  return allFound;
}

bool Wad_FixUpCode(const WadChunk& chunk) {
  if (chunk.formatVersion >= WAD_FV_CODE_FORMAT_15) return true;
  uint32_t count = 0;
  if (!chunk.ListCount(&count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t record = 0;
    if (!chunk.ListRecord(i, WAD_CODE_RECORD_OLD, &record)) return false;
    // A record offset of 0 marks an empty entry and is skipped.
    if (record != 0 && !FixUpInstructions(chunk, record)) return false;
  }
  return true;
}

bool Wad_ReadVariables(const WadChunk& chunk) {
  if (g_DebugConsole) g_DebugConsole->Output("VARI_Load()\n");
  g_WadDirectories.variableTable = chunk.Payload();
  g_WadDirectories.variableTableWords = chunk.length / 4;
  if (chunk.length < 32) return true;  // no variables
  const uint8_t* p = chunk.Payload();
  if (chunk.formatVersion >= WAD_FV_CODE_FORMAT_15) {
    int32_t globals = int32_t(Wad_LoadU32(p));
    int32_t instances = int32_t(Wad_LoadU32(p + 4));
    int32_t third = int32_t(Wad_LoadU32(p + 8));
    // A stored 0 stands for 2, which is why the limit below is at least 2 even when the table has
    // a single entry.
    if (instances == 0) instances = 2;
    uint32_t count = 0;
    if (!WholeEntries(chunk, WAD_VARIABLE_HEAD, WAD_VARIABLE_ENTRY, &count, "variable table")) {
      return false;
    }
    // The two counts size the name tables and the global object: neither can exceed the
    // entries that list the variables.
    int32_t most = count < 2 ? 2 : int32_t(count);
    if (globals < 0 || globals > most || instances < 0 || instances > most) {
      return Wad_Fail(chunk.tag, "variable counts %d and %d do not fit its %u entries", globals,
                      instances, count);
    }
    // Stored and handed to the binder only after the range check, and before the first name is
    // looked up.
    g_WadDirectories.variableGlobalCount = globals;
    g_WadDirectories.variableInstanceCount = instances;
    g_WadCodeBinder.setVariableCounts(globals, instances, third, int32_t(count));
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t* e = p + WAD_VARIABLE_HEAD + i * WAD_VARIABLE_ENTRY;
      const char* name = nullptr;
      if (!chunk.String(Wad_LoadU32(e), &name, "variable name")) return false;
      int32_t kind = int32_t(Wad_LoadU32(e + 4));
      int32_t id = int32_t(Wad_LoadU32(e + 8));
      // An id of -6 is passed on in place of the entry's kind; otherwise the kind goes through and
      // the id is not used.
      int32_t slot = g_WadCodeBinder.findVariableForLoad(name, id == -6 ? -6 : kind);
      // Stops at the first unknown name; chains resolved before it stay rewritten in the image.
      if (slot < 0) return Unresolved("variable", name);
      if (!WriteChain(chunk, name ? name : "", int32_t(Wad_LoadU32(e + 12)),
                      int32_t(Wad_LoadU32(e + 16)), WAD_CHAIN_DISTANCE_BITS,
                      ChainWrite::KeepTopBits, slot)) {
        return false;
      }
    }
    return true;
  }
  uint32_t count = 0;
  if (!WholeEntries(chunk, 0, WAD_VARIABLE_ENTRY_OLD, &count, "variable table")) return false;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* e = p + i * WAD_VARIABLE_ENTRY_OLD;
    const char* name = nullptr;
    if (!chunk.String(Wad_LoadU32(e), &name, "variable name")) return false;
    // Old entries hold no kind or id, so the name alone selects the slot.
    int32_t slot = g_WadCodeBinder.findOrAddVariable(name);
    if (slot < 0) return Unresolved("variable", name);
    if (!WriteChain(chunk, name ? name : "", int32_t(Wad_LoadU32(e + 4)),
                    int32_t(Wad_LoadU32(e + 8)), WAD_CHAIN_DISTANCE_BITS_OLD_VARIABLE,
                    ChainWrite::KeepTopBits, slot)) {
      return false;
    }
  }
  return true;
}

bool Wad_ReadFunctions(const WadChunk& chunk) {
  uint32_t count = 0;
  uint32_t start = 0;
  if (chunk.formatVersion >= WAD_FV_CODE_FORMAT_15) {
    if (!chunk.ReadU32(0, &count, "function count")) return false;
    // The product is formed in 64 bits, so a huge count cannot wrap to a small size. Once this
    // passes, the 32-bit offsets below cannot overflow either.
    if (!chunk.CheckPayloadRange(4, uint64_t(count) * WAD_FUNCTION_ENTRY, "function entries")) {
      return false;
    }
    start = 4;
    // The rest of the payload after the entries goes to the binder: with 3 functions it starts at
    // 4 + 3 * 12 = 40.
    uint32_t localsAt = start + count * WAD_FUNCTION_ENTRY;
    g_WadCodeBinder.setCodeLocals(chunk.Payload() + localsAt, chunk.length - localsAt);
  } else if (!WholeEntries(chunk, 0, WAD_FUNCTION_ENTRY, &count, "function table")) {
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* e = chunk.Payload() + start + i * WAD_FUNCTION_ENTRY;
    const char* name = nullptr;
    if (!chunk.String(Wad_LoadU32(e), &name, "function name")) return false;
    int32_t id = -1;
    // A null name is treated as unresolved before the binder is asked.
    if (name == nullptr || !g_WadCodeBinder.findFunction(name, &id)) {
      return Unresolved("function", name);
    }
    if (!WriteChain(chunk, name, int32_t(Wad_LoadU32(e + 4)), int32_t(Wad_LoadU32(e + 8)),
                    WAD_CHAIN_DISTANCE_BITS, ChainWrite::WholeWord, id)) {
      return false;
    }
  }
  return true;
}
