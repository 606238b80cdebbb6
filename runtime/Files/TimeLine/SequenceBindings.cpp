// The game instances and audio emitters a playing sequence owns, keyed by the track path of the
// key that made them, so that a key reached twice through nested sequences gets two of each.
#include <algorithm>
#include <utility>

#include "runtime/Files/Code/GCObjectSeam.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/LayerManagement.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Run/RunCommandInstance.h"
#include "runtime/Files/Sound/Audio_Emitter.h"
#include "runtime/Files/Sound/Audio_Main.h"
#include "runtime/Files/TimeLine/KeyWalk.h"
#include "runtime/Files/TimeLine/SequenceManager.h"
#include "runtime/Files/TimeLine/Tracks.h"

namespace {

// Every key of a keyed track, with keyframe and key on the path.
template <typename K, typename F>
void ForEachKey(CKeyFrameStore<K>* store, F&& visit) {
  Sequence_ForEachKeyOnPath(store, [&](int32_t, Keyframe<K>*, K* key) { visit(key); });
}

// The walk both binders share: every track of the list (with its sub-tracks, clip-mask parts and
// the sequences its sequence keys name) is handed to `handle` with the track on the path.
template <typename F>
void WalkTracks(CSequenceBaseTrack* list, F& handle) {
  // A track is pushed before `handle` runs and popped after its children, so handlers can use the
  // current path as their map key. Each push needs its matching pop, or the paths of the tracks
  // that follow would no longer match the entries stored under them.
  for (CSequenceBaseTrack* t = list; t != nullptr; t = t->next) {
    Sequence_PushDrawStack(t);
    handle(t);
    if (t->type == TRACK_CLIP_MASK) {
      auto* clip = static_cast<CSequenceClipMaskTrack*>(t);
      WalkTracks(clip->maskTrack, handle);
      WalkTracks(clip->subjectTrack, handle);
    } else if (t->type == TRACK_SEQUENCE) {
      // The key is on the path while its nested sequence is walked, so two keys naming the same
      // sequence give its tracks two different paths.
      ForEachKey(static_cast<CSequenceSequenceTrack*>(t)->keyframeStore, [&](CSequenceTrackKey* key) {
        CSequence* nested = key->sequenceIndex != -1 ? CSequenceManager::GetSequence(key->sequenceIndex) : nullptr;
        // A sequence that reaches itself is entered once on a descent.
        if (nested == nullptr || Sequence_IsInsideItself(nested)) return;
        Sequence_PushDrawStack(nested);
        WalkTracks(nested->firstTrack, handle);
        Sequence_PopDrawStack();
      });
    }
    WalkTracks(t->firstChild, handle);
    Sequence_PopDrawStack();
  }
}

// A layerId of -1 means no layer is known, and the instance is then created by depth instead of on
// a layer.
CInstance* CreateFor(CSequenceInstance* owner, int32_t object, int32_t layerId) {
  if (layerId == -1) return Command_InstanceCreateDepth(object, 0, 0, 0, owner, nullptr);
  return Command_InstanceCreateLayer(object, 0, 0, layerId, owner, nullptr);
}

// Clears just the bits in `flags`, so a caller can drop the in-sequence mark and leave the made-by
// mark standing.
void Unlink(CInstance* instance, uint32_t flags) {
  instance->instanceFlags &= ~flags;
  instance->sequenceInstance = nullptr;
}

}  // namespace

// Replaces bindings and creates instances in one walk. A key whose object equals `a` (-3 matches
// all objects) gets a new binding to `b`. Other keys get an instance if they have none yet, so
// repeating the walk doesn't make a second one. Keys with object -1 are skipped. The caller must
// already have pushed the sequence, because the walk pushes from the tracks down.
void CSequenceInstance::BindInstances(CSequenceBaseTrack* list, int32_t a, int32_t b, int32_t layerId) {
  auto handle = [&](CSequenceBaseTrack* t) {
    if (t->type != TRACK_INSTANCE) return;
    ForEachKey(static_cast<CSequenceInstanceTrack*>(t)->keyframeStore, [&](CInstanceTrackKey* key) {
      if (key->objectIndex == -1) return;
      SequenceInstanceBinding* m = instanceMap.FindCurrent();
      // The test is against the object the key names, not a replacement bound earlier, so
      // replacing the same object a second time still finds the key.
      if (a == -3 || a == key->objectIndex) {
        if (m != nullptr) {
          // Just an instance this binding owns is destroyed. One that was handed in by id is left
          // alive when its binding goes.
          if (m->owned && m->instanceId >= 0) {
            if (CInstance* old = Instance_FindById(m->instanceId)) old->DestroyWithEvents();
          }
          instanceMap.RemoveCurrent();
        }
        SequenceInstanceBinding fresh;
        fresh.key = key;
        // Values above 9999 are taken as instance ids, lower ones as object indices. With `b` =
        // 100005 the key is bound to that existing instance; with `b` = 12 it records object 12 as
        // owned and creates nothing yet, leaving that to a later walk in which `a` doesn't match.
        if (b > 9999) {
          fresh.instanceId = b;
        } else {
          fresh.objectIndex = b;
          fresh.owned = true;
        }
        instanceMap.InsertCurrent(fresh);
      } else if (m != nullptr) {
        // Reached when a binding already exists: it goes on only if a replacement object is
        // recorded and no instance has been made for it.
        if (m->objectIndex == -1 || m->instanceId != -1) return;
        if (CInstance* made = CreateFor(this, m->objectIndex, layerId)) {
          m = instanceMap.FindCurrent();  // creation events may have bound more
          if (m != nullptr) m->instanceId = made->id;
          GC_WriteBarrier(this, made);
        }
      } else if (CInstance* made = CreateFor(this, key->objectIndex, layerId)) {
        SequenceInstanceBinding fresh;
        fresh.key = key;
        fresh.instanceId = made->id;
        fresh.owned = true;
        instanceMap.InsertCurrent(fresh);
        GC_WriteBarrier(this, made);
      }
    });
  };
  WalkTracks(list, handle);
}

