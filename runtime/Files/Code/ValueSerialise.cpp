/*
 * Writes a value as a flat run of bytes and builds it again from such bytes. Both directions go
 * through the same cases by kind and call themselves for array elements, so a change to one needs
 * its match in the other. Writing goes to a sink that takes bytes in order, while reading advances
 * a position shared by the nested calls. A depth count bounds the recursion on both sides.
 */
#include "runtime/Files/Code/ValueSerialise.h"

#include <bit>
#include <cstring>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Platform/MemoryManager.h"

// Words are copied straight from memory on both sides, so another byte order would change the
// form.
static_assert(std::endian::native == std::endian::little, "the serialised form is little-endian");

namespace {

// Deeper nesting than this is no saved value: an array that holds itself, or a forged form.
constexpr int32_t kMaxNesting = 1000;
// Stands in for a missing text. A real text of just this character therefore comes back as a
// missing one.
const char kMissingText[] = "\x04";

void WriteU32(ValueByteSink* sink, uint32_t word) { sink->WriteBytes(&word, sizeof word); }
void WriteI32(ValueByteSink* sink, int32_t word) { sink->WriteBytes(&word, sizeof word); }
void WriteU64(ValueByteSink* sink, uint64_t word) { sink->WriteBytes(&word, sizeof word); }
void WriteF64(ValueByteSink* sink, double number) { sink->WriteBytes(&number, sizeof number); }

// Puts out the kind word first, then what that kind carries. A false result means that an array
// was nested too deep; even then the bytes written so far are completed to a readable form.
bool Write(const RValue* value, ValueByteSink* sink, int32_t depth) {
  uint32_t kind = RValue_Kind(value);
  WriteU32(sink, kind);
  switch (kind) {
    case KIND_NUMBER:
    case KIND_BOOL:
      WriteF64(sink, value->real);
      return true;
    case KIND_STRING: {
      const char* text = value->str && value->str->text ? value->str->text : kMissingText;
      // The terminator is written too, as the reader finds the end of the text by it.
      sink->WriteBytes(text, static_cast<uint32_t>(strlen(text)) + 1);
      return true;
    }
    case KIND_ARRAY: {
      // A missing array is written as an empty one, so that the form stays readable.
      RefDynamicArrayOfRValue* array = value->arr;
      int32_t count = array ? array->Length() : 0;
      // An empty array is still fine at the limit, since it leads no deeper.
      if (count > 0 && depth >= kMaxNesting) {
        Error_Report("Serialised value: arrays nested deeper than %d levels", kMaxNesting);
        // The kind word is already out, so a count of 0 completes this array as an empty one.
        WriteI32(sink, 0);
        return false;
      }
      WriteI32(sink, count);
      for (int32_t i = 0; i < count; ++i) {
        if (!Write(array->ElementAt(i), sink, depth + 1)) {
          // The count promised to the reader must still be met. If element 2 of 5 fails, its own
          // bytes are already complete, and elements 3 and 4 follow as bare undefined kinds.
          for (++i; i < count; ++i) WriteU32(sink, KIND_UNDEFINED);
          return false;
        }
      }
      return true;
    }
    case KIND_PTR:
    case KIND_INT64:
    case KIND_REF:
      WriteU64(sink, static_cast<uint64_t>(value->i64));
      return true;
    case KIND_INT32:
      WriteI32(sink, value->i32);
      return true;
    default:
      return true;
  }
}

// Decodes from a byte block it doesn't own, moving the caller's position forward. The first
// failure is reported where it happens and passed up as false through the nested calls.
class Reader {
 public:
  explicit Reader(ValueByteReader* bytes) : bytes_(bytes) {}

  // value must own nothing on entry, as it is overwritten. The kind is set after its data was read
  // in full, so a read cut short leaves an undefined value and not a kind with a stale payload.
  bool Read(RValue* value, int32_t depth) {
    value->flags = 0;
    RValue_InitUndefined(value);
    int32_t kind;
    if (!Take(&kind, sizeof kind, "kind")) return false;
    switch (static_cast<uint32_t>(kind)) {
      case KIND_NUMBER:
      case KIND_BOOL: {
        double number;
        if (!Take(&number, sizeof number, "number")) return false;
        value->real = number;
        break;
      }
      case KIND_STRING:
        return ReadString(value);
      case KIND_ARRAY:
        return ReadArray(value, depth);
      case KIND_PTR:
      case KIND_INT64:
      case KIND_REF: {
        uint64_t word;
        if (!Take(&word, sizeof word, "64-bit value")) return false;
        value->i64 = static_cast<int64_t>(word);
        break;
      }
      case KIND_INT32: {
        int32_t word;
        if (!Take(&word, sizeof word, "int32")) return false;
        value->i32 = word;
        break;
      }
      case KIND_STRUCT:
        // The form keeps no members: a struct comes back as a new empty struct.
        RValue_FromObject(value, Struct_Create());
        return true;
      case KIND_ACCESSOR:
      case KIND_ITERATOR:
        // These refer to objects the form does not hold.
        return true;
      case KIND_VEC3:
      case KIND_UNDEFINED:
      case KIND_VEC4:
      case KIND_VEC44:
      case KIND_NULL:
      case KIND_UNSET:
        break;
      default:
        // Take has already moved past the kind word, so 4 is subtracted to name the byte where it
        // began.
        Error_Report("Serialised value: unknown kind %d at byte %u", kind, bytes_->position - 4);
        return false;
    }
    value->kind = static_cast<uint32_t>(kind);
    return true;
  }

