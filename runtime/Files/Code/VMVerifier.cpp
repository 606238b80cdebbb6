/*
 * Checks interpreted code by running it over kinds of stack entries instead of values, starting at
 * offset 0 with an empty stack. Step applies one instruction to a copy of the entries stored for
 * it, and Deliver hands the outcome to each successor, storing it on the first arrival and
 * comparing it on later ones. Run repeats this until no instruction is waiting or a rule is
 * broken, and the fault's text lands in the caller's buffer. Shape queries run the same check
 * first and then read the stored entries. One global switch turns both off.
 */
#include "runtime/Files/Code/VMVerifier.h"

#include <cstdarg>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <vector>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/VMBuffer.h"
#include "runtime/Files/Code/VMHandlers.h"
#include "runtime/Files/Code/VMInstruction.h"
#include "runtime/Files/Code/VM_Exec.h"

namespace {

// Read by both entry points below; VMVerifierOff clears it for a scope.
bool g_VerifierOn = true;

// Step compares the result of VM_Operation with these numbers, so they have to stay in step with
// the instruction encoding. An operation without a name here falls to Step's default case.
enum Operation : int32_t {
  kPush = 0, kPushLocal = 1, kPushGlobal = 2, kPushBuiltin = 3, kPushI = 4, kPop = 5, kDup = 6, kConv = 7,
  kMul = 8, kDiv = 9, kRem = 10, kMod = 11, kAdd = 12, kSub = 13, kAnd = 14, kOr = 15, kXor = 16, kNeg = 17,
  kNot = 18, kShl = 19, kShr = 20, kSet = 21, kB = 22, kBT = 23, kBF = 24, kCall = 25, kPushEnv = 26,
  kPopEnv = 27, kRet = 28, kExit = 29,
};

// kNone stands for a type that occupies no entry. The order matters, as the kinds index kKindNames
// and the sizes in BytesOf.
enum Kind : uint8_t { kNone, kNum4, kNum8, kText, kValue, kWith };
// ShapeAt passes these numbers out unconverted, so they must equal the public entry kinds.
static_assert(int(kValue) == int(VM_ENTRY_VALUE) && int(kWith) == int(VM_ENTRY_WITH) && int(kNum4) == int(VM_ENTRY_NUM4) &&
              int(kNum8) == int(VM_ENTRY_NUM8) && int(kText) == int(VM_ENTRY_TEXT));
constexpr const char* kKindNames[] = {"no", "4-byte number", "8-byte number", "string", "value", "with-statement"};

// One stack entry; `known` marks an int32 constant (pushed as one, or a value converted from one),
// which the try and with-statement forms need to be told.
struct Entry {
  uint8_t kind;
  bool known;
  int32_t value;
  // Constants are left out on purpose: two paths that differ only in a constant still bring the
  // same entries and may meet.
  bool operator==(const Entry& o) const { return kind == o.kind; }
};
using State = std::vector<Entry>;  // bottom first

constexpr size_t kMaxDepth = 4096;           // entries one path may hold
constexpr size_t kStateBudget = size_t(1) << 22;  // entries kept over all instructions of a record
// The type byte of a popenv that closes its with-statement without branching back.
constexpr int32_t kPopEnvLeave = 0xF0;
// The call id whose script comes from the stack, so that the call needs at least one argument.
constexpr int32_t kScriptOnStack = 499999;
constexpr int32_t kRotateForm = 15;

// Only the low four bits name the type. PopType and Push treat a kNone result as nothing to do,
// not as a fault.
Kind KindOf(int32_t type) {
  switch (type & 0xF) {
    case VM_TYPE_DOUBLE:
    case VM_TYPE_INT64: return kNum8;
    case VM_TYPE_FLOAT:
    case VM_TYPE_INT32:
    case VM_TYPE_BOOL: return kNum4;
    case VM_TYPE_VARIABLE: return kValue;
    case VM_TYPE_STRING: return kText;
    default: return kNone;
  }
}

// The -1 of a with-statement record is not a size: Cover refuses such a record first, and EndsWell
// counts it as 16 bytes itself.
int32_t BytesOf(uint8_t kind) {
  constexpr int32_t kBytes[] = {0, 4, 8, 8, 16, -1};
  return kBytes[kind];
}

// The built-in test comes first, so the function entry is read only for an id that has one.
bool IsTryHook(int32_t id) {
  return Function_IsBuiltin(id) && std::strcmp(Function_Entry(id).name, "@@try_hook@@") == 0;
}

// The kind an operator leaves (ops 8-16, 19-21), from its mode and operand types.
Kind OperatorResult(int32_t op, uint32_t word) {
  const int32_t mode = VM_Mode(word);
  const int32_t right = VM_FirstType(word);
  const int32_t left = VM_SecondType(word);
  bool generic = false;
  switch (op) {
    // A comparison leaves a 4-byte truth value whatever its mode and operands.
    case kSet: return kNum4;
    case kAdd: generic = mode == 1 || mode == 2; break;
    case kSub:
    case kMul:
    case kDiv:
    case kMod: generic = mode == 1; break;
    case kRem: break;
    default: generic = mode != 0; break;  // and, or, xor, shifts
  }
  // A generic mode or a value on either side gives a whole value; only what remains is judged by
  // operand width.
  if (generic || right == VM_TYPE_VARIABLE || left == VM_TYPE_VARIABLE) return kValue;
  if (op == kAdd && left == VM_TYPE_STRING && right == VM_TYPE_STRING) return kText;
  if (op == kMul && right == VM_TYPE_STRING) return kText;
  // The typed path widens to 8 bytes when a side is a double or an int64 (a text read as a real
  // counting as a double); 4-byte sides give 4 bytes.
  const bool textIsReal = op != kAdd && op != kMul;
  const auto wide = [&](int32_t t) {
    return t == VM_TYPE_DOUBLE || t == VM_TYPE_INT64 || (textIsReal && t == VM_TYPE_STRING);
  };
  // An int32 plus a double gives 8 bytes, an int32 plus a bool 4, and a string divided by an int32
  // 8, as the text is read as a double.
  return wide(left) || wide(right) ? kNum8 : kNum4;
}

// One check of one buffer. It keeps references to the buffer, the index table and the text
// storage, so these must outlive it. `states_` and `seen_` are numbered by instruction, with
// `index_` turning a word's position into that number.
class Checker {
 public:
  Checker(const VMBuffer& b, const int32_t* index, char* text, size_t size)
      : b_(b), index_(index), text_(text), size_(size) {
    int32_t count = 0;
    // A first pass only counts instructions, to size the tables. `index_` must number the same
    // instructions, or it would lead outside them.
    for (int32_t off = 0; off < b.codeSize; ++count) off += VM_InstructionSize(VM_Read<uint32_t>(b.codeWords + off));
    states_.resize(size_t(count));
    seen_.assign(size_t(count), 0);
  }

