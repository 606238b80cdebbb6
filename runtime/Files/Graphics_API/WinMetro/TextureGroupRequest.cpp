// The group request state machine: one page request per texture of the group, then waiting
// until the group reports loaded (and fetched when asked), failed, or the request is cancelled.
#include "runtime/Files/Graphics_API/WinMetro/TextureGroup.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureLoadManager.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"

bool TextureLoadManager::StepGroup(TextureGroupRequest* r) {
  const TextureGroup* g = TextureGroup_Get(r->group);
  switch (r->state) {
    case kGroupNew:
      if (!g) {
        r->state = kGroupInvalid;
        return false;
      }
      for (int32_t t = 0; t < g->textureCount; ++t) {
        if (Texture_Find(g->textures[t])) RequestPage(g->textures[t], r->fetch, r->asynchronous);
        g = TextureGroup_Get(r->group);  // a page request refreshes the group's status
      }
      r->state = kGroupWaiting;
      return false;
    case kGroupWaiting:
      if (r->cancel) r->state = kGroupCancelled;
      else if (!g) r->state = kGroupInvalid;
      else if (g->failed) r->state = kGroupFailed;
      else if (g->loaded && (!r->fetch || g->fetched)) r->state = kGroupLoaded;
      // A synchronous request has run all its pages: waiting longer would never end.
      else if (!r->asynchronous) r->state = kGroupFailed;
      return false;
    case kGroupLoaded:
    case kGroupCancelled:
      r->succeeded = true;
      r->state = kGroupFinished;
      return false;
    case kGroupInvalid:
    case kGroupFailed:
      r->succeeded = false;
      r->state = kGroupFinished;
      return false;
    default:
      return true;
  }
}
