// The debug-information file beside the data file ("<name>.kvdebug"): for each code record that
// gives "lines" or "source", its line entries (DBGI) and its source text (SCPT), so that a
// debugger can step by line and error messages can name the line; and the names the debugger
// shows for placed instances' creation codes (INST).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/kvdpack/KvdData.h"

namespace kvd {

// The file's bytes; empty when no code record carries debug information and no placed instance
// has creation code.
//   DBGI: n, n record indices by code index (-1 none), m, m record offsets, then the records:
//         int32 byte count, then (int32 code offset, int32 source position) entries.
//   SCPT: n, n source-text offsets by code index (0 none), then the NUL-terminated texts.
//   INST: k, k offsets of words that hold the offset of a name, then those words and the names:
//         the code names of the placed instances' creation codes, room by room.
std::vector<uint8_t> BuildDebugFile(const DataFile& data);

// Writes the file beside the data file at `outputPath` (its extension replaced by ".kvdebug")
// when there is anything to write. False with the reason.
bool WriteDebugFile(const DataFile& data, const std::string& outputPath, std::string* error);

}  // namespace kvd
