// An instance's posed skeleton: its lifetime, tracks and mixes, frames against seconds, skins, the
// pose update at the instance transform and the animation-event callback.
#include <cmath>
#include <cstring>

#include "runtime/Files/Animation/SkeletonAnimation_Class.h"
#include "runtime/Files/Animation/SkeletonKit.h"
#include "runtime/Files/Animation/SkeletonSkin.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Files/Support/DSEntryPoints.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Files/Variable/VariableSeams.h"
#include "runtime/Platform/Console.h"

// Keeps one skeleton's animation state in step with the frame number and transform it is drawn
// with. UpdatePose turns the change in frame since the last call into seconds, advances and
// applies the tracks, then raises the update event and computes world transforms. Changes to track
// 0 go through `frame`, `currentAnimation` and `dirty`, which tell the next UpdatePose where to
// start and whether it may skip the work. Init must come first, and most methods tolerate a
// skeleton that failed to build. Animation events are delivered to the instance held in this
// variable and dropped while it is null.
CInstance* g_SkeletonDrawInstance = nullptr;

double SkeletonFramesPerSecond(const CSprite* sprite) {
  if (LayoutGeneration2) {
    // A sprite's own playback speed counts as frames per second unless its type is 1; then, or
    // without a sprite, the game speed applies.
    if (sprite != nullptr && sprite->playbackSpeedType != 1) return sprite->playbackSpeed;
    return GameSpeed_GetFPS(&g_GameSpeed);
  }
  // Outside any room the rate falls back to 30.
  return Run_CurrentRoom != nullptr ? double(Run_CurrentRoom->speed) : 30.0;
}

namespace {

// Kind 5 ("event") keys: a map with the event's fields becomes event_data for Other event 59 of
// the drawing instance.
void OnAnimationEvent(spAnimationState* /*state*/, spEventType type, spTrackEntry* entry, const spEvent* event) {
  if (type != SP_ANIMATION_EVENT || event == nullptr || event->data == nullptr) return;
  CInstance* instance = g_SkeletonDrawInstance;
  // With no drawing instance there is nobody to receive the event, so it is dropped before a map
  // is made.
  if (instance == nullptr) return;
  const int32_t map = DS_MapCreateIndex(0);
  DS_MapAddString(map, "name", event->data->name.c_str());
  DS_MapAddReal(map, "track", entry ? entry->trackIndex : 0);
  DS_MapAddReal(map, "integer", event->intValue);
  DS_MapAddReal(map, "float", event->floatValue);
  // The key's own string wins; an empty one falls back to the string in the event's setup data.
  DS_MapAddString(map, "string", !event->stringValue.empty() ? event->stringValue.c_str() : event->data->stringValue.c_str());
  Event_DataMap = map;
  Event_PerformOnInstance(instance, instance, EVENT_OTHER, EVENT_OTHER_ANIMATION_EVENT);
  // The map lives only as long as the event, so a handler has to copy what it wants to keep.
  DS_MapDestroyIndex(map);  // under "DsMutex"
  Event_DataMap = -1;
}

// Null covers a missing state, an index out of range and an unused track, so callers need just one
// check. An entry can still have a null animation, which is the empty one.
const spTrackEntry* Track(const spAnimationState* state, int32_t track) {
  if (state == nullptr || track < 0 || size_t(track) >= state->tracks.size()) return nullptr;
  return state->tracks[size_t(track)];
}

}  // namespace

// Stops at the first piece that cannot be built and leaves the later ones unset, which is why
// other methods test the pointers they use.
void CSkeletonInstance::Init(CSkeletonSprite* owner) {
  sprite = owner;
  if (owner == nullptr || owner->data == nullptr) return;
  skeletonData = owner->data;
  skeleton = spSkeleton_create(skeletonData);
  if (skeleton == nullptr) return;
  stateData = spAnimationStateData_create(skeletonData);
  if (stateData == nullptr) return;
  state = spAnimationState_create(stateData);
  if (state == nullptr) return;
  state->userData = this;
  state->listener = OnAnimationEvent;
  // Starts the first animation at once, so track 0 has a length in frames before the first
  // UpdatePose.
  if (!skeletonData->animations.empty()) SetAnimation(nullptr, true, nullptr);
  SetSkinByName(nullptr);
  bounds = spSkeletonBounds_create();
}

void CSkeletonInstance::Free() {
  // Detaches the skin before it is released, so the skeleton does not hold a pointer to a skin
  // that may go away.
  if (skeleton != nullptr) spSkeleton_setSkin(skeleton, nullptr);
  if (customSkin != nullptr) customSkin->Release();
  customSkin = nullptr;
  spAnimationState_dispose(state);
  spAnimationStateData_dispose(stateData);
  spSkeletonBounds_dispose(bounds);
  spSkeleton_dispose(skeleton);
  // Cleared pointers turn later calls such as UpdatePose and GetSkinName into harmless no-ops.
  state = nullptr, stateData = nullptr, bounds = nullptr, skeleton = nullptr;
  // Comes after the skeleton is disposed, when no slot can refer to a custom attachment any more.
  FreeCustomAttachments();
  currentAnimation = nullptr;
}

