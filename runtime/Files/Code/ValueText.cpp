/*
 * Turns a tagged value into text, written through a cursor whose block grows as bytes are
 * appended. RValue_AppendText picks the form by kind; arrays and structs call back into it, for
 * their elements or through a script "toString", so one print can nest many calls. Those calls
 * share file-level state: the set of containers being printed, the nesting depth and the container
 * depth, which scope objects keep in step. TextBuilder is a separate growable buffer that prints a
 * value into a temporary cursor and copies the result.
 */
#include "runtime/Files/Code/ValueText.h"

#include <cinttypes>
#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "runtime/Files/Code/ArrayAccess.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ValueProtocolSeam.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

// --- Cursor ------------------------------------------------------------------------------------

void ValueText_AppendBytes(ValueTextCursor* cursor, const char* bytes, int32_t count) {
  // Offsets are kept instead of pointers because the block may move below. A null start counts as
  // nothing used, and the extra byte is the terminator: 5 bytes used and 3 to add need 9.
  int32_t used = cursor->start ? static_cast<int32_t>(cursor->position - cursor->start) : 0;
  int32_t needed = used + count + 1;
  if (needed > cursor->capacity) {
    // Doubling keeps repeated small appends cheap, while a large append gets exactly what it
    // needs. With capacity 256 and 261 needed the block becomes 512; with 900 needed it becomes
    // 900.
    int32_t capacity = cursor->capacity * 2 > needed ? cursor->capacity * 2 : needed;
    // The allocator knows the block by its real beginning, which lies headroom bytes before start.
    // Capacity leaves the headroom out, so it is added back to the requested size.
    char* allocation = cursor->start ? cursor->start - cursor->headroom : nullptr;
    allocation = static_cast<char*>(KV_REALLOC(allocation, static_cast<uint64_t>(capacity) + static_cast<uint64_t>(cursor->headroom)));
    cursor->start = allocation + cursor->headroom;
    cursor->position = cursor->start + used;
    cursor->capacity = capacity;
  }
  if (count > 0) memcpy(cursor->position, bytes, static_cast<size_t>(count));
  cursor->position += count;
  *cursor->position = '\0';
}

static void AppendString(ValueTextCursor* cursor, const char* text) {
  ValueText_AppendBytes(cursor, text, static_cast<int32_t>(strlen(text)));
}