void CSequenceInstance::OverrideObject(int32_t object, int32_t replacement) {
  CSequence* sequence = CSequenceManager::GetSequence(sequenceIndex);
  if (sequence == nullptr) return;
  // The layer comes from this instance's element in the current room. Without an element or layer
  // the id stays -1 and new instances are created by depth.
  const CLayerElement* element = Layer_FindElement(Run_CurrentRoom, SequenceInstance_ElementId(this));
  const int32_t layerId = element != nullptr && element->layer != nullptr ? element->layer->id : -1;
  // The sequence goes on the path first, as in GetObjectIndices, since BindInstances doesn't push
  // it.
  Sequence_PushDrawStack(sequence);
  BindInstances(sequence->firstTrack, object, replacement, layerId);
  Sequence_PopDrawStack();
}

// Appends each object index once, in walk order: keys naming 4, 7, 4 add 4 and 7. `out` isn't
// cleared, so indices already in it count as duplicates too.
void CSequence::GetObjectIndices(std::vector<int32_t>* out) {
  auto handle = [&](CSequenceBaseTrack* t) {
    if (t->type != TRACK_INSTANCE) return;
    ForEachKey(static_cast<CSequenceInstanceTrack*>(t)->keyframeStore, [&](CInstanceTrackKey* key) {
      if (std::find(out->begin(), out->end(), key->objectIndex) == out->end()) out->push_back(key->objectIndex);
    });
  };
  Sequence_PushDrawStack(this);
  WalkTracks(firstTrack, handle);
  Sequence_PopDrawStack();
}

void CSequenceInstance::CreateAudioEmitters(CSequenceBaseTrack* list) {
  auto handle = [&](CSequenceBaseTrack* t) {
    if (t->type != TRACK_AUDIO) return;
    ForEachKey(static_cast<CSequenceAudioTrack*>(t)->keyframeStore, [&](CAudioTrackKey* key) {
      // A path that already has an entry is skipped, which lets this be called again without
      // creating a second emitter for the same key.
      if (key->soundIndex == -1 || audioMap.FindCurrent() != nullptr) return;
      const int32_t emitter = Audio_CreateEmitter();
      if (emitter == -1) return;
      SequenceAudioEntry entry;
      entry.emitterId = emitter;
      audioMap.InsertCurrent(entry);
    });
  };
  WalkTracks(list, handle);
}

// Unlinks the instances but leaves them alive, and leaves their ids and ownership in the map,
// unlike DetachInstances.
void CSequenceInstance::ReleaseInstances() {
  instanceMap.ForEach([](SequenceInstanceBinding& m) {
    if (m.instanceId < 0) return;
    if (CInstance* instance = Instance_FindById(m.instanceId)) Unlink(instance, INSTANCE_IN_SEQUENCE);
  });
}

void CSequenceInstance::DetachInstances() {
  // Destroy events may reach back into this map: the ids are collected first.
  std::vector<std::pair<int32_t, bool>> bound;
  instanceMap.ForEach([&](SequenceInstanceBinding& m) {
    if (m.instanceId >= 0) bound.emplace_back(m.instanceId, m.owned);
    // The entry itself stays. With its id back at -1, a binding that records a replacement object
    // can have its instance made again by BindInstances.
    m.instanceId = -1;
  });
  for (const auto& [id, owned] : bound) {
    // Looked up by id again here, because the destroy events of an earlier instance in the list
    // may have removed this one.
    CInstance* instance = Instance_FindById(id);
    if (instance == nullptr) continue;
    // Unlinked before destruction, so the destroy events run with no sequence instance set on it.
    Unlink(instance, INSTANCE_IN_SEQUENCE | INSTANCE_MADE_BY_SEQUENCE);
    if (owned) instance->DestroyWithEvents();
  }
}

// Emitters are kept, and resetting voiceId to -1 keeps a later call from stopping the same voice
// id again.
void CSequenceInstance::StopVoices() {
  audioMap.ForEach([](SequenceAudioEntry& e) {
    if (e.voiceId >= 0) Audio_StopSound(e.voiceId);
    e.voiceId = -1;
  });
}

// Stops each voice before freeing its emitter. Clearing the map makes a second call do nothing and
// lets CreateAudioEmitters start afresh.
void CSequenceInstance::FreeAudioEmitters() {
  audioMap.ForEach([](SequenceAudioEntry& e) {
    if (e.voiceId >= 0) Audio_StopSound(e.voiceId);
    if (e.emitterId >= 0) Audio_FreeEmitter(e.emitterId);
  });
  audioMap.Clear();
}

void CSequenceInstance::PreFree() {
  FreeAudioEmitters();
  CSequenceBaseClass::PreFree();
}
