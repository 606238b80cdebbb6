/*
 * Builds, links, marks and frees tracks, sequences and sequence instances. Collected objects refer
 * to one another without owning each other: links stored here pass the write barrier, Mark queues
 * what an object refers to, and the destructors release just names, arrays and tags. A marked
 * sequence queues its top-level tracks, and each track then queues its curves, sub-tracks and
 * keyframe stores. A track enters the id map on construction and leaves it in PreFree.
 */
#include "runtime/Files/TimeLine/Sequence.h"

#include <unordered_map>

#include "runtime/Files/Code/GCObjectSeam.h"
#include "runtime/Files/Code/ObjectContainer.h"
#include "runtime/Files/TimeLine/AnimCurve.h"
#include "runtime/Files/TimeLine/SequenceManager.h"
#include "runtime/Files/TimeLine/SequenceScriptClasses.h"
#include "runtime/Files/TimeLine/TrackEval.h"
#include "runtime/Files/TimeLine/Tracks.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

int32_t g_SequenceTrackIdCounter = 0;

// Made on first use and never deleted, so tracks freed while the program shuts down still find it.
std::unordered_map<int32_t, CSequenceBaseTrack*>& TrackIdMap() {
  static auto* map = new std::unordered_map<int32_t, CSequenceBaseTrack*>();
  return *map;
}

void QueueIf(KVObjectBase* object) {
  if (object != nullptr) KVObjectBase::QueueForMark(object, false);
}

}  // namespace

// --- Tracks ----------------------------------------------------------------------------------------

CSequenceBaseTrack::CSequenceBaseTrack() {
  objectKind = OBJECT_KIND_SEQUENCE_TRACK;
  trackId = g_SequenceTrackIdCounter++;
  // The entry is a plain pointer that keeps nothing alive; PreFree must remove it before the track
  // goes.
  TrackIdMap()[trackId] = this;
  Track_InitScriptClass(this, TRACK_CLASS_BASE);
}

CSequenceBaseTrack::~CSequenceBaseTrack() {
  Sequence_FreeName(&name);
  // Frees the array alone; the curves in it are collector objects.
  if (ownedCurves != nullptr) KV_FREE(ownedCurves);
  if (tags != nullptr) {
    tags->ForEach([](auto* cell) { delete cell->value; });
    delete tags;
  }
}

bool CSequenceBaseTrack::Mark(uint32_t* markBits, int32_t bitCount) {
  if (!KVObjectBase::Mark(markBits, bitCount)) return false;
  for (int32_t i = 0; i < ownedCurveCount; ++i) QueueIf(ownedCurves[i]);
  // A held track keeps its parent and the siblings after it alive, not just its own children.
  QueueIf(parent);
  for (CSequenceBaseTrack* child = firstChild; child != nullptr; child = child->next) QueueIf(child);
  for (CSequenceBaseTrack* sibling = next; sibling != nullptr; sibling = sibling->next) QueueIf(sibling);
  // The store the track reads (its link chain's), and its own, which it keeps while linked.
  CSequenceBaseTrack* linked = GetLinkedTrack();
  if (linked != nullptr) QueueIf(linked->ResolveKeyframeStore());
  QueueIf(GetKeyframeStore());
  QueueIf(linked);
  return true;
}

void CSequenceBaseTrack::PreFree() {
  for (int32_t i = 0; i < ownedCurveCount; ++i) {
    // A curve the manager no longer knows is skipped, so it is not destroyed a second time.
    if (CSequenceManager::IsAnimCurve(ownedCurves[i])) {
      CSequenceManager::DestroyAnimCurve(ownedCurves[i]);
    }
  }
  TrackIdMap().erase(trackId);
  KVObjectBase::PreFree();
}

void CSequenceBaseTrack::AddOwnedCurve(CAnimCurve* curve) {
  if (ownedCurveCount == ownedCurveCapacity) {
    ownedCurveCapacity = ownedCurveCapacity == 0 ? 1 : ownedCurveCapacity * 2;
    ownedCurves = static_cast<CAnimCurve**>(KV_REALLOC(ownedCurves, sizeof(CAnimCurve*) * size_t(ownedCurveCapacity)));
  }
  ownedCurves[ownedCurveCount++] = curve;
  GC_WriteBarrier(this, curve);
}

