/*
 * Ties an spSkin to a collected script object: construction registers it with the collector, Hold
 * and Release count the users that keep it in the container, and both ways of freeing dispose the
 * spSkin only when it is owned.
 */
#include "runtime/Files/Animation/SkeletonSkin.h"

#include "runtime/Files/Animation/SkeletonKit.h"
#include "runtime/Files/Code/ObjectContainer.h"

CSkeletonSkin::CSkeletonSkin(spSkin* s, bool own) : KVObjectBase(0, KIND_UNSET), skin(s), owned(own ? 1 : 0) {
  objectKind = OBJECT_KIND_SKELETON_SKIN;
  RegisterWithCollector();
}

void CSkeletonSkin::PreFree() {
  KVObjectBase::PreFree();
  if (owned) spSkin_dispose(skin);
  skin = nullptr;
}

void CSkeletonSkin::Free(bool keepSmallMap) {
  PreFree();
  FreeMembers(keepSmallMap, nullptr);
  delete this;
}

void CSkeletonSkin::ThreadFree(bool keepSmallMap, GCDeferList* deferList) {
  if (owned) spSkin_dispose(skin);
  skin = nullptr;
  FreeMembers(keepSmallMap, deferList);
  delete this;
}

void CSkeletonSkin::Hold() {
  // Only the first Hold adds the object, so two Holds need two Releases.
  if (holders++ == 0) GC_AddToObjectContainer(this);
}

void CSkeletonSkin::Release() {
  if (holders > 0 && --holders == 0) GC_RemoveFromObjectContainer(this);
}
