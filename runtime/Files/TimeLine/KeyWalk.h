// The walk over a keyed track's keys with keyframe and key on the evaluation path, which makes
// the path that names what the key spawned (its sound, its instance).
#pragma once
#include <cstdint>

#include "runtime/Files/TimeLine/Keyframes.h"
#include "runtime/Files/TimeLine/TrackPath.h"

// visit(keyframe index, keyframe, key) for every key in map order of every keyframe in order.
template <typename K, typename F>
void Sequence_ForEachKeyOnPath(CKeyFrameStore<K>* store, F&& visit) {
  if (store == nullptr) return;
  for (int32_t i = 0; i < store->GetCount(); ++i) {
    Keyframe<K>* keyframe = store->KeyframeAt(i);
    if (keyframe->channels == nullptr) continue;
    Sequence_PushDrawStack(keyframe);
    keyframe->channels->ForEach([&](auto* cell) {
      if (cell->value == nullptr) return;
      Sequence_PushDrawStack(cell->value);
      visit(i, keyframe, cell->value);
      Sequence_PopDrawStack();
    });
    Sequence_PopDrawStack();
  }
}