  // The shape at `off` once Run has checked the code (see VM_StackShapeAt).
  bool ShapeAt(int32_t off, VMStackShape* shape) {
    shape->kinds.clear();
    // The end of the code is no instruction but has a shape when some path reached it and all that
    // did brought the same kinds. Nothing is executed there, so every entry counts as kept.
    if (off == b_.codeSize) {
      if (ends_ != 1) return false;
      for (const Entry& e : end_) shape->kinds.push_back(e.kind);
      shape->kept = end_.size();
      return true;
    }
    // Refuses an offset outside the code, inside an operand or never reached by a path, since none
    // of these has stored entries.
    if (off < 0 || off > b_.codeSize - 4 || off % 4 != 0 || index_[off / 4] < 0 || !seen_[size_t(index_[off / 4])]) {
      return false;
    }
    const State before = states_[size_t(index_[off / 4])];
    for (const Entry& e : before) shape->kinds.push_back(e.kind);
    // Starting from the full depth, the step lowers this to the entries it leaves untouched: with
    // three entries, an add takes two and pushes one, so one is kept.
    low_ = before.size();
    if (!Step(off)) return false;
    shape->kept = low_;
    return true;
  }

  const char* Run(int32_t* at) {
    // Empty code passes at once. Otherwise offset 0 receives an empty stack, which puts the first
    // instruction on the work list.
    if (b_.codeSize > 0 && !Deliver(0, State{})) {
      *at = 0;
      return fault_;
    }
    // The loop ends because an instruction is queued on its first arrival and again only when a
    // stored constant is forgotten, which happens at most once for each stored entry.
    while (!work_.empty()) {
      const int32_t off = work_.back();
      work_.pop_back();
      // A fault found while delivering to a successor is thus reported at the instruction that
      // leads there.
      at_ = off;
      if (!Step(off)) {
        *at = at_;
        return fault_;
      }
    }
    return nullptr;
  }

