// The skeleton kit: our own reader and pose evaluator of skeletal-animation data (a JSON skeleton
// text and a line-based atlas text), shaped as the sp* operations the skeleton sprites call.
// Every index in the texts is checked while reading; a bad text gives null with an error text
// that names the key. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct spAtlasPage;
struct spColor {
  float r = 1, g = 1, b = 1, a = 1;
};
void spColor_setFromFloats(spColor* c, float r, float g, float b, float a);
void spColor_clamp(spColor* c);

// --- Atlas ------------------------------------------------------------------------------------
struct spAtlasPage {
  std::string name;
  int width = 0, height = 0;
  bool pma = false;
  void* rendererObject = nullptr;  // the page texture record of the skeleton sprite
};
struct spAtlasRegion {
  std::string name;
  int page = 0;  // index into the atlas's pages
  int x = 0, y = 0, width = 0, height = 0;
  int originalWidth = 0, originalHeight = 0, offsetX = 0, offsetY = 0;
  int degrees = 0;  // 0 or 90
  int index = -1;
  float u = 0, v = 0, u2 = 0, v2 = 0;
};
struct spAtlas {
  std::vector<spAtlasPage> pages;
  std::vector<spAtlasRegion> regions;
};
// The page callbacks, set by the skeleton sprites: called once per page in file order / on dispose.
extern void (*spAtlas_createPageTexture)(spAtlasPage* page, const char* path);
extern void (*spAtlas_disposePageTexture)(spAtlasPage* page);
// Null (with `error` set when given) for a bad text.
spAtlas* spAtlas_create(const char* text, int length, const char* folder, void* rendererObject,
                        std::string* error = nullptr);
void spAtlas_dispose(spAtlas* atlas);
const spAtlasRegion* spAtlas_findRegion(const spAtlas* atlas, const char* name);

// --- Setup data -------------------------------------------------------------------------------
enum spTransformMode { SP_INHERIT_NORMAL, SP_INHERIT_ONLY_TRANSLATION, SP_INHERIT_NO_ROTATION_OR_REFLECTION,
                       SP_INHERIT_NO_SCALE, SP_INHERIT_NO_SCALE_OR_REFLECTION };
enum spBlendMode { SP_BLEND_NORMAL, SP_BLEND_ADDITIVE, SP_BLEND_MULTIPLY, SP_BLEND_SCREEN };
enum spAttachmentType { SP_ATTACHMENT_REGION, SP_ATTACHMENT_BOUNDING_BOX, SP_ATTACHMENT_MESH, SP_ATTACHMENT_CLIPPING };

struct spBoneData {
  std::string name;
  int index = 0, parent = -1;
  float length = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
  spTransformMode transformMode = SP_INHERIT_NORMAL;
};
struct spSlotData {
  std::string name;
  int index = 0, bone = 0;
  spColor color;
  bool hasDark = false;
  spColor dark{0, 0, 0, 0};
  std::string attachmentName;  // empty: none
  spBlendMode blendMode = SP_BLEND_NORMAL;
};
struct spAttachment {
  std::string name, path;
  spAttachmentType type = SP_ATTACHMENT_REGION;
  spColor color;
  // Region: local transform and size, the 8 corner offsets and uvs.
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
  float offset[8] = {};
  float uvs8[8] = {};
  const spAtlasRegion* region = nullptr;  // null for boxes and clipping
  const spAtlasPage* page = nullptr;
  // Vertex attachments: plain (x, y pairs) or weighted (bones: count, then bone indices; vertices:
  // x, y, weight per bone).
  std::vector<int> bones;
  std::vector<float> vertices;
  int worldVerticesLength = 0;  // floats
  std::vector<float> uvs;          // mesh: per vertex
  std::vector<uint16_t> triangles; // mesh
  int endSlot = -1;                // clipping
};
void spRegionAttachment_updateOffset(spAttachment* region);
void spAttachment_dispose(spAttachment* attachment);

struct spSkinEntry {
  int slot;
  std::string name;
  spAttachment* attachment;
};
struct spSkin {
  std::string name;
  std::vector<spSkinEntry> entries;
  bool ownsAttachments = true;
};
spSkin* spSkin_create(const char* name);
void spSkin_dispose(spSkin* skin);
void spSkin_setAttachment(spSkin* skin, int slot, const char* name, spAttachment* attachment);
spAttachment* spSkin_getAttachment(const spSkin* skin, int slot, const char* name);
// Adds every entry of `other` (attachments shared, not owned).
void spSkin_addSkin(spSkin* skin, const spSkin* other);

struct spEventData {
  std::string name, stringValue;
  int intValue = 0;
  float floatValue = 0;
};
struct spEvent {
  const spEventData* data;
  float time;
  int intValue;
  float floatValue;
  std::string stringValue;
};

