// The thin layer that compiled game code is written in, so that a game function reads close to
// the script it stands for:
//
//   KV_GLOBAL(gold);
//   KV_VARIABLE(hp);
//   KV_FUNCTION(string_length);
//
//   KV_SCRIPT(add_gold) {               // function add_gold(amount)
//     ksl.global[v_gold] += args[0];    //   global.gold += amount;
//     return ksl.global[v_gold];        //   return global.gold;
//   }
//
//   KV_OBJECT_EVENT(obj_player, Step, 0) {
//     ksl.self[v_hp] -= 1;
//     if (ksl.self[v_hp] <= 0) ksl.Call(add_gold_script, 5);
//   }
//
// Variables are reached by the slot ids their name records received at start-up (v_<name>),
// built-ins by their ids (f_<name>), scripts by direct calls of their functions. Each source file
// registers its functions and name records itself (KV_SCRIPT, KV_OBJECT_EVENT, KV_VARIABLE ...).
//
// Invariants: a Value owns one reference of what it holds; copies share, destruction releases.
// No out-of-line path takes a Value's or a Member's address: they take and give the 16 bytes by
// value (two registers each way), so that a slow path taken now and then does not make a loop's
// values and members live in memory. A value is still written whole (one 16-byte store), so that
// whole reads of it (a call's arguments, a member's cell) take their bytes from that write.
// Every compiled function runs inside a Context, which gives it its own copy-on-write owner token
// for its lifetime and restores the caller's, and links its stack-trace frame until it returns or
// unwinds.
#pragma once
#include <cmath>
#include <cstdint>
#include <utility>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/ArrayAccess.h"
#include "runtime/Files/Code/GCContextStack.h"
#include "runtime/Files/Code/CallLog.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CodeMain.h"
#include "runtime/Files/Code/CodeVariableBuiltIn.h"
#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ScriptException.h"
#include "runtime/Files/Code/SharedStrings.h"
#include "runtime/Files/Code/StackTrace.h"
#include "runtime/Files/Code/ValueOperators.h"
#include "runtime/Files/Code/ValueParse.h"
#include "runtime/Files/Code/VariableAccess.h"
#include "runtime/Files/Code/VariableStoreInPlace.h"
#include "runtime/Files/Code/WithIterator.h"
#include "runtime/Files/Code/RollbackLock.h"
#include "runtime/Files/Code/KSLRuntime.h"
#include "runtime/Files/Code/MemberCellHint.h"

namespace ksl {

// --- Values ---------------------------------------------------------------------------------------

class Value {
 public:
  Value() { Init(KIND_UNDEFINED); }
  // Numbers, truths and texts convert implicitly, as they do in the scripts.
  Value(double number) { RValue_StoreWholeReal(&value_, number, KIND_NUMBER); }
  Value(int number) : Value(static_cast<double>(number)) {}
  Value(bool truth) {
    value_.flags = 0;
    RValue_FromBool(&value_, truth ? 1 : 0);
  }
  // A text the program keeps as a constant (a literal) is one string shared by every such value.
  Value(const char* text) {
    value_.flags = 0;
    RValue_InitConstantText(&value_, text);
  }
  // A copy of a value held elsewhere.
  // A value that holds no reference is one whole copy in line; a reference is shared out of line.
  explicit Value(const RValue* source) {
    if (RValue_IsRefKind(source->kind)) [[unlikely]] {
      value_ = SharedCopy(source);
    } else {
      RValue_CopyWhole(&value_, source);
    }
  }
  Value(const Value& other) : Value(&other.value_) {}
  Value(Value&& other) noexcept {
    RValue_CopyWhole(&value_, &other.value_);
    other.Init(KIND_UNDEFINED);
  }
  // A value that takes over bits and the reference they hold (an out-of-line path's answer).
  static Value Adopt(const RValue& bits) {
    Value value;
    RValue_CopyWhole(&value.value_, &bits);
    return value;
  }
  // Only a reference has anything to give back (out of line).
  ~Value() {
    if (RValue_IsRefKind(value_.kind)) [[unlikely]] Release(value_);
  }
  Value& operator=(const Value& other) {
    if (!RValue_IsRefKind(value_.kind) && !RValue_IsRefKind(other.value_.kind)) {
      RValue_CopyWhole(&value_, &other.value_);
    } else if (this != &other) [[unlikely]] {
      value_ = Assigned(value_, &other.value_);
    }
    return *this;
  }
  Value& operator=(Value&& other) noexcept {
    if (this != &other) {
      if (RValue_IsRefKind(value_.kind)) [[unlikely]] Release(value_);
      RValue_CopyWhole(&value_, &other.value_);
      other.Init(KIND_UNDEFINED);
    }
    return *this;
  }