 private:
  // The false result lets a caller fail with a single return. A message longer than the buffer is
  // cut, still with its terminating zero.
  bool Fail(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(text_, size_, format, args);
    va_end(args);
    fault_ = text_;
    return false;
  }

  bool Pop(Kind want) {
    if (s_.empty()) return Fail("it takes a %s entry below its function's frame", kKindNames[want]);
    const Entry& top = s_.back();
    if (top.kind != want) return Fail("it reads a %s entry where a %s entry lies", kKindNames[want], kKindNames[top.kind]);
    // Kept for Top, which puts the entry back with its constant, and for PopKeep, which hands it
    // out.
    last_ = top;
    s_.pop_back();
    Lowered(s_.size());
    return true;
  }
  void Lowered(size_t depth) { low_ = std::min(low_, depth); }
  bool PopType(int32_t type) {
    const Kind kind = KindOf(type);
    // A type without an entry succeeds and takes nothing.
    return kind == kNone || Pop(kind);
  }
  // The top entry, which must be of `want`, stays.
  bool Top(Kind want) {
    // Popping and pushing back checks the kind and also counts the entry as touched in `low_`,
    // which a mere look would not do.
    if (!Pop(want)) return false;
    s_.push_back(last_);
    return true;
  }
  bool Push(Kind kind, bool known = false, int32_t value = 0) {
    if (kind == kNone) return true;
    if (s_.size() >= kMaxDepth) return Fail("its stack grows past %zu entries", kMaxDepth);
    s_.push_back(Entry{kind, known, value});
    return true;
  }
  bool PopKeep(Kind want, Entry* taken) {
    if (!Pop(want)) return false;
    *taken = last_;
    return true;
  }

  // How many top entries make up exactly `bytes` (none may be a with-statement record).
  bool Cover(int64_t bytes, size_t* count) {
    // Counts down from the top without changing the stack; the caller removes or copies the
    // entries. Two 4-byte numbers over a value cover 24 bytes with three entries, while 12 bytes
    // would end inside the value and fail.
    int64_t sum = 0;
    size_t n = 0;
    while (sum < bytes) {
      if (n == s_.size()) return Fail("it takes %lld bytes of entries, %lld there", static_cast<long long>(bytes),
                                      static_cast<long long>(sum));
      const Entry& e = s_[s_.size() - 1 - n];
      if (e.kind == kWith) return Fail("it moves bytes of a with-statement record");
      sum += BytesOf(e.kind);
      ++n;
    }
    if (sum != bytes) return Fail("it moves %lld bytes, which split an entry", static_cast<long long>(bytes));
    *count = n;
    return true;
  }

  // What the run hands back when the code ends at the entry frame: the top 16 bytes as a value.
  bool EndsWell(const State& st) {
    if (st.empty() || st.back().kind == kValue) return true;
    int64_t bytes = 0;
    for (const Entry& e : st) bytes += e.kind == kWith ? 16 : BytesOf(e.kind);
    // With fewer than 16 bytes on the stack there is no whole value to misread, so a lone 8-byte
    // number passes. The same number on top of a value makes 24 bytes and fails.
    if (bytes < 16) return true;
    return Fail("the code ends with a %s entry on top, which cannot be handed back as a value",
                kKindNames[st.back().kind]);
  }

