// Shared helpers of the buffer tests: typed writes and reads in plain numbers, and captures of the
// debug console and the error report.
#pragma once
#include <cstdint>
#include <string>

#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/ConsoleTestSupport.h"
#include "runtime/Platform/MemoryManager.h"

inline int WriteInt(IBuffer& buffer, int32_t type, int64_t value) {
  return buffer.Write(type, Buffer_EncodeInteger(type, value));
}
inline int WriteReal(IBuffer& buffer, int32_t type, double value) {
  return buffer.Write(type, Buffer_EncodeReal(type, value));
}
inline BufferValue ReadValue(IBuffer& buffer, int32_t type, int* result = nullptr) {
  BufferValue value;
  const int code = buffer.Read(type, &value);
  if (result) *result = code;
  return value;
}
inline std::string TextOf(const BufferValue& value) {
  return value.kind == BufferValueKind::String ? std::string(value.text, value.length) : "<none>";
}

// Collects what is written to the debug console while it lives.
class DebugConsoleCapture : public ConsoleCapture {
 public:
  DebugConsoleCapture() : ConsoleCapture(g_DebugConsole) {}
};

// Collects the runtime error reports while it lives.
class ErrorCapture {
 public:
  ErrorCapture() {
    Reports().clear();
    Error_SetHandler([](const char* text) { Reports() += std::string(text) + "\n"; });
  }
  ~ErrorCapture() { Error_SetHandler(nullptr); }
  static std::string& Reports() {
    static std::string reports;
    return reports;
  }
};
