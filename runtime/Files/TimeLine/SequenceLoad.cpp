// The "SEQN" chunk: an unread word, the count, one record offset per sequence (0: the sequence
// stays empty). A record: name, playback mode, speed, speed type, length, origin x and y (int),
// volume, the message keyframes, the tracks, the event function entries (slot, function name)
// and the moment keyframes.
#include "runtime/Files/TimeLine/SequenceLoad.h"

#include <vector>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/GCObjectSeam.h"
#include "runtime/Files/Room/RoomHooks.h"
#include "runtime/Files/TimeLine/SequenceKeyframeRead.h"
#include "runtime/Files/TimeLine/SequenceManager.h"
#include "runtime/Files/TimeLine/Tracks.h"

namespace {

// Event slots 0 .. 6 name the sequence's event members.
constexpr int32_t kEventSlotCount = 7;

// Reads a count and then one text offset per event. The count is checked against the bytes left
// before the vector is sized, so a bad count fails instead of causing a huge allocation.
bool ReadMessageKey(ChunkCursor& c, CMessageEventKey* key) {
  int32_t count = 0;
  if (!c.Count(&count, 4, "message event count")) return false;
  std::vector<const char*> texts(size_t(count), nullptr);
  for (const char*& text : texts) {
    if (!c.Text(&text, "message event")) return false;
  }
  key->SetEvents(texts.data(), count);
  return true;
}

// The count only tells whether a name follows: 0 or less reads nothing and leaves eventName
// untouched, while a positive count reads a single name.
bool ReadMomentKey(ChunkCursor& c, CMomentEventKey* key) {
  int32_t count = 0;
  if (!c.I32(&count, "moment count")) return false;
  return count <= 0 || c.Name(&key->eventName, "moment function name");
}

// A keyframe list of the sequence itself: its count, then the keyframes.
template <typename K, typename ReadKey>
bool ReadOwnKeyframes(ChunkCursor& c, CSequenceBaseClass* store, float length, const char* what, ReadKey readKey) {
  int32_t count = 0;
  if (!c.Count(&count, kKeyframeHeaderBytes, what)) return false;
  // A key record takes at least 8 bytes, its channel and its count. Passing the length turns on
  // snapping: with length 60, a frame at 59.9999 is moved to 60.
  return Sequence_ReadKeyframeList(c, static_cast<CKeyFrameStore<K>*>(store), count, 8, &length, readKey);
}

bool ReadEventFunctions(ChunkCursor& c, CSequence* sequence) {
  // The stored count is the one in the record, so it can exceed the number of functions inserted
  // when entries are dropped below.
  if (!c.Count(&sequence->eventFunctionCount, 8, "event function count")) return false;
  for (int32_t i = 0; i < sequence->eventFunctionCount; ++i) {
    int32_t slot = 0;
    const char* name = nullptr;
    if (!c.I32(&slot, "event function slot") || !c.Text(&name, "event function name")) return false;
    // A slot that names no member binds nothing; an unknown name is dropped.
    int32_t id = -1;
    // Skipping comes after both words were read, so the cursor already stands at the next entry.
    if (name == nullptr || *name == '\0' || slot < 0 || slot >= kEventSlotCount) continue;
    if (Function_FindByName(name, &id)) sequence->eventFunctions.Insert(slot, id);
  }
  return true;
}

}  // namespace

// Tracks are put in front, so the list runs opposite to the order read: A, B, C ends as C, B, A,
// with `last` still at A. `last` is set just when the list was empty.
void Sequence_LinkAtFront(KVObjectBase* owner, CSequenceBaseTrack** first, CSequenceBaseTrack** last,
                          CSequenceBaseTrack* track) {
  track->prev = nullptr;
  track->next = *first;
  if (*first != nullptr) {
    (*first)->prev = track;
    // The old head now refers to the new track, so the collector is told of that link as well as
    // of the owner's below.
    GC_WriteBarrier(*first, track);
  } else {
    *last = track;
  }
  *first = track;
  GC_WriteBarrier(owner, track);
}

