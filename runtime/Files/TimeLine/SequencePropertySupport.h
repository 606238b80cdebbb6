// What the property accessors of the sequence classes share: the index checks with their
// messages, and reading the array a setter is given.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"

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
