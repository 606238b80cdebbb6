// The readers of the text form. Each reads every value into a staging array first and changes
// the structure only when the whole text has been read, so a refused text changes nothing
// (except a map, which is cleared before any read).
#include <cstring>

#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Support/DSGrid.h"
#include "runtime/Files/Support/DSList.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSProxy.h"
#include "runtime/Files/Support/DSStackQueue.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Files/Support/DSTextForm.h"
#include "runtime/Files/Support/DSValues.h"
#include "runtime/Files/Support/MemoryStream.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// Values read but not yet handed to a structure; released unless taken.
class StagedValues {
 public:
  explicit StagedValues(int64_t count)
      : values_(count > 0 ? static_cast<RValue*>(
                                KV_ALLOC_CLEAR(sizeof(RValue) * static_cast<uint64_t>(count)))
                          : nullptr),
        count_(values_ ? count : 0) {}
  ~StagedValues() {
    DS_ReleaseValues(values_, 0, static_cast<int32_t>(count_), false);
    KV_FREE(values_);
  }
  StagedValues(const StagedValues&) = delete;
  StagedValues& operator=(const StagedValues&) = delete;

  bool Allocated(int64_t wanted) const { return count_ == wanted; }
  RValue* At(int64_t i) const { return &values_[i]; }

  // Reads count values from `from` onward; false when the reader refuses one.
  bool Read(DSTextReader* reader, DSValueMode mode, int64_t from, int64_t count) {
    for (int64_t i = from; i < from + count; ++i) {
      if (!DS_ReadValue(reader, mode, &values_[i])) return false;
    }
    return true;
  }

  // Moves values [from, from + count) into destination (storage holding no references), making
  // the structure's proxy when an array arrives and passing each array through the barrier.
  void MoveTo(RValue* destination, int64_t from, int64_t count, DS_GCProxy** proxy,
              int32_t dsKind, void* owner) {
    for (int64_t i = 0; i < count; ++i) {
      RValue* value = &values_[from + i];
      if (DS_NeedsProxy(value)) {
        DS_MakeProxy(proxy, dsKind, owner);
        KVObjectBase* object = RValue_Kind(value) == KIND_ARRAY ? value->arr : value->obj;
        GC_WriteBarrier(*proxy, object);
      }
      destination[i] = *value;
      value->flags = 0;
      RValue_FromReal(value, 0.0);
    }
  }

 private:
  RValue* values_;
  int64_t count_;
};

// A text of reals and strings keyed as the first map text form: records "t:key:value" joined
// by ",", fields in hexadecimal.
class OldMapText {
 public:
  explicit OldMapText(const char* text) : cursor_(text) {}

  // The number of records, counted by their separators.
  static int64_t CountRecords(const char* text) {
    int64_t records = 1;
    for (const char* p = text; *p; ++p) records += *p == ',';
    return records;
  }

  // Reads the next record into key and value; false at a malformed record.
  bool ReadRecord(RValue* key, RValue* value) {
    char type = *cursor_;
    if (!type || cursor_[1] != ':') return false;
    cursor_ += 2;
    const char* keyField = cursor_;
    const char* keyEnd = FieldEnd(keyField);
    if (*keyEnd != ':') return false;
    const char* valueField = keyEnd + 1;
    const char* valueEnd = FieldEnd(valueField);
    if (*valueEnd == ':') return false;
    cursor_ = *valueEnd == ',' ? valueEnd + 1 : valueEnd;
    return ReadField(keyField, keyEnd, (type & 1) != 0, key) &&
           ReadField(valueField, valueEnd, (type & 2) != 0, value);
  }

  bool AtEnd() const { return *cursor_ == '\0'; }

 private:
  static const char* FieldEnd(const char* p) {
    while (*p && *p != ',' && *p != ':') ++p;
    return p;
  }

