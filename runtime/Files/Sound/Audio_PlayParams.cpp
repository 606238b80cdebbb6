// The play requests: the plain, positioned and emitter forms, the form read from a struct's
// members, and the checks a request must pass before a voice is chosen for it.
#include <cmath>
#include <type_traits>

#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Sound/AudioDebug.h"
#include "runtime/Files/Sound/Audio_Emitter.h"
#include "runtime/Files/Sound/Audio_Group.h"
#include "runtime/Files/Sound/Audio_Main.h"
#include "runtime/Platform/Console.h"

namespace {

// A member counts when it is a real, a 32-bit integer or a boolean; true when it was read.
bool ReadNumber(KVObjectBase* object, const char* name, double* out) {
  // The false return covers both a missing member and one of another kind, such as a string, and
  // leaves *out untouched.
  const RValue* v = object->FindOwnMemberByName(name);
  if (v == nullptr) return false;
  switch (RValue_Kind(v)) {
    case KIND_NUMBER:
    case KIND_BOOL: *out = v->real; return true;
    case KIND_INT32: *out = v->i32; return true;
    default: return false;
  }
}

// Leaves the field alone when the member is missing or is not a number, so the default stands. For
// integer fields the fraction is dropped (3.9 gives 3, -3.9 gives -3), and NaN or infinity is
// ignored because neither can be converted to an integer.
template <typename T>
void ReadMember(KVObjectBase* object, const char* name, T* field) {
  double value;
  if (!ReadNumber(object, name, &value)) return;
  if constexpr (std::is_integral_v<T>) {
    if (std::isfinite(value)) *field = T(int64_t(value));
  } else {
    *field = T(value);
  }
}

}  // namespace

void AudioPlayParams::Init(int32_t id, int32_t emitterId, float requestPriority, bool looping) {
  soundId = id;
  emitterIndex = emitterId;
  priority = requestPriority;
  loop = looping;
  // Both lookups may find nothing. The null is kept here and reported later by Validate, so
  // building a request does not fail by itself.
  sound = Audio_GetSound(id);
  emitter = Audio_FindEmitter(emitterId);
  gain = 1.0f;
  offset = -1.0f;
  pitch = 1.0f;
  // An emitter hands its own listener mask to the sound; without one the mask is 1, the lowest bit
  // alone.
  listenerMask = emitter ? emitter->listenerMask : 1;
}

AudioPlayParams AudioPlayParams::ForSound(int32_t id, float requestPriority, bool looping) {
  AudioPlayParams p;
  p.Init(id, -1, requestPriority, looping);
  return p;
}

AudioPlayParams AudioPlayParams::AtPosition(int32_t id, bool looping, float requestPriority,
                                            const Position& at) {
  AudioPlayParams p;
  // Init does not touch the kind or the position fields, so they can be filled in before it runs.
  p.kind = 1;
  p.x = at.x;
  p.y = at.y;
  p.z = at.z;
  p.falloffReference = at.falloffReference;
  p.falloffMax = at.falloffMax;
  p.falloffFactor = at.falloffFactor;
  p.Init(id, -1, requestPriority, looping);
  return p;
}

AudioPlayParams AudioPlayParams::OnEmitter(int32_t emitterId, int32_t id, bool looping,
                                           float requestPriority) {
  AudioPlayParams p;
  // The kind stays 2 even if the emitter is not found, which lets Validate refuse the request
  // instead of playing it without a position.
  p.kind = 2;
  p.Init(id, emitterId, requestPriority, looping);
  return p;
}

bool AudioPlayParams::Validate() const {
  if (!g_AudioEnabled) return false;
  // The order matters: the sound must be known before its group is read, and the emitter before
  // its active flag.
  if (sound == nullptr) {
    AUDIO_DEBUG("Error: No sound found for asset index %d\n", soundId);
    return false;
  }
  if (!g_AudioGroupManager.IsLoaded(sound->audioGroup)) {
    const char* name = soundId >= 0 && soundId < g_AudioSoundNames.Length() ? g_AudioSoundNames[soundId] : nullptr;
    AUDIO_DEBUG("Error: Audio group for %s (%d) is not loaded\n", name ? name : "<undefined>", sound->audioGroup);
    return false;
  }
  if (kind == 2 && emitter == nullptr) {
    AUDIO_DEBUG("Error: No emitter found for index %d\n", emitterIndex);
    return false;
  }
  if (kind == 2 && !emitter->active) {
    AUDIO_DEBUG("Error: Emitter %d is inactive\n", emitterIndex);
    return false;
  }
  return true;
}

AudioPlayParams AudioPlayParams::FromStruct(KVObjectBase* object) {
  AudioPlayParams p;
  ReadMember(object, "sound", &p.soundId);
  p.sound = Audio_GetSound(p.soundId);
  ReadMember(object, "emitter", &p.emitterIndex);
  // An emitter id other than -1 wins, and a position member is then not read at all. A position
  // that is not an object leaves the kind as it was.
  if (p.emitterIndex != -1) {
    p.kind = 2;
    p.emitter = Audio_FindEmitter(p.emitterIndex);
  } else if (const RValue* position = object->FindOwnMemberByName("position")) {
    if (KVObjectBase* at = RValue_AsObject(position)) {
      p.kind = 1;
      ReadMember(at, "x", &p.x);
      ReadMember(at, "y", &p.y);
      ReadMember(at, "z", &p.z);
      ReadMember(at, "falloff_ref", &p.falloffReference);
      ReadMember(at, "falloff_max", &p.falloffMax);
      ReadMember(at, "falloff_factor", &p.falloffFactor);
    }
  }
  ReadMember(object, "priority", &p.priority);
  double loop;
  // Read as a number and compared with zero, so 0.5 counts as true; ReadMember would first cut it
  // to 0. A missing member keeps the default.
  if (ReadNumber(object, "loop", &loop)) p.loop = loop != 0.0;
  ReadMember(object, "gain", &p.gain);
  ReadMember(object, "offset", &p.offset);
  ReadMember(object, "pitch", &p.pitch);
  ReadMember(object, "listener_mask", &p.listenerMask);
  return p;
}
