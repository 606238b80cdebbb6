// The positional save layout: typed fields with no keys, read back in the order they were
// written. The writer keeps every value inside its field's range (a count of entries too, with
// only that many entries following), so a value never wraps into another; the reader refuses a
// file that ends before a field does, or whose field indexes past its table.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "runtime/Files/Code/KSL.h"

namespace save {

enum class Field : int32_t { kU8 = 1, kS8 = 2, kU16 = 3, kU32 = 5, kBool = 10, kText = 11 };

// The most entries one count byte announces.
constexpr int32_t kMostEntries = 255;

// A file that ends inside a field: thrown by the reader, caught by the loader.
struct ShortFile {};
// A field that indexes a table and lies past its last entry: thrown and caught as ShortFile is.
struct FieldOutOfRange {};
inline void RequireInTable(const ksl::Value& v, double last) {
  if (!(v.Real() <= last)) throw FieldOutOfRange{};
}

class FieldWriter {
 public:
  FieldWriter(ksl::Context& ksl, ksl::Value buffer) : ksl_(ksl), buffer_(std::move(buffer)) {}
  // A number field; a value outside the field's range is stored at the nearest end of it.
  void Put(Field field, const ksl::Value& value);
  // A number as the script language writes it ("72", "2.50"), then a zero byte.
  void Text(const ksl::Value& value);
  // A count byte for `n` entries; the answer is how many entries may follow.
  int32_t Count(int32_t n);

 private:
  ksl::Context& ksl_;
  ksl::Value buffer_;
};

class FieldReader {
 public:
  FieldReader(ksl::Context& ksl, ksl::Value buffer);
  ksl::Value Get(Field field);
  // A number kept as text.
  ksl::Value Number();

 private:
  void Need(int32_t bytes) const;
  ksl::Context& ksl_;
  ksl::Value buffer_;
  int32_t size_;
};

// A run of fields repeated `rows` times (element i of each global; the global itself when
// rows is 0), every field of a row before the next row. `inner` > 0 reads [i][0..inner-1].
struct Column {
  Field field;
  const ksl::Name* global;
  int32_t inner = 0;
};
struct Group {
  int32_t rows;
  std::vector<Column> columns;
};
void WriteGroup(ksl::Context& ksl, FieldWriter& out, const Group& group);
void ReadGroup(ksl::Context& ksl, FieldReader& in, const Group& group);

}  // namespace save