  RValue* Raw() { return &value_; }
  const RValue* Raw() const { return &value_; }
  uint32_t Kind() const { return RValue_Kind(&value_); }
  double Real() const { return IsNumber() ? value_.real : RealOf(value_); }
  // A plain number or truth converts in line, as the conversions convert it (an Int out of range
  // or NaN goes to the conversion); every other kind goes to the conversions.
  int32_t Int() const {
    if (IsNumberOrTruth() && value_.real > -2147483649.0 && value_.real < 2147483648.0) {
      return static_cast<int32_t>(value_.real);
    }
    return IntOf(value_);
  }
  bool Truth() const { return IsNumberOrTruth() ? value_.real > 0.5 : TruthOf(value_); }
  const char* Text() const { return RValue_AsStringOrEmpty(&value_); }
  KVObjectBase* Object() const { return RValue_AsObject(&value_); }
  bool IsUndefined() const { return Kind() == KIND_UNDEFINED || Kind() == KIND_UNSET; }

  Value& operator+=(const Value& right) {
    if (BothNumbers(*this, right)) {
      value_.real += right.value_.real;
    } else {
      value_ = Assigned(RValue_AddAssign, value_, right.value_);
    }
    return *this;
  }
  Value& operator-=(const Value& right) {
    if (BothNumbers(*this, right)) {
      value_.real -= right.value_.real;
    } else {
      value_ = Assigned(RValue_SubAssign, value_, right.value_);
    }
    return *this;
  }

  // Both plain numbers (the number kind is 0): the operators' inline case.
  static bool BothNumbers(const Value& a, const Value& b) {
    return ((a.value_.kind | b.value_.kind) & RVALUE_KIND_MASK) == KIND_NUMBER;
  }
  bool IsNumber() const { return (value_.kind & RVALUE_KIND_MASK) == KIND_NUMBER; }
  bool IsNumberOrTruth() const {
    const uint32_t kind = value_.kind & RVALUE_KIND_MASK;
    return kind == KIND_NUMBER || kind == KIND_BOOL;
  }
  // A number result as the general operators make it: the left operand's kind word, flags 0.
  static Value NumberLike(const Value& left, double number) {
    Value result;
    RValue_StoreWholeReal(&result.value_, number, left.value_.kind);
    return result;
  }

