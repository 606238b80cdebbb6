// After a sprite changes its origin, box or frames, the instances of the current room that show
// it or collide by it need a new bounding box.
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Sprite/Sprite.h"

void Sprite_RefreshInstanceBBoxes(int32_t spriteIndex) {
  if (Run_CurrentRoom == nullptr) return;
  for (CInstance* at = Run_CurrentRoom->activeFirst; at != nullptr; at = at->roomNext) {
    if (at->sprite_index == spriteIndex || at->mask_index == spriteIndex) at->MarkBoxStale();
  }
}
