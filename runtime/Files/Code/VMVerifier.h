// The load-time check of a code record's value stack. It follows the depth and the kind of every
// entry through every path of the code (branches, with-statements, the handlers of try blocks)
// and refuses the record when an instruction would take an entry of another kind than it reads,
// take entries below its function's frame, or hand back something that is not a whole value.
// Paths meet only with the same entries. Handlers can then take their operands unchecked.
//
// The kinds it tells apart are what the handlers read: 4-byte numbers (int32, float, bool), 8-byte
// numbers (double, int64), string pointers, whole values, and with-statement records.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct VMBuffer;

// The first fault of the buffer's code, or null. `index` is the buffer's offset-to-instruction
// table (the code passed the word checks); `*at` gets the offset of the refused instruction and
// `text` (of `size` bytes) may hold the answer.
const char* VM_VerifyStack(const VMBuffer& buffer, const int32_t* index, int32_t* at, char* text, size_t size);

// The entry kinds the check tells apart, as VM_StackShapeAt gives them.
enum VMEntryKind : uint8_t { VM_ENTRY_NUM4 = 1, VM_ENTRY_NUM8 = 2, VM_ENTRY_TEXT = 3, VM_ENTRY_VALUE = 4, VM_ENTRY_WITH = 5 };

// The entries of a prepared buffer's stack as the instruction at `offset` begins, bottom first,
// and how many of them lie below everything that instruction takes or moves (`kept`). At the
// code's size: the entries the code ends with (all kept). For the rare ways that leave entries
// behind (a raise, the end of a run); false when the code is not checked (a VMVerifierOff scope),
// the place is not reached, or the paths to the end bring different entries.
struct VMStackShape {
  std::vector<uint8_t> kinds;
  size_t kept = 0;
};
bool VM_StackShapeAt(const VMBuffer& buffer, int32_t offset, VMStackShape* shape);

// True while records are checked (always, but in the scope of a VMVerifierOff).
bool VM_StackVerifierOn();

// Tests of the run-time checks behind the verifier, and the stand-in handlers of engine tests and
// benchmarks (whose stack effects differ from the real ones), switch it off for their scope.
class VMVerifierOff {
 public:
  VMVerifierOff();
  ~VMVerifierOff();
  VMVerifierOff(const VMVerifierOff&) = delete;
  VMVerifierOff& operator=(const VMVerifierOff&) = delete;

 private:
  bool saved_;
};
