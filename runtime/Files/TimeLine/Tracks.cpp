/*
 * Turns type names into ids and ids into new track objects, and handles the tags and links that
 * tracks carry. A name goes through Track_TypeFromName to Track_Create, whose constructors set the
 * type and, for keyed tracks, make the keyframe store. Keyframe reads first follow the link tags
 * to the end of the chain and use the store found there. A separate table gives a track its
 * subType from its own name.
 */
#include "runtime/Files/TimeLine/Tracks.h"

#include <strings.h>

#include <cstring>

#include "runtime/Files/Code/GCObjectSeam.h"
#include "runtime/Files/TimeLine/SequenceScriptClasses.h"

namespace {

// Both tables below use this pair; in the parameter table, type holds a parameter id instead of a
// track type.
struct TypeName {
  const char* name;
  int32_t type;
};

constexpr TypeName kTypeNames[] = {
    {"GraphicTrack", TRACK_GRAPHIC},
    {"AudioTrack", TRACK_AUDIO},
    {"RealTrack", TRACK_REAL},
    {"ColourTrack", TRACK_COLOUR},
    {"BoolTrack", TRACK_BOOL},
    {"StringTrack", TRACK_STRING},
    {"SequenceTrack", TRACK_SEQUENCE},
    {"ClipMaskTrack", TRACK_CLIP_MASK},
    {"ClipMask_Mask", TRACK_CLIP_MASK_MASK},
    {"ClipMask_Subject", TRACK_CLIP_MASK_SUBJECT},
    {"GroupTrack", TRACK_GROUP},
    {"SpriteFramesTrack", TRACK_SPRITE_FRAMES},
    {"InstanceTrack", TRACK_INSTANCE},
    {"TextTrack", TRACK_TEXT},
};

// In the order they are tested (no name matches two ids, so the order only decides speed).
constexpr TypeName kParameterNames[] = {
    {"position", 14},          {"scale", 15},
    {"gain", 5},               {"pitch", 6},
    {"falloff", 7},            {"rotation", 8},
    {"blend_add", 9},          {"blend_multiply", 10},
    {"mask", 12},              {"subject", 13},
    {"origin", 16},            {"image_speed", 17},
    {"image_index", 18},       {"image_angle", 8},
    {"image_blend", 10},       {"frameSize", 20},
    {"characterSpacing", 21},  {"lineSpacing", 22},
    {"paragraphSpacing", 23},  {"frame_size", 20},
    {"character_spacing", 21}, {"line_spacing", 22},
    {"paragraph_spacing", 23},
};

// A track whose class adds nothing but its type.
class CSequencePlainTrack : public CSequenceBaseTrack {
 public:
  // Serves the types 9, 10 and 11, which have no keyframe store, so the id has to come from the
  // caller.
  explicit CSequencePlainTrack(int32_t trackType) { type = trackType; }
};

void QueueIf(KVObjectBase* object) {
  if (object != nullptr) KVObjectBase::QueueForMark(object, false);
}

}  // namespace

// The type and the store are set before the script class. Only real and colour tracks pick a class
// here, as only they add the interpolation property.
template <typename K, int32_t Type, typename Base>
CSequenceKeyedTrack<K, Type, Base>::CSequenceKeyedTrack() {
  this->type = Type;
  keyframeStore = new CKeyFrameStore<K>();
  GC_WriteBarrier(this, keyframeStore);
  if constexpr (Type == TRACK_REAL) Track_InitScriptClass(this, TRACK_CLASS_REAL);
  if constexpr (Type == TRACK_COLOUR) Track_InitScriptClass(this, TRACK_CLASS_COLOUR);
}

CSequenceClipMaskTrack::CSequenceClipMaskTrack() {
  type = TRACK_CLIP_MASK;
  Track_InitScriptClass(this, TRACK_CLASS_CLIP_MASK);
}

// Queues the parts only if the base method says to go on and the track has no resolved link; a
// linked clip mask leaves its own parts unqueued. The link test may look up the target track
// during marking.
bool CSequenceClipMaskTrack::Mark(uint32_t* markBits, int32_t bitCount) {
  if (!CSequenceBaseTrack::Mark(markBits, bitCount)) return false;
  if (GetLinkedTrack() == nullptr) {
    QueueIf(maskTrack);
    QueueIf(subjectTrack);
  }
  return true;
}

// Compares with case, unlike the parameter names: "audiotrack" gives 0. No type has the id 0, so
// passing that result to Track_Create yields null.
int32_t Track_TypeFromName(const char* name) {
  if (name == nullptr) return 0;
  for (const TypeName& t : kTypeNames) {
    if (std::strcmp(t.name, name) == 0) return t.type;
  }
  return 0;
}