  static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  }

  static int HexByte(const char* pair) { return HexDigit(pair[0]) << 4 | HexDigit(pair[1]); }

  // Pairs of digits give bytes; an odd last digit is dropped. False at a non-digit.
  static bool ReadField(const char* begin, const char* end, bool isString, RValue* out) {
    int64_t pairs = (end - begin) / 2;
    for (const char* p = begin; p < begin + pairs * 2; ++p) {
      if (HexDigit(*p) < 0) return false;
    }
    out->flags = 0;
    if (!isString) {
      if (end - begin > 16) return false;
      uint64_t bits = 0;
      for (int64_t i = 0; i < pairs; ++i) {
        bits |= static_cast<uint64_t>(HexByte(begin + 2 * i)) << (56 - 8 * i);
      }
      double number;
      std::memcpy(&number, &bits, sizeof number);
      RValue_FromReal(out, number);
      return true;
    }
    auto* text = static_cast<char*>(KV_ALLOC(static_cast<uint64_t>(pairs) + 1));
    if (!text) return false;
    int64_t length = 0;
    while (length < pairs) {
      char byte = static_cast<char>(HexByte(begin + 2 * length));
      if (byte == '\0') break;  // the text ends at its first zero byte
      text[length++] = byte;
    }
    text[length] = '\0';
    out->str = CountedString_Adopt(text, static_cast<int32_t>(length));
    out->kind = KIND_STRING;
    return true;
  }

  const char* cursor_;
};

bool ReadOldMapText(CDS_Map* map, const char* text) {
  int64_t records = OldMapText::CountRecords(text);
  if (records > INT32_MAX / 2) return false;
  StagedValues staged(records * 2);
  if (!staged.Allocated(records * 2)) return false;
  OldMapText reader(text);
  int64_t read = 0;
  while (!reader.AtEnd()) {
    if (read >= records || !reader.ReadRecord(staged.At(2 * read), staged.At(2 * read + 1))) {
      return false;
    }
    ++read;
  }
  DSStoreContext context(map->proxy);
  for (int64_t i = 0; i < read; ++i) {
    const RValue* key = staged.At(2 * i);
    map->AppendEntry(CDS_Map_KeyHash(key), key, staged.At(2 * i + 1));
  }
  return true;
}

// A stack or a list: a count, then that many values, which replace the structure's items.
template <typename Sequence>
bool ReadSequenceText(Sequence* sequence, const char* text, bool legacy, int32_t textKind,
                      int32_t dsKind) {
  CMemoryStream stream(0);
  DSTextReader reader;
  int32_t mode = DS_OpenText(text, textKind, legacy, &stream, &reader);
  int32_t size = 0;
  if (mode < 0 || !reader.ReadCount(&size, DS_MinValueBytes(DSValueMode(mode)))) return false;
  StagedValues staged(size);
  if (!staged.Allocated(size) || !staged.Read(&reader, DSValueMode(mode), 0, size)) return false;
  sequence->Clear();
  if (!DS_ResizeValues(&sequence->items, &sequence->capacity, size)) return false;
  staged.MoveTo(sequence->items, 0, size, &sequence->proxy, dsKind, sequence);
  sequence->count = size;
  return true;
}

}  // namespace

bool CDS_Stack::ReadText(const char* text, bool legacy) {
  return ReadSequenceText(this, text, legacy, DS_TEXT_STACK, DS_KIND_STACK);
}

bool CDS_Queue::ReadText(const char* text, bool legacy) {
  CMemoryStream stream(0);
  DSTextReader reader;
  int32_t mode = DS_OpenText(text, DS_TEXT_QUEUE, legacy, &stream, &reader);
  if (mode < 0) return false;
  int32_t newEnd = reader.ReadInt32();
  int32_t newHead = reader.ReadInt32();
  int32_t slots = 0;
  if (reader.failed || !reader.ReadCount(&slots, DS_MinValueBytes(DSValueMode(mode)))) return false;
  if (newHead < 0 || newHead > newEnd || newEnd > slots) return false;
  StagedValues staged(slots);
  if (!staged.Allocated(slots) || !staged.Read(&reader, DSValueMode(mode), 0, slots)) return false;
  Clear();
  if (!DS_ResizeValues(&items, &capacity, slots)) return false;
  staged.MoveTo(items, 0, slots, &proxy, DS_KIND_QUEUE, this);
  end = newEnd;
  head = newHead;
  return true;
}

