// Track records of the sequence chunk: the type name (after a two-character prefix), name,
// subType, traits, creation flag, the tag, owned-resource and sub-track counts and entries, then
// the keyframe block of the type (4-byte aligned from the start of the file; real and colour
// tracks first give their interpolation). Sub-tracks are linked at the front of their parent's
// list, so the list runs in the reverse of the file's order.
#include <cstring>
#include <type_traits>

#include "runtime/Files/Code/GCObjectSeam.h"
#include "runtime/Files/TimeLine/AnimCurve.h"
#include "runtime/Files/TimeLine/SequenceKeyframeRead.h"
#include "runtime/Files/TimeLine/SequenceLoad.h"
#include "runtime/Files/TimeLine/Tracks.h"

namespace {

// Eight 4-byte fields: two names, subType, traits, creation flag and three counts. It also serves
// as the least size of a sub-track when their count is read.
constexpr uint32_t kTrackHeaderBytes = 32;

// --- Key records, one reader per key class (the channel is read already) ---------------------------

bool ReadKey(ChunkCursor& c, CGraphicTrackKey* k) { return c.I32(&k->spriteIndex, "graphic key"); }
bool ReadKey(ChunkCursor& c, CInstanceTrackKey* k) { return c.I32(&k->objectIndex, "instance key"); }
bool ReadKey(ChunkCursor& c, CSequenceTrackKey* k) { return c.I32(&k->sequenceIndex, "sequence key"); }
bool ReadKey(ChunkCursor& c, CSpriteFramesTrackKey* k) { return c.I32(&k->imageIndex, "sprite frames key"); }

bool ReadKey(ChunkCursor& c, CAudioTrackKey* k) {
  return c.I32(&k->soundIndex, "audio key") && c.I32(&k->emitterIndex, "audio key") &&
         c.I32(&k->playbackMode, "audio key");
}

bool ReadKey(ChunkCursor& c, CBoolTrackKey* k) {
  uint32_t word = 0;
  if (!c.U32(&word, "bool key")) return false;
  // Only the low byte counts, so 0x100 reads as false.
  k->value = (word & 0xFF) != 0;
  return true;
}

bool ReadKey(ChunkCursor& c, CStringTrackKey* k) { return c.Name(&k->value, "string key"); }

bool ReadKey(ChunkCursor& c, CTextTrackKey* k) {
  uint32_t wrap = 0;
  if (!c.Name(&k->text, "text key") || !c.U32(&wrap, "text key") || !c.I32(&k->alignment, "text key") ||
      !c.I32(&k->fontIndex, "text key")) {
    return false;
  }
  // Only 1 turns wrapping on; any other word gives false.
  k->wrap = wrap == 1;
  return true;
}

// The flag and curve index of a real or colour key, then its embedded curve when it has one.
bool ReadCurveLink(ChunkCursor& c, CCurveTrackKey* k) {
  // The curve index is in the record even when an embedded curve follows.
  if (!c.I32(&k->hasEmbeddedCurve, "curve key") || !c.I32(&k->curveIndex, "curve key")) return false;
  if (k->hasEmbeddedCurve == 0) return true;
  const bool read = AnimCurve_ReadEmbedded(c, false, &k->embeddedCurve);
  // The collector is told before the result is returned, as a failed read may still have left a
  // curve in the key.
  GC_WriteBarrier(k, k->embeddedCurve);
  return read;
}

bool ReadKey(ChunkCursor& c, CRealTrackKey* k) { return c.F32(&k->value, "real key") && ReadCurveLink(c, k); }
bool ReadKey(ChunkCursor& c, CColorTrackKey* k) { return c.U32(&k->colour, "colour key") && ReadCurveLink(c, k); }

// The smallest record of each key class, channel included.
template <typename K> constexpr uint32_t kKeyBytes = 8;
// Four words: channel, sound, emitter and mode.
template <> constexpr uint32_t kKeyBytes<CAudioTrackKey> = 16;
// Channel, value, embedded flag and curve index; an embedded curve comes on top, so 16 is a lower
// bound.
template <> constexpr uint32_t kKeyBytes<CRealTrackKey> = 16;
template <> constexpr uint32_t kKeyBytes<CColorTrackKey> = 16;
// Channel, text, wrap, alignment and font.
template <> constexpr uint32_t kKeyBytes<CTextTrackKey> = 20;

// --- Keyframe blocks -------------------------------------------------------------------------------

template <typename Track>
bool ReadBlock(ChunkCursor& c, Track* track) {
  using Store = std::remove_pointer_t<decltype(track->keyframeStore)>;
  c.Align();
  // A linked track fills the store of the end of its chain, which must hold the same keys.
  Store* store = track->keyframeStore;
  CSequenceBaseTrack* end = track->ResolveLinkEnd();
  if (end != track) {
    // The cast below is unchecked, so the kinds must agree or a store would be filled with keys of
    // another class.
    if (end->type != track->type) {
      return Wad_Fail(c.chunk.tag, "track %d links to track %d, which holds keys of another kind", track->trackId,
                      end->trackId);
    }
    store = static_cast<Store*>(end->GetKeyframeStore());
  }
  // Interpolation stays with the track being read, even when its keys go to the link's end.
  if constexpr (std::is_base_of_v<CSequenceParameterTrack, Track>) {
    if (!c.I32(&track->interpolation, "track interpolation")) return false;
  }
  int32_t count = 0;
  if (!c.Count(&count, kKeyframeHeaderBytes, "keyframe count")) return false;
  using Key = typename Store::Key;
  // The key type picks the ReadKey overload and the smallest record size at compile time, so a new
  // key class needs a reader, and its own kKeyBytes where 8 is not right.
  return Sequence_ReadKeyframeList(c, store, count, kKeyBytes<Key>, nullptr,
                                   [](ChunkCursor& cursor, Key* key) { return ReadKey(cursor, key); });
}

// Each cast relies on Track_Create having made the class that belongs to the type.
bool ReadKeyframeBlock(ChunkCursor& c, CSequenceBaseTrack* track) {
  switch (track->type) {
    case TRACK_GRAPHIC: return ReadBlock(c, static_cast<CSequenceGraphicTrack*>(track));
    case TRACK_AUDIO: return ReadBlock(c, static_cast<CSequenceAudioTrack*>(track));
    case TRACK_REAL: return ReadBlock(c, static_cast<CSequenceRealTrack*>(track));
    case TRACK_COLOUR: return ReadBlock(c, static_cast<CSequenceColorTrack*>(track));
    case TRACK_BOOL: return ReadBlock(c, static_cast<CSequenceBoolTrack*>(track));
    case TRACK_STRING: return ReadBlock(c, static_cast<CSequenceStringTrack*>(track));
    case TRACK_SEQUENCE: return ReadBlock(c, static_cast<CSequenceSequenceTrack*>(track));
    case TRACK_SPRITE_FRAMES: return ReadBlock(c, static_cast<CSequenceSpriteFramesTrack*>(track));
    case TRACK_INSTANCE: return ReadBlock(c, static_cast<CSequenceInstanceTrack*>(track));
    case TRACK_TEXT: return ReadBlock(c, static_cast<CSequenceTextTrack*>(track));
    default: return true;  // clip masks and groups have no block
  }
}

// --- The record ------------------------------------------------------------------------------------

bool ReadTags(ChunkCursor& c, CSequenceBaseTrack* track, int32_t count) {
  // A link tag carries one more word, the linked track's id. The other kinds are the kind word
  // alone, and an unknown one is passed over without setting anything.
  for (int32_t i = 0; i < count; ++i) {
    int32_t kind = 0;
    if (!c.I32(&kind, "track tag")) return false;
    if (kind == TAG_LINK) {
      int32_t linkedId = 0;
      if (!c.I32(&linkedId, "track link")) return false;
      track->SetTag(new TagLink(linkedId));
    } else if (kind == TAG_INVISIBLE || kind == TAG_DISABLE) {
      track->SetTag(new TrackTag(kind));
    }
  }
  return true;
}

bool ReadOwnedResources(ChunkCursor& c, CSequenceBaseTrack* track, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    const char* typeName = nullptr;
    if (!c.Text(&typeName, "owned resource")) return false;
    if (typeName == nullptr || std::strcmp(typeName, "KWAnimCurve") != 0) continue;
    CAnimCurve* curve = nullptr;
    const bool read = AnimCurve_ReadEmbedded(c, true, &curve);
    // The curve goes to the track before the result is checked, so one left by a failed read is
    // still handed over.
    track->AddOwnedCurve(curve);
    if (!read) return false;
  }
  return true;
}

}  // namespace