 private:
  void Init(uint32_t kind) { RValue_StoreWhole(&value_, 0, 0, kind); }
  [[gnu::noinline]] static RValue SharedCopy(const RValue* source) {
    RValue copy;
    RValue_CopyConstruct(&copy, source);
    return copy;
  }
  [[gnu::noinline]] static void Release(RValue held) noexcept { RValue_FreeRef(&held); }
  [[gnu::noinline]] static double RealOf(RValue held) { return RValue_ToReal(&held); }
  [[gnu::noinline]] static int32_t IntOf(RValue held) { return RValue_ToInt32(&held); }
  [[gnu::noinline]] static bool TruthOf(RValue held) { return RValue_ToBool(&held); }
  // What a value holding `held` holds after `op` (+= or -=) with `right`; an error is reported
  // before the operator changes anything.
  [[gnu::noinline]] static RValue Assigned(RValue* (*op)(RValue*, const RValue*), RValue held, RValue right) {
    op(&held, &right);
    return held;
  }
  // What a value holding `held` holds once `source` (another value) is assigned to it.
  [[gnu::noinline]] static RValue Assigned(RValue held, const RValue* source) {
    RValue_Assign(&held, source);
    return held;
  }
  RValue value_;
};
static_assert(sizeof(Value) == sizeof(RValue), "an array of Values is an array of RValues");

using BinaryOperator = RValue* (*)(RValue* result, const RValue* left, const RValue* right);
// The operator on copies of the operands' bits (their owners keep them alive for the call).
[[gnu::noinline]] inline RValue ApplyToBits(BinaryOperator op, RValue left, RValue right) {
  RValue result;
  RValue_StoreWhole(&result, 0, 0, KIND_UNDEFINED);
  op(&result, &left, &right);
  return result;
}
inline Value Apply(BinaryOperator op, const Value& left, const Value& right) {
  return Value::Adopt(ApplyToBits(op, *left.Raw(), *right.Raw()));
}
// Two plain numbers are added, subtracted and multiplied in line; every other pair goes to the
// general operators.
inline Value operator+(const Value& a, const Value& b) {
  return Value::BothNumbers(a, b) ? Value::NumberLike(a, a.Raw()->real + b.Raw()->real) : Apply(RValue_Add, a, b);
}
inline Value operator-(const Value& a, const Value& b) {
  return Value::BothNumbers(a, b) ? Value::NumberLike(a, a.Raw()->real - b.Raw()->real) : Apply(RValue_Sub, a, b);
}
inline Value operator*(const Value& a, const Value& b) {
  return Value::BothNumbers(a, b) ? Value::NumberLike(a, a.Raw()->real * b.Raw()->real) : Apply(RValue_Mul, a, b);
}
inline Value operator/(const Value& a, const Value& b) { return Apply(RValue_Div, a, b); }
inline Value operator%(const Value& a, const Value& b) { return Apply(RValue_Mod, a, b); }
// Two plain numbers whose difference is a number compare in line, by the epsilon rule of the
// general compare (RValue_CompareNumbers); every other pair goes to the general operators.
#define KSL_COMPARISON(op, general, test)                                                      \
  inline bool operator op(const Value& a, const Value& b) {                                    \
    if (Value::BothNumbers(a, b)) {                                                            \
      const double d = a.Raw()->real - b.Raw()->real;                                          \
      if (!std::isnan(d)) {                                                                    \
        const int order = std::fabs(d) <= g_CompareEpsilon ? 0 : (d < 0.0 ? -1 : 1);           \
        return test;                                                                           \
      }                                                                                        \
    }                                                                                          \
    return general(a.Raw(), b.Raw());                                                          \
  }
KSL_COMPARISON(==, RValue_Equal, order == 0)
KSL_COMPARISON(!=, RValue_NotEqual, order != 0)
KSL_COMPARISON(<, RValue_Less, order == -1)
KSL_COMPARISON(<=, RValue_LessEqual, order <= 0)
KSL_COMPARISON(>, RValue_Greater, order == 1)
KSL_COMPARISON(>=, RValue_GreaterEqual, order >= 0)
#undef KSL_COMPARISON

// --- Variables ------------------------------------------------------------------------------------

// A name record of the code: v_<name> for variables, f_<name> for functions.
using Name = CodeNameRegistration;

// A variable of one object, by slot id: reads and writes go straight to the member (built-in
// variables of instances through their getters and setters). Hits allocate nothing. A member of
// the object's map is found once and its cell remembered while the object keeps the stamp it
// wore then (MemberCellHint.h: the cells it had stay its own under the same ids).
class Member {
 public:
  Member(KVObjectBase* object, int32_t id, int32_t index = ARRAY_NO_INDEX) : place_{object, id, index} {}

  // The value; undefined when the variable was never set. An own member that holds no reference
  // is one whole copy with no call, so the usual read needs no frame of its own; a reference is
  // copied, and everything else read, out of line.
  Value Get() const {
    if (const RValue* cell = OwnCell()) [[likely]] {
      if (!RValue_IsRefKind(cell->kind) && RValue_Kind(cell) != KIND_UNSET) [[likely]] return Value(cell);
      return Value::Adopt(GetCell(place_, cell));
    }
    if (place_.index != ARRAY_NO_INDEX) return Value::Adopt(GetElement(place_));
    return Value::Adopt(GetSlow(place_));
  }
  operator Value() const { return Get(); }  // a read wherever a value is wanted

  // A value that holds no reference written over a member that holds none is one whole copy
  // (no release, no write barrier, no property setter); everything else takes the general path,
  // as does every write while a rollback session locks its managed instances.
  Member& operator=(const Value& value) {
    const RValue* source = value.Raw();
    if (!RValue_IsRefKind(source->kind) && Rollback_CallbackDepth == 0) [[likely]] {
      RValue* cell = OwnCell();
      if (cell != nullptr && !RValue_IsRefKind(cell->kind) && RValue_Kind(cell) != KIND_UNSET) [[likely]] {
        RValue_CopyWhole(cell, source);
        return *this;
      }
    }
    SetSlow(place_, *source);
    return *this;
  }
  Member& operator=(const Member& other) { return *this = other.Get(); }
  Member& operator+=(const Value& right) { return *this = Get() + right; }
  Member& operator-=(const Value& right) { return *this = Get() - right; }
  Member& operator*=(const Value& right) { return *this = Get() * right; }

  // Element `index` of the array the variable holds.
  Member operator[](int32_t index) const { return Member(place_.object, place_.id, index); }

