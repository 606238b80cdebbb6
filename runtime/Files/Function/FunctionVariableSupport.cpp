/*
 * Turns the arguments of the by-name variable built-ins into what member lookups take: a target
 * argument becomes an object, a name becomes a slot id. On the read side, the built-in variables
 * are tried before the names already known for the object; the write side goes through calls that
 * give out an id when needed. A null object or a negative read slot means that nothing was found.
 */
#include "runtime/Files/Function/FunctionVariableSupport.h"

#include <cstring>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/CodeVariableBuiltIn.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Object/InstanceIterator.h"

namespace variable_builtins {

KVObjectBase* Target_FirstObject(RValue* args, int32_t argc, int32_t index, KVObjectBase* self,
                                 KVObjectBase* other) {
  // The struct's object pointer is returned as it stands, null included, without trying the value
  // as an id.
  if (index < argc && RValue_Kind(&args[index]) == KIND_STRUCT) return args[index].obj;
  InstanceIterator iterator;
  iterator.Begin(KVGI32(args, index), self, other, false);
  return iterator.Current();
}

int32_t Slot_ForRead(KVObjectBase* object, const char* name) {
  const int32_t builtin = Variable_FindBuiltIn(name);
  return builtin >= 0 ? builtin : Variable_FindSlotFor(object, name);
}

int32_t Slot_ForWrite(RValue* args, int32_t argc, int32_t index, const char* name) {
  if (index < argc && RValue_Kind(&args[index]) == KIND_STRING && args[index].str != nullptr &&
      args[index].str->text != nullptr) {
    return Variable_SlotForWriteOfString(args[index].str);
  }
  return Variable_SlotForWrite(name);
}

void Name_ReportInternal() { Error_Report("illegal to use internal names (names that start with @@)"); }

RValue* Object_FindSetMember(const KVObjectBase* object, int32_t slot) {
  RValue* cell = object->FindOwnMember(slot);
  return cell != nullptr && RValue_Kind(cell) != KIND_UNSET ? cell : nullptr;
}

}  // namespace variable_builtins