  bool Deliver(int64_t target, const State& st) {
    // A target is either the code's end or the start of an instruction. The end has no slot in
    // `states_`, so its entries are kept in `end_`.
    if (target == b_.codeSize) {
      if (ends_ == 0) end_ = st;
      // Once two paths have differed the mark stays at 2, and ShapeAt then gives no shape for the
      // end. That alone is not a fault.
      if (ends_ < 2 && (ends_ == 0 || end_ == st)) ends_ = 1;
      else ends_ = 2;  // paths end with different entries
      return EndsWell(st);
    }
    const int32_t n = index_[target / 4];
    State& stored = states_[size_t(n)];
    if (!seen_[size_t(n)]) {
      kept_ += st.size();
      // Bounds the memory of the whole check, as each reached instruction stores its own copy of
      // the stack.
      if (kept_ > kStateBudget) return Fail("its code is too large to check");
      seen_[size_t(n)] = 1;
      stored = st;
      work_.push_back(int32_t(target));
      return true;
    }
    if (stored.size() != st.size() || !std::equal(stored.begin(), stored.end(), st.begin())) {
      return Fail("the paths that meet at offset %lld bring different entries", static_cast<long long>(target));
    }
    // Constants that differ between the paths are forgotten, and the code from there checked again.
    bool changed = false;
    for (size_t i = 0; i < st.size(); ++i) {
      // A constant only ever goes from known to unknown: if one path brings 1 and another 2, the
      // entry is unknown from here on, and later arrivals cannot restore it.
      if (stored[i].known && (!st[i].known || st[i].value != stored[i].value)) {
        stored[i].known = false;
        changed = true;
      }
    }
    if (changed) work_.push_back(int32_t(target));
    return true;
  }

  // The entries a variable reference takes: an array index, the instance, and the target values
  // of the stack-top and keyed scopes. A scope taken from the stack is refused at run time when it
  // names one of those two.
  bool VarRef(uint32_t word, const uint8_t* operand, bool forPop) {
    const int32_t scope = VM_Immediate(word);
    if (VM_HasOperand(word)) {
      const uint32_t bits = VM_Read<uint32_t>(operand);
      const bool noIndex = (bits & VM_REF_NO_INDEX) != 0;
      const bool make = (bits & VM_REF_MAKE_ARRAY) != 0;
      // The index lies on top and goes first. A read that makes the array takes a 4-byte entry
      // even when the reference has no index; a store does not.
      if ((!noIndex || (!forPop && make)) && !Pop(kNum4)) return false;
      // The scope itself is on the stack here. As its value is not looked at, no target value is
      // taken for it.
      if ((bits & VM_REF_SCOPE_IN_WORD) == 0) return Pop(kNum4);
      if ((bits & VM_REF_INSTANCE_ID) != 0) return true;
    }
    // With the scope in the instruction, the stack-top scope takes one target value and the keyed
    // scope two.
    if (scope == VM_SCOPE_STACKTOP) return Pop(kValue);
    if (scope == VM_SCOPE_KEYED) return Pop(kValue) && Pop(kValue);
    return true;
  }

  bool PushInstr(uint32_t word, const uint8_t* operand) {
    const int32_t type = VM_FirstType(word);
    switch (type) {
      case VM_TYPE_DOUBLE:
      case VM_TYPE_INT64: return Push(kNum8);
      // Only an int32 that carries its operand is a known constant; without one, the entry has the
      // right size but no known number.
      case VM_TYPE_INT32: return Push(kNum4, VM_HasOperand(word), VM_HasOperand(word) ? VM_Read<int32_t>(operand) : 0);
      case VM_TYPE_FLOAT:
      case VM_TYPE_BOOL: return Push(kNum4);
      case VM_TYPE_VARIABLE: return VarRef(word, operand, false) && Push(kValue);
      case VM_TYPE_STRING:
      case VM_TYPE_DEBUG_STRING: return Push(kText);
      // The number sits in the instruction word itself and is pushed as a 4-byte entry, so it is
      // known.
      case VM_TYPE_INT16: return Push(kNum4, true, VM_Immediate(word));
      default: return true;
    }
  }

