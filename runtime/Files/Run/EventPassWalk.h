// The walk most event passes share: every own instance of every object listed for an event,
// skipping what the pass stamp says to skip. The object list is read again at each step, since an
// event may rebuild the lists; the next node is taken before each visit, since an event may
// destroy or create instances.
#pragma once
#include <cstdint>

#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Object/Object_Lists.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Run/EventPasses.h"

template <typename Visit>
void EventPass_ForEachListedInstance(int32_t type, int32_t number, int64_t stamp, Visit visit) {
  for (int32_t i = 0; i < ObjectLists_Count(type, number); ++i) {
    CObjectDef* object = Object_Get(ObjectLists_Objects(type, number)[i]);
    if (object == nullptr) continue;
    for (SLinkedList<CInstance>::Node* node = object->ownInstances.First(); node != nullptr;) {
      CInstance* instance = node->item;
      node = node->newer;
      if (!EventPass_Skips(instance, stamp)) visit(instance);
    }
  }
}
