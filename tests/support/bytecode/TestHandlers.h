// Small handlers for the opcode table, for engine tests and benchmarks while the interpreter's own
// instruction handlers are not there. They work on whole 16-byte values holding reals:
//   push.i.e N   push the real N            add.v.v        pop two, push their sum
//   dup.v imm=N  push argument N            set.v.v imm=N  pop into argument N
//   b / bf L     branch; bf pops and branches on 0
//   ret.v        return the top value (at depth 0 the run ends with it on top)
#pragma once

#include "runtime/Files/Code/VMHandler.h"
#include "runtime/Files/Code/VMVerifier.h"

namespace bytecode {

// Installs the handlers for its lifetime and puts the table back afterwards. Their stack effects
// are not the real handlers', so the load-time stack check is off meanwhile.
class TestHandlers {
 public:
  TestHandlers();
  ~TestHandlers();
  TestHandlers(const TestHandlers&) = delete;
  TestHandlers& operator=(const TestHandlers&) = delete;

 private:
  VMHandler saved_[32];
  VMVerifierOff verifierOff_;
};

}  // namespace bytecode