CAnimCurve* CSequenceBaseTrack::FindOwnedCurve(int32_t curveIndex) const {
  for (int32_t i = 0; i < ownedCurveCount; ++i) {
    if (ownedCurves[i] != nullptr && ownedCurves[i]->index == curveIndex) return ownedCurves[i];
  }
  return nullptr;
}

int32_t Sequence_LiveTrackCount() { return int32_t(TrackIdMap().size()); }

CSequenceBaseTrack* Sequence_FindTrackById(int32_t trackId) {
  auto found = TrackIdMap().find(trackId);
  return found != TrackIdMap().end() ? found->second : nullptr;
}

// --- Sequences -------------------------------------------------------------------------------------

CSequence::CSequence() {
  objectKind = OBJECT_KIND_SEQUENCE;
  // The stores are collector objects too: Mark keeps them alive, and the destructor does not
  // delete them.
  messageEventKeyframes = new CKeyFrameStore<CMessageEventKey>();
  GC_WriteBarrier(this, messageEventKeyframes);
  momentKeyframes = new CKeyFrameStore<CMomentEventKey>();
  GC_WriteBarrier(this, momentKeyframes);
  eventFunctions.Init(128);
  Sequence_InitNativeClass(this);
  for (const char* event : {"event_create", "event_destroy", "event_clean_up", "event_step", "event_step_begin",
                            "event_step_end", "event_async_system", "event_broadcast_message"}) {
    SetMemberReal(event, -1, 0);
  }
}

CSequence::~CSequence() { Sequence_FreeName(&name); }

bool CSequence::Mark(uint32_t* markBits, int32_t bitCount) {
  if (!KVObjectBase::Mark(markBits, bitCount)) return false;
  QueueIf(messageEventKeyframes);
  QueueIf(momentKeyframes);
  for (CSequenceBaseTrack* track = firstTrack; track != nullptr; track = track->next) QueueIf(track);
  return true;
}

int32_t CSequence::TrackCount() const {
  int32_t count = 0;
  // Counts top-level tracks only; sub-tracks hang from firstChild and are left out.
  for (const CSequenceBaseTrack* track = firstTrack; track != nullptr; track = track->next) ++count;
  return count;
}

void CSequence::SetTracks(CSequenceBaseTrack* const* tracks, int32_t count) {
  Track_LinkList(this, nullptr, tracks, count, &firstTrack, &lastTrack);
}

void Track_LinkList(CSequenceBaseClass* owner, CSequenceBaseTrack* parent, CSequenceBaseTrack* const* tracks,
                    int32_t count, CSequenceBaseTrack** first, CSequenceBaseTrack** last) {
  *first = *last = nullptr;
  for (int32_t i = 0; i < count; ++i) {
    CSequenceBaseTrack* track = tracks[i];
    bool repeated = track == nullptr;
    // Earlier entries are compared one by one, so the cost grows with the square of count. The
    // input { A, B, A, null } links just A and B.
    for (int32_t j = 0; j < i && !repeated; ++j) repeated = tracks[j] == track;
    if (repeated) continue;  // linking a track twice would close the list into a loop
    track->prev = *last;
    // A track may come from another list, so its old next is cleared; otherwise the new list could
    // run on into the old one.
    track->next = nullptr;
    if (parent != nullptr) {
      track->parent = parent;
      GC_WriteBarrier(track, parent);
    }
    if (*last != nullptr) {
      (*last)->next = track;
      GC_WriteBarrier(*last, track);
    } else {
      *first = track;
    }
    // Must run before *last moves on, while it still names this track's prev.
    GC_WriteBarrier(track, *last);
    GC_WriteBarrier(owner, track);
    *last = track;
  }
}

// --- Instances -------------------------------------------------------------------------------------

CSequenceInstance::CSequenceInstance() {
  objectKind = OBJECT_KIND_SEQUENCE_INSTANCE;
  SequenceInstance_InitNativeClass(this);
}

bool CSequenceInstance::Mark(uint32_t* markBits, int32_t bitCount) {
  if (!KVObjectBase::Mark(markBits, bitCount)) return false;
  // The sequence is held by index, so it is looked up here to stay alive while an instance refers
  // to it.
  QueueIf(CSequenceManager::GetSequence(sequenceIndex));
  QueueIf(activeTracks);
  return true;
}
