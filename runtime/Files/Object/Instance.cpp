#include "runtime/Files/Object/Instance.h"

CInstance::CInstance(float x, float y, int32_t id, int32_t objectIndex)
    : KVObjectBase(0, 0xFFFFFF), id(id), object_index(objectIndex < 0 ? 0 : objectIndex), x(x), y(y) {
  objectKind = OBJECT_KIND_INSTANCE;
  RegisterWithCollector();
}

void CInstance::Free(bool keepSmallMap) {
  PreFree();
  FreeMembers(keepSmallMap, nullptr);
  delete this;
}

void CInstance::ThreadFree(bool keepSmallMap, GCDeferList* deferList) {
  FreeMembers(keepSmallMap, deferList);
  delete this;
}
