// The track, keyframe and key built-ins: new tracks, keyframes and keys by type number, and
// what a track holds (name, type, keyframe count, sub-tracks, curves, one keyframe as a ds_map).
// A track argument is a struct or a track id (SequenceTrack_FromValue).
#include <vector>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionResource.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Function/SequenceArguments.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/TimeLine/AnimCurve.h"
#include "runtime/Files/TimeLine/SequenceManager.h"
#include "runtime/Files/TimeLine/SequencePropertySupport.h"
#include "runtime/Files/TimeLine/Tracks.h"

namespace {

// Type numbers from scripts are turned into C++ classes here, both to create objects and to read
// them. Kind is an empty tag that carries a class as a value, so a generic lambda can receive it
// and recover the class through Type. ForKeyType uses such tags to pick the key class for new
// keyframes and keys, and KeyframeMap uses them to pick the track class whose keys it reads. The
// getters go through TrackArg, which presets the result, tests the count and resolves the track.
// Every failure therefore leaves the preset standing.
template <typename T>
struct Kind {
  using Type = T;
};

// visit(Kind<K>) for the key class of a keyframe type number; false for an unsupported one.
template <typename F>
bool ForKeyType(int32_t type, F&& visit) {
  // Each case instantiates visit for a different class, so the visitor must compile for all of
  // them. A new key class needs a case here before scripts can create it.
  switch (type) {
    case TRACK_GRAPHIC: visit(Kind<CGraphicTrackKey>{}); return true;
    case TRACK_AUDIO: visit(Kind<CAudioTrackKey>{}); return true;
    case TRACK_REAL: visit(Kind<CRealTrackKey>{}); return true;
    case TRACK_COLOUR: visit(Kind<CColorTrackKey>{}); return true;
    case TRACK_BOOL: visit(Kind<CBoolTrackKey>{}); return true;
    case TRACK_STRING: visit(Kind<CStringTrackKey>{}); return true;
    case TRACK_SEQUENCE: visit(Kind<CSequenceTrackKey>{}); return true;
    case TRACK_SPRITE_FRAMES: visit(Kind<CSpriteFramesTrackKey>{}); return true;
    case TRACK_INSTANCE: visit(Kind<CInstanceTrackKey>{}); return true;
    // These two types are matched by plain numbers and select the event key classes.
    case 15: visit(Kind<CMessageEventKey>{}); return true;
    case 16: visit(Kind<CMomentEventKey>{}); return true;
    case TRACK_TEXT: visit(Kind<CTextTrackKey>{}); return true;
    // Nothing is visited for other numbers; the false lets the caller report them.
    default: return false;
  }
}

// The count test that opens each "new" built-in.
bool TypeArg(int32_t argc, const char* message) {
  // The whole message is passed in, unlike in TrackArg, which builds it from the built-in's name.
  if (argc == 1) return true;
  Error_Report("%s", message);
  return false;
}

KV_BUILTIN(F_SequenceTrackNew) {
  RValue_FromReal(result, -1);
  if (!TypeArg(argc, "sequencetrack_new() - requires a type parameter")) return;
  // A null track means the type number was not accepted. The result then keeps its -1 and the
  // error is reported.
  if (CSequenceBaseTrack* track = Track_Create(KVGI32(args, 0))) RValue_FromObject(result, track);
  else Error_Report("Unsupported track type");
}

KV_BUILTIN(F_SequenceKeyframeNew) {
  RValue_FromReal(result, -1);
  if (!TypeArg(argc, "sequencekeyframe_new() - requires a type parameter")) return;
  // The lambda runs at most once, with the tag for the requested type. The result is written
  // inside it, so an unsupported number leaves the -1 in place.
  const bool made = ForKeyType(KVGI32(args, 0), [&](auto kind) {
    using K = typename decltype(kind)::Type;
    auto* keyframe = new Keyframe<K>();
    // The channel map is created for the same key class as the keyframe and attached before the
    // keyframe is handed to the script.
    keyframe->channels = Keyframe_NewChannelMap<K>();
    RValue_FromObject(result, keyframe);
  });
  if (!made) Error_Report("Unsupported keyframe type");
}

KV_BUILTIN(F_SequenceKeyframedataNew) {
  RValue_FromReal(result, -1);
  if (!TypeArg(argc, "sequencekeyframedata_new() - requires a type parameter")) return;
  const bool made = ForKeyType(KVGI32(args, 0), [&](auto kind) {
    // Here the key itself is the result, without a keyframe around it. The same type numbers are
    // accepted as for sequence_keyframe_new.
    RValue_FromObject(result, new typename decltype(kind)::Type());
  });
  if (!made) Error_Report("Unsupported keyframe type");
}

// The track of argument 0 after the count test ("<name>() - wrong number of arguments"), the
// result preset to `none`.
CSequenceBaseTrack* TrackArg(RValue* result, RValue* args, int32_t argc, int32_t want, const char* name, double none) {
  // The preset is chosen by each built-in: 0 for the keyframe count and the sub-track list, -1 for
  // the others. It stands for a wrong count as well as for a track that is not found.
  RValue_FromReal(result, none);
  if (argc != want) {
    Error_Report("%s() - wrong number of arguments", name);
    return nullptr;
  }
  // This is reached only after the count test, so args[0] is there to read. A null return carries
  // no report from here, and callers simply stop.
  return SequenceTrack_FromValue(&args[0]);
}

void NumberArray(RValue* result, const std::vector<double>& numbers) {
  SequenceProperty_NumberArray(result, numbers.data(), int32_t(numbers.size()));
}

KV_BUILTIN(F_SequenceTrackGetName) {
  if (CSequenceBaseTrack* t = TrackArg(result, args, argc, 1, "sequence_track_get_name", -1)) {
    // A track without a name gives an empty string, so -1 still means that there was no track.
    RValue_InitString(result, t->name != nullptr ? t->name : "");
  }
}

KV_BUILTIN(F_SequenceTrackGetType) {
  if (CSequenceBaseTrack* t = TrackArg(result, args, argc, 1, "sequence_track_get_type", -1)) {
    RValue_FromReal(result, t->type);
  }
}

KV_BUILTIN(F_SequenceTrackGetNumkeyframes) {
  if (CSequenceBaseTrack* t = TrackArg(result, args, argc, 1, "sequence_track_get_numkeyframes", 0)) {
    RValue_FromReal(result, t->GetKeyframeCount());
  }
}

KV_BUILTIN(F_SequenceTrackGetTracks) {
  if (CSequenceBaseTrack* t = TrackArg(result, args, argc, 1, "sequence_track_get_tracks", 0)) {
    std::vector<double> ids;
    // Only direct children are listed, in chain order. Deeper levels are reached by calling the
    // built-in again with one of these ids.
    for (const CSequenceBaseTrack* c = t->firstChild; c != nullptr; c = c->next) ids.push_back(c->trackId);
    NumberArray(result, ids);
  }
}

KV_BUILTIN(F_SequenceTrackGetAnimcurves) {
  if (CSequenceBaseTrack* t = TrackArg(result, args, argc, 1, "sequence_track_get_animcurves", -1)) {
    std::vector<double> indices;
    for (int32_t i = 0; i < t->ownedCurveCount; ++i) {
      // Empty slots are skipped, so the array can be shorter than ownedCurveCount and its
      // positions need not match the slots.
      if (t->ownedCurves[i] != nullptr) indices.push_back(t->ownedCurves[i]->index);
    }
    NumberArray(result, indices);
  }
}

// --- sequence_track_get_keyframe ---------------------------------------------------------------------

// The first key of keyframe `i` of the keys the track reads, with the keyframe; false when the
// index is out of range or the link chain ends in a track of another type.
template <typename Track>
bool KeyAt(CSequenceBaseTrack* track, int32_t i, Keyframe<typename Track::Key>** keyframe,
           typename Track::Key** key) {
  // The keys may come from another track through the link chain, so the store is looked up and not
  // taken from the track directly. It is null when the chain ends in a track of another type.
  auto* store = Track_KeysOf<Track>(track);
  *keyframe = store != nullptr ? store->KeyframeAt(i) : nullptr;
  // A missing store and an index the store does not hold both end here, before the key is looked
  // up.
  if (*keyframe == nullptr) return false;
  *key = Keyframe_FirstKey(*keyframe);
  // True promises a keyframe but not a key: a keyframe without keys leaves key null, and the
  // caller has to test it.
  return true;
}

// Every map entry takes three arguments: name, number and text, with the text null for a number.
// This expands to four entries, so each count passed to DS_CreateMapFromPairs is 4 plus the
// entries added after it.
#define KV_KEYFRAME_COMMON(kf)                                                                          \
  "key", double((kf)->frame), nullptr, "length", double((kf)->length), nullptr, "stretch",              \
      (kf)->stretch ? 1.0 : 0.0, nullptr, "disabled", (kf)->disabled ? 1.0 : 0.0, nullptr

template <typename Track>
int32_t CommonMap(Keyframe<typename Track::Key>* kf) {
  // It serves a keyframe that holds no key, where only the shared fields can be given.
  return DS_CreateMapFromPairs(4, KV_KEYFRAME_COMMON(kf));
}

// The key's curve index when the curve it names is found (the track's own curve when the key
// flags it as embedded), else -1.
int32_t CurveIndexOf(CSequenceBaseTrack* track, const CCurveTrackKey* key) {
  // -1 means the key names no curve, so neither lookup is made.
  if (key->curveIndex == -1) return -1;
  // The index is searched in one place only. An embedded curve the track does not own gives -1,
  // even if the manager has a curve with the same index.
  const CAnimCurve* curve = key->hasEmbeddedCurve ? track->FindOwnedCurve(key->curveIndex)
                                                  : CSequenceManager::GetAnimCurve(key->curveIndex);
  return curve != nullptr ? key->curveIndex : -1;
}

// The keyframe's map; -1 for a type without one or no keyframe there.
int32_t KeyframeMap(CSequenceBaseTrack* track, int32_t i) {
  // This wraps the steps common to all types: find the keyframe, then build the map. The tag is
  // needed because the track class cannot be deduced from the base pointer, and withKey is called
  // only with a key that exists.
  auto make = [&](auto trackTag, auto&& withKey) -> int32_t {
    using Track = typename decltype(trackTag)::Type;
    Keyframe<typename Track::Key>* kf = nullptr;
    typename Track::Key* key = nullptr;
    // The range is tested again against the store really read, so an index the caller accepted can
    // still end as -1.
    if (!KeyAt<Track>(track, i, &kf, &key)) return -1;
    return key != nullptr ? withKey(kf, key) : CommonMap<Track>(kf);
  };
  // The switch is on the type of the track asked about, and each case names the matching track
  // class. Types without a case, such as TRACK_SPRITE_FRAMES, answer -1 even when they have
  // keyframes.
  switch (track->type) {
    case TRACK_GRAPHIC:
      return make(Kind<CSequenceGraphicTrack>{}, [](auto* kf, auto* key) {
        return DS_CreateMapFromPairs(5, KV_KEYFRAME_COMMON(kf), "sprite_index", double(key->spriteIndex), nullptr);
      });
    case TRACK_AUDIO:
      return make(Kind<CSequenceAudioTrack>{}, [](auto* kf, auto* key) {
        return DS_CreateMapFromPairs(7, KV_KEYFRAME_COMMON(kf), "sound_index", double(key->soundIndex), nullptr,
                                     "emitter_index", double(key->emitterIndex), nullptr, "mode",
                                     double(key->playbackMode), nullptr);
      });
    case TRACK_REAL:
      // This lambda captures by reference because CurveIndexOf needs the track to search its own
      // curves. The other cases need only the keyframe and the key.
      return make(Kind<CSequenceRealTrack>{}, [&](auto* kf, auto* key) {
        // Two entries follow the common four, which makes the count 6. The curve index is -1 when
        // the key has no curve or its curve is not found.
        return DS_CreateMapFromPairs(6, KV_KEYFRAME_COMMON(kf), "value", double(key->value), nullptr, "curve_index",
                                     double(CurveIndexOf(track, key)), nullptr);
      });
    case TRACK_COLOUR:
      return make(Kind<CSequenceColorTrack>{}, [](auto* kf, auto* key) {
        return DS_CreateMapFromPairs(5, KV_KEYFRAME_COMMON(kf), "value", double(key->colour), nullptr);
      });
    case TRACK_BOOL:
      return make(Kind<CSequenceBoolTrack>{}, [](auto* kf, auto* key) {
        return DS_CreateMapFromPairs(5, KV_KEYFRAME_COMMON(kf), "value", key->value ? 1.0 : 0.0, nullptr);
      });
    case TRACK_STRING:
      return make(Kind<CSequenceStringTrack>{}, [](auto* kf, auto* key) {
        // For a text entry the number is a filler 0.0 and the third argument carries the string. A
        // null string is replaced by an empty one, because null marks a number entry.
        return DS_CreateMapFromPairs(5, KV_KEYFRAME_COMMON(kf), "value", 0.0, key->value ? key->value : "");
      });
    case TRACK_SEQUENCE:
      return make(Kind<CSequenceSequenceTrack>{}, [](auto* kf, auto* key) {
        return DS_CreateMapFromPairs(5, KV_KEYFRAME_COMMON(kf), "sequence_index", double(key->sequenceIndex), nullptr);
      });
    case TRACK_INSTANCE:
      return make(Kind<CSequenceInstanceTrack>{}, [](auto* kf, auto* key) {
        return DS_CreateMapFromPairs(5, KV_KEYFRAME_COMMON(kf), "object_index", double(key->objectIndex), nullptr);
      });
    case TRACK_TEXT:
      return make(Kind<CSequenceTextTrack>{}, [](auto* kf, auto* key) {
        // Both alignments are packed into one number, vertical in bits 8 to 15 and horizontal in
        // the low byte. An alignment of 0x0102 gives alignmentV 1 and alignmentH 2. Five entries
        // on top of the common four make 9.
        return DS_CreateMapFromPairs(9, KV_KEYFRAME_COMMON(kf), "text", 0.0, key->text ? key->text : "", "wrap",
                                     key->wrap ? 1.0 : 0.0, nullptr, "alignmentV",
                                     double((key->alignment >> 8) & 0xFF), nullptr, "alignmentH",
                                     double(key->alignment & 0xFF), nullptr, "font_index", double(key->fontIndex),
                                     nullptr);
      });
    default: return -1;
  }
}
#undef KV_KEYFRAME_COMMON

KV_BUILTIN(F_SequenceTrackGetKeyframe) {
  CSequenceBaseTrack* track = TrackArg(result, args, argc, 2, "sequence_track_get_keyframe", -1);
  if (track == nullptr) return;
  const int32_t i = KVGI32(args, 1);
  // An index outside the track's keyframes keeps the -1 without a report. The answer is otherwise
  // the map's number, and each successful call creates a new map that stays with the script.
  if (i >= 0 && i < track->GetKeyframeCount()) RValue_FromReal(result, KeyframeMap(track, i));
}

// Only sequence_track_get_keyframe takes a second argument, the keyframe index. These counts agree
// with the tests inside the handlers.
constexpr BuiltinTableEntry kTrackBuiltins[] = {
    {"sequence_track_new", F_SequenceTrackNew, 1},
    {"sequence_keyframe_new", F_SequenceKeyframeNew, 1},
    {"sequence_keyframedata_new", F_SequenceKeyframedataNew, 1},
    {"sequence_track_get_name", F_SequenceTrackGetName, 1},
    {"sequence_track_get_type", F_SequenceTrackGetType, 1},
    {"sequence_track_get_numkeyframes", F_SequenceTrackGetNumkeyframes, 1},
    {"sequence_track_get_tracks", F_SequenceTrackGetTracks, 1},
    {"sequence_track_get_animcurves", F_SequenceTrackGetAnimcurves, 1},
    {"sequence_track_get_keyframe", F_SequenceTrackGetKeyframe, 2},
};

}  // namespace

// The table is private to the unnamed namespace, so this function is how its rows are reached from
// outside.
BuiltinRows Resource_SequenceTrackRows() { return RowsOf(kTrackBuiltins); }
