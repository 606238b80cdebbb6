// Bone setup data and bone state exchanged with ds_maps, under "DsMutex"; false when the bone or
// the map does not exist.
#include <cmath>

#include "runtime/Files/Animation/SkeletonAnimation_Class.h"
#include "runtime/Files/Animation/SkeletonKit.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Support/DSEntryPoints.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSTables.h"

namespace {

// The number under `key`, when the map has one.
bool Number(CDS_Map* map, const char* key, float* out) {
  // Leaves *out untouched when the key is absent. The setters below rely on this: they pass the
  // live field itself, so a map holding only "angle" changes nothing else.
  RValue k{};
  RValue_SetString(&k, key);
  const CDS_MapEntry* e = map->Find(&k);
  // The key is only needed for the lookup; the entry found belongs to the map and is still
  // readable after this.
  RValue_FreeIfRef(&k);
  if (e == nullptr) return false;
  *out = float(RValue_ToReal(&e->value));
  return true;
}

spBone* FindBone(spSkeleton* skeleton, const char* name) {
  return skeleton != nullptr && name != nullptr ? spSkeleton_findBone(skeleton, name) : nullptr;
}

}  // namespace

// Bone and map are both checked before the map is cleared, so a failed call leaves its contents
// alone. On success everything the map held before is dropped.
bool CSkeletonInstance::GetBoneData(const char* bone, int32_t map) const {
  // Held until the method returns, so the check, the clearing and the additions act as one step
  // for other users of the lock.
  DsMutexLock lock;
  const spBone* b = FindBone(skeleton, bone);
  if (b == nullptr || DS_FindMap(map) == nullptr) return false;
  const spBoneData& d = *b->data;
  DS_MapClearIndex(map);
  DS_MapAddReal(map, "length", d.length);
  DS_MapAddReal(map, "x", d.x);
  DS_MapAddReal(map, "y", d.y);
  DS_MapAddReal(map, "angle", d.rotation);
  DS_MapAddReal(map, "xscale", d.scaleX);
  DS_MapAddReal(map, "yscale", d.scaleY);
  // A root bone has a parent index below 0 and gets an empty string here, while GetBoneState
  // leaves the key out altogether.
  DS_MapAddString(map, "parent", d.parent >= 0 ? skeletonData->bones[size_t(d.parent)].name.c_str() : "");
  return true;
}

bool CSkeletonInstance::SetBoneData(const char* bone, int32_t map) {
  DsMutexLock lock;
  spBone* b = FindBone(skeleton, bone);
  CDS_Map* m = DS_FindMap(map);
  if (b == nullptr || m == nullptr) return false;
  // The setup data is shared by the sprite's skeletons, as the sprite's own setup.
  auto& d = const_cast<spBoneData&>(*b->data);
  // Only the setup values change; the bone's current position, rotation and scale are not touched
  // here. "parent" is not read back, so the hierarchy cannot be altered this way.
  Number(m, "length", &d.length);
  Number(m, "x", &d.x);
  Number(m, "y", &d.y);
  Number(m, "angle", &d.rotation);
  Number(m, "xscale", &d.scaleX);
  Number(m, "yscale", &d.scaleY);
  return true;
}

bool CSkeletonInstance::GetBoneState(const char* bone, int32_t map) const {
  DsMutexLock lock;
  const spBone* b = FindBone(skeleton, bone);
  if (b == nullptr || DS_FindMap(map) == nullptr) return false;
  DS_MapClearIndex(map);
  DS_MapAddReal(map, "x", b->x);
  DS_MapAddReal(map, "y", b->y);
  DS_MapAddReal(map, "angle", b->rotation);
  DS_MapAddReal(map, "xscale", b->scaleX);
  DS_MapAddReal(map, "yscale", b->scaleY);
  DS_MapAddReal(map, "worldX", b->worldX);
  DS_MapAddReal(map, "worldY", b->worldY);
  DS_MapAddReal(map, "worldAngleX", spBone_getWorldRotationX(b));
  DS_MapAddReal(map, "worldAngleY", spBone_getWorldRotationY(b));
  DS_MapAddReal(map, "worldScaleX", spBone_getWorldScaleX(b));
  DS_MapAddReal(map, "worldScaleY", spBone_getWorldScaleY(b));
  DS_MapAddReal(map, "appliedAngle", b->arotation);
  if (b->parent >= 0) DS_MapAddString(map, "parent", skeleton->bones[size_t(b->parent)].data->name.c_str());
  return true;
}

// Takes back a map filled by GetBoneState, whole or in part. The world angles, world scales,
// "appliedAngle" and "parent" are ignored.
bool CSkeletonInstance::SetBoneState(const char* bone, int32_t map) {
  DsMutexLock lock;
  spBone* b = FindBone(skeleton, bone);
  CDS_Map* m = DS_FindMap(map);
  if (b == nullptr || m == nullptr) return false;
  Number(m, "angle", &b->rotation);
  Number(m, "xscale", &b->scaleX);
  Number(m, "yscale", &b->scaleY);
  // Start from the bone's present world position, so missing keys count as not moved.
  float worldX = b->worldX, worldY = b->worldY;
  Number(m, "worldX", &worldX);
  Number(m, "worldY", &worldY);
  // A map from GetBoneState holds both local and world positions, so this decides which one the
  // caller edited. With the bone at worldX 100, a value of 100.005 counts as unchanged and "x" and
  // "y" are read; 101 counts as a move, and the map's "x" and "y" are then ignored.
  if (std::fabs(worldX - b->worldX) <= 0.01f && std::fabs(worldY - b->worldY) <= 0.01f) {
    Number(m, "x", &b->x);
    Number(m, "y", &b->y);
  } else {
    const spBone& frame = b->parent >= 0 ? skeleton->bones[size_t(b->parent)] : *b;
    // Local x and y are measured in the parent bone's frame, so a new world position is converted
    // through the parent's world transform.
    spBone_worldToLocal(&frame, worldX, worldY, &b->x, &b->y);
  }
  return true;
}
