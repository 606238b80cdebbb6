// The script classes of tracks, keyframes, channel keys, keyframe stores, evaluation nodes and
// sequence instances. Every object registers its class from its constructor; the classes of one
// family share a prototype per property set (TrackProperties.cpp, KeyframeProperties.cpp,
// KeyProperties.cpp, EvalNodeProperties.cpp, InstanceProperties.cpp).
#pragma once
#include <cstdint>

class CSequenceBaseTrack;
class CTrackKeyBase;
class IKeyframeStore;
class KeyframeBase;
class TrackEvalNode;
class CSequenceInstance;
struct RValue;

enum TrackScriptClass : int32_t {
  TRACK_CLASS_BASE,        // "SequenceTrack"
  TRACK_CLASS_REAL,        // "SequenceRealTrack"
  TRACK_CLASS_COLOUR,      // "SequenceColourTrack"
  TRACK_CLASS_CLIP_MASK,   // "SequenceClipMaskTrack"
};
void Track_InitScriptClass(CSequenceBaseTrack* track, TrackScriptClass kind);

enum KeyScriptClass : int32_t {
  KEY_CLASS_BASE,  // "SequenceKeyframeData": only channel (moment-event keys)
  KEY_CLASS_GRAPHIC,
  KEY_CLASS_INSTANCE,
  KEY_CLASS_SPRITE_FRAMES,
  KEY_CLASS_AUDIO,
  KEY_CLASS_BOOL,
  KEY_CLASS_STRING,
  KEY_CLASS_TEXT,
  KEY_CLASS_COLOUR,
  KEY_CLASS_REAL,
  KEY_CLASS_SEQUENCE,
  KEY_CLASS_MESSAGE,
  KEY_CLASS_COUNT,
};
void TrackKey_InitScriptClass(CTrackKeyBase* key, KeyScriptClass kind);

// "SequenceKeyframe": frame, length, stretch, disabled, channels.
void SequenceKeyframe_InitProperties(KeyframeBase* keyframe);
// A plain object of class "SequenceKeyframeStore" with its own member "keyframes".
void KeyframeStore_InitScriptClass(IKeyframeStore* store);
void SequenceEvalNode_InitProperties(TrackEvalNode* node);
void SequenceInstance_InitNativeClass(CSequenceInstance* instance);

// The store's keyframes: the whole list as a new array (index PROPERTY_WHOLE_VALUE), or one.
void KeyframeStore_ReadKeyframes(const IKeyframeStore* store, RValue* result, int32_t index);
// Replaces the store's keyframes by an array of keyframes of the store's own key kind, kept in
// ascending frame (a stable sort, so the range searches stay right). A value that is not an
// array is ignored; a bad element is reported and nothing changes.
void KeyframeStore_WriteKeyframes(IKeyframeStore* store, RValue* value);
