// Sequence assets, the base of their tracks, and sequence instances (the parts of them that the
// object model, the manager and the sequence properties need).
//
// Invariants:
// - A sequence's top-level tracks are a list from firstTrack through each track's next; a
//   track's sub-tracks the list from firstChild. Every link stored passes the write barrier.
// - A track's id is unique for the program's life (ids are never reused); TrackIdMap finds a
//   live track by id.
// - A sequence has its message and moment keyframe stores from construction.
#pragma once
#include <cstdint>
#include <vector>

#include "runtime/Files/TimeLine/SequenceBase.h"
#include "runtime/Files/TimeLine/TrackPath.h"
#include "runtime/Platform/HashMap.h"

class CAnimCurve;
class IKeyframeStore;
class TrackEvalNode;
struct TrackTag;

class CSequenceBaseTrack : public CSequenceBaseClass {
 public:
  CSequenceBaseTrack();
  ~CSequenceBaseTrack() override;
  bool Mark(uint32_t* markBits, int32_t bitCount) override;
  // Owned curves leave the curve table, the track leaves TrackIdMap, then the base operation.
  void PreFree() override;

  // The track's own keyframe store; none for the tracks without keys.
  virtual IKeyframeStore* GetKeyframeStore() { return nullptr; }
  // The keys of the store the track reads (its link chain's end); 0 without one.
  int32_t GetKeyframeCount();
  // The track its link tag names (cached once found), or null.
  CSequenceBaseTrack* GetLinkedTrack();
  // The last track of the link chain from this one (this one when unlinked), and its store.
  CSequenceBaseTrack* ResolveLinkEnd();
  IKeyframeStore* ResolveKeyframeStore();
  // Enters a tag under its kind (a tag of that kind already there is replaced).
  void SetTag(TrackTag* tag);
  TrackTag* FindTag(int32_t kind) const;
  // subType from the name by the parameter-name table (0 for no name or an unlisted one).
  void SetSubTypeFromName();

  // Records a curve the track owns (write barrier).
  void AddOwnedCurve(CAnimCurve* curve);
  // Among the owned curves, the first whose index is `curveIndex`; null when none is.
  CAnimCurve* FindOwnedCurve(int32_t curveIndex) const;

  int32_t trackId = 0;
  int32_t type = 0;
  char* name = nullptr;
  int32_t subType = 0;
  int32_t traits = 0;
  bool creationFlag = false;
  int32_t ownedCurveCount = 0;
  int32_t ownedCurveCapacity = 0;
  CAnimCurve** ownedCurves = nullptr;
  CSequenceBaseTrack* parent = nullptr;
  CSequenceBaseTrack* firstChild = nullptr;
  CSequenceBaseTrack* lastChild = nullptr;
  CSequenceBaseTrack* next = nullptr;
  CSequenceBaseTrack* prev = nullptr;
  HashMap<TrackTag*>* tags = nullptr;  // tag kind -> tag, made with the first tag
};

// Links the tracks in order into the list *first .. *last through next and prev (write barriers
// on `owner`), each track's parent set when `parent` is given; a repeated or null entry is
// skipped.
void Track_LinkList(CSequenceBaseClass* owner, CSequenceBaseTrack* parent, CSequenceBaseTrack* const* tracks,
                    int32_t count, CSequenceBaseTrack** first, CSequenceBaseTrack** last);

// The live track with that id, or null.
CSequenceBaseTrack* Sequence_FindTrackById(int32_t trackId);
int32_t Sequence_LiveTrackCount();

class CSequence : public CSequenceBaseClass {
 public:
  // A new empty sequence: mode 0, speed 30 frames per second, length 0, origins 0, volume 1,
  // and the event members ("event_create" ...) at -1.
  CSequence();
  ~CSequence() override;
  bool Mark(uint32_t* markBits, int32_t bitCount) override;

