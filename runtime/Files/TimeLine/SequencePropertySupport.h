// What the property accessors of the sequence classes share: the index checks with their
// messages, reading the array a setter is given, and the accessors of plain number fields.
#pragma once
#include <cstdint>
#include <type_traits>
#include <vector>

#include "runtime/Files/Code/NativeProperty.h"
#include "runtime/Files/Code/RValue.h"

class KVObjectBase;
class RefDynamicArrayOfRValue;

// The whole-property index, or a report "trying to index a property which is not an array".
bool SequenceProperty_Whole(int64_t index);
// The index a setter was given (args[1]).
int64_t SequenceProperty_SetterIndex(RValue** args);
// The text of a written value (strings as they are, other printable kinds as their text).
const char* SequenceProperty_Text(RValue* value);
// The array a setter was given: null, silently, for a value that is not an array or holds none.
RefDynamicArrayOfRValue* SequenceProperty_Array(const RValue* value);
// Copies the array's objects into `out` (KV_ALLOC'd, the caller frees) when each element is a
// reference to an object of `kind`; otherwise answers the first bad element's position.
int32_t SequenceProperty_ObjectsOfKind(RefDynamicArrayOfRValue* array, int32_t kind, KVObjectBase*** out);
// The checks of a tracks write with their messages; true with the tracks in `out` (KV_ALLOC'd,
// the caller frees) and their count.
bool SequenceProperty_ReadTracks(RValue** args, KVObjectBase*** out, int32_t* count);
// Element `index` of a list of `count` objects, or the whole list as a new array; an index out
// of range reports "trying to access index %d from an array with %d elements".
void SequenceProperty_ReadList(RValue* result, KVObjectBase* const* items, int32_t count, int32_t index);
// The same over a linked list: `link` is each item's next.
template <typename T>
void SequenceProperty_ReadLinked(RValue* result, T* first, T* T::*link, int32_t index) {
  std::vector<KVObjectBase*> items;
  for (T* t = first; t != nullptr; t = t->*link) items.push_back(t);
  SequenceProperty_ReadList(result, items.data(), int32_t(items.size()), index);
}
// A reference to the object, or the number -1 for none.
void SequenceProperty_ObjectOrMinusOne(RValue* result, KVObjectBase* object);
// A new array of numbers.
void SequenceProperty_NumberArray(RValue* result, const double* numbers, int32_t count);
// An owned copy of the written value's text replaces *text.
void SequenceProperty_ReplaceText(char** text, RValue* value);

template <typename>
struct SequenceFieldOf;
template <typename C, typename T>
struct SequenceFieldOf<T C::*> {
  using Class = C;
  using Type = T;
};

// A whole-only number field (int32, float or bool, read as a number; bools as 1 or 0).
template <auto Field>
RValue* SequenceProperty_GetNumber(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  using C = typename SequenceFieldOf<decltype(Field)>::Class;
  if (SequenceProperty_Whole(index)) RValue_FromReal(result, double(static_cast<C*>(self)->*Field));
  return result;
}

// Floats take RValue_ToReal, int32 fields RValue_ToInt32 (no range check), bools RValue_ToBool.
template <auto Field>
RValue* SequenceProperty_SetNumber(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  using C = typename SequenceFieldOf<decltype(Field)>::Class;
  using T = typename SequenceFieldOf<decltype(Field)>::Type;
  if (!SequenceProperty_Whole(SequenceProperty_SetterIndex(args))) return result;
  T& field = static_cast<C*>(self)->*Field;
  if constexpr (std::is_same_v<T, bool>) {
    field = RValue_ToBool(args[0]);
  } else if constexpr (std::is_same_v<T, float>) {
    field = float(RValue_AsReal(args[0]));
  } else {
    field = RValue_ToInt32(args[0]);
  }
  return result;
}
