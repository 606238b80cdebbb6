// libFuzzer target of the skeleton texts: the input's first byte picks how many of the bytes
// that follow are the atlas text; the rest is the skeleton JSON read over that atlas, then posed,
// animated, bounded and clipped. Run by hand (clang, best in the sanitizer build), from the seeds:
//   <build>/tests/fuzz/fuzz_skeleton_text <corpus folder> tests/fuzz/skeleton
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "runtime/Files/Animation/SkeletonKit.h"
#include "tests/fuzz/FuzzTarget.h"

KV_FUZZ_TARGET(skeleton_text) {
  if (size < 2) return 0;
  const size_t atlasLength = std::min(size - 1, size_t(data[0]) * 4);
  const char* atlasText = reinterpret_cast<const char*>(data + 1);
  const char* jsonText = atlasText + atlasLength;
  const int jsonLength = int(size - 1 - atlasLength);
  spAtlas* atlas = spAtlas_create(atlasText, int(atlasLength), "", nullptr);
  if (atlas == nullptr) return 0;
  spSkeletonJson* json = spSkeletonJson_create(atlas);
  if (spSkeletonData* d = spSkeletonJson_readSkeletonData(json, jsonText, jsonLength)) {
    spSkeleton* skeleton = spSkeleton_create(d);
    spAnimationStateData* mixes = spAnimationStateData_create(d);
    spAnimationState* state = spAnimationState_create(mixes);
    spSkeletonBounds* bounds = spSkeletonBounds_create();
    spSkeletonClipping* clipper = spSkeletonClipping_create();
    for (const spAnimation& a : d->animations) {
      spAnimationState_setAnimation(state, 0, &a, true);
      spAnimationState_update(state, 0.3f);
      spAnimationState_apply(state, skeleton);
    }
    spSkeleton_updateWorldTransform(skeleton);
    spSkeletonBounds_update(bounds, skeleton, 1);
    std::vector<float> world;
    for (const spSlot& slot : skeleton->slots) {
      const spAttachment* a = slot.attachment;
      if (a == nullptr) continue;
      if (a->type == SP_ATTACHMENT_CLIPPING) spSkeletonClipping_clipStart(clipper, skeleton, &slot, a);
      if (a->type != SP_ATTACHMENT_MESH) continue;
      world.resize(size_t(a->worldVerticesLength));
      spVertexAttachment_computeWorldVertices(a, skeleton, &slot, world.data());
      if (spSkeletonClipping_isClipping(clipper)) {
        spSkeletonClipping_clipTriangles(clipper, world.data(), a->triangles.data(), int(a->triangles.size() / 3),
                                         a->uvs.data());
      }
    }
    spSkeletonClipping_dispose(clipper);
    spSkeletonBounds_dispose(bounds);
    spAnimationState_dispose(state);
    spAnimationStateData_dispose(mixes);
    spSkeleton_dispose(skeleton);
    spSkeletonData_dispose(d);
  }
  spSkeletonJson_dispose(json);
  spAtlas_dispose(atlas);
  return 0;
}
