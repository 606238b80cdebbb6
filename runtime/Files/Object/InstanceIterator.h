// InstanceIterator: the cursor with which built-ins and compiled `with` statements visit the
// instances a target names: -1 self, -2 other, -5 the global object (one each), -3 every active
// instance of the current room, an object index its all-instances list (own and descendants',
// oldest first) followed by the matching queued object changes and queued activations (and the
// room's deactivated instances when asked), an instance id that instance.
//
// It does not skip destroyed instances: callers test the flags. The walk reads the lists as they
// are at each step, so the caller may change the instance at the cursor, never the lists ahead.
#pragma once
#include <cstdint>

#include "runtime/Platform/SLinkedList.h"

class CInstance;
class KVObjectBase;
struct CObjectDef;

struct InstanceIterator {
  static constexpr int32_t STAGE_SINGLE = -1;
  static constexpr int32_t STAGE_ROOM = -2;
  static constexpr int32_t STAGE_OBJECT_LIST = 0;
  static constexpr int32_t STAGE_OBJECT_CHANGES = 1;
  static constexpr int32_t STAGE_ACTIVATIONS = 2;
  static constexpr int32_t STAGE_DEACTIVATED = 3;
  static constexpr int32_t STAGE_DONE = 4;

  void Begin(int32_t target, KVObjectBase* self, KVObjectBase* other, bool includeDeactivated);
  // The object at the cursor, or null when the walk is over.
  KVObjectBase* Current();
  void Next();

  SLinkedList<CInstance>::Node* node = nullptr;  // in the object's all-instances list
  CInstance* roomCursor = nullptr;
  CInstance* deactivatedCursor = nullptr;
  CObjectDef* object = nullptr;
  KVObjectBase* single = nullptr;
  int32_t target = 0;
  int32_t stage = STAGE_DONE;
  int32_t index = 0;  // position in a pending list
  bool includeDeactivated = false;
};
