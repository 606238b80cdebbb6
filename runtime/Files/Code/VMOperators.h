// What the operator handlers share: the typed path's reading of both operands into plain numbers
// (variables narrowed by kind, strings kept or read as reals), the release of the consumed
// entries, the placing of a raw or whole-value result, and the generic path's loading of both
// operands as script numbers.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/VMHandler.h"

struct CountedString;
struct RValue;

// One operand of the typed path. `type` is the operand type it computes as: 0 double, 1 float,
// 2 int32, 3 int64, 4 bool, 6 string; 5 when a variable was refused; other codes as given.
struct VMSide {
  int32_t type;
  union {
    double d;
    float f;
    int32_t i;
    int64_t l;
  };
  CountedString* str;  // type 6
};

// The names a handler's typed-path messages carry.
struct VMOperatorTexts {
  const char* name;         // "DoAdd"
  const char* rightTag;     // tag of a refused right-hand variable: ":1:" (some handlers "::");
                            // null: refusals are the bare texts, without the handler's name
  const char* rightVarText; // tag of a right-hand variable text that holds no number
  bool stringsToReal;       // strings are read as reals (all but addition and multiplication)
};

struct VMTypedOperands {
  VMSide right;
  VMSide left;
  int32_t placing;  // the word's type byte, a string read as a real counting as a double
  const uint8_t* end;
};

// A double, int32 or int64 side as a real, and an int32 or int64 side as an int64.
inline double VM_SideReal(const VMSide& s) {
  return s.type == VM_TYPE_INT32 ? double(s.i) : s.type == VM_TYPE_INT64 ? double(s.l) : s.d;
}
inline int64_t VM_SideInt64(const VMSide& s) { return s.type == VM_TYPE_INT32 ? int64_t(s.i) : s.l; }
inline bool VM_IsNumberType(int32_t type) {
  return type == VM_TYPE_DOUBLE || type == VM_TYPE_INT32 || type == VM_TYPE_INT64;
}

// Walks and narrows the top entry, then the one below it, reporting refusals.
void VM_TypedOperands(uint32_t word, const uint8_t* top, const VMOperatorTexts& texts, VMExec* exec,
                      VMTypedOperands* out);
// Releases what one entry of `type` at `at` holds (a string entry's block, a variable's value).
void VM_ReleaseEntry(const uint8_t* at, int32_t type);
// Releases both operand entries of a binary operator.
inline void VM_ReleaseOperands(uint32_t word, const uint8_t* top) {
  VM_ReleaseEntry(top, VM_FirstType(word));
  VM_ReleaseEntry(top + VM_StackEntrySize(VM_FirstType(word)), VM_SecondType(word));
}

// A binary operator's operand entries, held until the operator releases them. A report raised
// while they are held may end the instruction by an exception (the run then ends, or a script's
// catch resumes it below them): they are released on that way out too, once.
class VMHeldOperands {
 public:
  VMHeldOperands(uint32_t word, const uint8_t* top) : word_(word), top_(top) {}
  ~VMHeldOperands() {
    if (top_ != nullptr) VM_ReleaseOperands(word_, top_);
  }
  VMHeldOperands(const VMHeldOperands&) = delete;
  VMHeldOperands& operator=(const VMHeldOperands&) = delete;
  void Release() {
    VM_ReleaseOperands(word_, top_);
    top_ = nullptr;
  }

 private:
  uint32_t word_;
  const uint8_t* top_;
};

// A typed result: operand type 0, 2, 3, 4 or 6 with its payload.
struct VMResult {
  int32_t type;
  union {
    double d;
    int32_t i;
    int64_t l;
    CountedString* str;
  };
};
inline VMResult VM_Real(double d) { VMResult r; r.type = VM_TYPE_DOUBLE; r.d = d; return r; }
inline VMResult VM_Int32(int32_t i) { VMResult r; r.type = VM_TYPE_INT32; r.i = i; return r; }
inline VMResult VM_Int64(int64_t l) { VMResult r; r.type = VM_TYPE_INT64; r.l = l; return r; }
inline VMResult VM_Bool(int32_t b) { VMResult r; r.type = VM_TYPE_BOOL; r.i = b; return r; }

// Writes the result so that it ends at `end`: a whole value (kind real, string, int32, int64 or
// bool) when either nibble of `placing` is a variable, else a raw entry of the result's width.
uint8_t* VM_PlaceResult(int32_t placing, const VMResult& result, const uint8_t* end);
// A whole value of kind real ending at `end` (the generic paths' result).
uint8_t* VM_PlaceReal(double number, const uint8_t* end);
// An undefined whole value ending at `end`: the result of a generic path that failed while errors
// are silenced, so that the run goes on over the entries the load check counted.
uint8_t* VM_PlaceUndefined(const uint8_t* end);
// A 4-byte bool entry ending at `end`.
inline uint8_t* VM_PlaceBool(bool flag, const uint8_t* end) {
  uint8_t* at = const_cast<uint8_t*>(end) - 4;
  VM_Write<int32_t>(at, flag ? 1 : 0);
  return at;
}

// Truncation toward zero; NaN, infinities and values out of range give the type's minimum.
int32_t VM_Trunc32(double d);
int64_t VM_Trunc64(double d);

// The text of a string operand ("" when it has none) and its length.
const char* VM_Text(const CountedString* block);
int64_t VM_TextLength(const CountedString* block);

// The generic path's texts: the reference errors of an unset left or right value and the
// reports of a failed number conversion of either side.
struct VMGenericTexts {
  const char* unsetLeft;
  const char* unsetRight;
  const char* convertLeft;
  const char* convertRight;
};
// Generic path of a numeric binary operator: loads both operands, refuses unset ones, converts
// the left then the right with `convert` (a JS_To* routine). On success answers true with both
// numbers; either way the entries are released and `*end` is the address after both.
using VMConvertRoutine = int32_t (*)(RValue* out, const RValue* value);
bool VM_GenericNumbers(uint32_t word, const uint8_t* top, const VMGenericTexts& texts, VMConvertRoutine convert,
                       double* left, double* right, const uint8_t** end);
// The number of a converted value: a wide integer (a long hexadecimal text) by its kind.
double VM_NumberOf(const RValue* value);
// JS_ToNumber without the wide flag, in the VMConvertRoutine form.
int32_t VM_ToNumber(RValue* out, const RValue* value);
