// The script classes of tracks: the ten properties of every track ("SequenceTrack"), with mask
// and subject for clip masks, and interpolation for real and colour tracks. Prototypes are never
// chained, so each table repeats the ten. Writes never mark a track changed.
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/GCObjectSeam.h"
#include "runtime/Files/Code/NativeClass.h"
#include "runtime/Files/Code/NativeProperty.h"
#include "runtime/Files/TimeLine/SequencePropertySupport.h"
#include "runtime/Files/TimeLine/SequenceScriptClasses.h"
#include "runtime/Files/TimeLine/Tracks.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

CSequenceBaseTrack* Self(KVObjectBase* self) { return static_cast<CSequenceBaseTrack*>(self); }

RValue* GetName(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  if (SequenceProperty_Whole(index)) RValue_InitString(result, Self(self)->name ? Self(self)->name : "");
  return result;
}

// The text is replaced first because SetSubTypeFromName reads the new name. Renaming a track to
// "position" makes its subType 14, and an unlisted name makes it 0.
RValue* SetName(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  if (!SequenceProperty_Whole(SequenceProperty_SetterIndex(args))) return result;
  SequenceProperty_ReplaceText(&Self(self)->name, args[0]);
  Self(self)->SetSubTypeFromName();
  return result;
}

RValue* GetTraits(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  if (SequenceProperty_Whole(index)) RValue_FromInt32(result, Self(self)->traits);
  return result;
}

// The children form a linked list: the read starts at firstChild and follows each track's next
// pointer.
RValue* GetTracks(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  SequenceProperty_ReadLinked(result, Self(self)->firstChild, &CSequenceBaseTrack::next, index);
  return result;
}

// True when `candidate` is the track or one of its parents: linking it below would loop the tree.
bool IsSelfOrAncestor(CSequenceBaseTrack* track, const CSequenceBaseTrack* candidate) {
  int32_t steps = Sequence_LiveTrackCount();  // bounds a parent chain that loops already
  // The test lets one more track through than are alive, so a chain without a loop is walked to
  // its root: with 3 live tracks, up to 4 steps are taken.
  for (CSequenceBaseTrack* t = track; t != nullptr && steps-- >= 0; t = t->parent) {
    if (t == candidate) return true;
  }
  return false;
}

// Replaces the whole child list or nothing. Every entry is checked before the first is linked, so
// a refused array leaves the present children in place. For a track A under B, writing [C, B]
// reports entry 1 and does not link C either.
RValue* SetTracks(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  KVObjectBase** objects = nullptr;
  int32_t count = 0;
  if (!SequenceProperty_ReadTracks(args, &objects, &count)) return result;
  CSequenceBaseTrack* track = Self(self);
  // Reads the object pointers as track pointers without adjusting them, which relies on
  // KVObjectBase lying at the start of a track.
  auto* const* tracks = reinterpret_cast<CSequenceBaseTrack* const*>(objects);
  bool loops = false;
  for (int32_t i = 0; i < count && !loops; ++i) {
    loops = IsSelfOrAncestor(track, tracks[i]);
    if (loops) Error_Report("Entry %d in array passed to tracks property would contain itself", i);
  }
  if (!loops) Track_LinkList(track, track, tracks, count, &track->firstChild, &track->lastChild);
  // The array of pointers is only a working list, so it is released whether or not the tracks were
  // linked.
  if (objects != nullptr) KV_FREE(objects);
  return result;
}

// visible (tag kind 1) and enabled (tag kind 2): true while the track has no tag of the kind.
template <int32_t Kind>
RValue* GetUntagged(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  // The property is the reverse of the tag: a track without tags reads 1 for both visible and
  // enabled.
  if (SequenceProperty_Whole(index)) RValue_FromReal(result, Self(self)->FindTag(Kind) == nullptr ? 1 : 0);
  return result;
}