  // The member's cell when it holds a plain number that can be read in place (no copy), else null.
  const RValue* NumberCell() const {
    const RValue* cell = OwnCell();
    return cell != nullptr && (cell->kind & RVALUE_KIND_MASK) == KIND_NUMBER ? cell : nullptr;
  }
  // v[index][inner] = value, for a number or truth: the row and the table are made, grown and
  // copied on write as a script's two-index store makes them.
  // A table or row made here is announced to the collector as held by what holds it (the
  // object, then the table), so a young row in an old table survives a young collection.
  void SetInner(int32_t inner, const Value& value) const {
    KVObjectBase* object = place_.object;
    RValue* cell = object->ResolveMemberForWrite(place_.id);
    if (cell == nullptr) return;
    RValue* row;
    {
      GCContextScope holder(object);
      row = Array_WriteElement(cell, place_.index);
    }
    GCContextScope table(cell->arr);
    RValue_Assign(Array_WriteElement(row, inner), value.Raw());
  }

 private:
  // What the member is; the out-of-line paths take it by value (two registers), not the member.
  struct Place {
    KVObjectBase* object;
    int32_t id;
    int32_t index;
  };
  static bool IsBuiltIn(const Place& place) {
    return Variable_IsBuiltInId(place.id) && place.object->objectKind == OBJECT_KIND_INSTANCE;
  }
  // The object's own cell of the variable, or null (an element, a built-in, no object, no member
  // of its own): the remembered one while the object wears the stamp it wore when found.
  RValue* OwnCell() const {
    KVObjectBase* object = place_.object;
    if (stamp_ != 0 && object->memberStamp == stamp_ && object->slots == nullptr) [[likely]] return cell_;
    if (place_.index != ARRAY_NO_INDEX || object == nullptr || IsBuiltIn(place_)) return nullptr;
    RValue* cell = FindOwnCell(object, place_.id);
    if (cell != nullptr && object->slots == nullptr) {
      stamp_ = object->memberStamp;
      cell_ = cell;
    }
    return cell;
  }
  // The cell, the object stamped when its map holds it (a stamp 0 once they are spent).
  [[gnu::noinline]] static RValue* FindOwnCell(KVObjectBase* object, int32_t id) {
    RValue* cell = object->FindOwnMember(id);
    if (cell != nullptr && object->slots == nullptr && object->memberStamp == 0) {
      object->memberStamp = MemberHint_NewStamp();
    }
    return cell;
  }
  // A set value that is not a native property (those are read through their getter).
  static bool IsPlainValue(const RValue* cell) {
    uint32_t kind = RValue_Kind(cell);
    if (kind == KIND_STRUCT) return cell->obj == nullptr || cell->obj->objectKind != OBJECT_KIND_PROPERTY;
    return kind != KIND_UNSET;
  }
  // The bits of a value that gives up what it holds to them.
  static RValue Bits(Value&& value) {
    RValue bits = *value.Raw();
    value.Raw()->kind = KIND_UNDEFINED;
    return bits;
  }
  // An own member's cell that holds a reference or is unset.
  [[gnu::noinline]] static RValue GetCell(Place place, const RValue* cell) {
    if (IsPlainValue(cell)) return Bits(Value(cell));
    return GetSlow(place);
  }
  // Element `index` of an array the object holds as its own member, read as the general read
  // reads it (the array takes the reading context as its owner when it has none); any other case
  // (a built-in, an inherited or unset member, no array, an index out of range, a property) takes
  // the general read.
  [[gnu::noinline]] static RValue GetElement(Place place) {
    if (place.object != nullptr && !IsBuiltIn(place)) {
      const RValue* cell = place.object->FindOwnMember(place.id);
      if (cell != nullptr && RValue_Kind(cell) == KIND_ARRAY && cell->arr != nullptr && place.index >= 0 &&
          place.index < cell->arr->Length()) {
        RefDynamicArrayOfRValue* array = cell->arr;
        const RValue* element = array->ElementAt(place.index);
        if (IsPlainValue(element)) {
          array->SetOwnerIfUnset();
          return Bits(Value(element));
        }
        if (RValue_Kind(element) == KIND_UNSET) {
          array->SetOwnerIfUnset();
          return Bits(Value());
        }
      }
    }
    return GetSlow(place);
  }
  // The general write of a copy of the value's bits (its owner keeps it alive for the call).
  [[gnu::noinline]] static void SetSlow(Place place, RValue value) {
    Variable_SetOnObject(place.object, place.id, place.index, &value);
  }
  [[gnu::noinline]] static RValue GetSlow(Place place) {
    Value out;
    if (!Variable_GetOnObject(place.object, place.id, place.index, out.Raw(), false, false) ||
        out.Kind() == KIND_UNSET) {
      out = Value();
    }
    return Bits(std::move(out));
  }