  // The value a pop stores: the types the store takes.
  bool PopValue(int32_t type, bool valueLast) {
    switch (type) {
      case VM_TYPE_DOUBLE:
      case VM_TYPE_INT32:
      case VM_TYPE_INT64:
      case VM_TYPE_BOOL:
      case VM_TYPE_VARIABLE:
      case VM_TYPE_STRING: return PopType(type);
      case VM_TYPE_DELETE:
        if (valueLast) return Push(kValue);  // the answer of the delete
        break;
      case VM_TYPE_UNDEFINED:
        if (valueLast) return true;
        break;
      default: break;
    }
    // A float arrives here too, having no case above, and so do delete and undefined when the
    // value is on top of the reference.
    return Fail("it stores a value of type %d", type);
  }

  bool Rotate(uint32_t word, bool* stops) {
    const int32_t width = VM_StackEntrySize(VM_SecondType(word));
    // Both counts are signed bytes in units of 4 bytes. With 0x0004 and an int32 width, the 4-byte
    // top entry moves below the 16 bytes under it; 0x0400 with no width drops 16 bytes.
    const int32_t moved = int32_t(int8_t(word & 0xFF)) * 4;
    const int32_t advance = int32_t(int8_t(word >> 8 & 0xFF)) * 4;
    if (moved < 0 || advance < -VM_STACK_HEADROOM) {
      *stops = true;  // refused at run time as malformed
      return true;
    }
    if (advance < 0) return Fail("it moves the stack top above its entries");
    if (width > 0) {
      size_t one = 0, below = 0;
      if (!Cover(width, &one)) return false;
      if (one != 1) return Fail("it rotates %d bytes, which are not one entry", width);
      // The entry is lifted off, the entries it passes are measured without it, and it is put back
      // beneath them. `low_` goes down to what lies below them all, since each has changed place.
      const Entry top = s_.back();
      s_.pop_back();
      if (!Cover(moved, &below)) return false;
      Lowered(s_.size() - below);
      s_.insert(s_.end() - ptrdiff_t(below), top);
    }
    size_t dropped = 0;
    if (advance > 0) {
      if (!Cover(advance, &dropped)) return false;
      s_.resize(s_.size() - dropped);
      Lowered(s_.size());
    }
    return true;
  }

  bool Duplicate(uint32_t word) {
    const int32_t type = VM_TypeByte(word);
    if ((word & 0x8000) != 0) {  // swap
      const int32_t unit = type == VM_TYPE_INT32 ? 4 : type == VM_TYPE_VARIABLE ? 16 : 0;
      if (unit == 0) return true;
      // The low 11 bits count the upper group and the next four the lower one. For values, 0x8801
      // gives one and one, so the two top values change places.
      const int64_t a = int64_t(word & 0x7FF) * unit;
      const int64_t bBytes = int64_t(word >> 11 & 0xF) * unit;
      size_t na = 0, nb = 0;
      if (!Cover(a, &na)) return false;
      // The upper group is copied before it is cut off, then inserted below the lower group.
      const State upper(s_.end() - ptrdiff_t(na), s_.end());
      s_.resize(s_.size() - na);
      if (!Cover(bBytes, &nb)) return false;
      Lowered(s_.size() - nb);
      s_.insert(s_.end() - ptrdiff_t(nb), upper.begin(), upper.end());
      return true;
    }
    if (type > VM_TYPE_STRING) return true;
    // The count is stored less one: 0 copies one entry's worth and 1 copies two. For int32, a
    // count of 1 means 8 bytes, which may be two 4-byte numbers or one 8-byte number.
    const int64_t bytes = (int64_t(word & 0x7FFF) + 1) * VM_StackEntrySize(type);
    size_t n = 0;
    if (!Cover(bytes, &n)) return false;
    const Kind whole = type == VM_TYPE_VARIABLE ? kValue : type == VM_TYPE_STRING ? kText : kNone;
    for (size_t i = s_.size() - n; i < s_.size(); ++i) {
      const uint8_t kind = s_[i].kind;
      // A value or a string is copied with its reference; raw bytes may hold neither.
      if (whole != kNone ? kind != whole : (kind == kText || kind == kValue)) {
        return Fail("it duplicates a %s entry as type %d", kKindNames[kind], type);
      }
    }
    if (s_.size() + n > kMaxDepth) return Fail("its stack grows past %zu entries", kMaxDepth);
    // Copied out first, because a vector may not insert a range of its own elements. The originals
    // stay in place, so `low_` is not lowered.
    const State copy(s_.end() - ptrdiff_t(n), s_.end());
    s_.insert(s_.end(), copy.begin(), copy.end());
    return true;
  }

