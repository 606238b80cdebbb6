// Button actions: title menu slot list, leaderboard and challenge start. Empty until their issue fills each body in place.
#include "game/ui/ButtonActions.h"

namespace button_actions {

// 102: Open the story save-slot page and list the saves.
Flow Type102(ksl::Context&) { return Flow::kGoOn; }

// 103: Open the leaderboard page.
Flow Type103(ksl::Context&) { return Flow::kGoOn; }

// 2009: Continue the saved challenge run.
Flow Type2009(ksl::Context&) { return Flow::kGoOn; }

// 154: Town: choose the character; title menu: start a challenge run with that class.
Flow Type154(ksl::Context&) { return Flow::kGoOn; }

// 2012: Confirm a new challenge run over the saved one, then as 2013.
Flow Type2012(ksl::Context&) { return Flow::kGoOn; }

// 2013: Cancel the challenge-run question.
Flow Type2013(ksl::Context&) { return Flow::kGoOn; }

// 109: Back.
Flow Type109(ksl::Context&) { return Flow::kGoOn; }

}  // namespace button_actions
