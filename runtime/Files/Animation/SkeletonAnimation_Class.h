// Skeletal-animation sprites: the per-sprite skeleton data (CSkeletonSprite), loaded from the data
// file's sprite record or from ".json" / ".atlas" files, and the per-instance posed skeleton
// (CSkeletonInstance) with its tracks, mixes, skins, custom attachments, bounds and collisions.
// Frames and seconds convert by the skeleton frame rate (SkeletonFramesPerSecond). Main thread.
#pragma once
#include <cstdint>
#include <vector>

class CInstance;
class CSprite;
class CSkeletonSkin;
struct SpriteBox;
struct WadChunk;
struct spAtlas;
struct spAttachment;
struct spAnimation;
struct spAnimationState;
struct spAnimationStateData;
struct spSkeleton;
struct spSkeletonBounds;
struct spSkeletonClipping;
struct spSkeletonData;
struct spSkeletonJson;
struct spSkin;
struct TPageEntry;


// Frames per second of skeletal animation; `sprite` may be null (game or room speed only).
double SkeletonFramesPerSecond(const CSprite* sprite);

class CSkeletonSprite {
 public:
  CSkeletonSprite() = default;
  CSkeletonSprite(const CSkeletonSprite&) = delete;
  CSkeletonSprite& operator=(const CSkeletonSprite&) = delete;
  ~CSkeletonSprite();

  // The record at file offset `at` (version, unused word, lengths, then the texts and pages).
  bool LoadFromGameData(const CSprite* sprite, const WadChunk& chunk, uint32_t at);
  // "<folder><base>.atlas" and ".json" beside `path` (save area first, then the bundle).
  bool LoadFromFiles(const char* path);
  bool IsValid() const { return json != nullptr && data != nullptr && atlas != nullptr; }

  // Drawing with the current drawing instance's skeleton (or a temporary one).
  void Draw(const CSprite* sprite, float frame, float x, float y, float xscale, float yscale, float angle,
            uint32_t colour, float alpha);
  void DrawAnimated(const CSprite* sprite, const char* animation, const char* skin, float frame, float x, float y,
                    float xscale, float yscale, float angle, uint32_t colour, float alpha, CInstance* instance);
  void DrawCollisionAt(const CSprite* sprite, const char* animation, float frame, float x, float y, float xscale,
                       float yscale, float angle, uint32_t colour);
  void DrawAtTime(const CSprite* sprite, const char* animation, const char* skin, float time, float x, float y,
                  float xscale, float yscale, float angle, uint32_t colour, float alpha);
  void DrawInstanceCopy(const CSprite* sprite, CInstance* instance, const char* animation, const char* skin,
                        float frame, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                        float alpha);

  // Sprite-level lists into a ds_list.
  void ListAnimations(int32_t list) const;
  void ListBones(int32_t list) const;
  void ListSkins(int32_t list) const;
  void ListSlots(int32_t list) const;
  void ListSlotData(int32_t list) const;
  int32_t CountAtlasPages() const;
  // Seconds of the data's first animation; 0 without one.
  float FirstAnimationDuration() const;
  int32_t GetAtlasPageTexture(int32_t page) const;
  bool IsPremultiplied() const { return premultiplied; }

  spSkeletonJson* json = nullptr;
  spSkeletonData* data = nullptr;
  spAtlas* atlas = nullptr;
  spSkeletonClipping* clipper = nullptr;
  bool premultiplied = false;
};

class CSkeletonInstance {
 public:
  CSkeletonInstance() = default;
  CSkeletonInstance(const CSkeletonInstance&) = delete;
  CSkeletonInstance& operator=(const CSkeletonInstance&) = delete;
  ~CSkeletonInstance() { Free(); }

  void Init(CSkeletonSprite* sprite);
  void Free();
  void CopyFrom(const CSkeletonInstance& other);

  // Animation.
  bool SetAnimation(const char* name, bool loop, CInstance* instance);
  bool SetAnimationOnTrack(const char* name, int32_t track, bool loop, CInstance* instance);
  void ClearTrack(int32_t track);
  void SetMix(const char* from, const char* to, float seconds);
  const char* GetTrackAnimationName(int32_t track) const;
  float GetTrackFrames(const CSprite* sprite, int32_t track) const;
  float GetTrackFrame(int32_t track) const;
  void SetTrackFrame(int32_t track, float frame);
  bool IsTrackFinished(int32_t track) const;
  bool IsTrackLooping(int32_t track) const;
  float GetAnimationDuration(const char* name) const;
  int32_t GetAnimationFrames(const char* name) const;
  // The frames at which `event` fires in `animation`; false (with the warnings) when none.
  bool GetEventFrames(const char* animation, const char* event, float* frames, int32_t* count, int32_t capacity) const;

  // Skins.
  static CSkeletonSkin* CreateSkin(spSkeletonData* data, const char* name, const char* const* names, int32_t count);
  void SetCustomSkin(CSkeletonSkin* skin);
  void SetSkinByName(const char* name);
  const char* GetSkinName() const;

  // The pose at this frame and instance transform (Other event 58 on `instance`).
  void UpdatePose(float frame, float x, float y, float xscale, float yscale, float angle, CInstance* instance,
                  const CSprite* sprite);
  // The world transform and bounds with the instance transform at the root bone.
  void ApplyWorldTransform();