  Place place_;
  mutable uint32_t stamp_ = 0;
  mutable RValue* cell_ = nullptr;
};

// A member as an operand: a plain number member takes part in place, as its copy would; any other
// member is read first and goes to the value operators.
#define KSL_MEMBER_OPERATOR(op)                                                               \
  inline Value operator op(const Value& a, const Member& b) {                                 \
    const RValue* cell = b.NumberCell();                                                      \
    if (cell != nullptr && a.IsNumber()) return Value::NumberLike(a, a.Raw()->real op cell->real); \
    return a op b.Get();                                                                      \
  }                                                                                           \
  inline Value operator op(const Member& a, const Value& b) {                                 \
    const RValue* cell = a.NumberCell();                                                      \
    if (cell != nullptr && b.IsNumber()) {                                                    \
      Value result;                                                                           \
      RValue_StoreWholeReal(result.Raw(), cell->real op b.Raw()->real, cell->kind);           \
      return result;                                                                          \
    }                                                                                         \
    return a.Get() op b;                                                                      \
  }                                                                                           \
  inline Value operator op(const Member& a, const Member& b) { return a.Get() op b; }
KSL_MEMBER_OPERATOR(+)
KSL_MEMBER_OPERATOR(-)
KSL_MEMBER_OPERATOR(*)
#undef KSL_MEMBER_OPERATOR

// An object whose variables are reached by name record: ksl.self[v_hp].
class Scope {
 public:
  explicit Scope(KVObjectBase* object) : object_(object) {}
  Member operator[](const Name& variable) const { return Member(object_, variable.Id()); }
  KVObjectBase* Object() const { return object_; }
  // The variable itself, for the statements that switch it (`with`).
  KVObjectBase** Slot() { return &object_; }

 private:
  KVObjectBase* object_;
};

// A variable of the instances a target number names (all, an object index, an instance id,
// global, noone): the first one answers a read, every one receives a write, with the runtime's
// messages when none does.
class TargetMember {
 public:
  TargetMember(int32_t target, int32_t id, int32_t index = ARRAY_NO_INDEX) : target_(target), id_(id), index_(index) {}
  Value Get() const {
    Value out;
    if (!Variable_GetOnTargetId(target_, id_, index_, out.Raw(), false, false) || out.Kind() == KIND_UNSET) out = Value();
    return out;
  }
  operator Value() const { return Get(); }
  TargetMember& operator=(const Value& value) {
    Variable_SetOnTargetIdChecked(target_, id_, index_, value.Raw());
    return *this;
  }
  TargetMember& operator=(const TargetMember& other) { return *this = other.Get(); }
  TargetMember& operator+=(const Value& right) { return *this = Get() + right; }
  TargetMember& operator-=(const Value& right) { return *this = Get() - right; }
  TargetMember operator[](int32_t index) const { return TargetMember(target_, id_, index); }

 private:
  int32_t target_;
  int32_t id_;
  int32_t index_;
};

class Target {
 public:
  explicit Target(int32_t target) : target_(target) {}
  TargetMember operator[](const Name& variable) const { return TargetMember(target_, variable.Id()); }

 private:
  int32_t target_;
};

// The undefined value of an argument that was not given.
inline const Value kMissingArgument;

// The arguments of a script: args[i] is undefined beyond those given. An argument is read where
// the caller holds it (a Value lies over an RValue exactly), not copied: most are read once.
class Arguments {
 public:
  Arguments(int32_t count, RValue** values) : count_(count), values_(values) {}
  const Value& operator[](int32_t i) const {
    return i >= 0 && i < count_ ? *reinterpret_cast<const Value*>(values_[i]) : kMissingArgument;
  }
  int32_t Count() const { return count_; }
  RValue* const* Raw() const { return values_; }

 private:
  int32_t count_;
  RValue** values_;
};

// --- The context of one compiled function -------------------------------------------------------

class Context {
 public:
  // `functionId`: the function's own id (a script's 100000 + n) for its static struct, or -1.
  Context(KVObjectBase* self, KVObjectBase* other, int32_t functionId = FUNCTION_ID_NONE)
      : self(self), other(other), global(g_GlobalObject), functionId_(functionId) {
    KVC_SaveArrayOwner(&savedOwner_);
    g_CurrentArrayOwner = reinterpret_cast<uintptr_t>(this);
  }
  ~Context() { KVC_RestoreArrayOwner(&savedOwner_); }
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // The instances a target number names: ksl.Instances(TARGET_ALL)[v_hp].
  Target Instances(int32_t target) const { return Target(target); }