// Curves: per key frame 0 linear, 1 stepped, 2 bezier with its control points.
struct spCurve {
  int type = 0;
  float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;
};
enum spTimelineType { SP_TIMELINE_ROTATE, SP_TIMELINE_TRANSLATE, SP_TIMELINE_SCALE, SP_TIMELINE_SHEAR,
                      SP_TIMELINE_ATTACHMENT, SP_TIMELINE_COLOR, SP_TIMELINE_TWOCOLOR, SP_TIMELINE_EVENT,
                      SP_TIMELINE_DRAWORDER };
struct spTimeline {
  spTimelineType type;
  int target = 0;                  // bone or slot
  int stride = 1;                  // values per key
  std::vector<float> times;
  std::vector<float> values;       // stride per key
  std::vector<spCurve> curves;     // per key
  std::vector<std::string> names;  // attachment keys ("" clears)
  std::vector<spEvent> events;     // event keys
  std::vector<std::vector<int>> drawOrders;  // per key, empty: setup order
};
struct spAnimation {
  std::string name;
  float duration = 0;
  std::vector<spTimeline> timelines;
};
struct spSkeletonData {
  float width = 0, height = 0;
  std::vector<spBoneData> bones;
  std::vector<spSlotData> slots;
  std::vector<spSkin*> skins;
  spSkin* defaultSkin = nullptr;
  std::vector<spEventData> events;
  std::vector<spAnimation> animations;
  ~spSkeletonData();
};
struct spSkeletonJson {
  spAtlas* atlas;
  std::string error;
};
spSkeletonJson* spSkeletonJson_create(spAtlas* atlas);
void spSkeletonJson_dispose(spSkeletonJson* json);
spSkeletonData* spSkeletonJson_readSkeletonData(spSkeletonJson* json, const char* text, int length);
void spSkeletonData_dispose(spSkeletonData* data);
spAnimation* spSkeletonData_findAnimation(spSkeletonData* data, const char* name);
spSkin* spSkeletonData_findSkin(spSkeletonData* data, const char* name);
// The index of the bone / slot of that name, -1 when none.
int spSkeletonData_findBoneIndex(const spSkeletonData* data, const char* name);
int spSkeletonData_findSlotIndex(const spSkeletonData* data, const char* name);

// --- Posed skeleton ---------------------------------------------------------------------------
struct spBone {
  const spBoneData* data = nullptr;
  int parent = -1;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
  float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
  float ax = 0, ay = 0, arotation = 0, ascaleX = 1, ascaleY = 1, ashearX = 0, ashearY = 0;  // applied
};
struct spSlot {
  const spSlotData* data;
  int bone;
  spColor color, dark;
  spAttachment* attachment;
};
struct spSkeleton {
  spSkeletonData* data;
  std::vector<spBone> bones;
  std::vector<spSlot> slots;
  std::vector<int> drawOrder;
  spSkin* skin = nullptr;
  spColor color;
  float x = 0, y = 0, scaleX = 1, scaleY = 1;
};
void spBone_setYDown(int yDown);
spSkeleton* spSkeleton_create(spSkeletonData* data);
void spSkeleton_dispose(spSkeleton* skeleton);
spBone* spSkeleton_findBone(spSkeleton* skeleton, const char* name);
spSlot* spSkeleton_findSlot(spSkeleton* skeleton, const char* name);
void spSkeleton_setBonesToSetupPose(spSkeleton* skeleton);
void spSkeleton_setSlotsToSetupPose(spSkeleton* skeleton);
// The skin's attachments replace the old skin's where shown; with no old skin the setup ones show.
void spSkeleton_setSkin(spSkeleton* skeleton, spSkin* skin);
bool spSkeleton_setSkinByName(spSkeleton* skeleton, const char* name);
// The attachment `name` for the slot: the current skin first, then the default skin.
spAttachment* spSkeleton_getAttachment(const spSkeleton* skeleton, int slot, const char* name);
void spSkeleton_updateWorldTransform(spSkeleton* skeleton);
float spBone_getWorldRotationX(const spBone* bone);
float spBone_getWorldRotationY(const spBone* bone);
float spBone_getWorldScaleX(const spBone* bone);
float spBone_getWorldScaleY(const spBone* bone);
void spBone_worldToLocal(const spBone* bone, float worldX, float worldY, float* localX, float* localY);

// World vertices, stride 2: a region's 4 corners (8 floats), a vertex attachment's all.
void spRegionAttachment_computeWorldVertices(const spAttachment* region, const spBone* bone, float* out);
void spVertexAttachment_computeWorldVertices(const spAttachment* attachment, const spSkeleton* skeleton,
                                             const spSlot* slot, float* out);