CSequenceBaseTrack* Track_Create(int32_t type) {
  switch (type) {
    case TRACK_GRAPHIC: return new CSequenceGraphicTrack();
    case TRACK_AUDIO: return new CSequenceAudioTrack();
    case TRACK_REAL: return new CSequenceRealTrack();
    case TRACK_COLOUR: return new CSequenceColorTrack();
    case TRACK_BOOL: return new CSequenceBoolTrack();
    case TRACK_STRING: return new CSequenceStringTrack();
    case TRACK_SEQUENCE: return new CSequenceSequenceTrack();
    case TRACK_CLIP_MASK: return new CSequenceClipMaskTrack();
    case TRACK_CLIP_MASK_MASK:
    case TRACK_CLIP_MASK_SUBJECT:
    case TRACK_GROUP: return new CSequencePlainTrack(type);
    case TRACK_SPRITE_FRAMES: return new CSequenceSpriteFramesTrack();
    case TRACK_INSTANCE: return new CSequenceInstanceTrack();
    case TRACK_TEXT: return new CSequenceTextTrack();
    default: return nullptr;
  }
}

// Several names share an id: "rotation" and "Image_Angle" both give 8.
int32_t Track_ParameterIdFromName(const char* name) {
  if (name == nullptr) return 0;
  for (const TypeName& p : kParameterNames) {
    if (strcasecmp(p.name, name) == 0) return p.type;
  }
  return 0;
}

// --- Track tags and links --------------------------------------------------------------------------

void CSequenceBaseTrack::SetSubTypeFromName() { subType = Track_ParameterIdFromName(name); }

void CSequenceBaseTrack::SetTag(TrackTag* tag) {
  if (tags == nullptr) {
    tags = new HashMap<TrackTag*>();
    tags->Init(8);
  }
  // The map holds bare pointers, so the replaced tag must be deleted by hand. The new tag must
  // therefore not be the one already stored.
  if (auto* old = tags->Find(tag->kind)) delete old->value;
  tags->Insert(tag->kind, tag);
}

TrackTag* CSequenceBaseTrack::FindTag(int32_t kind) const {
  auto* cell = tags != nullptr ? tags->Find(kind) : nullptr;
  return cell != nullptr ? cell->value : nullptr;
}

CSequenceBaseTrack* CSequenceBaseTrack::GetLinkedTrack() {
  // The cast requires that a tag of kind TAG_LINK was created as a TagLink, never as a plain
  // TrackTag.
  auto* link = static_cast<TagLink*>(FindTag(TAG_LINK));
  if (link == nullptr) return nullptr;
  // A found track is kept and the id is not looked up again. A failed lookup is not remembered, so
  // a target created later is still found.
  if (link->linkedTrack == nullptr) link->linkedTrack = Sequence_FindTrackById(link->linkedTrackId);
  return link->linkedTrack;
}

// Never returns null: an unlinked track is its own end. A to B to C gives C. If A and B link to
// each other, asking A gives B, because the next step would return to the start.
CSequenceBaseTrack* CSequenceBaseTrack::ResolveLinkEnd() {
  // A chain longer than the live tracks loops back on itself: it ends where it would repeat.
  CSequenceBaseTrack* track = this;
  for (int32_t steps = Sequence_LiveTrackCount(); steps > 0; --steps) {
    CSequenceBaseTrack* linked = track->GetLinkedTrack();
    if (linked == nullptr || linked == this) break;
    track = linked;
  }
  return track;
}

// The end of the chain may be a track of another type, so the store's key type is not certain
// here; Track_KeysOf checks that the types match.
IKeyframeStore* CSequenceBaseTrack::ResolveKeyframeStore() { return ResolveLinkEnd()->GetKeyframeStore(); }

int32_t CSequenceBaseTrack::GetKeyframeCount() {
  const IKeyframeStore* store = ResolveKeyframeStore();
  return store != nullptr ? store->GetCount() : 0;
}

// The header only declares the constructor, so these lines create it for the other source files. A
// new keyed track type needs a line here with the same arguments as its alias in the header.
template class CSequenceKeyedTrack<CGraphicTrackKey, TRACK_GRAPHIC>;
template class CSequenceKeyedTrack<CAudioTrackKey, TRACK_AUDIO>;
template class CSequenceKeyedTrack<CRealTrackKey, TRACK_REAL, CSequenceParameterTrack>;
template class CSequenceKeyedTrack<CColorTrackKey, TRACK_COLOUR, CSequenceParameterTrack>;
template class CSequenceKeyedTrack<CBoolTrackKey, TRACK_BOOL>;
template class CSequenceKeyedTrack<CStringTrackKey, TRACK_STRING>;
template class CSequenceKeyedTrack<CSequenceTrackKey, TRACK_SEQUENCE>;
template class CSequenceKeyedTrack<CSpriteFramesTrackKey, TRACK_SPRITE_FRAMES>;
template class CSequenceKeyedTrack<CInstanceTrackKey, TRACK_INSTANCE>;
template class CSequenceKeyedTrack<CTextTrackKey, TRACK_TEXT>;
