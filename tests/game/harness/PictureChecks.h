// The checks every kept picture of a road passes, read from the draws of the frame it shows (the
// draw recorder's sprites, texts and the panels the game tells it of), each finding naming the
// picture, the kind and the sprite or panel:
// - "fight figure": a fight draws both combatants' figures (a sprite of each one's own,
//   "spr_<name>_...");
// - "off centre": a panel the game centres on the view lies centred within a pixel, both ways;
// - "see-through": a panel that holds a text is drawn opaque over the room (a plate or a filled
//   block smaller than the view, the full-view dimmers behind a window aside);
// - "backdrop copy": a sprite drawn as the backdrop (over the whole view) is drawn nowhere else at
//   another size.
// Whether a picture was kept while its screen still opened is the scripted player's own check
// (ScreenMotion, ScriptedPlayer::Keep).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "tests/game/harness/GameRun.h"

namespace game_test::screen {

// A finding: its kind, the picture it was found in and what it names ("sprite 148 ...").
struct PictureFault {
  std::string kind, picture, what;
  std::string Line() const { return kind + " in \"" + picture + "\": " + what; }
};

// The findings in the last frame drawn, added to `out` (a finding already listed is not again).
void CheckPicture(const GameRun& run, const std::string& picture, std::vector<PictureFault>* out);
// The same over a frame's draws, with the fight's combatants by side ("fleet", "dummy"; none
// outside a fight). Sprites are measured in the running data.
void CheckDraws(const std::vector<RecordedDraw>& draws, const std::vector<std::string>& fighters,
                const std::string& picture, std::vector<PictureFault>* out);

// A finding known and left open for now, with whose mend it waits for: it matches a finding of the
// kind whose picture's name starts with `picture` and whose words start with `what` (either empty
// matches any).
struct KnownPictureFault {
  const char* kind;
  const char* picture;
  const char* what;
  const char* reason;
  bool Matches(const PictureFault& f) const;
};

// The findings that no known one matches, a line each; empty when none.
std::string UnknownPictureFaults(const std::vector<PictureFault>& found, const std::vector<KnownPictureFault>& known);

}  // namespace game_test::screen