  bool Convert(uint32_t word) {
    const int32_t mode = VM_Mode(word);
    const int32_t from = VM_FirstType(word);
    const int32_t to = VM_SecondType(word);
    Entry taken{kNone, false, 0};
    if (KindOf(from) != kNone && !PopKeep(KindOf(from), &taken)) return false;
    if ((mode & 3) == 0) {
      // A constant survives from int32 to a value and back to int32. Try positions need this: a
      // pushed 40 converted to a value is still known as 40 when the hook's arguments are read.
      const bool keeps = taken.known && from == VM_TYPE_INT32 && (to == VM_TYPE_INT32 || to == VM_TYPE_VARIABLE);
      const bool fromValue = taken.known && from == VM_TYPE_VARIABLE && to == VM_TYPE_INT32;
      return Push(KindOf(to), keeps || fromValue, taken.value);
    }
    // Outside the plain mode the second type does not matter: the low mode bit decides between a
    // 4-byte result and a value.
    return Push((mode & 1) != 0 ? kNum4 : kValue);
  }

  bool Unary(int32_t op, uint32_t word) {
    const int32_t mode = VM_Mode(word);
    const int32_t type = VM_FirstType(word);
    // Follows the generic paths of VM_DoNeg and VM_DoNot: only the logical not leaves a 4-byte
    // bool, the rest leave a value.
    if (mode == 1 || mode == 2) return PopType(type) && Push(op == kNot && mode == 1 ? kNum4 : kValue);
    switch (type) {
      // The typed handlers replace an 8-byte string entry by a 16-byte real value, so the kind
      // changes here.
      case VM_TYPE_STRING: return Pop(kText) && Push(kValue);
      default: {
        const Kind kind = KindOf(type);
        if (kind == kNone) return true;
        if (!Pop(kind)) return false;
        return Push(kind);  // the result takes the operand's place and kind
      }
    }
  }

  bool Call(uint32_t word, const uint8_t* operand, bool* stops) {
    const int32_t argc = int32_t(word & 0xFFFF);
    const int32_t form = VM_FirstType(word);
    if (form == VM_TYPE_VARIABLE) {
      // This form takes two values besides its arguments: with argc 3, five values go and one
      // comes back.
      for (int32_t i = 0; i < argc + 2; ++i) {
        if (!Pop(kValue)) return false;
      }
      return Push(kValue);
    }
    if (form != VM_TYPE_INT32 || !VM_HasOperand(word)) {
      *stops = true;  // refused at run time
      return true;
    }
    const int32_t id = VM_Read<int32_t>(operand);
    if (id == kScriptOnStack && argc < 1) {
      *stops = true;
      return true;
    }
    // The first two arguments taken are remembered, topmost first, as EnterTry needs their
    // constants.
    Entry args[2] = {};
    for (int32_t i = 0; i < argc; ++i) {
      Entry taken{};
      if (!PopKeep(kValue, &taken)) return false;
      if (i < 2) args[i] = taken;
    }
    // Runs after the arguments are gone and before the result is pushed, so that `s_` is the stack
    // the handlers resume on.
    if (argc == 2 && IsTryHook(id) && !EnterTry(args)) return false;
    return Push(kValue);
  }