// Frees the present sequences and instances before a load, since Sequence_Load numbers its
// sequences from 0.
void Sequence_BeginLoad() {
  CSequenceManager::FreeSequencesAndInstances();
  // A reader put in its place (a test's) is left there.
  if (g_RoomHooks.loadSequences == nullptr) g_RoomHooks.loadSequences = Room_AddSequenceList;
}

// Reads one record in file order, stopping at the first failed field, which leaves the sequence
// partly filled. `recordAt` is an offset from the start of the file, and the cursor rejects one
// outside the chunk. A null sequence counts as success with nothing read.
bool Sequence_LoadFromRecord(CSequence* sequence, const WadChunk& chunk, uint32_t recordAt) {
  if (sequence == nullptr) return true;
  ChunkCursor c{chunk, recordAt};
  int32_t xorigin = 0, yorigin = 0;
  if (!c.Name(&sequence->name, "sequence name") || !c.I32(&sequence->loopmode, "sequence playback mode") ||
      !c.F32(&sequence->playbackSpeed, "sequence playback speed") ||
      !c.I32(&sequence->playbackSpeedType, "sequence playback speed type") ||
      !c.F32(&sequence->length, "sequence length") || !c.I32(&xorigin, "sequence origin") ||
      !c.I32(&yorigin, "sequence origin") || !c.F32(&sequence->volume, "sequence volume")) {
    return false;
  }
  sequence->xorigin = float(xorigin);
  sequence->yorigin = float(yorigin);
  // The length must have been read by now, because the keyframe reader snaps frames to it.
  if (!ReadOwnKeyframes<CMessageEventKey>(c, sequence->messageEventKeyframes, sequence->length, "message keyframe count",
                                          ReadMessageKey)) {
    return false;
  }
  int32_t trackCount = 0;
  if (!c.Count(&trackCount, 32, "track count")) return false;
  for (int32_t i = 0; i < trackCount; ++i) {
    CSequenceBaseTrack* track = nullptr;
    const bool read = Sequence_ReadTrack(c, 0, &track);
    // Linked even when its read failed, so a partly read track still belongs to the sequence
    // instead of being left unreachable.
    if (track != nullptr) Sequence_LinkAtFront(sequence, &sequence->firstTrack, &sequence->lastTrack, track);
    if (!read) return false;
  }
  return ReadEventFunctions(c, sequence) &&
         ReadOwnKeyframes<CMomentEventKey>(c, sequence->momentKeyframes, sequence->length, "moment keyframe count",
                                           ReadMomentKey);
}

bool Sequence_Load(const WadChunk& chunk) {
  ChunkCursor c{chunk, chunk.offset};
  uint32_t unread = 0;
  int32_t count = 0;
  if (!c.U32(&unread, "sequence list") || !c.Count(&count, 4, "sequence count")) return false;
  for (int32_t i = 0; i < count; ++i) {
    uint32_t record = 0;
    c.U32(&record, "sequence offset");  // the count check covers every offset
    // A sequence is made for a zero offset too, so the ones after it keep their index: with
    // offsets 400, 0, 900 the third is still sequence 2.
    CSequence* sequence = CSequenceManager::CreateSequence();
    sequence->index = i;
    sequence->fromDataFile = true;
    // A bad record ends the load, with the sequences made so far still in the table.
    if (record != 0 && !Sequence_LoadFromRecord(sequence, chunk, record)) return false;
  }
  return true;
}

// --- Table lookups ---------------------------------------------------------------------------------

bool Sequence_Exists(int32_t index) { return CSequenceManager::GetSequence(index) != nullptr; }

// A null name and an unknown one both give -1.
int32_t Sequence_Find(const char* name) {
  const CSequence* sequence = name != nullptr ? CSequenceManager::FindSequenceByName(name) : nullptr;
  return sequence != nullptr ? sequence->index : -1;
}

// Hands out the sequence's own name pointer, not a copy, so it must not be kept beyond the
// sequence's life.
const char* Sequence_GetName(int32_t index) {
  const CSequence* sequence = CSequenceManager::GetSequence(index);
  return sequence != nullptr ? sequence->name : nullptr;
}