 private:
  // Unsigned, so it needs a position no greater than the length; the entry function sets that up
  // and the reads below keep it.
  uint32_t Left() const { return bytes_->length - bytes_->position; }

  bool Take(void* out, uint32_t count, const char* what) {
    // Compared with what is left, because adding count to the position could wrap around.
    if (Left() < count) {
      Error_Report("Serialised value: cut short reading %s at byte %u", what, bytes_->position);
      return false;
    }
    // Copied bytewise since a word after a text may start at any address.
    memcpy(out, bytes_->data + bytes_->position, count);
    bytes_->position += count;
    return true;
  }

  bool ReadString(RValue* value) {
    const uint8_t* start = bytes_->data + bytes_->position;
    // The search stops at the end of the block, so an unterminated text is noticed before it is
    // read.
    const void* terminator = memchr(start, '\0', Left());
    if (!terminator) {
      Error_Report("Serialised value: text without terminator at byte %u", bytes_->position);
      return false;
    }
    int32_t length = static_cast<int32_t>(static_cast<const uint8_t*>(terminator) - start);
    // Steps over the terminator as well: "abc" has length 3 and moves the position by 4.
    bytes_->position += static_cast<uint32_t>(length) + 1;
    const char* text = reinterpret_cast<const char*>(start);
    value->str = length == 1 && text[0] == kMissingText[0]
                     ? CountedString_Create(nullptr)
                     : CountedString_CreateFromBytes(text, length);
    value->kind = KIND_STRING;
    return true;
  }

  bool ReadArray(RValue* value, int32_t depth) {
    int32_t count;
    if (!Take(&count, sizeof count, "array count")) return false;
    // Every element takes at least its 4-byte kind.
    if (count < 0 || static_cast<uint32_t>(count) > Left() / 4) {
      Error_Report("Serialised value: array count %d does not fit the %u bytes left", count,
                   Left());
      return false;
    }
    if (count > 0 && depth >= kMaxNesting) {
      Error_Report("Serialised value: arrays nested deeper than %d levels", kMaxNesting);
      return false;
    }
    RefDynamicArrayOfRValue* array = Array_CreateEmpty();
    if (count > 0) array->Grow(count);
    for (int32_t i = 0; i < count; ++i) {
      if (!Read(array->ElementAt(i), depth + 1)) {
        // The failed element is undefined by now. The ones read before it are released and then
        // the array itself, so a partly built array doesn't reach the caller.
        array->ReleaseElements();
        array->DecRef();
        return false;
      }
    }
    value->arr = array;
    value->kind = KIND_ARRAY;
    return true;
  }

  ValueByteReader* bytes_;
};

}  // namespace

ValueByteBuffer::~ValueByteBuffer() {
  if (data_) KV_FREE(data_);
}

void ValueByteBuffer::WriteBytes(const void* bytes, uint32_t count) {
  if (length_ + count > capacity_) {
    // Doubling keeps repeated small writes cheap. With 60 of 64 bytes used, writing 100 more needs
    // 160, so the size goes to 128 and then 256.
    uint32_t capacity = capacity_ ? capacity_ * 2 : 64;
    while (capacity < length_ + count) capacity *= 2;
    // The block may move here, so a pointer taken from Data() is good only until the next write.
    data_ = static_cast<uint8_t*>(KV_REALLOC(data_, capacity));
    capacity_ = capacity;
  }
  memcpy(data_ + length_, bytes, count);
  length_ += count;
}

bool RValue_WriteSerialised(const RValue* value, ValueByteSink* sink) {
  return Write(value, sink, 0);
}

bool RValue_ReadSerialised(RValue* value, ValueByteReader* reader) {
  // A position past the end would make the count of bytes left wrap to a huge number; pulled back,
  // the first read fails with a report.
  if (reader->position > reader->length) reader->position = reader->length;
  if (Reader(reader).Read(value, 0)) return true;
  RValue_InitUndefined(value);
  return false;
}
