// The text form of values, as string building, messages and debug output show them. Arrays and
// structs being printed sit in a recursion set (sorted by address) so that a container holding
// itself prints a warning instead of recursing; strings inside a container are quoted.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"

// The caller's buffer: start, write position and capacity in bytes. The buffer is a
// memory-manager block (or null with capacity 0); it is grown as needed and always terminated.
struct ValueTextCursor {
  char* start = nullptr;
  char* position = nullptr;
  int32_t capacity = 0;
  // Bytes of the allocation before `start` (a string block's header words), kept as it grows.
  int32_t headroom = 0;
};

void RValue_AppendText(ValueTextCursor* cursor, const RValue* value);
void ValueText_AppendBytes(ValueTextCursor* cursor, const char* bytes, int32_t count);

// The recursion set.
int32_t ValueText_EnterObject(const void* object);
bool ValueText_IsEntered(const void* object);
// True while an array or struct is being printed around the current value (its strings then
// print quoted).
bool ValueText_InContainer();
void ValueText_LeaveObject(const void* object, int32_t index);

// A growable text. Released by Free or when the builder goes out of scope.
struct TextBuilder {
  char* data = nullptr;
  int32_t capacity = 0;
  int32_t length = 0;

  TextBuilder() = default;
  ~TextBuilder() { Free(); }
  TextBuilder(const TextBuilder&) = delete;
  TextBuilder& operator=(const TextBuilder&) = delete;

  // Makes room for `size` more bytes and the terminator.
  void Reserve(int32_t size);
  void Append(const char* bytes, int32_t count);
  void AppendValue(const RValue* value);
  void Free();
  const char* Text() const { return data ? data : ""; }
};

// The text form of a method value: "function", then " " and its name when it has one.
void Method_ToString(RValue* result, KVObjectBase* method);
