/*
 * Registers keys with their script classes, keeps alive the sequences and curves they name, and
 * owns the strings copied into them. Constructors run base first, so a graphic key is registered
 * as a base key and then as a graphic key. The Mark overrides look up table slots at mark time and
 * queue what they find, passing over null. The destructors release the strings, and SetEvents
 * replaces a whole event list at once.
 */
#include "runtime/Files/TimeLine/TrackKeys.h"

#include "runtime/Files/TimeLine/AnimCurve.h"
#include "runtime/Files/TimeLine/Sequence.h"
#include "runtime/Files/TimeLine/SequenceManager.h"
#include "runtime/Files/TimeLine/SequenceScriptClasses.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

void QueueIf(KVObjectBase* object) {
  if (object != nullptr) KVObjectBase::QueueForMark(object, false);
}

}  // namespace

CTrackKeyBase::CTrackKeyBase() {
  objectKind = OBJECT_KIND_TRACK_KEY;
  TrackKey_InitScriptClass(this, KEY_CLASS_BASE);
}

// Each key class replaces the base registration by its own class.
CGraphicTrackKey::CGraphicTrackKey() { TrackKey_InitScriptClass(this, KEY_CLASS_GRAPHIC); }
CInstanceTrackKey::CInstanceTrackKey() { TrackKey_InitScriptClass(this, KEY_CLASS_INSTANCE); }
CSequenceTrackKey::CSequenceTrackKey() { TrackKey_InitScriptClass(this, KEY_CLASS_SEQUENCE); }
CSpriteFramesTrackKey::CSpriteFramesTrackKey() { TrackKey_InitScriptClass(this, KEY_CLASS_SPRITE_FRAMES); }
CBoolTrackKey::CBoolTrackKey() { TrackKey_InitScriptClass(this, KEY_CLASS_BOOL); }
CStringTrackKey::CStringTrackKey() { TrackKey_InitScriptClass(this, KEY_CLASS_STRING); }
CAudioTrackKey::CAudioTrackKey() { TrackKey_InitScriptClass(this, KEY_CLASS_AUDIO); }
CMessageEventKey::CMessageEventKey() { TrackKey_InitScriptClass(this, KEY_CLASS_MESSAGE); }
CRealTrackKey::CRealTrackKey() { TrackKey_InitScriptClass(this, KEY_CLASS_REAL); }
CColorTrackKey::CColorTrackKey() { TrackKey_InitScriptClass(this, KEY_CLASS_COLOUR); }
CTextTrackKey::CTextTrackKey() { TrackKey_InitScriptClass(this, KEY_CLASS_TEXT); }

bool CSequenceTrackKey::Mark(uint32_t* markBits, int32_t bitCount) {
  if (!KVObjectBase::Mark(markBits, bitCount)) return false;
  QueueIf(CSequenceManager::GetSequence(sequenceIndex));
  return true;
}

bool CCurveTrackKey::Mark(uint32_t* markBits, int32_t bitCount) {
  // A key can hold a table curve and an embedded one together, so both are queued whatever
  // hasEmbeddedCurve says.
  if (!KVObjectBase::Mark(markBits, bitCount)) return false;
  QueueIf(CSequenceManager::GetAnimCurve(curveIndex));
  QueueIf(embeddedCurve);
  return true;
}

CStringTrackKey::~CStringTrackKey() { Sequence_FreeName(&value); }

CTextTrackKey::~CTextTrackKey() { Sequence_FreeName(&text); }

// The key's script class comes with the key properties; the "event" member is needed before that.
CMomentEventKey::CMomentEventKey() {
  flags |= OBJECT_FLAG_EXTENSIBLE;
  SetMemberReal("event", -1, 0);
}

CMomentEventKey::~CMomentEventKey() { Sequence_FreeName(&eventName); }

CMessageEventKey::~CMessageEventKey() {
  for (int32_t i = 0; i < eventCount; ++i) Sequence_FreeName(&events[i]);
  if (events != nullptr) KV_FREE(events);
}

// The new copies are made before the old strings are freed, so texts may point to this key's own
// events. A count of zero leaves the key with no array.
void CMessageEventKey::SetEvents(const char* const* texts, int32_t count) {
  char** copies = count > 0 ? static_cast<char**>(KV_ALLOC_CLEAR(sizeof(char*) * size_t(count))) : nullptr;
  for (int32_t i = 0; i < count; ++i) copies[i] = Sequence_CopyName(texts[i]);
  for (int32_t i = 0; i < eventCount; ++i) Sequence_FreeName(&events[i]);
  if (events != nullptr) KV_FREE(events);
  events = copies;
  eventCount = count;
}
