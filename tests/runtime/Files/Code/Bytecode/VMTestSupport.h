// What the engine tests share: the small handlers of tests/support/bytecode/TestHandlers.h, code
// entries over assembled words, a script table of such entries and built-ins of
// their own, and an error capture.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CodeSeam.h"
#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ScriptArguments.h"
#include "runtime/Files/Code/VMBuffer.h"
#include "runtime/Files/Code/VM_Exec.h"
#include "runtime/Files/Script/ScriptChunk.h"
#include "tests/support/bytecode/Assembler.h"
#include "tests/support/bytecode/TestHandlers.h"

namespace vmtest {

using bytecode::TestHandlers;

// Errors reach this capture, which keeps the text and the running instruction's offset (-1 with
// no bytecode running) and throws so that no report returns.
struct ErrorCapture {
  ErrorCapture();
  ~ErrorCapture();
  static std::string text;
  static int32_t pc;
};

// Unprepared code of `bytes` zero bytes: the running code of a handler run by itself, whose
// ending way (a silenced error) moves its position to that code's end.
struct CodeOfSize {
  explicit CodeOfSize(int32_t bytes)
      : words(size_t(bytes) / 4), buffer(reinterpret_cast<const uint8_t*>(words.data()), bytes, 0, 0, false) {}
  std::vector<uint32_t> words;
  VMBuffer buffer;
};

// A code entry over assembled text; function names resolve through `ids`.
class TestCode {
 public:
  // Variable names resolve through `variableId` (all to slot 0 when it is empty).
  TestCode(const std::string& name, const std::string& text, const std::map<std::string, int32_t>& ids,
           int32_t args = 0, int32_t locals = 0,
           const std::function<int32_t(const std::string&)>& variableId = nullptr);
  ~TestCode();
  CCode* code() { return code_; }
  const std::vector<uint32_t>& words() const { return words_; }

 private:
  std::vector<uint32_t> words_;
  CCode* code_ = nullptr;
};

// Script slot i holds code entry i of the list, for the time of the test.
class TestScripts {
 public:
  explicit TestScripts(const std::vector<CCode*>& codes);
  ~TestScripts();

 private:
  ScriptTable saved_;
  std::vector<std::unique_ptr<CScript>> scripts_;
  std::vector<CScript*> pointers_;
};

// Built-ins appended to the registry for the test (their ids stay taken afterwards).
int32_t RegisterBuiltin(const char* name, BuiltinFunctionHandler handler, int32_t argc);

// Runs an entry at depth 0 with self and other null; the result starts as the real -1.
RValue RunEntry(CCode* code, int32_t argc = 0, RValue* args = nullptr);

}  // namespace vmtest