  // The try handlers resume with the stack as it was before the hook's two arguments and the
  // thrown value on top.
  bool EnterTry(const Entry args[2]) {
    if (!args[0].known || !args[1].known) return Fail("it enters a try block whose handler positions are not constants");
    State handler = s_;
    handler.push_back(Entry{kValue, false, 0});
    for (int32_t i = 0; i < 2; ++i) {
      const int32_t pos = args[i].value;
      // -1 means that this handler is absent. Any other position has to start an instruction, the
      // same demand VM_PushTryRecord makes at run time.
      if (pos == -1) continue;
      if (pos < 0 || pos >= b_.codeSize || pos % 4 != 0 || index_[pos / 4] < 0) {
        return Fail("it enters a try block whose handler at %d is not an instruction of the code", pos);
      }
      if (!Deliver(pos, handler)) return false;
    }
    return true;
  }

  bool PushEnv(uint32_t word, int32_t next, int64_t target) {
    if ((word & 0x800000u) != 0) {  // the struct form: the value itself, no branch
      return Pop(kValue) && Push(kWith) && Deliver(next, s_);
    }
    Entry scope{};
    if (!PopKeep(kNum4, &scope)) return false;
    // The scope has to be known, because it decides whether a target value lies beneath it and so
    // how deep the stack is.
    if (!scope.known) return Fail("its with-statement target is not a constant");
    if (scope.value == VM_SCOPE_STACKTOP && !Pop(kValue)) return false;
    // The body and the branch target both receive the open record, so a popenv at the target finds
    // it on top.
    return Push(kWith) && Deliver(next, s_) && Deliver(target, s_);
  }

  bool PopEnv(uint32_t word, int32_t next, int64_t target) {
    if (s_.empty() || s_.back().kind != kWith) return Fail("it closes a with-statement that is not open here");
    // The way back to the body keeps the record for the next round; only the way onward is without
    // it. The leaving form has no way back.
    if (VM_TypeByte(word) != kPopEnvLeave && !Deliver(target, s_)) return false;
    s_.pop_back();
    return Deliver(next, s_);
  }

  bool Break(uint32_t word, bool* stops) {
    // The low 16 bits are a signed code, so 0xFFFF selects case -1.
    switch (int16_t(word & 0xFFFF)) {
      case -1: return Top(kNum4);                                   // chkindex
      case -2:                                                      // pushaf
      case -4: return Pop(kNum4) && Top(kValue);                    // pushac
      case -3: return Pop(kNum4) && Pop(kValue) && Pop(kValue);     // popaf
      case -5: return Pop(kNum4);                                   // setowner
      case -6: return Push(kNum4);                                  // isstaticok
      case -7:
      case -8:
      case -9: return true;
      case -10: return Top(kValue) && Push(kNum4);                  // isnullval
      default: *stops = true; return true;                          // refused at run time
    }
  }

