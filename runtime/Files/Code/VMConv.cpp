// The conversion instruction: the top entry in another operand type (typed), or as a bool or a
// number with script semantics (generic).
#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/ObjectProtocol.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VMHandlers.h"
#include "runtime/Files/Code/VMOperators.h"
#include "runtime/Files/Code/VMStringConversion.h"

namespace {

// The source after narrowing: its operand type and value.
struct Source {
  // Says which of the fields below is valid. For a variable it is rewritten to the type of the
  // payload, so it can differ from the type in the instruction word.
  int32_t type;
  double d;
  float f;
  int64_t l;  // int32, int64, bool
  CountedString* str;
};

// Returns a newly created string. The 64 bytes hold the longest output used here: an int64 needs
// at most 20 characters and the terminator.
CountedString* Printed(const char* format, ...) __attribute__((format(printf, 1, 2)));
CountedString* Printed(const char* format, ...) {
  char text[64];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return CountedString_Create(text);
}

// The source as an int64 as the destinations int32 and int64 read it.
int64_t WholeOf(const Source& s) {
  // Floating values and text go through their converters, and a bool becomes exactly 0 or 1
  // whatever nonzero value it held.
  switch (s.type) {
    case VM_TYPE_DOUBLE: return VM_Trunc64(s.d);
    case VM_TYPE_FLOAT: return VM_Trunc64(s.f);
    case VM_TYPE_STRING: {
      bool failed = false;
      return VM_StringToInt64(VM_Text(s.str), true, &failed);
    }
    case VM_TYPE_BOOL: return s.l != 0 ? 1 : 0;
    default: return s.l;
  }
}

double RealOf(const Source& s) {
  switch (s.type) {
    case VM_TYPE_DOUBLE: return s.d;
    case VM_TYPE_FLOAT: return s.f;  // exact: every float is a double
    case VM_TYPE_INT32:
    // An int64 beyond 2^53 may lose low digits here.
    case VM_TYPE_INT64: return double(s.l);
    case VM_TYPE_BOOL: return s.l != 0 ? 1.0 : 0.0;
    default: {
      bool failed = false;
      return VM_StringToReal(VM_Text(s.str), true, &failed);
    }
  }
}

// Numbers are true above a threshold, not when nonzero: 0.5 is false, 0.6 true and -3 false. A
// typed bool of -1 is true, because bools do test for nonzero.
bool TruthOf(const Source& s) {
  switch (s.type) {
    case VM_TYPE_DOUBLE: return s.d > 0.5;
    case VM_TYPE_FLOAT: return s.f > 0.5f;
    case VM_TYPE_INT32:
    case VM_TYPE_INT64: return s.l > 0;
    case VM_TYPE_BOOL: return s.l != 0;
    default: {
      bool failed = false;
      return VM_StringToBool(VM_Text(s.str), true, &failed);
    }
  }
}

// Writes the destination at `at`; false when the pair has no conversion.
bool Convert(const Source& s, int32_t to, uint8_t* at) {
  // Reads s and writes at `at` without releasing anything; ownership is settled by Typed. The
  // source entry may be overwritten, so s must already hold what is needed.
  switch (to) {
    case VM_TYPE_DOUBLE:
      VM_Write<double>(at, RealOf(s));
      return true;
    // A float is copied directly instead of passing through a double.
    case VM_TYPE_FLOAT: VM_Write<float>(at, s.type == VM_TYPE_FLOAT ? s.f : float(RealOf(s))); return true;
    case VM_TYPE_INT32: {
      // Floating values are narrowed straight to 32 bits. The others go through an int64 and keep
      // its low 32 bits, so 4294967297 becomes 1.
      const int32_t v = s.type == VM_TYPE_DOUBLE ? VM_Trunc32(s.d) : s.type == VM_TYPE_FLOAT ? VM_Trunc32(s.f)
                                                                                             : int32_t(uint32_t(WholeOf(s)));
      VM_Write<int32_t>(at, v);
      return true;
    }
    case VM_TYPE_INT64: VM_Write<int64_t>(at, WholeOf(s)); return true;
    case VM_TYPE_BOOL: VM_Write<int32_t>(at, TruthOf(s) ? 1 : 0); return true;
    case VM_TYPE_VARIABLE: {
      uint64_t payload = 0;
      uint32_t kind = KIND_NUMBER;
      // An int64 and a string keep their own kind in the variable. An int32 becomes a double of
      // kind number, and a bool a double 0 or 1 of kind bool, the payload the readers of that kind
      // expect.
      if (s.type == VM_TYPE_INT64) {
        payload = uint64_t(s.l);
        kind = KIND_INT64;
      } else if (s.type == VM_TYPE_STRING) {
        std::memcpy(&payload, &s.str, 8);
        kind = KIND_STRING;
      } else {
        const double real = RealOf(s);
        std::memcpy(&payload, &real, 8);
        if (s.type == VM_TYPE_BOOL) kind = KIND_BOOL;
      }
      VM_Write<uint64_t>(at, payload);
      VM_Write<uint32_t>(at + 12, kind);
      return true;
    }
    case VM_TYPE_STRING: {
      CountedString* text = nullptr;
      switch (s.type) {
        // %g keeps six significant digits, so 1234567 prints as 1.23457e+06.
        case VM_TYPE_DOUBLE: text = Printed("%g", s.d); break;
        case VM_TYPE_FLOAT: text = Printed("%g", double(s.f)); break;
        case VM_TYPE_INT32: text = Printed("%d", int32_t(s.l)); break;
        case VM_TYPE_INT64: text = Printed("%lld", static_cast<long long>(s.l)); break;
        case VM_TYPE_BOOL: text = Printed("%s", s.l != 0 ? "true" : "false"); break;
        // A string source is passed on by pointer, without a new reference.
        default: text = s.str; break;
      }
      VM_Write<CountedString*>(at, text);
      return true;
    }
    default: return false;
  }
}

uint8_t* Typed(uint32_t word, uint8_t* top, VMExec* exec) {
  const int32_t from = VM_FirstType(word);
  const int32_t to = VM_SecondType(word);
  Source s{from, 0, 0, 0, nullptr};
  bool known = true;
  switch (from) {
    case VM_TYPE_DOUBLE: s.d = VM_Read<double>(top); break;
    case VM_TYPE_FLOAT: s.f = VM_Read<float>(top); break;
    case VM_TYPE_INT32:
    case VM_TYPE_BOOL: s.l = VM_Read<int32_t>(top); break;
    case VM_TYPE_INT64: s.l = VM_Read<int64_t>(top); break;
    case VM_TYPE_STRING: s.str = VM_Read<CountedString*>(top); break;
    case VM_TYPE_VARIABLE: {
      const uint32_t kind = VM_Read<uint32_t>(top + 12);
      switch (kind) {
        case KIND_NUMBER:
        // A bool in a variable is treated as a double from here on, so as a string it gives "1",
        // where a typed bool gives "true".
        case KIND_BOOL: s.type = VM_TYPE_DOUBLE; s.d = VM_Read<double>(top); break;
        case KIND_STRING: s.type = VM_TYPE_STRING; s.str = VM_Read<CountedString*>(top); break;
        case KIND_INT32:
        case KIND_REF: s.type = VM_TYPE_INT32; s.l = VM_Read<int32_t>(top); break;
        case KIND_PTR:
        case KIND_STRUCT:
        case KIND_INT64: s.type = VM_TYPE_INT64; s.l = VM_Read<int64_t>(top); break;
        case KIND_UNDEFINED:
        case KIND_NULL:
          if (to == VM_TYPE_BOOL) {
            // s.l is still 0 from the initialization, so undefined and null become false.
            s.type = VM_TYPE_BOOL;
          } else {
            VM_Error(exec, "DoConv :1: illegal undefined/null use");
            known = false;
          }
          break;
        case KIND_ARRAY: VM_Error(exec, "DoConv :1: illegal array use"); known = false; break;
        // Leaves at once, with the entry neither converted nor released.
        case KIND_UNSET: VM_Error(exec, "DoConv :1: Could not find variable"); return top;
        default: VM_Error(exec, "DoConv :1: Malformed variable"); known = false; break;
      }
      break;
    }
    default: known = false; break;
  }
  // Nothing changes, and the reference stays where it is.
  if (from == VM_TYPE_STRING && to == VM_TYPE_STRING) return top;
  // The entry is kept aside: the result may overlap it, and its reference is released from here.
  uint8_t entry[16];
  std::memcpy(entry, top, size_t(VM_StackEntrySize(from)));
  const uint8_t* after = top + VM_StackEntrySize(from);
  // The result ends where the source ended. A double to an int32 starts at top + 4; an int32 to a
  // 16-byte variable starts at top + 4 - 16 = top - 12, below the old top.
  uint8_t* at = const_cast<uint8_t*>(after) - VM_StackEntrySize(to);
  // A string kept as a string or a variable hands its reference on; anything else is released.
  const bool keeps = known && s.type == VM_TYPE_STRING && (to == VM_TYPE_STRING || to == VM_TYPE_VARIABLE);
  // Conversion comes before the release because it may still read the string's text.
  const bool done = known && Convert(s, to, at);
  if (!keeps) VM_ReleaseEntry(entry, from);
  if (!done) {
    // Released already: a raise must not release the operand's place again.
    if (!keeps && from == VM_TYPE_VARIABLE) VM_Write<uint32_t>(top + 12, KIND_UNDEFINED);
    if (!keeps && from == VM_TYPE_STRING) VM_Write<CountedString*>(top, nullptr);
    // A variable kind that was refused has already been reported; this covers a known source whose
    // destination has no conversion.
    if (known) VM_Error(exec, "DoConv :: Execution Error");
    // A defined value where the run may still look (errors silenced).
    const int32_t width = VM_StackEntrySize(to);
    if (width > 0) std::memset(at, 0, size_t(width));
    // The kind is set after the clearing, so the entry reads as undefined.
    if (to == VM_TYPE_VARIABLE) VM_Write<uint32_t>(at + 12, KIND_UNDEFINED);
  }
  return at;
}

}  // namespace