  // The function's static struct (`static` variables of a script).
  Scope Statics() const { return Scope(KVC_GetStaticObject(functionId_)); }

  // A built-in by the id its name record received.
  template <typename... A>
  Value Call(const Name& builtin, const A&... arguments) const {
    return CallLent(builtin, CallArgument<A>(arguments)...);
  }
  // A script, by a direct call of its compiled function.
  template <typename... A>
  Value Call(CompiledScriptFunction script, const A&... arguments) const {
    // No spare value after the arguments: each one costs a store and a release.
    Value values[sizeof...(A) > 0 ? sizeof...(A) : 1] = {Value(arguments)...};
    RValue* pointers[sizeof...(A) + 1];
    for (size_t i = 0; i < sizeof...(A); ++i) pointers[i] = values[i].Raw();
    Value result;
    script(self.Object(), other.Object(), result.Raw(), sizeof...(A), pointers);
    return result;
  }
  // A method value, or a number holding a function id.
  template <typename... A>
  Value CallMethod(const Value& callee, const A&... arguments) const {
    Value values[sizeof...(A) + 1] = {Value(arguments)...};
    RValue* pointers[sizeof...(A) + 1];
    for (size_t i = 0; i < sizeof...(A); ++i) pointers[i] = values[i].Raw();
    Value result;
    KVC_CallMethod(self.Object(), other.Object(), result.Raw(), sizeof...(A), callee.Raw(), pointers);
    return result;
  }
  // with (target) { body }: the body runs once per target with self and other switched; both are
  // restored on every way out.
  template <typename Body>
  void With(const Value& target, Body&& body) {
    WithScope scope(self.Slot(), other.Slot(), target.Raw());
    scope.Run(body);
  }
  // with (target) if (distance_to_point(x, y) == 0) { body }: for real coordinates each pass
  // tests its box in place, at its turn, without the built-in call (other kinds take the call).
  template <typename Body>
  void WithAtPoint(const Value& target, const Value& x, const Value& y, Body&& body) {
    if (x.Kind() != KIND_NUMBER || y.Kind() != KIND_NUMBER) {
      With(target, [&] {
        if (DistanceToPointIsZero(self.Object(), other.Object(), x.Raw(), y.Raw())) body();
      });
      return;
    }
    const auto px = static_cast<float>(x.Real()), py = static_cast<float>(y.Real());
    With(target, [&] {
      if (BoxHoldsPoint(self.Object(), px, py)) body();
    });
  }
  // The same over an object for a body that creates, destroys, moves and reshapes no instance:
  // the boxes are tested in one walk over the object's list, without the with's gathering, and
  // the body runs for those that hold the point, in the with's order.
  template <typename Body>
  void WithAtPointReading(int32_t object, const Value& x, const Value& y, Body&& body) {
    if (x.Kind() == KIND_NUMBER && y.Kind() == KIND_NUMBER) {
      constexpr int32_t kRoom = 16;
      KVObjectBase* found[kRoom];
      const int32_t count =
          InstancesAtPoint(object, static_cast<float>(x.Real()), static_cast<float>(y.Real()), found, kRoom);
      if (count >= 0) {
        PassesScope passes(self.Slot(), other.Slot());
        for (int32_t i = 0; i < count; ++i) {
          passes.Enter(found[i]);
          body();
        }
        return;
      }
    }
    WithAtPoint(Value(object), x, y, body);
  }
  // A method value running a compiled function (a lambda or a script), bound when asked.
  Value Method(CompiledScriptFunction function, KVObjectBase* boundSelf = nullptr) const {
    Value result;
    KVC_MakeMethod(result.Raw(), function, boundSelf);
    return result;
  }

  Scope self;
  Scope other;
  Scope global;

 private:
  // A built-in call copies its arguments bit for bit and the caller keeps them alive for the
  // call, so a value argument is lent as it stands (no reference taken and dropped); any other
  // argument becomes a value held until the call returns.
  template <typename A>
  class CallArgument {
   public:
    CallArgument(const A& argument) : value_(argument) {}
    const RValue& Bits() const { return *value_.Raw(); }

   private:
    Value value_;
  };
  template <typename... L>
  Value CallLent(const Name& builtin, const L&... lent) const {
    RValue values[sizeof...(L) + 1] = {lent.Bits()...};
    RValue_InitUndefined(&values[sizeof...(L)]);
    Value result;
    KVC_CallBuiltinArray(self.Object(), other.Object(), result.Raw(), sizeof...(L), builtin.Id(), values);
    return result;
  }