  bool Step(int32_t off) {
    // Works on a copy, so the stored entries stay those before the instruction and it can be
    // stepped again.
    s_ = states_[size_t(index_[off / 4])];
    const uint32_t word = VM_Read<uint32_t>(b_.codeWords + off);
    const uint8_t* operand = b_.codeWords + off + 4;
    const int32_t next = off + VM_InstructionSize(word);
    // Set for forms the interpreter refuses when it gets there: the path ends without a fault, and
    // the code behind it is checked only if another path leads there.
    bool stops = false;
    bool ok = true;
    if (VM_IsBreak(word)) {
      ok = Break(word, &stops);
    } else {
      const int32_t op = VM_Operation(word);
      switch (op) {
        case kPush: ok = PushInstr(word, operand); break;
        case kPushLocal:
        case kPushGlobal:
        case kPushBuiltin: ok = Push(kValue); break;
        case kPushI: ok = Push(kNum4, true, VM_Immediate(word)); break;
        case kPop:
          switch (VM_FirstType(word)) {
            // The first type tells which lies on top: for int32 the value above the reference's
            // entries, for a variable the reference's entries above the value.
            case VM_TYPE_INT32: ok = PopValue(VM_SecondType(word), false) && VarRef(word, operand, true); break;
            case VM_TYPE_VARIABLE: ok = VarRef(word, operand, true) && PopValue(VM_SecondType(word), true); break;
            case kRotateForm: ok = Rotate(word, &stops); break;
            default: stops = true; break;  // refused at run time
          }
          break;
        case kDup: ok = Duplicate(word); break;
        case kConv: ok = Convert(word); break;
        case kMul: case kDiv: case kRem: case kMod: case kAdd: case kSub: case kAnd: case kOr: case kXor:
        case kShl: case kShr: case kSet:
          // The right operand is on top and is described by the first type, so it is taken before
          // the left one.
          ok = PopType(VM_FirstType(word)) && PopType(VM_SecondType(word)) && Push(OperatorResult(op, word));
          break;
        case kNeg:
        case kNot: ok = Unary(op, word); break;
        case kB: return Deliver(VM_BranchTarget(off, word), s_);
        case kBT:
        // The condition is taken before either way, so both successors see the same stack.
        case kBF: return Pop(kNum4) && Deliver(next, s_) && Deliver(VM_BranchTarget(off, word), s_);
        case kCall: ok = Call(word, operand, &stops); break;
        case kPushEnv: return PushEnv(word, next, VM_BranchTarget(off, word));
        case kPopEnv: return PopEnv(word, next, VM_BranchTarget(off, word));
        case kRet: {
          const int32_t type = VM_TypeByte(word);
          // A return delivers to no successor. This form needs a value on top, while the int16
          // form obeys the rule for running off the end.
          if (type == VM_TYPE_VARIABLE) return Top(kValue);
          if (type == VM_TYPE_INT16) return EndsWell(s_);
          return Fail("it returns a %s entry, which its caller cannot take as a value",
                      KindOf(type) != kNone ? kKindNames[KindOf(type)] : "type-less");
        }
        case kExit: return EndsWell(s_);
        default: ok = PopType(VM_FirstType(word)); break;  // popz
      }
    }
    if (!ok) return false;
    if (stops) return true;
    return Deliver(next, s_);
  }

  const VMBuffer& b_;
  // One number for each 4-byte word: the instruction's number, or a negative one where no
  // instruction starts.
  const int32_t* index_;
  char* text_;
  size_t size_;
  std::vector<State> states_;
  std::vector<uint8_t> seen_;
  // Offsets still to be stepped, taken last in, first out; an offset may be listed twice, which
  // costs only a repeated step.
  std::vector<int32_t> work_;
  size_t kept_ = 0;
  const char* fault_ = nullptr;
  int32_t at_ = 0;
  State s_;
  Entry last_{};
  size_t low_ = 0;  // the fewest entries an instruction's step left
  State end_;       // the entries the first path to the code's end brings
  int ends_ = 0;    // 0 none reached the end, 1 all alike, 2 they differ
};

}  // namespace

// Null means that no fault was found or that checking is off. On a fault the result is `text`
// itself, and only then is `*at` written.
const char* VM_VerifyStack(const VMBuffer& buffer, const int32_t* index, int32_t* at, char* text, size_t size) {
  if (!g_VerifierOn) return nullptr;
  Checker checker(buffer, index, text, size);
  return checker.Run(at);
}

bool VM_StackShapeAt(const VMBuffer& buffer, int32_t offset, VMStackShape* shape) {
  if (!g_VerifierOn || buffer.indexTable == nullptr) return false;
  char text[160];
  int32_t at = 0;
  Checker checker(buffer, buffer.indexTable, text, sizeof text);
  // The run must succeed before the shape is read, as it fills the stored entries. Each query
  // repeats the whole check, and its fault text stays in the local buffer.
  return checker.Run(&at) == nullptr && checker.ShapeAt(offset, shape);
}

bool VM_StackVerifierOn() { return g_VerifierOn; }

// The earlier setting is saved rather than assumed on, so nested scopes restore correctly when
// they end in reverse order.
VMVerifierOff::VMVerifierOff() : saved_(g_VerifierOn) { g_VerifierOn = false; }
VMVerifierOff::~VMVerifierOff() { g_VerifierOn = saved_; }
