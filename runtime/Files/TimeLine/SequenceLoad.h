// Sequences in the data file: the "SEQN" chunk read into the sequence table, the sequence record
// (also read for sprites made from a sequence), the binding of event and moment functions once
// all code is known, the table's name lookups, and the sequences that a room record lists.
//
// Every offset and count of the chunk is checked before it is followed: a record that leaves its
// chunk, names an unknown track type, nests tracks too deep or links a track to one of another
// key kind fails the load with what was wrong.
#pragma once
#include <cstdint>

struct ChunkCursor;
struct CRoom;
struct WadChunk;
class CSequence;
class CSequenceBaseTrack;
class KVObjectBase;

constexpr int32_t kMaxTrackDepth = 32;

// The chunk pass's reset hook: empties the sequence tables and plugs the room reader's sequence
// list in (unless another reader is plugged in there).
void Sequence_BeginLoad();
// The "SEQN" chunk reader: sequence i into slot i, made in the data file.
bool Sequence_Load(const WadChunk& chunk);
// Fills an empty sequence from the record at a file offset inside the chunk.
bool Sequence_LoadFromRecord(CSequence* sequence, const WadChunk& chunk, uint32_t recordAt);
// One track record from the cursor (its sub-tracks at depth + 1). *out is the track made, also
// when reading failed part way (false, reported).
bool Sequence_ReadTrack(ChunkCursor& c, int32_t depth, CSequenceBaseTrack** out);

// Links a track read from the file at the front of a track list (a sequence's or a track's
// sub-tracks), so the list runs in the reverse of the file's order.
void Sequence_LinkAtFront(KVObjectBase* owner, CSequenceBaseTrack** first, CSequenceBaseTrack** last,
                          CSequenceBaseTrack* track);

// Binds the event functions and moment functions named in the data file (game preparation).
bool Sequence_BindEventFunctions();

bool Sequence_Exists(int32_t index);
// The first sequence named exactly `name`; -1 when none is.
int32_t Sequence_Find(const char* name);
const char* Sequence_GetName(int32_t index);

// A room record's list (count, then the sequence indices) onto a new layer "Sequence" at depth 0,
// one element per listed sequence that exists. False, reported, when the list leaves the chunk.
bool Room_AddSequenceList(CRoom* room, const WadChunk& chunk, uint32_t listAt);
