// An object definition's events by key (Event_Key). Every change of the keys or handlers it
// holds moves its stamp, so a reading kept beside the map (CObjectDef::HasDrawEvent) knows when it
// must be read again; the map is changed only through the calls below.
#pragma once
#include <cstdint>

#include "runtime/Files/Object/Event.h"
#include "runtime/Platform/HashMap.h"

class ObjectEventMap : private HashMap<CEvent*, HashMapEventKey> {
  using Base = HashMap<CEvent*, HashMapEventKey>;

 public:
  using Base::Capacity;
  using Base::Cell;
  using Base::Cells;
  using Base::Count;
  using Base::Find;
  using Base::ForEach;
  using Base::IsCreated;

  Cell* Insert(int64_t key, CEvent* event) {
    ++stamp_;
    return Base::Insert(key, event);
  }
  bool Remove(int64_t key) {
    ++stamp_;
    return Base::Remove(key);
  }
  void Init(int32_t capacity) {
    ++stamp_;
    Base::Init(capacity);
  }
  void Free() {
    ++stamp_;
    Base::Free();
  }
  uint32_t Stamp() const { return stamp_; }

 private:
  uint32_t stamp_ = 0;
};
