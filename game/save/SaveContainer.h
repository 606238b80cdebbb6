// Reading a keyed save file (the version text, then the map text) into the save map.
#pragma once
#include "runtime/Files/Code/KSL.h"

namespace save {

// Fills the save map from the buffer; whether the file was whole (both texts with their ends).
bool ReadContainer(ksl::Context& ksl, const ksl::Value& buffer);
// As ReadContainer for a story or challenge-run save: null when the game can restore from it,
// else why not.
const char* ReadRunSave(ksl::Context& ksl, const ksl::Value& buffer);

}  // namespace save
