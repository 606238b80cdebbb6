// Value records of the text form, and the writers of the six structures.
#include "runtime/Files/Support/DSTextForm.h"

#include <cstring>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Support/DSGrid.h"
#include "runtime/Files/Support/DSList.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSStackQueue.h"
#include "runtime/Files/Support/MemoryStream.h"
#include "runtime/Platform/Console.h"

namespace {

// --- Writing -------------------------------------------------------------------------------------

void WriteValueAt(CMemoryStream* stream, const RValue* value, int32_t depth);

// A null array is written as length 0 and so reads back as an empty array.
void WriteArray(CMemoryStream* stream, RefDynamicArrayOfRValue* array, int32_t depth) {
  int32_t length = array ? array->Length() : 0;
  stream->WriteInt32(length);
  for (int32_t i = 0; i < length; ++i) WriteValueAt(stream, array->ElementAt(i), depth + 1);
}

// An array nested deeper than a reader accepts (an array that contains itself, say) is written
// as undefined, so the writer ends and the text stays readable.
void WriteValueAt(CMemoryStream* stream, const RValue* value, int32_t depth) {
  uint32_t kind = value->kind & RVALUE_KIND_MASK;
  // Checked before the kind word goes out, so the substitute is a complete record: an undefined
  // value is its kind word alone. The outermost array has depth 0 here and in ReadArray, so both
  // sides accept the same number of levels.
  if (kind == KIND_ARRAY && depth >= kDsTextMaxNesting) {
    g_DebugConsole->Output("WriteValue: array nested more than %d deep written as undefined\n",
                           kDsTextMaxNesting);
    stream->WriteInt32(KIND_UNDEFINED);
    return;
  }
  // The masked kind leads the record because the reader picks the payload's form by it.
  stream->WriteInt32(static_cast<int32_t>(kind));
  switch (kind) {
    case KIND_NUMBER:
    case KIND_BOOL:
      stream->WriteDouble(value->real);
      break;
    case KIND_STRING:
      stream->WriteString(value->str ? value->str->text : nullptr);
      break;
    case KIND_ARRAY:
      WriteArray(stream, value->arr, depth);
      break;
    case KIND_PTR:
    case KIND_INT64:
    case KIND_REF:
      stream->WriteInt64(value->i64);
      break;
    case KIND_INT32:
      stream->WriteInt32(value->i32);
      break;
    case KIND_UNDEFINED:
      break;
    // The kind word is already written and no payload follows. ReadCurrent takes no payload for an
    // unknown kind either, so the next record still starts where the reader expects it.
    default:
      g_DebugConsole->Output("Attempting to WriteValue for unsupported type %d\n",
                             static_cast<int32_t>(value->kind));
      break;
  }
}

// Writes no count of its own; the caller must have written what the reader needs to know how many
// records follow.
void WriteValues(CMemoryStream* stream, const RValue* values, int64_t count) {
  for (int64_t i = 0; i < count; ++i) DS_WriteValue(stream, &values[i]);
}

// --- Reading -------------------------------------------------------------------------------------

bool ReadString(DSTextReader* reader, RValue* out) {
  int32_t length = 0;
  // ReadCount has checked the length against the bytes left, so moving position on by it cannot
  // pass the end.
  if (!reader->ReadCount(&length, 1)) return false;
  const char* bytes = reinterpret_cast<const char*>(reader->data + reader->position);
  reader->position += length;
  // The text ends at its first zero byte, as a terminated text would.
  const void* zero = length > 0 ? std::memchr(bytes, 0, static_cast<size_t>(length)) : nullptr;
  // Position has already moved by the full length, so a shortened text does not upset the next
  // record: 6 bytes holding "ab", a zero and 3 more give the text "ab" and consume 6.
  int32_t textLength = zero ? static_cast<int32_t>(static_cast<const char*>(zero) - bytes) : length;
  out->str = CountedString_CreateFromBytes(bytes, textLength);
  out->kind = KIND_STRING;
  return true;
}

// A new array of count values read in the mode; its elements are filled in place.
bool ReadArrayOf(DSTextReader* reader, DSValueMode mode, int32_t count, RValue* out) {
  RefDynamicArrayOfRValue* array = Array_CreateEmpty();
  // out owns the array before any element is read. If an element fails, DS_ReadValue releases out
  // and the part already filled goes with it.
  out->arr = array;
  out->kind = KIND_ARRAY;
  if (count > 0) array->Grow(count);
  for (int32_t i = 0; i < count; ++i) {
    RValue* element = array->ElementAt(i);
    element->flags = 0;
    if (!DS_ReadValue(reader, mode, element)) {
      RValue_FromReal(element, 0.0);
      return false;
    }
    // The element was filled in place instead of being assigned through the array, so the
    // collector is told here that array now refers to the nested one.
    if (element->kind == KIND_ARRAY) GC_WriteBarrier(array, element->arr);
  }
  return true;
}

// Rows: an int32 row count, then each row as an int32 length and its values.
bool ReadRows(DSTextReader* reader, DSValueMode mode, int32_t rows, RValue* out) {
  RefDynamicArrayOfRValue* array = Array_CreateEmpty();
  out->arr = array;
  out->kind = KIND_ARRAY;
  if (rows > 0) array->Grow(rows);
  for (int32_t i = 0; i < rows; ++i) {
    int32_t length = 0;
    // Each row's length is checked against the bytes left before the row is grown, so an absurd
    // length fails without a huge allocation.
    if (!reader->ReadCount(&length, DS_MinValueBytes(mode))) return false;
    RValue* row = array->ElementAt(i);
    // ReadArrayOf sets the row's pointer and kind but not its flags.
    row->flags = 0;
    if (!ReadArrayOf(reader, mode, length, row)) return false;
    GC_WriteBarrier(array, row->arr);
  }
  return true;
}

// The depth check bounds the recursion between this function and DS_ReadValue. After the increment
// there is a single way out, so depth is lowered again on failure as well; an early return added
// in between would break that balance.
bool ReadArray(DSTextReader* reader, DSValueMode mode, RValue* out) {
  if (reader->depth >= kDsTextMaxNesting) return false;
  ++reader->depth;
  int32_t count = 0;
  bool read = false;
  int64_t each = DS_MinValueBytes(mode);
  if (mode == DS_VALUE_CURRENT) {
    read = reader->ReadCount(&count, each) && ReadArrayOf(reader, mode, count, out);
  } else if (mode == DS_VALUE_X02) {
    // Here count is a number of rows, and a row takes at least the 4 bytes of its length.
    read = reader->ReadCount(&count, 4);
    // A single row is read as a flat array: 1, 3, a, b, c gives [a, b, c], while 2, 1, a, 1, b
    // gives [[a], [b]]. count is reused for the row's length.
    if (read && count == 1) {
      read = reader->ReadCount(&count, each) && ReadArrayOf(reader, mode, count, out);
    } else if (read) {
      read = ReadRows(reader, mode, count, out);
    }
  } else {
    // ReadX01 leads here, and in that layout even a single row stays nested: 1, 2, a, b gives [[a,
    // b]].
    read = reader->ReadCount(&count, 4) && ReadRows(reader, mode, count, out);
  }
  --reader->depth;
  return read;
}

// Kinds an older layout may carry with a zero payload that still make a sound value.
bool KeepsZeroPayload(uint32_t kind) {
  return kind == KIND_PTR || kind == KIND_UNDEFINED || kind == KIND_INT32 ||
         kind == KIND_INT64 || kind == KIND_NULL || kind == KIND_BOOL || kind == KIND_REF;
}

// Serves DS_VALUE_CURRENT and DS_VALUE_X02, which differ only in how arrays are laid out; the mode
// is passed on for that.
bool ReadCurrent(DSTextReader* reader, DSValueMode mode, uint32_t kindWord, RValue* out) {
  uint32_t kind = kindWord & RVALUE_KIND_MASK;
  switch (kind) {
    case KIND_NUMBER:
    case KIND_BOOL:
      out->real = reader->ReadDouble();
      out->kind = kind;
      return !reader->failed;
    case KIND_STRING:
      return ReadString(reader, out);
    case KIND_ARRAY:
      return ReadArray(reader, mode, out);
    case KIND_PTR:
    case KIND_INT64:
    case KIND_REF:
      out->i64 = reader->ReadInt64();
      out->kind = kind;
      return !reader->failed;
    case KIND_INT32:
      // Clears the full 64-bit payload, since the next line sets just 32 bits of it.
      out->i64 = 0;
      out->i32 = reader->ReadInt32();
      out->kind = kind;
      return !reader->failed;
    case KIND_UNDEFINED:
      RValue_InitUndefined(out);
      return true;
    // Counts as a successful read, so one unknown kind becomes undefined and the rest of the text
    // is still read.
    default:
      g_DebugConsole->Output("Attempting to ReadValue for unsupported type %d\n",
                             static_cast<int32_t>(kindWord));
      RValue_InitUndefined(out);
      return true;
  }
}

bool ReadX01(DSTextReader* reader, uint32_t kindWord, RValue* out) {
  uint32_t kind = kindWord & RVALUE_KIND_MASK;
  switch (kind) {
    case KIND_NUMBER:
      out->real = reader->ReadDouble();
      out->kind = KIND_NUMBER;
      return !reader->failed;
    case KIND_STRING:
      return ReadString(reader, out);
    case KIND_ARRAY:
      return ReadArray(reader, DS_VALUE_X01, out);
    default:
      // Nothing is read after the kind word for these kinds: a bool comes back as 0, and a kind
      // that cannot stand on a zero payload becomes undefined.
      out->i64 = 0;
      out->kind = KeepsZeroPayload(kind) ? kind : KIND_UNDEFINED;
      return true;
  }
}

// A legacy value is its string when the kind says string, else its number.
bool ReadLegacy(DSTextReader* reader, uint32_t kindWord, RValue* out) {
  // A legacy record carries both a number and a string whatever its kind, so both are consumed
  // before one is chosen.
  double number = reader->ReadDouble();
  RValue text;
  // ReadString sets the pointer and the kind only, and the whole struct may be copied to out
  // below.
  text.flags = 0;
  if (reader->failed || !ReadString(reader, &text)) return false;
  if ((kindWord & RVALUE_KIND_MASK) == KIND_STRING) {
    *out = text;
    return true;
  }
  // The string was created just to step over its bytes, so it is released when the number is the
  // value.
  RValue_FreeIfRef(&text);
  RValue_FromReal(out, number);
  return true;
}

}  // namespace