uint8_t* VM_DoConv(uint32_t word, uint8_t* top, const uint8_t*, VMExec* exec) {
  const int32_t mode = VM_Mode(word);
  // With both low bits clear the conversion is typed. Otherwise bit 0 asks for a bool and takes
  // precedence, so mode 3 gives a bool and mode 2 a number.
  if ((mode & 3) == 0) return Typed(word, top, exec);
  RValue value;
  RValue_InitUnset(&value);
  const uint8_t* end = VM_LoadOperand(top, VM_FirstType(word), &value);
  if ((value.kind & RVALUE_KIND_MASK) == KIND_UNSET) {
    JS_ThrowReferenceError("could not find lhs variable on conv");
  } else if ((mode & 1) != 0) {
    // The truth is taken before the entry is released, since the value may refer to what the entry
    // holds.
    const bool truth = JS_ToBoolean(&value);
    VM_ReleaseEntry(top, VM_FirstType(word));
    return VM_PlaceBool(truth, end);
  } else {
    RValue number;
    RValue_InitUnset(&number);
    const int32_t status = JS_ToNumber(&number, &value, false);
    // Status 1 is reported here; every nonzero status leaves undefined as the result.
    if (status == 1) Error_ReportText("DoConv - could not convert expr to a number");
    RValue_FreeIfRef(&number);
    VM_ReleaseEntry(top, VM_FirstType(word));
    return status == 0 ? VM_PlaceReal(VM_NumberOf(&number), end) : VM_PlaceUndefined(end);
  }
  // An unset operand is still released and replaced by false or undefined, so the stack has a
  // result if the run goes on.
  VM_ReleaseEntry(top, VM_FirstType(word));
  return (mode & 1) != 0 ? VM_PlaceBool(false, end) : VM_PlaceUndefined(end);
}