// --- Animation ---------------------------------------------------------------------------------
// Applies the animation at `time` (events between lastTime and time appended when given).
void spAnimation_apply(const spAnimation* animation, spSkeleton* skeleton, float lastTime, float time, bool loop,
                       std::vector<const spEvent*>* events, float alpha);

struct spAnimationStateData {
  spSkeletonData* skeletonData;
  float defaultMix = 0;
  struct Mix {
    const spAnimation* from;
    const spAnimation* to;
    float duration;
  };
  std::vector<Mix> mixes;
};
spAnimationStateData* spAnimationStateData_create(spSkeletonData* data);
void spAnimationStateData_dispose(spAnimationStateData* data);
bool spAnimationStateData_setMixByName(spAnimationStateData* data, const char* from, const char* to, float duration);
float spAnimationStateData_getMix(const spAnimationStateData* data, const spAnimation* from, const spAnimation* to);

struct spTrackEntry {
  int trackIndex = 0;
  const spAnimation* animation = nullptr;  // null: the empty animation
  bool loop = false;
  float trackTime = 0, trackLast = -1;
  float mixTime = 0, mixDuration = 0;
  spTrackEntry* mixingFrom = nullptr;
};
enum spEventType { SP_ANIMATION_START, SP_ANIMATION_INTERRUPT, SP_ANIMATION_END, SP_ANIMATION_COMPLETE,
                   SP_ANIMATION_DISPOSE, SP_ANIMATION_EVENT };
struct spAnimationState;
using spAnimationStateListener = void (*)(spAnimationState* state, spEventType type, spTrackEntry* entry,
                                          const spEvent* event);
struct spAnimationState {
  spAnimationStateData* data;
  std::vector<spTrackEntry*> tracks;
  spAnimationStateListener listener = nullptr;
  void* userData = nullptr;
};
spAnimationState* spAnimationState_create(spAnimationStateData* data);
void spAnimationState_dispose(spAnimationState* state);
spTrackEntry* spAnimationState_getCurrent(spAnimationState* state, int track);
spTrackEntry* spAnimationState_setAnimation(spAnimationState* state, int track, const spAnimation* animation,
                                            bool loop);
spTrackEntry* spAnimationState_setEmptyAnimation(spAnimationState* state, int track, float mixDuration);
void spAnimationState_clearTrack(spAnimationState* state, int track);
// Advances every track by `delta` seconds and the mixes; event keys passed fire the listener once.
void spAnimationState_update(spAnimationState* state, float delta);
void spAnimationState_apply(spAnimationState* state, spSkeleton* skeleton);

// --- Bounds ------------------------------------------------------------------------------------
struct spPolygon {
  std::vector<float> vertices;
};
struct spSkeletonBounds {
  std::vector<const spAttachment*> boundingBoxes;
  std::vector<spPolygon> polygons;
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
};
spSkeletonBounds* spSkeletonBounds_create();
void spSkeletonBounds_dispose(spSkeletonBounds* bounds);
void spSkeletonBounds_update(spSkeletonBounds* bounds, const spSkeleton* skeleton, int updateAabb);
// The first box containing the point, or null.
const spAttachment* spSkeletonBounds_containsPoint(const spSkeletonBounds* bounds, float x, float y);
const spAttachment* spSkeletonBounds_intersectsSegment(const spSkeletonBounds* bounds, float x1, float y1, float x2,
                                                       float y2);
bool spPolygon_containsPoint(const float* vertices, int count, float x, float y);
bool spPolygon_intersectsSegment(const float* vertices, int count, float x1, float y1, float x2, float y2);

// --- Clipping -----------------------------------------------------------------------------------
struct spSkeletonClipping {
  const spAttachment* clip = nullptr;
  int endSlot = -1;
  std::vector<std::vector<float>> convexPolygons;  // world polygons, counter-clockwise
  std::vector<float> clippedVertices, clippedUVs;
  std::vector<uint16_t> clippedTriangles;
};
spSkeletonClipping* spSkeletonClipping_create();
void spSkeletonClipping_dispose(spSkeletonClipping* clipper);
void spSkeletonClipping_clipStart(spSkeletonClipping* clipper, const spSkeleton* skeleton, const spSlot* slot,
                                  const spAttachment* clip);
void spSkeletonClipping_clipEnd(spSkeletonClipping* clipper, const spSlot* slot);
void spSkeletonClipping_clipEnd2(spSkeletonClipping* clipper);
bool spSkeletonClipping_isClipping(const spSkeletonClipping* clipper);
// Clips triangles (vertex stride 2) against every convex part; the output lands in the clipper.
void spSkeletonClipping_clipTriangles(spSkeletonClipping* clipper, const float* vertices, const uint16_t* triangles,
                                      int triangleCount, const float* uvs);