// True only when track 0 changed and the new animation is being mixed in. False therefore covers
// failure, another track and an immediate switch alike.
bool CSkeletonInstance::SetAnimationOnTrack(const char* name, int32_t track, bool loop, CInstance* instance) {
  if (skeletonData == nullptr || state == nullptr) return false;
  const spAnimation* animation = nullptr;
  if (name == nullptr) {
    if (skeletonData->animations.empty()) return false;
    animation = &skeletonData->animations[0];
    // Without a name the first animation is chosen, and it goes on track 0 whatever track was
    // asked for.
    track = 0;
  } else {
    animation = spSkeletonData_findAnimation(skeletonData, name);
    if (animation == nullptr) return false;
  }
  const spTrackEntry* current = Track(state, track);
  if (current != nullptr && current->animation != nullptr &&
      spAnimationStateData_getMix(stateData, current->animation, animation) == 0) {
    // With no mix time between the two, the track passes through the empty animation first, so the
    // new entry does not follow the old animation directly.
    spAnimationState_setEmptyAnimation(state, track, 0);
    // An instance with image_speed 0 may not advance its frame, so the state is stepped by a tiny
    // amount here.
    if (instance != nullptr && instance->image_speed == 0) spAnimationState_update(state, 0.001f);
  }
  const spTrackEntry* entry = spAnimationState_setAnimation(state, track, animation, loop);
  // Only track 0 drives the frame arithmetic, so other tracks leave currentAnimation, frame and
  // dirty alone.
  if (track != 0) return false;
  currentAnimation = animation;
  if (entry == nullptr || entry->mixDuration == 0) {
    // An immediate switch counts from frame 0 of the new animation, and `dirty` forces the next
    // UpdatePose to apply it. With a mix the old frame is kept.
    frame = 0;
    dirty = 1;
    return false;
  }
  return true;
}

bool CSkeletonInstance::SetAnimation(const char* name, bool loop, CInstance* instance) {
  return SetAnimationOnTrack(name, 0, loop, instance);
}

void CSkeletonInstance::ClearTrack(int32_t track) {
  if (state != nullptr && track >= 0 && size_t(track) < state->tracks.size()) spAnimationState_clearTrack(state, track);
}

void CSkeletonInstance::SetMix(const char* from, const char* to, float seconds) {
  if (stateData != nullptr) spAnimationStateData_setMixByName(stateData, from, to, seconds);
}

// Never null: a track without an animation gives an empty string, so the result can go straight to
// strcmp. The text belongs to the animation.
const char* CSkeletonInstance::GetTrackAnimationName(int32_t track) const {
  const spTrackEntry* e = Track(state, track);
  return e != nullptr && e->animation != nullptr ? e->animation->name.c_str() : "";
}

float CSkeletonInstance::GetTrackFrames(const CSprite* s, int32_t track) const {
  const spTrackEntry* e = Track(state, track);
  if (e == nullptr || e->animation == nullptr) return 0;
  // The length in frames, not rounded: 1.5 s at 30 frames per second is 45.
  return float(SkeletonFramesPerSecond(s) * e->animation->duration);
}

float CSkeletonInstance::GetTrackFrame(int32_t track) const {
  const spTrackEntry* e = Track(state, track);
  const double fps = std::trunc(SkeletonFramesPerSecond(nullptr));
  if (e == nullptr || e->animation == nullptr || fps <= 0) return 0;
  const double frames = fps * e->animation->duration;
  // Wraps the running track time into one pass: 2.5 s of a 2 s animation at 30 frames per second
  // is frame 75, reported as 15.
  return frames > 0 ? float(std::fmod(fps * e->trackTime, frames)) : 0;
}

void CSkeletonInstance::SetTrackFrame(int32_t track, float f) {
  const spTrackEntry* e = Track(state, track);
  const double fps = std::trunc(SkeletonFramesPerSecond(nullptr));
  if (e == nullptr || e->animation == nullptr || fps <= 0) return;
  const double frames = fps * e->animation->duration;
  // The inverse of GetTrackFrame: at 30 frames per second and 2 s, frame 75 wraps to 15 and sets
  // 0.5 s. Track time is written directly, so `dirty` is needed to make the next UpdatePose apply
  // it.
  const_cast<spTrackEntry*>(e)->trackTime = frames > 0 ? float(std::fmod(double(f), frames) / fps) : 0;
  dirty = 1;
}

