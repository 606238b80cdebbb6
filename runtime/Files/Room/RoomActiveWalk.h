// The per-frame walks over a room's active instances, in list order, as a walk by the links that
// reads each instance's successor before visiting it: while the list stays as it was the walk runs
// over its array (CRoom::ActiveInOrder), the instances a few places ahead prefetched, so their
// loads overlap where the links would wait for each in turn; once a visit changed the list, it
// goes on by the links from the successor read before that visit.
#pragma once
#include <cstddef>
#include <vector>

#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Room/Room.h"

namespace room_walk {

// The lines the frame's walks read: from the flags through path, image, position and motion
// (addresses only: nothing is loaded here). Every line more waits for a free fill buffer: the
// walks are bound by the instances' loads.
inline void PrefetchWalked(const CInstance* instance) {
  const char* from = reinterpret_cast<const char*>(&instance->instanceFlags);
  const char* to = reinterpret_cast<const char*>(&instance->vspeed + 1);
  for (const char* line = from; line < to; line += 64) __builtin_prefetch(line);
}

// The rest of a walk whose list a visit changed, by the links from the successor read before it.
template <typename Visit>
void WalkLinksFrom(CInstance* at, Visit& visit) {
  while (at != nullptr) {
    CInstance* after = at->roomNext;
    visit(at);
    at = after;
  }
}

}  // namespace room_walk

template <typename Visit>
void Room_WalkActive(CRoom* room, Visit visit) {
  constexpr size_t kAhead = 6;
  const std::vector<CInstance*>& order = room->ActiveInOrder();
  const uint64_t version = room->activeVersion;
  CInstance* const* items = order.data();
  const size_t count = order.size();
  size_t i = 0;
  // Every instance but the last kAhead has one kAhead places on and a successor: no bound to test.
  for (const size_t ahead = count > kAhead ? count - kAhead : 0; i < ahead; ++i) {
    room_walk::PrefetchWalked(items[i + kAhead]);
    CInstance* next = items[i + 1];
    visit(items[i]);
    if (room->activeVersion == version) continue;
    room_walk::WalkLinksFrom(next, visit);
    return;
  }
  for (; i < count; ++i) {
    CInstance* next = i + 1 < count ? items[i + 1] : nullptr;
    visit(items[i]);
    if (room->activeVersion == version) continue;
    room_walk::WalkLinksFrom(next, visit);
    return;
  }
}
