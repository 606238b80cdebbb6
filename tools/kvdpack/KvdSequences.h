// The "SEQN" chunk: the sequences with their tracks, keyframes, keys, embedded curves, message
// and moment keyframes and event functions, and their part of the JSON manifest.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "tools/kvdpack/KvdData.h"
#include "tools/kvdpack/KvdWriter.h"

struct json_object;

namespace kvd {

// An unread word, the count, the record offsets (0 for an empty slot), the records. Track lists
// are given in the order the runtime's lists hold them: the runtime links each track it reads
// at the front, so they are written in reverse. Keyframe blocks start 4-byte aligned from the
// start of the file. A track of a type the runtime does not know is written without a block.
void WriteSequences(FileWriter& f, const std::vector<std::optional<Sequence>>& sequences);
// One sequence record at the end of chunk `c` (whose payload starts at file offset `payloadAt`).
void WriteSequenceRecord(FileWriter& f, ChunkWriter& c, uint32_t payloadAt, const Sequence& sequence);
// One sequence object of the manifest (the keys of a "sequences" entry).
bool ParseManifestSequence(json_object* value, const std::string& where, Sequence* out, std::string* error);

// The manifest's "sequences" array (null: an empty slot):
//   [{"name": "seq_whirl", "loopmode": 1, "speed": 30, "speedType": 0, "length": 60,
//     "xorigin": 0, "yorigin": 0, "volume": 1,
//     "tracks": [{"type": "GraphicTrack", "name": "frames", "subType": 0, "traits": 0,
//                 "creationFlag": false, "tags": [{"kind": 0, "link": 3}],
//                 "curves": [{curve as in "curves"}, null], "tracks": [...], "interpolation": 0,
//                 "keyframes": [{"frame": 0, "length": 1, "stretch": false, "disabled": false,
//                                "channels": {"0": {"sprite": 4}}}]}],
//     "messages": [{"frame": 10, "channels": {"0": ["msg_a", "msg_b"]}}],
//     "moments": [{"frame": 20, "channels": {"0": "ksl_Script_on_moment"}}],
//     "events": {"0": "ksl_Script_on_create"}},
//    {"unused": true}]
// Key fields by track type: GraphicTrack "sprite"; AudioTrack "sound", "emitter", "mode";
// RealTrack "value" (number), ColourTrack "colour", both with "curve" (a curve index) and
// "embeddedCurve" (a curve object); BoolTrack "value" (true/false); StringTrack "value" (text);
// SequenceTrack "sequence"; SpriteFramesTrack "image"; InstanceTrack "object"; TextTrack "text",
// "wrap", "alignment", "font". Event slots: 0 create ... 6 async system.
bool ParseManifestSequences(json_object* value, std::optional<std::vector<std::optional<Sequence>>>* out,
                            std::string* error);

}  // namespace kvd