template <int32_t Kind>
RValue* SetUntagged(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  if (!SequenceProperty_Whole(SequenceProperty_SetterIndex(args))) return result;
  CSequenceBaseTrack* track = Self(self);
  const bool on = RValue_ToBool(args[0]);
  TrackTag* tag = track->FindTag(Kind);
  // Nothing to do when the tag already agrees with the value. Writing true with no tag present
  // gives true == true and returns; writing false there gives false == true and goes on to add the
  // tag.
  if (on == (tag == nullptr)) return result;
  if (on) {
    // Past the test above, a true value means the tag was found, so the tags map exists here. The
    // tag leaves the map before it is deleted, so the map never holds a freed pointer.
    track->tags->Remove(Kind);
    delete tag;  // nothing else refers to a removed tag
  } else {
    track->SetTag(new TrackTag(Kind));
  }
  return result;
}

// A link whose id finds no track reads 0, just like a track without a link. Reading can also fill
// in the link's stored pointer, since GetLinkedTrack looks it up on demand.
RValue* GetLinked(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  if (SequenceProperty_Whole(index)) RValue_FromReal(result, Self(self)->GetLinkedTrack() != nullptr ? 1 : 0);
  return result;
}

// Gives the next track in the link chain, not its end. With A linked to B and B to C, A answers B
// here, while its keyframes come from C.
RValue* GetLinkedTrack(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  if (SequenceProperty_Whole(index)) SequenceProperty_ObjectOrMinusOne(result, Self(self)->GetLinkedTrack());
  return result;
}

// The store of the end of the link chain (the track's own when unlinked).
RValue* GetKeyframes(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  // Track types without a keyframe store, such as a group track, answer -1 whatever the index is.
  IKeyframeStore* store = Self(self)->ResolveKeyframeStore();
  if (store == nullptr) RValue_FromReal(result, -1);
  else KeyframeStore_ReadKeyframes(store, result, index);
  return result;
}

// Takes only the whole keyframes value. On a linked track the write goes to the store at the end
// of the chain, so it changes the keys of that track and of the others linked to it.
RValue* SetKeyframes(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  if (SequenceProperty_SetterIndex(args) != PROPERTY_WHOLE_VALUE) {
    Error_Report("Can't currently set an individual element of the keyframes property");
    return result;
  }
  IKeyframeStore* store = Self(self)->ResolveKeyframeStore();
  if (store == nullptr) {
    Error_Report("Track data is corrupted");
    return result;
  }
  KeyframeStore_WriteKeyframes(store, args[0]);
  return result;
}

// mask (a track of type 9) and subject (type 10) of a clip mask.
template <CSequenceBaseTrack* CSequenceClipMaskTrack::*Field>
RValue* GetClipPart(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  // The cast holds because only the clip mask table lists this getter; putting it in another table
  // would read a field the track does not have.
  if (SequenceProperty_Whole(index)) SequenceProperty_ObjectOrMinusOne(result, static_cast<CSequenceClipMaskTrack*>(self)->*Field);
  return result;
}

template <CSequenceBaseTrack* CSequenceClipMaskTrack::*Field, int32_t Type>
RValue* SetClipPart(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  if (!SequenceProperty_Whole(SequenceProperty_SetterIndex(args))) return result;
  // The kind is tested first, so obj is read as a track only once it is known to be one. No path
  // stores null, so a part can be replaced through this setter but not cleared.
  if (!Sequence_ValueIsKind(args[0], OBJECT_KIND_SEQUENCE_TRACK) ||
      static_cast<CSequenceBaseTrack*>(args[0]->obj)->type != Type) {
    Error_Report(Type == TRACK_CLIP_MASK_MASK ? "Attempting to set mask track to an invalid value"
                                              : "Attempting to set subject track to an invalid value");
    return result;
  }
  static_cast<CSequenceClipMaskTrack*>(self)->*Field = static_cast<CSequenceBaseTrack*>(args[0]->obj);
  // Tells the collector about the new reference from this clip mask, so it has to follow each
  // store into the field.
  GC_WriteBarrier(self, args[0]->obj);
  return result;
}

// Relies on being listed only for real and colour tracks, the two keyed types built on
// CSequenceParameterTrack, where the field lives.
RValue* GetInterpolation(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  if (SequenceProperty_Whole(index)) {
    RValue_FromReal(result, static_cast<CSequenceParameterTrack*>(self)->interpolation);
  }
  return result;
}