// Reads one record and, by calling itself, its sub-tracks. The out pointer is set as soon as the
// track exists, so a false return can come with a partly read track that the caller must take
// over; the child loop does this by linking first and checking after. A depth equal to
// kMaxTrackDepth is still accepted.
bool Sequence_ReadTrack(ChunkCursor& c, int32_t depth, CSequenceBaseTrack** out) {
  *out = nullptr;
  if (depth > kMaxTrackDepth) {
    return Wad_Fail(c.chunk.tag, "tracks are nested more than %d deep", kMaxTrackDepth);
  }
  if (!c.Inside(kTrackHeaderBytes, "track record")) return false;
  const char* typeName = nullptr;
  if (!c.Text(&typeName, "track type name")) return false;
  if (typeName == nullptr) return Wad_Fail(c.chunk.tag, "a track record has no type name");
  // Names shorter than the prefix are not offset, since typeName + 2 could point past the
  // terminator; type 0 is tried instead.
  const int32_t type = std::strlen(typeName) >= 2 ? Track_TypeFromName(typeName + 2) : 0;
  CSequenceBaseTrack* track = Track_Create(type);
  if (track == nullptr) return Wad_Fail(c.chunk.tag, "a track record has the unknown type \"%s\"", typeName);
  *out = track;
  uint32_t creation = 0;
  int32_t tagCount = 0, resourceCount = 0, childCount = 0;
  if (!c.Name(&track->name, "track name") || !c.I32(&track->subType, "track subType") ||
      !c.I32(&track->traits, "track traits") || !c.U32(&creation, "track creation flag") ||
      !c.Count(&tagCount, 4, "track tag count") || !c.Count(&resourceCount, 4, "track resource count") ||
      !c.Count(&childCount, kTrackHeaderBytes, "sub-track count")) {
    return false;
  }
  track->creationFlag = creation != 0;
  // Tags must be read before the keyframes, because a link tag decides whose store the keyframe
  // block fills.
  if (!ReadTags(c, track, tagCount) || !ReadOwnedResources(c, track, resourceCount)) return false;
  for (int32_t i = 0; i < childCount; ++i) {
    CSequenceBaseTrack* child = nullptr;
    const bool read = Sequence_ReadTrack(c, depth + 1, &child);
    if (child != nullptr) {
      child->parent = track;
      GC_WriteBarrier(child, track);
      Sequence_LinkAtFront(track, &track->firstChild, &track->lastChild, child);
    }
    if (!read) return false;
  }
  // The block comes last in the record; reading it before the sub-tracks would take a child's
  // bytes as keyframes.
  return ReadKeyframeBlock(c, track);
}
