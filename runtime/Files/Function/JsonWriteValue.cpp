// json_stringify's text written straight from the values, in the spaced form of the JSON
// writer: `{ "a": 1.0, "b": [ 1.0, "x" ] }`, `{ }` and `[ ]` when empty. Nested ds maps and lists
// (values carrying a nested mark) go through the json-c conversion, whose text is the same.
#include <json-c/json.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VariableNameSeam.h"
#include "runtime/Files/Function/Json.h"
#include "runtime/Files/Function/JsonWriting.h"
#include "runtime/Files/Support/DSNested.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// A growing byte buffer that owns its memory until Release hands it to the caller. Every
// reservation leaves one spare byte, so the terminator can be added at the end.
class JsonOut {
 public:
  ~JsonOut() { KV_FREE(data_); }
  void Append(const char* bytes, size_t count) {
    char* at = Room(count);
    std::memcpy(at, bytes, count);
    length_ += count;
  }
  template <size_t N>
  void Literal(const char (&text)[N]) {
    Append(text, N - 1);
  }
  void Char(char c) {
    *Room(1) = c;
    ++length_;
  }
  // Space for count more bytes and a terminator; the caller advances with Advance.
  char* Room(size_t count) {
    // This may move the buffer, so a pointer from an earlier Room call must not be used after
    // another append.
    if (length_ + count + 1 > capacity_) [[unlikely]] Grow(count);
    return data_ + length_;
  }
  void Advance(size_t count) { length_ += count; }
  char* Release(int32_t* length) {
    // The terminator is not counted in the length.
    Room(0)[0] = '\0';
    *length = static_cast<int32_t>(length_);
    char* text = data_;
    // Cleared so that the destructor does not free the text the caller now owns.
    data_ = nullptr;
    return text;
  }

 private:
  void Grow(size_t count) {
    // Doubling keeps the number of moves small. With 250 bytes held in a buffer of 256 and 300
    // more to come, 551 are needed, and the size goes 512, then 1024.
    size_t wanted = capacity_ < 256 ? 256 : capacity_ * 2;
    while (wanted < length_ + count + 1) wanted *= 2;
    data_ = static_cast<char*>(MemoryManager_Grow(data_, wanted));
    capacity_ = wanted;
  }

  char* data_ = nullptr;
  size_t length_ = 0;
  size_t capacity_ = 0;
};