bool CSkeletonInstance::IsTrackFinished(int32_t track) const {
  const spTrackEntry* e = Track(state, track);
  // A looping track never counts as finished, however long it has run.
  return e != nullptr && e->animation != nullptr && !e->loop && e->trackTime >= e->animation->duration;
}

bool CSkeletonInstance::IsTrackLooping(int32_t track) const {
  const spTrackEntry* e = Track(state, track);
  return e != nullptr && e->loop;
}

float CSkeletonInstance::GetAnimationDuration(const char* name) const {
  const spAnimation* a = spSkeletonData_findAnimation(skeletonData, name);
  if (a == nullptr) {
    if (g_DebugConsole) g_DebugConsole->Output("WARNING: Could not find animation \"%s\"\n", name ? name : "");
    return 0;
  }
  return a->duration;
}

int32_t CSkeletonInstance::GetAnimationFrames(const char* name) const {
  const spAnimation* a = spSkeletonData_findAnimation(skeletonData, name);
  if (a == nullptr) {
    if (g_DebugConsole) g_DebugConsole->Output("WARNING: Could not find animation \"%s\"\n", name ? name : "");
    return 0;
  }
  // Rounds to the nearest frame: 1.02 s at 30 frames per second is 30.6, which gives 31.
  return int32_t(std::trunc(SkeletonFramesPerSecond(nullptr)) * a->duration + 0.5);
}

// `frames` needs room for `capacity` values; matches beyond that are dropped. False always comes
// with a count of 0.
bool CSkeletonInstance::GetEventFrames(const char* animation, const char* event, float* frames, int32_t* count,
                                       int32_t capacity) const {
  *count = 0;
  const spAnimation* a = spSkeletonData_findAnimation(skeletonData, animation);
  const char* an = animation ? animation : "";
  if (a == nullptr) {
    if (g_DebugConsole) g_DebugConsole->Output("WARNING: Could not find animation \"%s\"\n", an);
    return false;
  }
  if (a->timelines.empty()) {
    if (g_DebugConsole) g_DebugConsole->Output("WARNING: Animation \"%s\" has no timelines\n", an);
    return false;
  }
  const double fps = SkeletonFramesPerSecond(nullptr);
  for (const spTimeline& t : a->timelines) {
    if (t.type != SP_TIMELINE_EVENT) continue;
    for (const spEvent& e : t.events) {
      if (e.data->name == (event ? event : "") && *count < capacity) frames[(*count)++] = float(fps * e.time);
    }
    if (*count == 0 && g_DebugConsole) {
      g_DebugConsole->Output("WARNING: Could not find event with name \"%s\" in animation \"%s\"\n", event ? event : "", an);
    }
    // Returning inside the loop means only the first event timeline is searched.
    return *count > 0;
  }
  if (g_DebugConsole) g_DebugConsole->Output("WARNING: Could not find any events in animation \"%s\"\n", an);
  return false;
}

// Unknown names are reported and skipped, so the result may be an empty skin but is never null.
// Attachments are shared with the skeleton data, which has to outlive the combined skin.
CSkeletonSkin* CSkeletonInstance::CreateSkin(spSkeletonData* data, const char* name, const char* const* names,
                                             int32_t count) {
  spSkin* skin = spSkin_create(name);
  for (int32_t i = 0; i < count; ++i) {
    const spSkin* part = spSkeletonData_findSkin(data, names[i]);
    if (part == nullptr) {
      if (g_DebugConsole) g_DebugConsole->Output("Skin %s not found in skeleton\n", names[i]);
      continue;
    }
    spSkin_addSkin(skin, part);
  }
  return new CSkeletonSkin(skin, true);
}

void CSkeletonInstance::SetCustomSkin(CSkeletonSkin* skin) {
  // The skin already shown is left alone, which avoids resetting the slots.
  if (skeleton == nullptr || skin == nullptr || skin->skin == skeleton->skin) return;
  if (customSkin != nullptr) customSkin->Release();
  customSkin = skin;
  // This hold is paired with the Release in Free, SetSkinByName or the next SetCustomSkin.
  skin->Hold();
  spSkeleton_setSkin(skeleton, skin->skin);
  // Puts the slots back to their setup attachments, now looked up in the new skin.
  spSkeleton_setSlotsToSetupPose(skeleton);
}

void CSkeletonInstance::SetSkinByName(const char* name) {
  if (skeleton == nullptr) return;
  if (customSkin != nullptr) {
    // The custom skin is detached before its release so the skeleton is not left pointing at it.
    spSkeleton_setSkin(skeleton, nullptr);
    customSkin->Release();
    customSkin = nullptr;
  }
  if (name == nullptr) {
    // Without a default skin there is nothing to select, so a skeleton that had a custom skin ends
    // up with none.
    if (skeletonData->defaultSkin == nullptr) return;
    name = skeletonData->defaultSkin->name.c_str();
  }
  // Selecting the current skin again must not undo slot changes made since, so it returns before
  // the reset.
  if (skeleton->skin != nullptr && skeleton->skin->name == name) return;
  if (spSkeleton_setSkinByName(skeleton, name)) spSkeleton_setSlotsToSetupPose(skeleton);
}