static void AppendFormatted(ValueTextCursor* cursor, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
static void AppendFormatted(ValueTextCursor* cursor, const char* format, ...) {
  char buffer[64];
  va_list args;
  va_start(args, format);
  // The result is the full length without the terminator, even when the buffer cut the text. A
  // length of 63 therefore fits in the 64 bytes and 64 does not.
  int length = vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (length < 0) return;
  if (length < static_cast<int>(sizeof buffer)) {
    ValueText_AppendBytes(cursor, buffer, length);
    return;
  }
  // Long forms ("%.2f" of a huge number) are formatted again into a block of their size.
  char* text = static_cast<char*>(KV_ALLOC(static_cast<uint64_t>(length) + 1));
  // The first pass used up the argument list, so it has to be started again before the second.
  va_start(args, format);
  vsnprintf(text, static_cast<size_t>(length) + 1, format, args);
  va_end(args);
  ValueText_AppendBytes(cursor, text, length);
  KV_FREE(text);
}

// --- Recursion set -----------------------------------------------------------------------------

namespace {

struct RecursionSet {
  const void** items = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
};
RecursionSet s_Entered;
int32_t s_Nesting = 0;    // RValue_AppendText calls in progress
int32_t s_Container = 0;  // arrays and structs being printed around the current value

// The first position whose entry is not below `object`.
int32_t LowerBound(const void* object) {
  // Binary search over addresses. For entries 0x10, 0x20, 0x30 and object 0x20 the range shrinks
  // from 0..3 to 0..1 to 1..1, giving 1. An address above all entries gives count, so callers
  // check the index before reading.
  int32_t low = 0;
  int32_t high = s_Entered.count;
  while (low < high) {
    int32_t middle = (low + high) / 2;
    if (reinterpret_cast<uintptr_t>(s_Entered.items[middle]) <
        reinterpret_cast<uintptr_t>(object)) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

}  // namespace

// Does not look for duplicates; callers ask ValueText_IsEntered first. The returned index can
// shift while nested objects are entered at lower positions, and is right again once they have
// left, so objects must leave in the reverse order of entry.
int32_t ValueText_EnterObject(const void* object) {
  if (s_Entered.count == s_Entered.capacity) {
    // Grows by half from 10: 10, 15, 22, 33.
    int32_t capacity = s_Entered.capacity == 0 ? 10 : s_Entered.capacity + s_Entered.capacity / 2;
    s_Entered.items = static_cast<const void**>(
        KV_REALLOC(s_Entered.items, sizeof(void*) * static_cast<uint64_t>(capacity)));
    s_Entered.capacity = capacity;
  }
  int32_t index = LowerBound(object);
  memmove(s_Entered.items + index + 1, s_Entered.items + index,
          sizeof(void*) * static_cast<size_t>(s_Entered.count - index));
  s_Entered.items[index] = object;
  ++s_Entered.count;
  return index;
}

bool ValueText_InContainer() { return s_Container > 0; }

bool ValueText_IsEntered(const void* object) {
  int32_t index = LowerBound(object);
  return index < s_Entered.count && s_Entered.items[index] == object;
}

// Removes the entry only if the index still holds this object; otherwise the set stays as it is.
void ValueText_LeaveObject(const void* object, int32_t index) {
  if (index < 0 || index >= s_Entered.count || s_Entered.items[index] != object) {
    if (g_DebugConsole) g_DebugConsole->Output("This should not happen\n");
    return;
  }
  memmove(s_Entered.items + index, s_Entered.items + index + 1,
          sizeof(void*) * static_cast<size_t>(s_Entered.count - index - 1));
  --s_Entered.count;
}

namespace {

// Keeps the counters and the set right also when a "toString" call raises a script error.
struct NestingScope {
  NestingScope() {
    // Only the outermost call empties the set. A print started from inside a "toString" finds the
    // depth above zero and keeps the entries, which is how a struct that prints itself there is
    // detected.
    if (s_Nesting++ == 0) s_Entered.count = 0;
  }
  ~NestingScope() { --s_Nesting; }
};

// Ties an object's stay in the set to the container depth, so both are undone together on every
// way out of the printing function.
struct ContainerScope {
  explicit ContainerScope(const void* object) : object(object) {
    ++s_Container;
    index = ValueText_EnterObject(object);
  }
  ~ContainerScope() {
    ValueText_LeaveObject(object, index);
    --s_Container;
  }
  const void* object;
  int32_t index;
};

// Whole numbers print without decimals, others with two: 3.0 gives "3", 2.5 gives "2.50". The
// range test comes before the cast because converting a double outside the int64 range is
// undefined; the upper bound is exclusive since 2^63 itself does not fit.
void AppendNumber(ValueTextCursor* cursor, double number) {
  if (std::isnan(number)) {
    AppendString(cursor, "NaN");
  } else if (std::isinf(number)) {
    AppendString(cursor, number < 0 ? "-inf" : "inf");
  } else if (number >= -9223372036854775808.0 && number < 9223372036854775808.0 &&
             static_cast<double>(static_cast<int64_t>(number)) == number) {
    AppendFormatted(cursor, "%" PRId64, static_cast<int64_t>(number));
  } else {
    AppendFormatted(cursor, "%.2f", number);
  }
}

void AppendArray(ValueTextCursor* cursor, RValue* arrayValue) {
  RefDynamicArrayOfRValue* array = arrayValue->arr;
  // A null array prints the same warning as a recursive one. An array that merely appears twice
  // side by side prints normally, as it leaves the set after the first time.
  if (!array || ValueText_IsEntered(array)) {
    AppendString(cursor, "\"Warning: recursive array found\"");
    return;
  }
  ContainerScope scope(array);
  AppendString(cursor, "[ ");
  if (array->elements) {
    // Length is asked again on every pass, because printing an element can run script code.
    for (int32_t i = 0; i < array->Length(); ++i) {
      if (i > 0) AppendString(cursor, ",");
      RValue element;
      element.flags = 0;
      RValue_InitUnset(&element);
      RValue_ReadIndexed(&element, arrayValue, nullptr, i, false, false);
      RValue_AppendText(cursor, &element);
      RValue_FreeIfRef(&element);
    }
  }
  AppendString(cursor, " ]");
}

void AppendStruct(ValueTextCursor* cursor, KVObjectBase* object) {
  if (!object) {
    AppendString(cursor, "null");
    return;
  }
  if (ValueText_IsEntered(object)) {
    AppendString(cursor, "\"Warning: recursive struct found\"");
    return;
  }
  ContainerScope scope(object);
  RValue* method = object->FindMemberInChainByName("toString");
  // A struct without a "toString" member adds nothing to the text.
  if (!method) return;
  RValue text;
  text.flags = 0;
  RValue_InitUnset(&text);
  // Declared after the scope, so the returned text is released before the object leaves the set,
  // also when the call unwinds.
  struct ReleaseOnExit {
    RValue* value;
    ~ReleaseOnExit() { RValue_FreeIfRef(value); }
  } release{&text};
  Method_CallIfCallable(object, &text, method, 0, nullptr);
  // A result that is not a string is dropped. The text goes in without quotes, even inside an
  // array.
  if (RValue_Kind(&text) == KIND_STRING && text.str && text.str->text) {
    AppendString(cursor, text.str->text);
  }
}

}  // namespace

void RValue_AppendText(ValueTextCursor* cursor, const RValue* value) {
  NestingScope nesting;
  switch (RValue_Kind(value)) {
    case KIND_NUMBER:
      AppendNumber(cursor, value->real);
      break;
    case KIND_STRING:
      if (value->str && value->str->text) {
        // Quotes depend on the container depth alone: the string a prints as a by itself and as
        // "a" within an array. Characters of the text are copied unescaped.
        if (s_Container > 0) AppendString(cursor, "\"");
        AppendString(cursor, value->str->text);
        if (s_Container > 0) AppendString(cursor, "\"");
      }
      break;
    case KIND_ARRAY:
      AppendArray(cursor, const_cast<RValue*>(value));
      break;
    case KIND_PTR:
      if (value->ptr) {
        AppendFormatted(cursor, "%p", value->ptr);
      } else {
        AppendString(cursor, "null");
      }
      break;
    case KIND_UNDEFINED:
      AppendString(cursor, "undefined");
      break;
    case KIND_STRUCT:
      AppendStruct(cursor, value->obj);
      break;
    case KIND_INT32:
      AppendFormatted(cursor, "%d", value->i32);
      break;
    case KIND_INT64:
      AppendFormatted(cursor, "%" PRId64, value->i64);
      break;
    case KIND_BOOL:
      // A bool keeps its truth in the real member, so that is what is compared.
      AppendString(cursor, value->real != 0.0 ? "1" : "0");
      break;
    case KIND_REF:
      AppendFormatted(cursor, "ref %d", value->i32);
      break;
    case KIND_UNSET:
      Error_Report("STRING argument is unset");
      break;
    default:  // vec3, vec4, vec44, accessor, null, iterator
      break;
  }
}

// --- TextBuilder -------------------------------------------------------------------------------

void TextBuilder::Reserve(int32_t size) {
  // Length excludes the terminator, hence the extra byte.
  if (capacity - length >= size + 1) return;
  // Takes half as much again as the old capacity or the new length, whichever is more. Capacity
  // 15, length 10 and size 10 give 22 against 30, so 30. The last test covers tiny sizes, where
  // rounding would lose the terminator: size 1 on an empty builder gives 1, raised to 2.
  int32_t grown = (capacity > 0 ? capacity : size) * 3 / 2;
  int32_t least = (length + size) * 3 / 2;
  if (grown < least) grown = least;
  if (grown < length + size + 1) grown = length + size + 1;
  char* bigger = static_cast<char*>(KV_ALLOC(static_cast<uint64_t>(grown)));
  if (data) {
    memcpy(bigger, data, static_cast<size_t>(length) + 1);
    KV_FREE(data);
  } else {
    bigger[0] = '\0';
  }
  data = bigger;
  capacity = grown;
}

// The bytes must not lie inside this builder's own data, since Reserve may free that block before
// the copy.
void TextBuilder::Append(const char* bytes, int32_t count) {
  Reserve(count);
  memcpy(data + length, bytes, static_cast<size_t>(count));
  length += count;
  data[length] = '\0';
}

void TextBuilder::AppendValue(const RValue* value) {
  ValueTextCursor cursor;
  cursor.start = static_cast<char*>(KVC_Alloc(256));
  cursor.position = cursor.start;
  cursor.capacity = 256;
  *cursor.position = '\0';
  // Holds the cursor, not the first block, because printing may have moved the text to another
  // one.
  struct FreeOnExit {
    ValueTextCursor* cursor;
    ~FreeOnExit() { KVC_Free(cursor->start); }
  } freeOnExit{&cursor};
  RValue_AppendText(&cursor, value);
  Append(cursor.start, static_cast<int32_t>(cursor.position - cursor.start));
}

void TextBuilder::Free() {
  if (data) KV_FREE(data);
  data = nullptr;
  capacity = 0;
  length = 0;
}

void Method_ToString(RValue* result, KVObjectBase* method) {
  const char* name = g_ValueProtocol.methodName ? g_ValueProtocol.methodName(method) : nullptr;
  if (!name || !*name) {
    RValue_SetString(result, "function");
    return;
  }
  // The joined text is built before the old result is released, so a name reachable only through
  // that result is still readable here.
  char* text = KVC_StrConcat("function ", name);
  RValue_FreeIfRef(result);
  result->str = CountedString_Adopt(text, static_cast<int32_t>(strlen(text)));
  result->kind = KIND_STRING;
}
