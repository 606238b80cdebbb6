// The skeleton built-ins: thin handlers over the calling instance's skeleton (tracks, frames,
// skins, slots, bounds) and the skeleton sprites (lists, the four draws). Self without a skeleton
// answers each built-in's default result.
#include <cmath>
#include <cstring>
#include <vector>

#include "runtime/Files/Animation/SkeletonAnimation_Class.h"
#include "runtime/Files/Animation/SkeletonKit.h"
#include "runtime/Files/Animation/SkeletonSkin.h"
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ValueConversions.h"
#include "runtime/Files/Function/FunctionGraphics.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Files/Support/DSEntryPoints.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Platform/Console.h"

namespace {

#define F(i) KVGF(args, i)
#define I(i) KVGI32(args, i)
#define S(i) KVGS(args, i)

// Folds two failures into one null: self is not an instance, or the instance has no skeleton.
// Handlers therefore need a single test, and a non-null answer also proves that
// Instance_FromObject(self) is not null.
CSkeletonInstance* SelfSkeleton(KVObjectBase* self) {
  CInstance* instance = Instance_FromObject(self);
  return instance != nullptr ? instance->GetSkeleton() : nullptr;
}

void Text(RValue* result, const char* text) { RValue_SetString(result, text ? text : ""); }

// Writes the new array straight over result without releasing what was there, so result must not
// hold a reference when this is called. An empty list gives an empty array.
void ArrayOf(RValue* result, const std::vector<RValue>& values) {
  RefDynamicArrayOfRValue* array = Array_CreateEmpty();
  // Growing to the full size first makes every ElementAt in the loop refer to an existing element.
  array->Grow(int32_t(values.size()));
  for (size_t i = 0; i < values.size(); ++i) RValue_Assign(array->ElementAt(int32_t(i)), &values[i]);
  result->arr = array;
  result->flags = 0;
  result->kind = KIND_ARRAY;
}

// Wraps a number as a value of its own, so that lists mixing numbers and text can be built before
// ArrayOf copies them over.
RValue Real(double v) {
  RValue r{};
  RValue_FromReal(&r, v);
  return r;
}

// An optional text argument: empty or missing counts as none.
const char* Name(RValue* args, int32_t argc, int32_t i) {
  // The bounds test must come before the kind test, since args[i] may not exist. A value of
  // another kind also counts as none, so passing the number 0 as a name gives null and not the
  // text of the number.
  if (i >= argc || RValue_Kind(&args[i]) != KIND_STRING) return nullptr;
  const char* s = KVGS(args, i);
  return *s != 0 ? s : nullptr;
}

// The track-0 reset of a set that did not mix: image_index and the track to frame 0.
void ResetToFrameZero(KVObjectBase* self, CSkeletonInstance* s) {
  // The instance's image_index and the skeleton's track 0 both describe the current frame, so they
  // are reset together to keep them in agreement.
  if (CInstance* instance = Instance_FromObject(self)) instance->image_index = 0;
  s->SetTrackFrame(0, 0);
}

KV_BUILTIN(F_AnimationSet) {
  RValue_FromReal(result, 0);
  CSkeletonInstance* s = SelfSkeleton(self);
  if (s == nullptr) return;
  // The table lists one argument for this built-in, so the loop flag is optional and defaults to
  // true.
  const bool loop = argc > 1 ? KVGB(args, 1) : true;
  // The return value of SetAnimation decides only whether the frame is reset. The built-in answers
  // 1 in both cases once a skeleton is there.
  if (!s->SetAnimation(S(0), loop, Instance_FromObject(self))) ResetToFrameZero(self, s);
  RValue_FromReal(result, 1);
}

KV_BUILTIN(F_AnimationSetExt) {
  // Without a skeleton this form answers -1, where F_AnimationSet answers 0, so the two cannot
  // share one default.
  RValue_FromReal(result, -1);
  CSkeletonInstance* s = SelfSkeleton(self);
  if (s == nullptr) return;
  const int32_t track = I(1);
  const bool loop = argc > 2 ? KVGB(args, 2) : true;
  // The call stands first in the condition so that it runs for every track. The track test then
  // limits the reset to track 0, the one paired with image_index. Setting track 2 without a mix
  // changes the animation and leaves image_index alone.
  if (!s->SetAnimationOnTrack(S(0), track, loop, Instance_FromObject(self)) && track == 0) ResetToFrameZero(self, s);
  RValue_FromReal(result, 1);
}

KV_BUILTIN(F_AnimationGet) {
  CSkeletonInstance* s = SelfSkeleton(self);
  // No skeleton and a null animation name both come out as empty text, so a script cannot tell
  // them apart.
  Text(result, s ? s->GetTrackAnimationName(0) : "");
}

KV_BUILTIN(F_AnimationGetExt) {
  CSkeletonInstance* s = SelfSkeleton(self);
  Text(result, s ? s->GetTrackAnimationName(I(0)) : "");
}

KV_BUILTIN(F_AnimationClear) {
  if (CSkeletonInstance* s = SelfSkeleton(self)) s->ClearTrack(I(0));
  // The answer is 0 whether or not a track was cleared.
  RValue_FromReal(result, 0);
}

KV_BUILTIN(F_AnimationMix) {
  CSkeletonInstance* s = SelfSkeleton(self);
  // The first two arguments are the animation names and the third is the mix value for going
  // between them. Without a skeleton nothing is read and the answer is -1.
  if (s != nullptr) s->SetMix(S(0), S(1), F(2));
  RValue_FromReal(result, s ? 1 : -1);
}

KV_BUILTIN(F_AnimationGetFrame) {
  CSkeletonInstance* s = SelfSkeleton(self);
  RValue_FromReal(result, s ? s->GetTrackFrame(I(0)) : -1);
}

KV_BUILTIN(F_AnimationSetFrame) {
  if (CSkeletonInstance* s = SelfSkeleton(self)) s->SetTrackFrame(I(0), F(1));
  RValue_FromReal(result, 0);
}

// Answers how far a track has advanced as a fraction from 0 to 1, or -1 when there is no skeleton
// or the track has no whole frame.
KV_BUILTIN(F_AnimationGetPosition) {
  CSkeletonInstance* s = SelfSkeleton(self);
  RValue_FromReal(result, -1);
  if (s == nullptr) return;
  const int32_t track = I(0);
  // Length and frame are both cut to whole frames before dividing. A track of 30.9 frames at frame
  // 15.7 becomes 15 / 30, which is 0.5.
  const float n = std::trunc(s->GetTrackFrames(nullptr, track));
  // Leaves the -1 stored above and keeps the division below from having a zero divisor.
  if (n == 0) return;
  const float position = std::trunc(s->GetTrackFrame(track)) / n;
  // Clamps the answer, so a track frame below 0 or past the length still gives a value within 0 to
  // 1.
  RValue_FromReal(result, position < 0 ? 0 : position > 1 ? 1 : position);
}

// Turns a fraction of the track into a whole frame and sets it. The answer is 0 on every path, so
// a script learns nothing from it about success.
KV_BUILTIN(F_AnimationSetPosition) {
  RValue_FromReal(result, 0);
  CSkeletonInstance* s = SelfSkeleton(self);
  if (s == nullptr) return;
  const int32_t track = I(0);
  // Positions wrap instead of being clamped: 1.25 becomes 0.25, and -0.25 becomes 0.75 after the
  // correction on the next line. A position of exactly 1 wraps to 0 and so selects the first
  // frame, not the last.
  double fraction = std::fmod(double(F(1)), 1.0);
  if (fraction < 0) fraction += 1;
  const float n = std::trunc(s->GetTrackFrames(nullptr, track));
  if (n == 0) return;
  // Cuts down to a whole frame: with 30 frames, 0.5 gives frame 15 and 0.99 gives 29.
  float frame = std::trunc(float(n * fraction));
  // The upper clamp matters even though the fraction is below 1. A position of -0.000000001 wraps
  // to 0.999999999, and 30 times that rounds to 30 as a float, one past the last frame, so it is
  // brought back to 29.
  frame = frame < 0 ? 0 : frame > n - 1 ? n - 1 : frame;
  s->SetTrackFrame(track, frame);
}

KV_BUILTIN(F_AnimationIsFinished) {
  CSkeletonInstance* s = SelfSkeleton(self);
  // A missing skeleton answers false, so false does not by itself mean that an animation is still
  // running.
  RValue_FromBool(result, s != nullptr && s->IsTrackFinished(I(0)));
}

KV_BUILTIN(F_AnimationIsLooping) {
  CSkeletonInstance* s = SelfSkeleton(self);
  RValue_FromBool(result, s != nullptr && s->IsTrackLooping(I(0)));
}

KV_BUILTIN(F_AnimationGetDuration) {
  CSkeletonInstance* s = SelfSkeleton(self);
  RValue_FromReal(result, s ? s->GetAnimationDuration(S(0)) : 0);
}

KV_BUILTIN(F_AnimationGetFrames) {
  CSkeletonInstance* s = SelfSkeleton(self);
  RValue_FromReal(result, s ? s->GetAnimationFrames(S(0)) : 0);
}

KV_BUILTIN(F_AnimationGetEventFrames) {
  CSkeletonInstance* s = SelfSkeleton(self);
  std::vector<RValue> values;
  if (s != nullptr) {
    // The size of this buffer is also the limit passed to GetEventFrames below, so the two numbers
    // must change together.
    float frames[256];
    int32_t count = 0;
    s->GetEventFrames(S(0), S(1), frames, &count, 256);
    for (int32_t i = 0; i < count; ++i) values.push_back(Real(frames[i]));
  }
  // The script gets an array with at least one element: the single value -1 stands for no skeleton
  // as well as for no matching event frames.
  if (values.empty()) values.push_back(Real(-1));
  ArrayOf(result, values);
}

KV_BUILTIN(F_SkinSet) {
  RValue_FromReal(result, -1);
  CSkeletonInstance* s = SelfSkeleton(self);
  if (s == nullptr) return;
  // Tells a skin object from a skin name. The null test has to come before objectKind is read, and
  // the kind test is what makes the cast below valid, since other objects are also KIND_STRUCT.
  if (RValue_Kind(&args[0]) == KIND_STRUCT && args[0].obj != nullptr &&
      args[0].obj->objectKind == OBJECT_KIND_SKELETON_SKIN) {
    s->SetCustomSkin(static_cast<CSkeletonSkin*>(args[0].obj));
    return;
  }
  s->SetSkinByName(S(0));
  RValue_FromReal(result, 1);
}

KV_BUILTIN(F_SkinGet) {
  CSkeletonInstance* s = SelfSkeleton(self);
  Text(result, s ? s->GetSkinName() : "");
}

// Builds a new skin from the named skins in an array and returns it as an object. It does not put
// the skin on the instance; a script passes it to skeleton_skin_set for that.
KV_BUILTIN(F_SkinCreate) {
  CSkeletonInstance* s = SelfSkeleton(self);
  if (s == nullptr) return;
  const char* name = S(0);
  // A second argument that is not an array ends the call with an error and leaves result as it
  // was.
  if (RValue_Kind(&args[1]) != KIND_ARRAY || args[1].arr == nullptr) {
    Error_Report("skeleton_skin_create argument 2 incorrect type (%s) expecting an Array", RValue_KindName(&args[1]));
    return;
  }
  RefDynamicArrayOfRValue* array = args[1].arr;
  // These are pointers to text held by the array's own elements, not copies, so they must be used
  // while the array is unchanged. CreateSkin gets them right after the loop.
  std::vector<const char*> names;
  for (int32_t i = 0; i < array->Length(); ++i) {
    RValue* e = array->ElementAt(i);
    if (RValue_Kind(e) != KIND_STRING) {
      Error_Report("skeleton_skin_create argument 2 [array element %d] incorrect type (%s) expecting a String", i,
                   RValue_KindName(e));
      // A bad element is reported and left out, and the rest still count. The array ["a", 5, "b"]
      // gives one error and a skin made from two names.
      continue;
    }
    names.push_back(KVGS(e, 0));
  }
  // CreateSkin is static and receives the skeleton data rather than the instance. The count is
  // that of the names kept, which can be smaller than the array's length.
  CSkeletonSkin* skin = CSkeletonInstance::CreateSkin(s->skeletonData, name, names.data(), int32_t(names.size()));
  // The skin is stored as a struct value, the form that F_SkinSet looks for in its first argument.
  result->obj = skin;
  result->flags = 0;
  result->kind = KIND_STRUCT;
}

KV_BUILTIN(F_AttachmentGet) {
  CSkeletonInstance* s = SelfSkeleton(self);
  Text(result, s ? s->GetSlotAttachmentName(S(0)) : "");
}

KV_BUILTIN(F_AttachmentSet) {
  RValue_FromReal(result, -1);
  CSkeletonInstance* s = SelfSkeleton(self);
  if (s == nullptr) return;
  // Text names an existing attachment for the slot, while any other kind of value is taken as a
  // sprite index.
  if (RValue_Kind(&args[1]) == KIND_STRING) {
    s->SetAttachment(S(0), S(1), false);
  } else {
    const CSprite* sprite = Sprite_Get(I(1));
    // A sprite no skin or custom attachment names for the slot becomes one, from frame 0 at its origin.
    if (sprite != nullptr && !s->FindAttachment(S(0), sprite->name, false)) {
      // The attachment is registered under the sprite's own name, with scale 1, rotation 0, white
      // and full alpha. Because of the FindAttachment test, later calls with the same sprite reuse
      // it instead of adding another.
      s->AddSpriteAttachment(sprite->name, sprite, 0, float(sprite->originX), float(sprite->originY), 1, 1, 0,
                             0xFFFFFF, 1, false);
    }
    // Must follow the registration above, since the attachment is looked up by the name just
    // added. An index without a sprite passes a null name instead.
    s->SetAttachment(S(0), sprite != nullptr ? sprite->name : nullptr, false);
  }
  RValue_FromReal(result, 1);
}

// The four create and replace forms: (name, sprite, image, xorigin, yorigin, xscale, yscale,
// rotation [, colour, alpha]).
void CreateAttachment(RValue* result, KVObjectBase* self, int32_t argc, RValue* args, bool replace) {
  RValue_FromReal(result, -1);
  CSkeletonInstance* s = SelfSkeleton(self);
  const CSprite* sprite = Sprite_Get(I(1));
  // A negative image index is refused here along with a missing skeleton or sprite, all silently
  // with -1.
  if (s == nullptr || sprite == nullptr || I(2) < 0) return;
  // Only bitmap sprites can become attachments. The refusal is printed to the release console if
  // there is one, and the script sees -1.
  if (sprite->kind != SPRITE_KIND_BITMAP) {
    if (g_ReleaseConsole) {
      g_ReleaseConsole->Output("ERROR: Sprite '%s' is not valid for use as an attachment (must be a bitmap)\n",
                               sprite->name);
    }
    return;
  }
  // The eight-argument forms end at index 7, so colour falls back to white and alpha to 1. A given
  // colour keeps its low 24 bits: 0xFF336699 becomes 0x336699.
  const uint32_t colour = argc > 8 ? KVGU32(args, 8) & 0xFFFFFFu : 0xFFFFFFu;
  const float alpha = argc > 9 ? F(9) : 1.0f;
  s->AddSpriteAttachment(S(0), sprite, I(2), F(3), F(4), F(5), F(6), F(7), colour, alpha, replace);
  RValue_FromReal(result, 1);
}

// Create and replace differ only in the last flag. Their colour spellings in the table use the
// same two handlers, and the argument count tells the short form from the long one.
KV_BUILTIN(F_AttachmentCreate) { CreateAttachment(result, self, argc, args, false); }
KV_BUILTIN(F_AttachmentReplace) { CreateAttachment(result, self, argc, args, true); }

KV_BUILTIN(F_AttachmentDestroy) {
  CSkeletonInstance* s = SelfSkeleton(self);
  // The order of these tests matters: the removal must run whether or not a debug console exists,
  // and the console is consulted only when RemoveAttachment returned false.
  if (s != nullptr && !s->RemoveAttachment(S(0)) && g_DebugConsole) {
    g_DebugConsole->Output("skeleton_attachment_destroy: Attempted to destroy non-existant attachment '%s'\n", S(0));
  }
}

KV_BUILTIN(F_AttachmentExists) {
  // A result of 0 or more from FindCustom is an index, so index 0 counts as found. Without a
  // skeleton nothing is written to result.
  if (CSkeletonInstance* s = SelfSkeleton(self)) RValue_FromBool(result, s->FindCustom(S(0)) >= 0);
}

KV_BUILTIN(F_CollisionDrawSet) {
  CSkeletonInstance* s = SelfSkeleton(self);
  // Any true value is stored as 1, so the flag holds just 0 or 1.
  if (s != nullptr) s->drawCollision = KVGB(args, 0) ? 1 : 0;
  RValue_FromReal(result, s ? 1 : -1);
}

// Shared body of the two bone setters. The method is a template argument, so each built-in is this
// code with its own call. The answer has three values: -1 for no skeleton, 1 when the method
// returns true and 0 when it returns false.
template <bool (CSkeletonInstance::*Bone)(const char*, int32_t)>
void BoneCall(RValue* result, KVObjectBase* self, RValue* args) {
  CSkeletonInstance* s = SelfSkeleton(self);
  RValue_FromReal(result, s == nullptr ? -1 : (s->*Bone)(S(0), I(1)) ? 1 : 0);
}
// The same body for the getters. They are const methods, and a pointer to a const method has a
// different type, so it cannot be given to BoneCall.
template <bool (CSkeletonInstance::*Bone)(const char*, int32_t) const>
void BoneRead(RValue* result, KVObjectBase* self, RValue* args) {
  CSkeletonInstance* s = SelfSkeleton(self);
  RValue_FromReal(result, s == nullptr ? -1 : (s->*Bone)(S(0), I(1)) ? 1 : 0);
}
KV_BUILTIN(F_BoneDataGet) { BoneRead<&CSkeletonInstance::GetBoneData>(result, self, args); }
KV_BUILTIN(F_BoneDataSet) { BoneCall<&CSkeletonInstance::SetBoneData>(result, self, args); }
KV_BUILTIN(F_BoneStateGet) { BoneRead<&CSkeletonInstance::GetBoneState>(result, self, args); }
KV_BUILTIN(F_BoneStateSet) { BoneCall<&CSkeletonInstance::SetBoneState>(result, self, args); }

KV_BUILTIN(F_SlotColourGet) {
  CSkeletonInstance* s = SelfSkeleton(self);
  RValue_FromReal(result, s ? s->GetSlotColour(S(0)) : -1);
}

KV_BUILTIN(F_SlotColourSet) {
  CSkeletonInstance* s = SelfSkeleton(self);
  if (s != nullptr) {
    // Colour and alpha are set by separate calls, and alpha comes from its own argument, not from
    // the top byte of the colour.
    s->SetSlotColour(S(0), KVGU32(args, 1));
    s->SetSlotAlpha(S(0), F(2));
  }
  RValue_FromReal(result, s ? 1 : -1);
}

KV_BUILTIN(F_SlotAlphaGet) {
  CSkeletonInstance* s = SelfSkeleton(self);
  RValue_FromReal(result, s ? s->GetSlotAlpha(S(0)) : -1);
}

KV_BUILTIN(F_SlotDataInstance) {
  CSkeletonInstance* s = SelfSkeleton(self);
  RValue_FromReal(result, -1);
  // FillSlotData takes the list's index, not a pointer, so the list is checked here first. An
  // index with no list leaves the answer at -1.
  if (s == nullptr || DS_GetListChecked(I(0)) == nullptr) return;
  s->FillSlotData(I(0));
  RValue_FromReal(result, 1);
}

// Fills a list with the slots found at a point, testing the skeleton as the instance shows it: its
// own position, scale, angle and current frame.
KV_BUILTIN(F_FindSlot) {
  CInstance* instance = Instance_FromObject(self);
  CSkeletonInstance* s = SelfSkeleton(self);
  if (s == nullptr) return;
  const int32_t list = I(2);
  // Both checks come before the list is cleared, so a call that fails leaves its old contents in
  // place. The instance needs no null test because a skeleton was found through it.
  if (DS_GetListChecked(list) == nullptr || !Sprite_Exists(instance->sprite_index)) return;
  DS_ListClearIndex(list);
  const CSprite* sprite = Sprite_Get(instance->sprite_index);
  const float n = s->GetTrackFrames(sprite, 0);
  float frame = instance->image_index;
  // Wraps image_index into 0 up to n in both directions. With n = 10, a frame of -3 gives -3, then
  // 7, and stays 7; a frame of 23 gives 3, then 13, and ends at 3. The n > 0 guard is needed
  // because fmod by zero is not a number.
  if (n > 0) frame = std::fmod(std::fmod(frame, n) + n, n);
  s->FindSlotsAtPoint(instance, frame, instance->x, instance->y, instance->image_xscale, instance->image_yscale,
                      instance->image_angle, F(0), F(1), list);
}

// Sprite-level lists: the not-a-skeleton error first, then the data-structure error.
CSkeletonSprite* SkeletonSprite(int32_t index, const char* error) {
  CSkeletonSprite* s = Skeleton_OfSprite(Sprite_Get(index));
  // The message is passed as an argument to "%s", so a percent sign in it would be printed and not
  // read as a format.
  if (s == nullptr) Error_Report("%s", error);
  return s;
}

// Shared body of the five sprite-level lists. The answer is stored before any check, so it is the
// same on success and failure, and a script has to look at the list to see whether something was
// added.
template <void (CSkeletonSprite::*List)(int32_t) const>
void SpriteList(RValue* result, RValue* args, const char* error, double answer) {
  RValue_FromReal(result, answer);
  CSkeletonSprite* s = SkeletonSprite(I(0), error);
  // The test for null comes first and short-circuits, so a sprite without a skeleton gives one
  // error and the list is not looked up.
  if (s == nullptr || DS_GetListChecked(I(1)) == nullptr) return;
  (s->*List)(I(1));
}

KV_BUILTIN(F_AnimationList) {
  SpriteList<&CSkeletonSprite::ListAnimations>(result, args, "skeleton_animation_list: Sprite is not a Skeleton", -1);
}
KV_BUILTIN(F_SkinList) {
  SpriteList<&CSkeletonSprite::ListSkins>(result, args, "skeleton_skin_list: Sprite is not a Skeleton", -1);
}
KV_BUILTIN(F_BoneList) {
  SpriteList<&CSkeletonSprite::ListBones>(result, args, "skeleton_bone_list: Sprite is not a Skeleton", -1);
}
KV_BUILTIN(F_SlotList) {
  SpriteList<&CSkeletonSprite::ListSlots>(result, args, "skeleton_slot_list: Sprite is not a Skeleton", -1);
}
KV_BUILTIN(F_SlotData) {
  // The one caller that answers 1; as in SpriteList, the number does not tell whether the list was
  // filled.
  SpriteList<&CSkeletonSprite::ListSlotData>(result, args, "skeleton_slot_map: Sprite is not a Skeleton", 1);
}

KV_BUILTIN(F_GetMinMax) {
  CSkeletonInstance* s = SelfSkeleton(self);
  float box[4] = {0, 0, 0, 0};
  // The box is zeroed again after a failed call, because GetBoundsMinMax was given pointers into
  // it and may have written some values. The script gets four numbers in every case.
  if (s != nullptr && !s->GetBoundsMinMax(&box[0], &box[1], &box[2], &box[3])) box[0] = box[1] = box[2] = box[3] = 0;
  ArrayOf(result, {Real(box[0]), Real(box[1]), Real(box[2]), Real(box[3])});
}

KV_BUILTIN(F_GetNumBounds) {
  CSkeletonInstance* s = SelfSkeleton(self);
  RValue_FromReal(result, s ? s->GetBoundsCount() : 0);
}

// Returns a bounding polygon as one flat array: the point count, the name, then two numbers for
// each point. Three points give 2 + 6 = 8 elements.
KV_BUILTIN(F_GetBounds) {
  CSkeletonInstance* s = SelfSkeleton(self);
  const char* name = nullptr;
  int32_t count = 0;
  const float* points = nullptr;
  std::vector<RValue> values;
  RValue text{};
  // No skeleton and an index without a polygon both give [0, ""], so a script can read the first
  // two elements without checking the length.
  if (s == nullptr || !s->GetBoundsPolygon(I(0), &name, &count, &points)) {
    RValue_SetString(&text, "");
    values = {Real(0), text};
  } else {
    RValue_SetString(&text, name);
    values = {Real(count), text};
    for (int32_t i = 0; i < count * 2; ++i) values.push_back(Real(points[i]));
  }
  ArrayOf(result, values);
  // The text was made here and is released here, but only after ArrayOf has gone through the list
  // that still refers to it.
  RValue_FreeIfRef(&text);
}

// Draws a sprite's skeleton with the given animation, skin, placement and colour. The answer stays
// -1 even when the drawing takes place.
KV_BUILTIN(F_DrawSkeleton) {
  RValue_FromReal(result, -1);
  const CSprite* sprite = Sprite_Get(I(0));
  CSkeletonSprite* s = Skeleton_OfSprite(sprite);
  if (s == nullptr) return;
  CInstance* instance = Instance_FromObject(self);
  // The calling instance is passed along only when it shows this very sprite. Otherwise null is
  // passed, so DrawAnimated is not given an instance that shows another sprite.
  CInstance* own = instance != nullptr && instance->sprite_index == I(0) ? instance : nullptr;
  s->DrawAnimated(sprite, Name(args, argc, 1), Name(args, argc, 2), F(3), F(4), F(5), F(6), F(7), F(8),
                  KVGU32(args, 9) & 0xFFFFFFu, F(10), own);
}

KV_BUILTIN(F_DrawSkeletonTime) {
  RValue_FromReal(result, -1);
  const CSprite* sprite = Sprite_Get(I(0));
  if (CSkeletonSprite* s = Skeleton_OfSprite(sprite)) {
    // The arguments are laid out as in F_DrawSkeleton, but no instance is passed, so the picture
    // depends on the arguments and the sprite.
    s->DrawAtTime(sprite, Name(args, argc, 1), Name(args, argc, 2), F(3), F(4), F(5), F(6), F(7), F(8),
                  KVGU32(args, 9) & 0xFFFFFFu, F(10));
  }
}

// Draws a copy of another instance's skeleton. Argument 0 is an instance id here, not a sprite
// index, and the sprite is taken from the instance found.
KV_BUILTIN(F_DrawSkeletonInstance) {
  RValue_FromReal(result, -1);
  const int32_t id = I(0);
  CInstance* instance = Instance_FindById(id);
  if (instance == nullptr) {
    if (g_DebugConsole) g_DebugConsole->Output("skeleton_draw_instance: could not find specified instance %d\n", id);
    return;
  }
  // An instance that exists but has no skeleton gets a message of its own, so the two ways to fail
  // can be told apart in the debug output.
  if (instance->GetSkeleton() == nullptr) {
    if (g_DebugConsole) {
      g_DebugConsole->Output("skeleton_draw_instance: specified instance %d does not have skeleton data\n", id);
    }
    return;
  }
  const CSprite* sprite = Sprite_Get(instance->sprite_index);
  if (CSkeletonSprite* s = Skeleton_OfSprite(sprite)) {
    s->DrawInstanceCopy(sprite, instance, Name(args, argc, 1), Name(args, argc, 2), F(3), F(4), F(5), F(6), F(7),
                        F(8), KVGU32(args, 9) & 0xFFFFFFu, F(10));
  }
}

KV_BUILTIN(F_DrawSkeletonCollision) {
  RValue_FromReal(result, -1);
  const CSprite* sprite = Sprite_Get(I(0));
  if (CSkeletonSprite* s = Skeleton_OfSprite(sprite)) {
    // There is no skin argument, so the numbers start at index 2 instead of 3 and the colour is at
    // index 8. Unlike in the other draws, the colour is passed on with all 32 bits.
    s->DrawCollisionAt(sprite, Name(args, argc, 1), F(2), F(3), F(4), F(5), F(6), F(7), KVGU32(args, 8));
  }
}

// The number in each row is the argument count. Handlers with optional trailing arguments test
// argc themselves, so skeleton_animation_set is listed with 1 but accepts a loop flag as well. The
// colour and color spellings must keep the same handler and count.
constexpr BuiltinTableEntry kSkeletonBuiltins[] = {
    {"skeleton_animation_set", F_AnimationSet, 1},
    {"skeleton_animation_get", F_AnimationGet, 0},
    {"skeleton_animation_mix", F_AnimationMix, 3},
    {"skeleton_animation_set_ext", F_AnimationSetExt, 2},
    {"skeleton_animation_get_ext", F_AnimationGetExt, 1},
    {"skeleton_animation_get_duration", F_AnimationGetDuration, 1},
    {"skeleton_animation_get_frames", F_AnimationGetFrames, 1},
    {"skeleton_animation_clear", F_AnimationClear, 1},
    {"skeleton_skin_set", F_SkinSet, 2},
    {"skeleton_skin_get", F_SkinGet, 2},
    {"skeleton_skin_create", F_SkinCreate, 2},
    {"skeleton_attachment_set", F_AttachmentSet, 2},
    {"skeleton_attachment_get", F_AttachmentGet, 2},
    {"skeleton_attachment_create", F_AttachmentCreate, 8},
    {"skeleton_attachment_create_colour", F_AttachmentCreate, 10},
    {"skeleton_attachment_create_color", F_AttachmentCreate, 10},
    {"skeleton_attachment_replace", F_AttachmentReplace, 8},
    {"skeleton_attachment_replace_colour", F_AttachmentReplace, 10},
    {"skeleton_attachment_replace_color", F_AttachmentReplace, 10},
    {"skeleton_attachment_destroy", F_AttachmentDestroy, 1},
    {"skeleton_attachment_exists", F_AttachmentExists, 1},
    {"skeleton_collision_draw_set", F_CollisionDrawSet, 1},
    {"skeleton_bone_data_get", F_BoneDataGet, 2},
    {"skeleton_bone_data_set", F_BoneDataSet, 2},
    {"skeleton_bone_state_get", F_BoneStateGet, 2},
    {"skeleton_bone_state_set", F_BoneStateSet, 2},
    {"draw_skeleton", F_DrawSkeleton, 11},
    {"draw_skeleton_time", F_DrawSkeletonTime, 11},
    {"draw_skeleton_instance", F_DrawSkeletonInstance, 11},
    {"draw_skeleton_collision", F_DrawSkeletonCollision, 9},
    {"skeleton_animation_list", F_AnimationList, 2},
    {"skeleton_skin_list", F_SkinList, 2},
    {"skeleton_bone_list", F_BoneList, 2},
    {"skeleton_slot_list", F_SlotList, 2},
    {"skeleton_slot_data", F_SlotData, 2},
    {"skeleton_slot_data_instance", F_SlotDataInstance, 1},
    {"skeleton_slot_colour_set", F_SlotColourSet, 3},
    {"skeleton_slot_color_set", F_SlotColourSet, 3},
    {"skeleton_slot_colour_get", F_SlotColourGet, 1},
    {"skeleton_slot_color_get", F_SlotColourGet, 1},
    {"skeleton_slot_alpha_get", F_SlotAlphaGet, 1},
    {"skeleton_animation_get_frame", F_AnimationGetFrame, 1},
    {"skeleton_animation_set_frame", F_AnimationSetFrame, 2},
    {"skeleton_animation_is_looping", F_AnimationIsLooping, 1},
    {"skeleton_animation_is_finished", F_AnimationIsFinished, 1},
    {"skeleton_animation_get_position", F_AnimationGetPosition, 1},
    {"skeleton_animation_set_position", F_AnimationSetPosition, 2},
    {"skeleton_animation_get_event_frames", F_AnimationGetEventFrames, 2},
    {"skeleton_get_minmax", F_GetMinMax, 0},
    {"skeleton_get_num_bounds", F_GetNumBounds, 0},
    {"skeleton_get_bounds", F_GetBounds, 1},
    {"skeleton_find_slot", F_FindSlot, 3},
};

}  // namespace

// Hands out the rows of the private table above; the handlers are reachable from other code only
// through it.
BuiltinRows Graphics_SkeletonRows() { return RowsOf(kSkeletonBuiltins); }
