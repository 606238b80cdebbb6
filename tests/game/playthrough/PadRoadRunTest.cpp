// The first minutes of the game with a pad alone, from the title to the first floor's first
// room: every button the mouse road presses is reached by the d-pad and pressed with A.
#include "tests/game/playthrough/CursorRoad.h"

namespace playthrough {
namespace {

class PadRoadRun : public CursorRoad {};

TEST_F(PadRoadRun, WithThePadAloneTheTitleTheTutorialTheTownAndEmbarkLeadIntoTheFirstRoom) {
  PlayToTheTown(Device::kPad);
  ASSERT_FALSE(HasFatalFailure());
  PlayTheTownByTheCursor();
  ASSERT_FALSE(HasFatalFailure());
  WalkIntoTheFirstRoom();
  ASSERT_FALSE(HasFatalFailure());
  ExpectEveryButtonOfTheMouseRoadPressed();
}

}  // namespace
}  // namespace playthrough