const char* CSkeletonInstance::GetSkinName() const {
  return skeleton != nullptr && skeleton->skin != nullptr ? skeleton->skin->name.c_str() : "";
}

// Frame and transform are compared with the last call, and the tracks advance only on a
// difference. With an instance, the event and the world transform still run on every call.
void CSkeletonInstance::UpdatePose(float f, float x, float y, float xscale, float yscale, float a,
                                   CInstance* instance, const CSprite* s) {
  if (skeleton == nullptr) return;
  // Mirroring on exactly one axis reverses the sense of rotation: angle 30 with xscale -1 becomes
  // -30, but stays 30 if both scales are negative.
  const float effective = (xscale < 0) != (yscale < 0) ? -a : a;
  if (dirty == 1 || f != frame || x != skeleton->x || y != skeleton->y || xscale != skeleton->scaleX ||
      yscale != skeleton->scaleY || effective != angle) {
    if (s == nullptr && instance != nullptr) s = Sprite_Get(instance->sprite_index);
    const float n = GetTrackFrames(s, 0);
    if (n > 0) {
      float now = std::fmod(f, n), old = std::fmod(frame, n);
      if (dirty || old != now) {
        const float step = std::fabs(now - old);
        // A step of half the length or more is probably a wrap, so it gives no direction.
        const int32_t newDirection = step < n / 2 ? (now > old ? 1 : now < old ? -1 : 0) : 0;
        // The previous direction tells a wrap from a jump. Going forward from 58 to 61 with n =
        // 60, `now` is 1 and is raised to 61, a step of 3. Going backward from 1 to 59, `old`
        // becomes 61, a step of -2.
        if (direction > 0 && old > now) now += n;
        else if (direction < 0 && old < now) old += n;
        direction = newDirection;
      }
      // Catches a forward wrap when no direction is known: from 59.5 to 0.2 with n = 60 the target
      // is 60.2, not a jump back through the whole animation.
      const float target = old - now >= n - 1 ? now + n : now;
      const float duration = currentAnimation != nullptr ? currentAnimation->duration : 0;
      // Converts frames to seconds: 3 of 60 frames in a 2 s animation is 0.1 s. A negative result
      // moves the tracks backward.
      spAnimationState_update(state, (target - old) / n * duration);
    } else if (dirty) {
      spAnimationState_update(state, 1);
    }
    spAnimationState_apply(state, skeleton);
    frame = f;
    skeleton->x = x, skeleton->y = y, skeleton->scaleX = xscale, skeleton->scaleY = yscale;
    angle = effective;
    dirty = 0;
  } else if (instance == nullptr) {
    return;
  }
  // Raised after the tracks are applied and before the world transform, so bone changes made by
  // the handler show in this draw.
  if (instance != nullptr) Event_PerformOnInstance(instance, instance, EVENT_OTHER, EVENT_OTHER_ANIMATION_UPDATE);
  ApplyWorldTransform();
}

// Folds the draw transform into the root bone for one evaluation and then takes it out again.
// Calling it repeatedly does not accumulate rotation or scale.
void CSkeletonInstance::ApplyWorldTransform() {
  if (skeleton == nullptr || skeleton->bones.empty()) return;
  spBone& root = skeleton->bones[0];
  const float rotation = root.rotation, rootX = root.scaleX, rootY = root.scaleY;
  const float sx = skeleton->scaleX, sy = skeleton->scaleY;
  root.rotation += angle;
  // The root takes the size of the scale and the skeleton keeps the sign: a scaleX of -2 doubles
  // the root's scale and leaves -1 on the skeleton for mirroring.
  root.scaleX *= sx >= 0 ? sx : -sx;
  root.scaleY *= sy >= 0 ? sy : -sy;
  skeleton->scaleX = sx >= 0 ? 1.0f : -1.0f;
  skeleton->scaleY = sy >= 0 ? 1.0f : -1.0f;
  spBone_setYDown(1);
  spSkeleton_updateWorldTransform(skeleton);
  // Has to follow the world transform, because the collision polygons are built from the bones'
  // world positions.
  if (bounds != nullptr) spSkeletonBounds_update(bounds, skeleton, 1);
  // UpdatePose compares the next call against these values, so they must go back to the real
  // scales.
  skeleton->scaleX = sx, skeleton->scaleY = sy;
  root.scaleX = rootX, root.scaleY = rootY, root.rotation = rotation;
}