  // self and other of passes over instances chosen beforehand, as a with sets them (other the
  // self before it), restored on every way out.
  class PassesScope {
   public:
    PassesScope(KVObjectBase** self, KVObjectBase** other)
        : self_(self), other_(other), savedSelf_(*self), savedOther_(*other) {}
    ~PassesScope() {
      *self_ = savedSelf_;
      *other_ = savedOther_;
    }
    PassesScope(const PassesScope&) = delete;
    PassesScope& operator=(const PassesScope&) = delete;
    void Enter(KVObjectBase* pass) {
      *self_ = pass;
      *other_ = savedSelf_;
    }

   private:
    KVObjectBase** self_;
    KVObjectBase** other_;
    KVObjectBase* savedSelf_;
    KVObjectBase* savedOther_;
  };

  int32_t functionId_;
  uintptr_t savedOwner_;
};

// A value argument is lent: the caller's value itself, read in place.
template <>
class Context::CallArgument<Value> {
 public:
  CallArgument(const Value& argument) : value_(argument) {}
  const RValue& Bits() const { return *value_.Raw(); }

 private:
  const Value& value_;
};

// A stand-in of a game subsystem not built yet records its call in the call log (CallLog.h):
// ksl::LogCall("music_play", args) or ksl::LogCall("music_play", track, 0.5).
inline void LogCall(const char* name, const Arguments& args) { CallLog_Record(name, args.Count(), args.Raw()); }
template <typename... A>
void LogCall(const char* name, const A&... arguments) {
  if (g_CallLogSink == nullptr) return;
  Value values[sizeof...(A) + 1] = {Value(arguments)...};
  const RValue* pointers[sizeof...(A) + 1];
  for (size_t i = 0; i < sizeof...(A); ++i) pointers[i] = values[i].Raw();
  CallLog_Record(name, int32_t(sizeof...(A)), pointers);
}

// A built-in variable of the whole game (os_type, mouse_x ...), read through its getter whatever
// the caller's self is (a struct's own members never run the getters).
inline Value BuiltInVariable(const Name& variable) {
  Value out;
  int32_t id = variable.Id();
  if (id >= 0 && id < g_BuiltinVariableCount && g_BuiltinVariables[id].getter != nullptr) {
    g_BuiltinVariables[id].getter(nullptr, ARRAY_NO_INDEX, out.Raw());
  }
  if (out.Kind() == KIND_UNSET) out = Value();
  return out;
}

// A new empty struct.
inline Value NewStruct() {
  Value value;
  RValue_NewStruct(value.Raw());
  return value;
}

// The result of a script body stored into the caller's result value.
inline RValue* Return(RValue* result, Value&& value) {
  RValue_FreeIfRef(result);
  RValue_CopyWhole(result, value.Raw());
  value.Raw()->kind = KIND_UNDEFINED;
  return result;
}

}  // namespace ksl

// --- Name records and registration --------------------------------------------------------------

#define KV_VARIABLE(name) static ::ksl::Name v_##name(#name, CODE_NAME_VARIABLE)
#define KV_GLOBAL(name) static ::ksl::Name v_##name(#name, CODE_NAME_GLOBAL)
#define KV_FUNCTION(name) static ::ksl::Name f_##name(#name, CODE_NAME_FUNCTION)

// Puts a compiled function into the compiled-function table from its own source file.
#define KV_REGISTER_COMPILED(entryName, function, ...) \
  static CompiledFunctionRegistration function##_registration(entryName, function __VA_OPT__(, ) __VA_ARGS__)

// A script: `ksl` (its Context) and `args` (its Arguments) are in scope; the body returns a Value.
// Other files call it after KV_DECLARE_SCRIPT(name). A test may send its calls to a function of
// its own (CompiledGame_OverrideScript); the slot stays null in a normal run.
#define KV_DECLARE_SCRIPT(name) \
  RValue* ksl_Script_##name(KVObjectBase* self, KVObjectBase* other, RValue* result, int32_t argc, RValue** args)