RValue* SetInterpolation(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  if (!SequenceProperty_Whole(SequenceProperty_SetterIndex(args))) return result;
  // The range test uses the converted integer, while the message prints the number as it was
  // passed. A mode other than 0 or 1 leaves the field unchanged.
  const int32_t mode = RValue_ToInt32(args[0]);
  if (mode == 0 || mode == 1) {
    static_cast<CSequenceParameterTrack*>(self)->interpolation = mode;
  } else {
    g_DebugConsole->Output("Trying to set interpolation property of track to out-of-bounds value %f\n",
                           RValue_AsReal(args[0]));
  }
  return result;
}

// A null third member marks a property without a setter. The subType has none because writing the
// name derives it. The macro lets each table hold the shared entries itself, so a property added
// here reaches all of them.
#define KV_TRACK_BASE_ACCESSORS                                                          \
  {"type", SequenceProperty_GetNumber<&CSequenceBaseTrack::type>, nullptr},              \
      {"name", GetName, SetName},                                                        \
      {"subType", SequenceProperty_GetNumber<&CSequenceBaseTrack::subType>, nullptr},    \
      {"traits", GetTraits, SequenceProperty_SetNumber<&CSequenceBaseTrack::traits>},    \
      {"tracks", GetTracks, SetTracks},                                                  \
      {"visible", GetUntagged<TAG_INVISIBLE>, SetUntagged<TAG_INVISIBLE>},               \
      {"enabled", GetUntagged<TAG_DISABLE>, SetUntagged<TAG_DISABLE>},                   \
      {"linked", GetLinked, nullptr}, {"linkedTrack", GetLinkedTrack, nullptr},          \
      {"keyframes", GetKeyframes, SetKeyframes}

constexpr NativeAccessorEntry kBaseAccessors[] = {KV_TRACK_BASE_ACCESSORS};
constexpr NativeAccessorEntry kParameterAccessors[] = {KV_TRACK_BASE_ACCESSORS,
                                                       {"interpolation", GetInterpolation, SetInterpolation}};
// The required track type is bound at compile time with the field, so mask accepts only type 9 and
// subject only type 10.
constexpr NativeAccessorEntry kClipMaskAccessors[] = {
    KV_TRACK_BASE_ACCESSORS,
    {"mask", GetClipPart<&CSequenceClipMaskTrack::maskTrack>,
     SetClipPart<&CSequenceClipMaskTrack::maskTrack, TRACK_CLIP_MASK_MASK>},
    {"subject", GetClipPart<&CSequenceClipMaskTrack::subjectTrack>,
     SetClipPart<&CSequenceClipMaskTrack::subjectTrack, TRACK_CLIP_MASK_SUBJECT>}};
#undef KV_TRACK_BASE_ACCESSORS

// In TrackScriptClass order; the colour prototype's name lacks "Track".
constexpr NativeClassInfo kTrackClasses[] = {
    NativeClass_Info("SequenceTrack", "SequenceTrackPrototype", kBaseAccessors),
    NativeClass_Info("SequenceRealTrack", "SequenceRealTrackPrototype", kParameterAccessors),
    NativeClass_Info("SequenceColourTrack", "SequenceColourPrototype", kParameterAccessors),
    NativeClass_Info("SequenceClipMaskTrack", "SequenceClipMaskTrackPrototype", kClipMaskAccessors),
};

// One holder per row of kTrackClasses, matched by index: a new class needs a row there, a larger
// size here and a TrackScriptClass value in the same position.
NativeClassHolder g_TrackPrototypes[4];

}  // namespace

// The kind indexes both arrays without a range check, so it must be a valid TrackScriptClass.
// Tracks of one kind share one prototype holder. The constructors of real, colour and clip mask
// tracks in Tracks.cpp call this.
void Track_InitScriptClass(CSequenceBaseTrack* track, TrackScriptClass kind) {
  const NativeClassInfo& c = kTrackClasses[kind];
  track->InitNativeClass(&g_TrackPrototypes[kind].prototype, c.name, c.prototypeName, c.accessors, c.accessorCount);
}
