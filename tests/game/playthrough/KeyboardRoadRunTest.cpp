// The first minutes of the game with the keyboard alone, from the title to the first floor's
// first room: the arrows walk the cursor onto every button the mouse road presses and Z presses
// it; Enter skips the title. The cursor layout is the one kept in the options (a keyboard alone
// has no way into it from the mouse layout).
#include "tests/game/playthrough/CursorRoad.h"

namespace playthrough {
namespace {

class KeyboardRoadRun : public CursorRoad {};

TEST_F(KeyboardRoadRun, WithTheKeyboardAloneTheTitleTheTutorialTheTownAndEmbarkLeadIntoTheFirstRoom) {
  PlayToTheTown(Device::kKeyboard);
  ASSERT_FALSE(HasFatalFailure());
  PlayTheTownByTheCursor();
  ASSERT_FALSE(HasFatalFailure());
  WalkIntoTheFirstRoom();
  ASSERT_FALSE(HasFatalFailure());
  ExpectEveryButtonOfTheMouseRoadPressed();
}

}  // namespace
}  // namespace playthrough