bool CDS_List::ReadText(const char* text, bool legacy) {
  return ReadSequenceText(this, text, legacy, DS_TEXT_LIST, DS_KIND_LIST);
}

bool CDS_Priority::ReadText(const char* text, bool legacy) {
  CMemoryStream stream(0);
  DSTextReader reader;
  int32_t mode = DS_OpenText(text, DS_TEXT_PRIORITY, legacy, &stream, &reader);
  int32_t size = 0;
  if (mode < 0 || !reader.ReadCount(&size, 2 * DS_MinValueBytes(DSValueMode(mode)))) return false;
  StagedValues staged(2 * static_cast<int64_t>(size));
  if (!staged.Allocated(2 * static_cast<int64_t>(size)) ||
      !staged.Read(&reader, DSValueMode(mode), 0, 2 * static_cast<int64_t>(size))) {
    return false;
  }
  Clear();
  if (!DS_ResizeValues(&priorities, &priorityCapacity, size) ||
      !DS_ResizeValues(&values, &valueCapacity, size)) {
    return false;
  }
  staged.MoveTo(priorities, 0, size, &proxy, DS_KIND_PRIORITY, this);
  staged.MoveTo(values, size, size, &proxy, DS_KIND_PRIORITY, this);
  count = size;
  return true;
}

namespace {
constexpr int32_t kDsGridTextSideMax = 1 << 24;
}  // namespace

bool CDS_Grid::ReadText(const char* text, bool legacy) {
  CMemoryStream stream(0);
  DSTextReader reader;
  int32_t mode = DS_OpenText(text, DS_TEXT_GRID, legacy, &stream, &reader);
  if (mode < 0) return false;
  int32_t newWidth = reader.ReadInt32();
  int32_t newHeight = reader.ReadInt32();
  // The cells bound the sides of a grid that has some; a side of a grid without cells is bounded
  // as well, so a text cannot make a grid whose walks over one side never end.
  if (reader.failed || newWidth < 0 || newHeight < 0 || newWidth > kDsGridTextSideMax ||
      newHeight > kDsGridTextSideMax) {
    return false;
  }
  int64_t total = static_cast<int64_t>(newWidth) * newHeight;
  if (total > reader.Remaining() / DS_MinValueBytes(DSValueMode(mode))) return false;
  StagedValues staged(total);
  if (!staged.Allocated(total) || !staged.Read(&reader, DSValueMode(mode), 0, total)) return false;
  SetSize(newWidth, newHeight);
  if (CellCount() != total) return false;
  // The text runs x outer, y inner: column by column.
  for (int32_t x = 0; x < width; ++x) {
    for (int32_t y = 0; y < height; ++y) {
      staged.MoveTo(Cell(x, y), static_cast<int64_t>(x) * height + y, 1, &proxy, DS_KIND_GRID,
                    this);
    }
  }
  return true;
}

bool CDS_Map::ReadText(const char* text) {
  Clear();
  if (!text || std::strlen(text) < 2) return false;
  if (text[1] == ':') return ReadOldMapText(this, text);
  CMemoryStream stream(0);
  DSTextReader reader;
  int32_t mode = DS_OpenText(text, DS_TEXT_MAP, false, &stream, &reader);
  int32_t entries = 0;
  if (mode < 0 || !reader.ReadCount(&entries, 2 * DS_MinValueBytes(DSValueMode(mode)))) {
    return false;
  }
  int64_t total = 2 * static_cast<int64_t>(entries);
  StagedValues staged(total);
  if (!staged.Allocated(total) || !staged.Read(&reader, DSValueMode(mode), 0, total)) return false;
  for (int64_t i = 0; i < entries; ++i) Add(staged.At(2 * i), staged.At(2 * i + 1));
  return true;
}