  int32_t TrackCount() const;
  // The playback mode at the ends: 0 once (clamps; finishes moving into an end), 1 loop, 2
  // ping-pong (length 0 keeps the head at 0); any other mode leaves the head alone.
  static void WrapHead(const CSequence* sequence, float* head, float* direction, bool* finished, bool* wrapped);
  // Replaces the top-level list by these tracks in order (write barrier per track).
  void SetTracks(CSequenceBaseTrack* const* tracks, int32_t count);
  // The distinct object indices the keys of its instance tracks name, in first-seen order,
  // through sub-tracks, both parts of clip masks and the sequences of sequence keys
  // (SequenceBindings.cpp).
  void GetObjectIndices(std::vector<int32_t>* out);

  int32_t index = 0;
  char* name = nullptr;
  int32_t loopmode = 0;
  float playbackSpeed = 30;
  int32_t playbackSpeedType = 0;
  float length = 0;
  float xorigin = 0, yorigin = 0;
  float volume = 1;
  bool fromDataFile = false;
  CSequenceBaseClass* messageEventKeyframes = nullptr;  // a keyframe store, or none
  CSequenceBaseClass* momentKeyframes = nullptr;
  CSequenceBaseTrack* firstTrack = nullptr;
  CSequenceBaseTrack* lastTrack = nullptr;
  int32_t eventFunctionCount = 0;
  HashMap<int32_t> eventFunctions;  // event slot -> function id
  bool reportedInsideItself = false;
};

// True when the sequence is on the evaluation path already, so entering it again would nest it
// inside itself: the first time, a line on the debug console says so.
bool Sequence_IsInsideItself(CSequence* sequence);

class CSequenceInstance : public CSequenceBaseClass {
 public:
  CSequenceInstance();
  bool Mark(uint32_t* markBits, int32_t bitCount) override;
  // Stops and frees the audio emitters, then the base operation.
  void PreFree() override;

  // The track-path bindings (SequenceBindings.cpp). The walks start with the instance's sequence
  // on the evaluation path; a sequence already on the path is not entered again.
  // overrideObject -3 (every key) or an object index; replacement > 9999 an instance id, else an
  // object index; layerId -1 places new instances by depth 0.
  void BindInstances(CSequenceBaseTrack* list, int32_t overrideObject, int32_t replacement, int32_t layerId);
  // The keys of `object` in the sequence's tracks bound to `replacement` (as BindInstances), with
  // the sequence on the evaluation path; instances made for other keys go to the layer of the
  // element that plays this instance.
  void OverrideObject(int32_t object, int32_t replacement);
  void CreateAudioEmitters(CSequenceBaseTrack* list);
  // The bound instances leave the sequence (flag and owner link cleared); bindings stay.
  void ReleaseInstances();
  // Released, those the sequence owns destroyed; bindings lose their instance ids.
  void DetachInstances();
  void FreeAudioEmitters();
  // Every voice stopped, its id -1 (the emitters stay).
  void StopVoices();
  // Playback (SequencePlayback.cpp): pauses or resumes its voices too.
  void Pause();
  void Play();

  int32_t index = -1;
  TrackEvalNode* activeTracks = nullptr;  // the first evaluation node
  int32_t sequenceIndex = -1;
  float headPosition = 0;
  float previousHead = 0;
  float headDirection = 1;
  float speedScale = 1;
  float volume = 1;
  bool paused = false;
  bool finished = false;
  bool started = false;
  bool wrapped = false;
  int32_t elementID = -1;
  TrackPathMap<SequenceAudioEntry> audioMap;
  TrackPathMap<SequenceInstanceBinding> instanceMap;
};

// The script class of sequences (SequenceProperties.cpp).
void Sequence_InitNativeClass(CSequence* sequence);
// The id of the current room's sequence element that plays the instance (the id is cached and
// checked again on each call), -1 when none does (InstanceProperties.cpp).
int32_t SequenceInstance_ElementId(CSequenceInstance* instance);