// The writer's escapes: the two-character forms, "\/" for a slash, \u00xx for other controls.
void WriteString(JsonOut& out, const char* text) {
  out.Char('"');
  const char* run = text;
  const char* at = text;
  for (;; ++at) {
    unsigned char c = static_cast<unsigned char>(*at);
    // Plain bytes are only passed over and are copied later as one run. Bytes of 0x80 and up count
    // as plain because `c` is unsigned, so UTF-8 text goes out unchanged.
    if (c >= 0x20 && c != '"' && c != '\\' && c != '/') continue;
    if (c == 0) break;
    // The run before the special byte has to go out before its escape, and the next run starts
    // behind that byte.
    out.Append(run, static_cast<size_t>(at - run));
    run = at + 1;
    switch (c) {
      case '\b': out.Literal("\\b"); break;
      case '\n': out.Literal("\\n"); break;
      case '\r': out.Literal("\\r"); break;
      case '\t': out.Literal("\\t"); break;
      case '\f': out.Literal("\\f"); break;
      case '"': out.Literal("\\\""); break;
      case '\\': out.Literal("\\\\"); break;
      case '/': out.Literal("\\/"); break;
      default: {
        static constexpr char kHex[] = "0123456789abcdef";
        char escape[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
        out.Append(escape, sizeof escape);
      }
    }
  }
  out.Append(run, static_cast<size_t>(at - run));
  out.Char('"');
}

void WriteInt(JsonOut& out, int64_t number) {
  // The longest int64, -9223372036854775808, takes 20 characters, so 24 are enough.
  char* at = out.Room(24);
  out.Advance(static_cast<size_t>(std::to_chars(at, at + 24, number).ptr - at));
}

// "%.32g", with ".0" added when the text has no point and no exponent. A number with at most ten
// binary fraction digits and a small whole part has an exact decimal text of fewer than 32
// digits, which "%.32g" prints in full: it is written digit by digit instead.
void WriteDouble(JsonOut& out, double number) {
  constexpr double kScale = 1024.0;
  constexpr double kLimit = 4398046511104.0;  // 2^42: whole part and scaled value stay exact
  double magnitude = std::fabs(number);
  // Below 2^42 the number times 1024 stays below 2^52, so the product and the floor test are
  // exact. A nonzero number smaller than 1/1024 can never be a whole multiple of it and goes to
  // snprintf at once.
  if (magnitude < kLimit && (magnitude >= 0.0009765625 || magnitude == 0.0)) {
    double scaled = magnitude * kScale;
    if (scaled == std::floor(scaled)) {
      auto fixed = static_cast<uint64_t>(scaled);
      char* start = out.Room(40);
      char* at = start;
      // signbit, unlike a comparison with zero, also catches negative zero, which gives "-0.0"
      // just as the snprintf path would.
      if (std::signbit(number)) *at++ = '-';
      at = std::to_chars(at, at + 16, fixed >> 10).ptr;
      *at++ = '.';
      uint64_t fraction = fixed & 1023;
      if (fraction == 0) {
        *at++ = '0';
      } else {
        // fraction / 1024 = fraction * 5^10 / 10^10: ten digits, trailing zeros dropped.
        uint64_t digits = fraction * 9765625u;
        char ten[10];
        // Filled from the right, so leading zeros are kept. For 0.5 the fraction is 512 and the
        // digits 5000000000, cut to 5; for 1/1024 the fraction is 1 and the digits are 0009765625.
        for (int i = 9; i >= 0; --i, digits /= 10) ten[i] = static_cast<char>('0' + digits % 10);
        int used = 10;
        while (ten[used - 1] == '0') --used;
        std::memcpy(at, ten, static_cast<size_t>(used));
        at += used;
      }
      out.Advance(static_cast<size_t>(at - start));
      return;
    }
  }
  char text[128];
  int size = std::snprintf(text, sizeof text, "%.32g", number);
  if (size < 0) return;
  if (size >= static_cast<int>(sizeof text)) size = sizeof text - 1;
  bool looksNumeric = (text[0] >= '0' && text[0] <= '9') ||
                      (size > 1 && text[0] == '-' && text[1] >= '0' && text[1] <= '9');
  out.Append(text, static_cast<size_t>(size));
  // The comma is tested because snprintf uses the locale's decimal point. 2^42 prints as
  // 4398046511104 and gets ".0"; a text with an exponent is left as it is.
  if (looksNumeric && size < static_cast<int>(sizeof text) - 2 && !std::strchr(text, '.') &&
      !std::strchr(text, ',') && !std::strchr(text, 'e')) {
    out.Literal(".0");
  }
}

void WriteNumberValue(JsonOut& out, double number) {
  // JSON has no literals for these values, so they are written as quoted strings and read back as
  // strings, not numbers.
  if (std::isnan(number)) {
    out.Literal("\"nan\"");
  } else if (std::isinf(number)) {
    if (number > 0) {
      out.Literal("\"infinity\"");
    } else {
      out.Literal("\"-infinity\"");
    }
  } else {
    WriteDouble(out, number);
  }
}

void WriteInt64(JsonOut& out, int64_t number) {
  switch (Json_Int64Form(number)) {
    case JsonInt64Form::kInt: WriteInt(out, number); return;
    case JsonInt64Form::kDouble: WriteNumberValue(out, static_cast<double>(number)); return;
    case JsonInt64Form::kText: break;
  }
  // The cast to unsigned gives a negative number its two's complement digits: -1 becomes sixteen
  // f's, which ReadInt64Form turns back into -1. The longest text is 28 characters, well within
  // the buffer.
  char text[48];
  std::snprintf(text, sizeof text, "\"@i64@%llx$i64$\"",
                static_cast<unsigned long long>(static_cast<uint64_t>(number)));
  out.Append(text, std::strlen(text));
}

void WriteValue(JsonOut& out, const RValue* value, int32_t depth);

void WriteArray(JsonOut& out, RefDynamicArrayOfRValue* array, int32_t depth) {
  // The scope must live until the last element is written, since it covers the recursion below. If
  // it is not entered, nothing of the array is read and null takes its place.
  JsonConversionScope scope(array);
  if (!scope.Entered() || depth > kJsonMaxDepth) {
    out.Literal("null");
    return;
  }
  out.Char('[');
  for (int32_t i = 0; i < array->Length(); ++i) {
    if (i > 0) {
      out.Literal(", ");
    } else {
      out.Char(' ');
    }
    WriteValue(out, array->ElementAt(i), depth + 1);
  }
  // The space belongs to the closing text, so an array without elements comes out as "[ ]".
  out.Literal(" ]");
}

// A prototype's member is written only when no member met before has its name.
bool NameWritten(KVObjectBase* object, KVObjectBase* holder, const char* name) {
  // The walk stops before `holder`, so a member is never compared with those of its own level.
  for (KVObjectBase* earlier = object; earlier != holder; earlier = earlier->prototype) {
    bool found = false;
    earlier->members.ForEach([&](MemberMap::Cell* cell) {
      const RValue* member = cell->value;
      // Members that WriteStruct leaves out hide nothing: an own method named x does not keep a
      // prototype's plain value x from being written.
      if (found || RValue_Kind(member) == KIND_UNSET || Json_IsMethodValue(member)) return;
      const char* other = Variable_GetName(earlier, cell->key);
      if (other && std::strcmp(other, name) == 0) found = true;
    });
    if (found) return true;
  }
  return false;
}

// The members of the struct and of its prototype chain; an own member hides a prototype's.
void WriteStruct(JsonOut& out, KVObjectBase* object, int32_t depth) {
  JsonConversionScope scope(object);
  if (!scope.Entered() || depth > kJsonMaxDepth) {
    out.Literal("null");
    return;
  }
  out.Char('{');
  bool first = true;
  for (KVObjectBase* holder = object; holder; holder = holder->prototype) {
    holder->members.ForEach([&](MemberMap::Cell* cell) {
      const RValue* member = cell->value;
      if (RValue_Kind(member) == KIND_UNSET || Json_IsMethodValue(member)) return;
      const char* name = Variable_GetName(holder, cell->key);
      // The return only skips this member; the walk goes on with the next one. Own members need no
      // name check, as nothing comes before them.
      if (!name || (holder != object && NameWritten(object, holder, name))) return;
      if (first) {
        out.Char(' ');
      } else {
        out.Literal(", ");
      }
      // Set only once a member is really written, so skipped members leave no stray comma. The
      // flag lives outside the prototype loop, as all levels share one list.
      first = false;
      WriteString(out, name);
      out.Literal(": ");
      WriteValue(out, member, depth + 1);
    });
  }
  out.Literal(" }");
}

void WriteNested(JsonOut& out, const RValue* value, int32_t depth) {
  json_object* json = Json_FromNestedAt(value, depth);
  // The text belongs to the json object, so it has to be copied into `out` before the release.
  const char* text = json_object_to_json_string_ext(json, JSON_C_TO_STRING_SPACED);
  out.Append(text, std::strlen(text));
  Json_Release(json);
}

void WriteValue(JsonOut& out, const RValue* value, int32_t depth) {
  // Tested on the raw kind before the switch, because a marked value holds the id of a ds
  // structure and would otherwise be written as a plain number.
  if (value->kind & DS_MARK_BITS) {
    WriteNested(out, value, depth);
    return;
  }
  switch (RValue_Kind(value)) {
    case KIND_NUMBER: WriteNumberValue(out, value->real); return;
    case KIND_STRING: WriteString(out, RValue_AsStringOrEmpty(value)); return;
    case KIND_ARRAY:
      if (value->arr) {
        WriteArray(out, value->arr, depth);
        return;
      }
      break;
    // A null pointer value is what the readers make of a JSON null, so it falls through to "null"
    // and the round trip holds. Other pointers become a quoted address.
    case KIND_PTR:
      if (value->ptr) {
        char text[24];
        std::snprintf(text, sizeof text, "%p", value->ptr);
        WriteString(out, text);
        return;
      }
      break;
    case KIND_STRUCT:
      if (value->obj) {
        WriteStruct(out, value->obj, depth);
        return;
      }
      break;
    case KIND_INT32:
    case KIND_REF: WriteInt(out, value->i32); return;
    case KIND_INT64: WriteInt64(out, value->i64); return;
    case KIND_BOOL:
      // Booleans are kept in the real field, and anything other than zero is true.
      if (value->real != 0.0) {
        out.Literal("true");
      } else {
        out.Literal("false");
      }
      return;
    default: break;  // undefined, vectors, accessors, null, iterators
  }
  out.Literal("null");
}

}  // namespace

char* Json_WriteValueText(const RValue* value, int32_t* length) {
  // Held for the whole write, since nested maps and lists can turn up at any depth.
  DsMutexLock lock;
  JsonOut out;
  WriteValue(out, value, 0);
  return out.Release(length);
}
