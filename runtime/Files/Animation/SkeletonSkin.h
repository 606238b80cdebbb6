// CSkeletonSkin: a skin made by a script (object kind 23), held alive through the global object
// container while an instance's skeleton uses it.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/KVObjectBase.h"

struct spSkin;

constexpr int32_t OBJECT_KIND_SKELETON_SKIN = 23;

class CSkeletonSkin : public KVObjectBase {
 public:
  CSkeletonSkin(spSkin* skin, bool owned);
  void PreFree() override;
  void Free(bool keepSmallMap) override;
  void ThreadFree(bool keepSmallMap, GCDeferList* deferList) override;
  // One more / one less instance holding the skin.
  void Hold();
  void Release();

  spSkin* skin;
  uint8_t owned;
  int32_t holders = 0;
};
