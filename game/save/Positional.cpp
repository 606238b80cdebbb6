/*
 * Moves single values between script globals and a buffer with no keys, so the order of calls is
 * the file format. FieldWriter forces each number into its field's range before writing;
 * FieldReader checks that a field lies wholly inside the buffer before reading it, and throws
 * ShortFile if not. WriteGroup and ReadGroup walk the same Group tables with the same loops, which
 * keeps the two sides in step. Both sides work at the buffer's own position, so separate blocks
 * follow on from each other.
 */
#include "game/save/Positional.h"

#include <algorithm>

#include "game/save/Save.h"

KV_FUNCTION(buffer_write);
KV_FUNCTION(buffer_read);
KV_FUNCTION(buffer_peek);
KV_FUNCTION(buffer_tell);
KV_FUNCTION(buffer_get_size);
KV_FUNCTION(string);
KV_FUNCTION(real);

using ksl::Value;

namespace save {

namespace {

struct Range {
  double low, high;
  int32_t bytes;
};

// The byte count serves the reader's length check, the limits serve the writer's clamp. The
// default case is what a kBool read uses; text is handled in Get before it comes here.
Range RangeOf(Field field) {
  switch (field) {
    case Field::kU8: return {0, 255, 1};
    case Field::kS8: return {-128, 127, 1};
    case Field::kU16: return {0, 65535, 2};
    case Field::kU32: return {0, 4294967295.0, 4};
    default: return {0, 1, 1};
  }
}

// A number of any of the script language's kinds; anything else is stored as 0.
double NumberOf(const Value& value) {
  switch (value.Kind()) {
    case KIND_NUMBER:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_BOOL: return value.Real();
    default: return 0;
  }
}

}  // namespace

void FieldWriter::Put(Field field, const Value& value) {
  const int32_t type = static_cast<int32_t>(field);
  if (field == Field::kBool) {
    ksl_.Call(f_buffer_write, buffer_, type, value.Truth());
    return;
  }
  // For a kU8 field 300 is stored as 255 and -5 as 0, where a plain byte write would wrap them to
  // other values.
  const Range range = RangeOf(field);
  ksl_.Call(f_buffer_write, buffer_, type, Value(std::clamp(NumberOf(value), range.low, range.high)));
}

void FieldWriter::Text(const Value& value) {
  ksl_.Call(f_buffer_write, buffer_, static_cast<int32_t>(Field::kText), ksl_.Call(f_string, value));
}

// The caller must loop up to the returned number, not `n`: for 300 entries the byte says 255, and
// a 256th entry would be read back as the next field.
int32_t FieldWriter::Count(int32_t n) {
  const int32_t kept = std::clamp(n, 0, kMostEntries);
  Put(Field::kU8, kept);
  return kept;
}

FieldReader::FieldReader(ksl::Context& ksl, Value buffer)
    : ksl_(ksl), buffer_(std::move(buffer)), size_(ksl.Call(f_buffer_get_size, buffer_).Int()) {}

// A field may end exactly at the end of the file: with size 10 and position 8, a kU16 passes and a
// kU32 throws.
void FieldReader::Need(int32_t bytes) const {
  if (ksl_.Call(f_buffer_tell, buffer_).Int() + bytes > size_) throw ShortFile{};
}

Value FieldReader::Get(Field field) {
  const int32_t type = static_cast<int32_t>(field);
  if (field == Field::kText) {
    // The text runs to its zero byte, which must be in the file.
    int32_t at = ksl_.Call(f_buffer_tell, buffer_).Int();
    // Peeking leaves the buffer's position alone, so the read after the loop still starts at the
    // first character of the text.
    while (true) {
      if (at >= size_) throw ShortFile{};
      if (ksl_.Call(f_buffer_peek, buffer_, at, static_cast<int32_t>(Field::kU8)) == Value(0)) break;
      ++at;
    }
    return ksl_.Call(f_buffer_read, buffer_, type);
  }
  Need(RangeOf(field).bytes);
  // As a plain number, as the keyed saves give every number back: game code that takes a
  // class or an index tests for one.
  return Value(ksl_.Call(f_buffer_read, buffer_, type).Real());
}

// Get checks for the terminator first, then the text becomes a number again: "2.50" gives 2.5.
Value FieldReader::Number() { return ksl_.Call(f_real, Get(Field::kText)); }

void WriteGroup(ksl::Context& ksl, FieldWriter& out, const Group& group) {
  if (group.rows == 0) {
    for (const Column& c : group.columns) out.Put(c.field, ksl.global[*c.global].Get());
    return;
  }
  for (int32_t i = 0; i < group.rows; ++i) {
    for (const Column& c : group.columns) {
      const Value row = At(ksl.global[*c.global].Get(), i);
      if (c.inner == 0) {
        out.Put(c.field, row);
        continue;
      }
      // An inner run is written whole before the next column of the same row: 4 rows of 4 inner
      // kU8 entries take 16 bytes, row 0 first.
      for (int32_t j = 0; j < c.inner; ++j) out.Put(c.field, At(row, j));
    }
  }
}

// Values go into the globals as they are read, so if ShortFile is thrown halfway, the fields
// before the cut have already been replaced.
void ReadGroup(ksl::Context& ksl, FieldReader& in, const Group& group) {
  if (group.rows == 0) {
    for (const Column& c : group.columns) ksl.global[*c.global] = in.Get(c.field);
    return;
  }
  for (int32_t i = 0; i < group.rows; ++i) {
    for (const Column& c : group.columns) {
      if (c.inner == 0) {
        ksl.global[*c.global][i] = in.Get(c.field);
        continue;
      }
      for (int32_t j = 0; j < c.inner; ++j) ksl.global[*c.global][i].SetInner(j, in.Get(c.field));
    }
  }
}

}  // namespace save
