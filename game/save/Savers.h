// What both saver objects share: one request at a time, the oldest first; a file the game cannot
// restore from is refused; and the quest fix-ups after a full load.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/KSL.h"

namespace save {

// The creation arguments (loading, save mode and, when given, the checkpoint flag) kept on the
// new saver (self), which has not started yet; the controller's save icon shows the checkpoint.
struct SaverArguments {
  bool loading;
  int32_t mode;
  bool checkpoint;
};
SaverArguments TakeSaverArguments(ksl::Context& ksl);

// Whether a saver of the object made before this one (self) is still there.
bool OlderSaverWaits(ksl::Context& ksl, int32_t object);

// The game starts again from the defaults in the main menu, the player is told which save it
// was, and the file is left as it is, so that no later save writes over it on the strength of
// a silent new game.
void RefuseLoad(ksl::Context& ksl, const ksl::Value& file, const char* reason);

// The quest progression's repairs after a full load. `townStamina`: progression 2 in town
// also gives the hero stamina 3.
void FixUpQuestProgress(ksl::Context& ksl, bool townStamina);

}  // namespace save
