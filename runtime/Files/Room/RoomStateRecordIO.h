// The typed values of the room and camera state records inside a game save: int32 (buffer type
// 6), uint32 (5), float32 (8), flags as int32 0 or 1 (read back as true above 0.5) and texts in
// the buffer's string form (a missing text is the one-character text with code 4).
//
// The records carry no version or length, so the reader checks every value and every count
// against the bytes the buffer has left: a damaged save is refused with one message naming what
// was being read, never read past its end.
#pragma once
#include <cstdint>

class IBuffer;

struct StateWriter {
  IBuffer* buffer;

  void Int(int32_t value);
  void UInt(uint32_t value);
  void Float(float value);
  void Flag(bool value) { Int(value ? 1 : 0); }
  void Text(const char* text);  // null is written as "\x04"
};

class StateReader {
 public:
  explicit StateReader(IBuffer* buffer) : m_Buffer(buffer) {}

  // Each answers false once the record is damaged (the first failure is reported).
  bool Int(int32_t* out);
  bool UInt(uint32_t* out);
  bool Float(float* out);
  bool Flag(bool* out);
  // A memory-manager copy, or null for a missing text ("\x04").
  bool Text(char** out);
  // A count of records that take at least `bytesEach` bytes each: not negative and not more than
  // the bytes left can hold.
  bool Count(int32_t* out, int32_t bytesEach, const char* what);
  // Reports the damage (once per reader) and answers false.
  bool Fail(const char* what);

  int32_t BytesLeft() const;
  bool Failed() const { return m_Failed; }

 private:
  bool Scalar(int32_t type, const char* what, double* real, int64_t* integer);

  IBuffer* m_Buffer;
  bool m_Failed = false;
};