  // Custom attachments from sprite frames and the attachment a slot shows (SkeletonAttachments.cpp).
  bool AddSpriteAttachment(const char* name, const CSprite* sprite, int32_t image, float xorigin, float yorigin,
                           float xscale, float yscale, float rotation, uint32_t colour, float alpha, bool replace);
  bool AddAttachment(const char* name, const char* region, int32_t texture, int32_t width, int32_t height, float left,
                     float top, float right, float bottom, float x, float y, float xscale, float yscale,
                     float rotation, uint32_t colour, float alpha, bool replace);
  bool RemoveAttachment(const char* name);
  bool FindAttachment(const char* slot, const char* name, bool customOnly) const;
  // The slot's attachment of that name: the current skin, the data's skins in order (both skipped
  // when customOnly), then the custom attachments; a null name clears the slot.
  void SetAttachment(const char* slot, const char* name, bool customOnly);
  int32_t FindCustom(const char* name) const;
  void FreeCustomAttachments();
  const char* GetSlotAttachmentName(const char* slot) const;
  // Bone setup data and state through ds_maps (SkeletonBones.cpp).
  bool GetBoneData(const char* bone, int32_t map) const;
  bool SetBoneData(const char* bone, int32_t map);
  bool GetBoneState(const char* bone, int32_t map) const;
  bool SetBoneState(const char* bone, int32_t map);
  double GetSlotColour(const char* slot) const;
  float GetSlotAlpha(const char* slot) const;
  void SetSlotColour(const char* slot, uint32_t colour);
  void SetSlotAlpha(const char* slot, float alpha);
  void FillSlotData(int32_t list) const;
  // The names of the slots whose attachment holds (px, py) strictly inside, topmost first.
  void FindSlotsAtPoint(CInstance* instance, float frame, float x, float y, float xscale, float yscale, float angle,
                        float px, float py, int32_t list);

  // Bounds and collisions (SkeletonCollision.cpp).
  bool GetBoundingBox(float box[4], float frame, float x, float y, float xscale, float yscale, float angle);
  bool GetBoundsMinMax(float* minX, float* minY, float* maxX, float* maxY);
  int32_t GetBoundsCount();
  bool GetBoundsPolygon(int32_t index, const char** name, int32_t* count, const float** points);
  bool CollidesWithPoint(float frame, float x, float y, float xscale, float yscale, float angle, float px, float py);
  bool CollidesWithLine(float frame, float x, float y, float xscale, float yscale, float angle, float x1, float y1,
                        float x2, float y2);
  bool CollidesWithRectangle(float frame, float x, float y, float xscale, float yscale, float angle, float x1,
                             float y1, float x2, float y2);
  // Integer points of the bounds box inside the ellipse of the rectangle (x1, y1)-(x2, y2) that
  // lie in a polygon.
  bool CollidesWithEllipse(float frame, float x, float y, float xscale, float yscale, float angle, float x1, float y1,
                           float x2, float y2);
  bool CollidesWithSkeleton(float frame, float x, float y, float xscale, float yscale, float angle,
                            CSkeletonInstance* other, float otherFrame, float otherX, float otherY, float otherXscale,
                            float otherYscale, float otherAngle);
  // Integer points of the bounds box and the other's box that lie in a polygon and on a set bit of
  // the other sprite's mask as that instance shows it.
  bool CollidesWithSpriteMask(float frame, float x, float y, float xscale, float yscale, float angle,
                              const CSprite* other, int32_t otherFrame, const SpriteBox& otherBox, float otherX,
                              float otherY, float otherXscale, float otherYscale, float otherAngle);

  float frame = 0;
  int32_t direction = 0;
  uint8_t drawCollision = 0;
  uint8_t dirty = 0;
  float angle = 0;
  std::vector<spAttachment*> customAttachments;
  std::vector<spAtlas*> customAtlases;  // one small atlas per custom attachment
  spSkeleton* skeleton = nullptr;
  spSkeletonBounds* bounds = nullptr;
  const spAnimation* currentAnimation = nullptr;
  spAnimationState* state = nullptr;
  spAnimationStateData* stateData = nullptr;
  spSkeletonData* skeletonData = nullptr;
  CSkeletonSkin* customSkin = nullptr;
  CSkeletonSprite* sprite = nullptr;  // the sprite skeleton it was made from
};

// The instance a Draw event or instance draw is drawing (animation events go to it); null outside.
extern CInstance* g_SkeletonDrawInstance;

// Draws the posed skeleton with the draw colour (0xBBGGRR) and alpha; the outline of its bounds.
void Skeleton_DrawSlots(CSkeletonSprite* sprite, spSkeleton* skeleton, uint32_t colour, float alpha);
void Skeleton_DrawCollisionOutline(spSkeletonBounds* bounds);

// The sprite's skeleton data, or null for a sprite that is not a loaded skeleton.
CSkeletonSprite* Skeleton_OfSprite(const CSprite* sprite);
// Loader errors so far and the last error text (the start-up report).
int32_t Skeleton_ErrorCount(const char** lastError);
// Makes `sprite` a skeletal sprite from "<base>.json" and "<base>.atlas" beside `path`.
bool Skeleton_LoadSpriteFromFiles(CSprite* sprite, const char* path);
// Installs the sprite loader's kind-2 reader and the start-up step.
void Skeleton_Install();
