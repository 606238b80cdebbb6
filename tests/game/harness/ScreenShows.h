// What the roads' screens must show in their pictures (ScriptedPlayer::Screen), read as the
// player reads the screen: the room it is in and what stands on it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/Files/Code/KSL.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/harness/ProgressReading.h"
#include "tests/game/harness/ScriptedPlayer.h"

namespace playthrough::shows {

constexpr int32_t kRoomTitle = 0, kRoomMenu = 1, kRoomTown = 2, kRoomMap = 3, kRoomBattle = 4, kRoomSpoils = 5,
                  kRoomRunEnd = 6, kRoomCredits = 8;
constexpr int32_t kPauseMain = 203, kPauseToTown = 206, kPauseToMenu = 213, kPauseScreenOptions = 209,
                  kPauseSoundOptions = 210, kPauseGameOptions = 211;

inline Shows Room(const game_test::GameRun& run, int32_t room, std::string what) {
  return ShowsThat(std::move(what), [&run, room] { return run.Room() == room; });
}
// The title's film over the black of the title room.
inline Shows TitleFilm(const game_test::GameRun& run) {
  return ShowsThat("the title's film", [&run] { return game_test::screen::TitleFilmDrawn(run); });
}
// The main menu under its logo at rest.
inline Shows MainMenu(const game_test::GameRun& run) {
  return ShowsThat("the main menu under its logo at rest", [&run] {
    return run.Room() == kRoomMenu && game_test::screen::MenuLogoAtRest(run);
  });
}
// The fight set up in its room.
inline Shows Fight(const game_test::GameRun& run) {
  constexpr int32_t kObjBattle = 77;
  return ShowsThat("the fight", [&run] { return run.Room() == kRoomBattle && !run.Instances(kObjBattle).empty(); });
}
// The town with its houses standing, no window open.
inline Shows Town(const game_test::GameRun& run) {
  constexpr int32_t kObjTownBuilding = 79;
  return ShowsThat("the town's houses", [&run] {
    return run.Room() == kRoomTown && !run.Instances(kObjTownBuilding).empty() && game_test::screen::TownWindowShown(run) < 0;
  });
}
// A town window open (the house's number; 5 the elevator's quest board).
inline Shows TownWindow(const game_test::GameRun& run, int32_t window, std::string what) {
  return ShowsThat(std::move(what), [&run, window] { return game_test::screen::TownWindowShown(run) == window; });
}
// The pause menu's page.
inline Shows PausePage(const game_test::GameRun& run, int32_t page, std::string what) {
  return ShowsThat(std::move(what), [&run, page] { return game_test::screen::PauseMenuPage(run) == page; });
}
// A conversation's box open on screen.
inline Shows Talk(const game_test::GameRun& run, std::string what) {
  constexpr int32_t kObjDialog = 46;
  return ShowsThat(std::move(what), [&run] {
    for (CInstance* d : run.Instances(kObjDialog)) {
      if (run.Variable(d, "time").Real() > 0) return true;
    }
    return false;
  });
}
// The floor's map built.
inline Shows Floor(const game_test::GameRun& run) {
  constexpr int32_t kObjMap = 78;
  return ShowsThat("the floor's map", [&run] { return run.Room() == kRoomMap && !run.Instances(kObjMap).empty(); });
}

// A tooltip's panel drawn (an item's, a stat's).
inline Shows Tooltip() {
  return {"a tooltip", [](const ScriptedPlayer& player) {
            for (const game_test::RecordedDraw& d : player.LastFrameDraws()) {
              if (std::string_view(d.record.call) == "draw_tooltip") return true;
            }
            return false;
          }};
}

}  // namespace playthrough::shows
