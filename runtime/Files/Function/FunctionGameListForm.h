// The shape of every list form of the game module's queries: check the script list, run the query
// into a temporary list, copy what it found (in order found or nearest first) and answer the count.
#pragma once
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionGameSupport.h"
#include "runtime/Files/Support/DSList.h"
#include "runtime/Files/Support/DSTables.h"

namespace game_builtins {

// `listArgument` is the position of the list index; the ordered flag follows it. `query` is a
// callable void(CDS_List* found).
template <typename Query>
void RunListForm(RValue* result, RValue* args, int32_t listArgument, float originX, float originY, Query query) {
  const int32_t listId = KVGI32(args, listArgument);
  const bool ordered = KVGB(args, listArgument + 1);
  CDS_List* list = DS_GetListChecked(listId);
  if (list == nullptr) return;
  CDS_List found;
  query(&found);
  const int32_t count = found.count;
  InstanceList_CopyToDsList(&found, list, originX, originY, ordered);
  RValue_AssignReal(result, count);
}

}  // namespace game_builtins
