// Button actions: journal buttons. Empty until their issue fills each body in place.
#include "game/ui/ButtonActions.h"

namespace button_actions {

// 134: Open the journal, or start closing it.
Flow Type134(ksl::Context&) { return Flow::kGoOn; }

// 159: Show the current quest in the journal text window obj_journal.
Flow Type159(ksl::Context&) { return Flow::kGoOn; }

// 160: Show a journal or tutorial entry in the journal's text pane.
Flow Type160(ksl::Context&) { return Flow::kGoOn; }

// 174: Close the journal through its toggle button.
Flow Type174(ksl::Context&) { return Flow::kGoOn; }

}  // namespace button_actions