#define KV_SCRIPT(name)                                                                                  \
  static CodeNameRecord ksl_Script_##name##_id{"ksl_Script_" #name, FUNCTION_ID_NONE};                 \
  static CompiledScriptFunction ksl_Script_##name##_override = nullptr;                                \
  static ::ksl::Value ksl_Script_##name##_body(::ksl::Context& ksl, const ::ksl::Arguments& args);     \
  KV_DECLARE_SCRIPT(name) {                                                                             \
    if (ksl_Script_##name##_override != nullptr) [[unlikely]] {                                        \
      return ksl_Script_##name##_override(self, other, result, argc, args);                            \
    }                                                                                                   \
    ::ksl::Context ksl(self, other, ksl_Script_##name##_id.id);                                        \
    StackTraceScope ksl_frame("ksl_Script_" #name);                                                    \
    return ::ksl::Return(result, ksl_Script_##name##_body(ksl, ::ksl::Arguments(argc, args)));          \
  }                                                                                                     \
  KV_REGISTER_COMPILED("ksl_Script_" #name, ksl_Script_##name, &ksl_Script_##name##_id,               \
                       &ksl_Script_##name##_override);                                                  \
  static ::ksl::Value ksl_Script_##name##_body([[maybe_unused]] ::ksl::Context& ksl,                  \
                                               [[maybe_unused]] const ::ksl::Arguments& args)

// A file's global script ("ksl_GlobalScript_<file>"), in the script form.
#define KV_GLOBAL_SCRIPT(file)                                                                         \
  static ::ksl::Value ksl_GlobalScript_##file##_body(::ksl::Context& ksl, const ::ksl::Arguments& args); \
  RValue* ksl_GlobalScript_##file(KVObjectBase* self, KVObjectBase* other, RValue* result, int32_t argc,   \
                                  RValue** args) {                                                      \
    ::ksl::Context ksl(self, other);                                                                   \
    StackTraceScope ksl_frame("ksl_GlobalScript_" #file);                                              \
    return ::ksl::Return(result, ksl_GlobalScript_##file##_body(ksl, ::ksl::Arguments(argc, args)));     \
  }                                                                                                    \
  KV_REGISTER_COMPILED("ksl_GlobalScript_" #file, ksl_GlobalScript_##file, nullptr);                     \
  static ::ksl::Value ksl_GlobalScript_##file##_body([[maybe_unused]] ::ksl::Context& ksl,             \
                                                     [[maybe_unused]] const ::ksl::Arguments& args)

// The least stand-in of a game function whose subsystem is not built yet: it records the call in
// the call log and answers undefined. The owner replaces the line with the function's body.
#define KV_STAND_IN(name)                 \
  KV_SCRIPT(name) {                       \
    ::ksl::LogCall(#name, args);          \
    return ::ksl::Value();                \
  }

// A compiled function that is not in the script table (a lambda's body): same form as a script.
#define KV_LAMBDA(name)                                                                                \
  static ::ksl::Value name##_body(::ksl::Context& ksl, const ::ksl::Arguments& args);                 \
  static RValue* name(KVObjectBase* self, KVObjectBase* other, RValue* result, int32_t argc, RValue** args) { \
    ::ksl::Context ksl(self, other);                                                                  \
    StackTraceScope ksl_frame(#name);                                                                 \
    return ::ksl::Return(result, name##_body(ksl, ::ksl::Arguments(argc, args)));                     \
  }                                                                                                   \
  static ::ksl::Value name##_body([[maybe_unused]] ::ksl::Context& ksl, [[maybe_unused]] const ::ksl::Arguments& args)

// An object event (Create, Step, Draw ...) numbered n: `ksl` is in scope.
#define KV_OBJECT_EVENT(object, event, n)                                                 \
  static void ksl_Object_##object##_##event##_##n##_body(::ksl::Context& ksl);            \
  void ksl_Object_##object##_##event##_##n(KVObjectBase* self, KVObjectBase* other) {     \
    ::ksl::Context ksl(self, other);                                                      \
    StackTraceScope ksl_frame("ksl_Object_" #object "_" #event "_" #n);                   \
    ksl_Object_##object##_##event##_##n##_body(ksl);                                      \
  }                                                                                       \
  KV_REGISTER_COMPILED("ksl_Object_" #object "_" #event "_" #n, ksl_Object_##object##_##event##_##n); \
  static void ksl_Object_##object##_##event##_##n##_body([[maybe_unused]] ::ksl::Context& ksl)

// A room's creation code.
#define KV_ROOM_CREATE(room)                                                  \
  static void ksl_Room_##room##_Create_body(::ksl::Context& ksl);             \
  void ksl_Room_##room##_Create(KVObjectBase* self, KVObjectBase* other) {    \
    ::ksl::Context ksl(self, other);                                          \
    StackTraceScope ksl_frame("ksl_Room_" #room "_Create");                   \
    ksl_Room_##room##_Create_body(ksl);                                       \
  }                                                                           \
  KV_REGISTER_COMPILED("ksl_Room_" #room "_Create", ksl_Room_##room##_Create); \
  static void ksl_Room_##room##_Create_body([[maybe_unused]] ::ksl::Context& ksl)