void DS_WriteValue(CMemoryStream* stream, const RValue* value) { WriteValueAt(stream, value, 0); }

int32_t DSTextReader::ReadInt32() {
  // On a short read position stays put, 0 is returned and failed stays set. A caller can thus do
  // several reads and test failed once, but must not trust a 0 before that test.
  if (Remaining() < 4) {
    failed = true;
    return 0;
  }
  uint32_t value = static_cast<uint32_t>(data[position]) |
                   static_cast<uint32_t>(data[position + 1]) << 8 |
                   static_cast<uint32_t>(data[position + 2]) << 16 |
                   static_cast<uint32_t>(data[position + 3]) << 24;
  position += 4;
  return static_cast<int32_t>(value);
}

int64_t DSTextReader::ReadInt64() {
  if (Remaining() < 8) {
    failed = true;
    return 0;
  }
  uint64_t value = 0;
  // Built from the highest byte down, so the low byte comes first in the data whatever the host's
  // byte order: 01 02 followed by six zeros gives 513.
  for (int i = 7; i >= 0; --i) value = value << 8 | data[position + i];
  position += 8;
  return static_cast<int64_t>(value);
}

double DSTextReader::ReadDouble() {
  int64_t bits = ReadInt64();
  double value;
  // Copies the bit pattern; a cast would convert the integer's numeric value instead.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

bool DSTextReader::ReadCount(int32_t* count, int64_t bytesEach) {
  *count = ReadInt32();
  // Dividing the bytes left avoids the overflow that count times bytesEach could cause. With 40
  // bytes left and 4 each, 10 is accepted and 11 refused.
  if (failed || *count < 0 || *count > Remaining() / (bytesEach > 0 ? bytesEach : 1)) {
    failed = true;
    return false;
  }
  return true;
}

// The smallest legacy record is a 4-byte kind, an 8-byte number and a 4-byte string length, 16 in
// total. Otherwise an undefined value is just its 4-byte kind. Raising these figures above the
// true minimum would refuse good texts.
int64_t DS_MinValueBytes(DSValueMode mode) { return mode == DS_VALUE_LEGACY ? 16 : 4; }

bool DS_ReadValue(DSTextReader* reader, DSValueMode mode, RValue* out) {
  out->flags = 0;
  // Overwrites out without releasing it, so out must not hold a reference on entry. From here on
  // it is a sound value that the failure path can release.
  RValue_InitUndefined(out);
  uint32_t kindWord = static_cast<uint32_t>(reader->ReadInt32());
  if (reader->failed) return false;
  bool read = false;
  switch (mode) {
    case DS_VALUE_LEGACY: read = ReadLegacy(reader, kindWord, out); break;
    case DS_VALUE_X01: read = ReadX01(reader, kindWord, out); break;
    default: read = ReadCurrent(reader, mode, kindWord, out); break;
  }
  // A failure releases whatever was partly built, leaves undefined and marks the reader, so
  // enclosing arrays give up too.
  if (!read) {
    RValue_FreeIfRef(out);
    RValue_InitUndefined(out);
    reader->failed = true;
  }
  return read;
}

int32_t DS_OpenText(const char* text, int32_t base, bool legacy, CMemoryStream* stream,
                    DSTextReader* reader) {
  if (!text) return -1;
  stream->FromHex(text);
  // The reader borrows the stream's bytes, so the stream must outlive it and stay unchanged while
  // it reads.
  reader->data = stream->data;
  reader->size = stream->data ? stream->capacity : 0;
  reader->position = 0;
  int32_t version = reader->ReadInt32();
  // Three versions are accepted per structure: for a base of 100 these would be 101 to 103. The
  // base differs by structure, so a text of another kind is normally refused here.
  if (reader->failed || version < base + 1 || version > base + 3) return -1;
  if (legacy) return DS_VALUE_LEGACY;
  // The offset from the base, 1 to 3, doubles as the value mode. The legacy flag overrides it,
  // though the version must still be in range.
  return version - base;
}

// --- Writers -------------------------------------------------------------------------------------

namespace {

// A stream with no initial block; the text is a new memory-manager block.
class TextWriter {
 public:
  // The version word has to come first, as DS_OpenText reads it before anything else.
  explicit TextWriter(int32_t version) : stream_(0) { stream_.WriteInt32(version); }
  CMemoryStream* operator->() { return &stream_; }
  CMemoryStream* Stream() { return &stream_; }
  char* Finish() const { return stream_.ToHex(); }

 private:
  CMemoryStream stream_;
};

}  // namespace

char* CDS_Stack::WriteText() const {
  TextWriter writer(DS_TEXT_STACK + 3);
  writer->WriteInt32(count);
  WriteValues(writer.Stream(), items, count);
  return writer.Finish();
}

char* CDS_Queue::WriteText() const {
  // The queue is saved by position, including its unused slots, so head and end keep their
  // meaning: head 2, end 5 and capacity 16 give 16 records. After a Clear the capacity is 0 and no
  // records follow.
  TextWriter writer(DS_TEXT_QUEUE + 3);
  writer->WriteInt32(end);
  writer->WriteInt32(head);
  writer->WriteInt32(capacity);
  WriteValues(writer.Stream(), items, capacity);
  return writer.Finish();
}

char* CDS_List::WriteText() const {
  TextWriter writer(DS_TEXT_LIST + 3);
  writer->WriteInt32(count);
  WriteValues(writer.Stream(), items, count);
  return writer.Finish();
}

char* CDS_Map::WriteText() const {
  TextWriter writer(DS_TEXT_MAP + 3);
  writer->WriteInt32(GetCount());
  // A record pair is written per entry, key then value, so the count above has to match the number
  // of entries visited.
  ForEachEntry([&writer](const CDS_MapEntry* entry) {
    DS_WriteValue(writer.Stream(), &entry->key);
    DS_WriteValue(writer.Stream(), &entry->value);
  });
  return writer.Finish();
}

char* CDS_Priority::WriteText() const {
  TextWriter writer(DS_TEXT_PRIORITY + 3);
  writer->WriteInt32(count);
  // Two separate runs, with the priorities first; entry i is the i-th record of each run.
  WriteValues(writer.Stream(), priorities, count);
  WriteValues(writer.Stream(), values, count);
  return writer.Finish();
}

char* CDS_Grid::WriteText() const {
  TextWriter writer(DS_TEXT_GRID + 3);
  writer->WriteInt32(width);
  writer->WriteInt32(height);
  // Without cells the text ends after the two sizes. Otherwise the cells go column by column: a 2
  // by 3 grid writes (0,0), (0,1), (0,2), then (1,0) and on.
  if (cells) {
    for (int32_t x = 0; x < width; ++x) {
      for (int32_t y = 0; y < height; ++y) DS_WriteValue(writer.Stream(), Cell(x, y));
    }
  }
  return writer.Finish();
}
