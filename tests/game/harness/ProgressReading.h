// What a player sees of the game's progress: the title's film, the tutorial's stage, the town's
// open window, the pause menu's page and what the pad's reticle stands on, read from what the
// last frame drew and from the instances on screen (their kind and what decides how they are
// drawn). The scripted players decide by these; the globals behind them (intro_state,
// g_tutorial_progression, g_town_window, g_menu_current, gp_current_btn) stay for the tests'
// checks.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Files/Code/ArrayAccess.h"
#include "runtime/Files/Object/Instance.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"

namespace game_test::screen {

// The title's film is drawn: the title sequence's black cover stretched over the room at twice
// the game's size, which it draws under the film's surface (the recorder does not see surfaces)
// every frame of the film. The first frame draws it; the boot that sets the film's state runs
// before any frame, when nothing is on screen yet.
inline bool TitleFilmDrawn(const GameRun& run) {
  constexpr int32_t kSprFill = 1074;
  constexpr double kShownWidth = 960, kShownHeight = 540;
  const double w = CallBuiltin("sprite_get_width", {kSprFill}).Real();
  const double h = CallBuiltin("sprite_get_height", {kSprFill}).Real();
  for (const RecordedDraw& d : run.DrawsOfFrame(run.FrameCount())) {
    const DrawRecord& r = d.record;
    if (r.sprite != kSprFill || r.colour != 0 || r.alpha != 1 || r.x != 0 || r.y != 0) continue;
    if (std::abs(r.xScale * w - kShownWidth) < 0.5 && std::abs(r.yScale * h - kShownHeight) < 0.5) return true;
  }
  return false;
}

// The main menu's title logo has come to rest over the scene: the last frame drew the resting
// logo at full alpha (the camera comes down from the sky first, while the logo fades in and
// plays its intro, some four seconds).
inline bool MenuLogoAtRest(const GameRun& run) {
  constexpr int32_t kSprTitleLogo = 719;
  for (const RecordedDraw& d : run.DrawsOfFrame(run.FrameCount())) {
    if (d.record.sprite == kSprTitleLogo && d.record.alpha >= 0.99) return true;
  }
  return false;
}

// The credits' thank-you screen still brings in its lines: each fades in from its wait (seconds
// into the screen) over its length, the screen's time the credits' clock less the entry's start.
inline bool ThankYouLinesFading(const GameRun& run, CInstance* credits) {
  constexpr double kThankYou = 9;
  const auto element = [&](const char* array, double entry) {
    RValue* e = Array_TryElement(const_cast<RValue*>(run.Variable(credits, array).Raw()), int32_t(entry));
    return e != nullptr ? ksl::Value(static_cast<const RValue*>(e)) : ksl::Value();
  };
  const ksl::Value entry = run.Variable(credits, "credits_progress");
  if (!entry.IsNumber() || entry.Real() < 0) return false;
  const ksl::Value type = element("arr_panels_type", entry.Real()), start = element("arr_panels_timer", entry.Real());
  if (!type.IsNumber() || type.Real() != kThankYou || !start.IsNumber()) return false;
  const double t = run.Variable(credits, "timer").Real() - start.Real();
  for (const char* line : {"end0", "end1", "percent"}) {
    const std::string wait = std::string(line) + "_wait", length = std::string(line) + "_len";
    if (t < run.Variable(credits, wait.c_str()).Real() + run.Variable(credits, length.c_str()).Real()) return true;
  }
  return false;
}

// What still comes in, opens or goes out on screen, named for a failure; empty when the screen
// stands: the controller's fade, flash or shutters, a conversation's box sliding (in, out, or
// between two speakers), the fight's panels sliding into place, the run-end summary still
// bringing in its rows (five steps; a lost run shows them at once), the credits' thank-you lines
// fading in, the pause menu's panel folding (its opening, a page change, its closing: the
// first-boot menu and the questions are its pages), a town window opening (its frame growing,
// the board fading in, the keeper or the portrait sliding in), a fight's scene still tilting
// down into place (a fight opens looking 90 px under the stage, so the fighters rise through the
// bag's bar until the camera comes within a few pixels of its rest: StageMotion). A picture of
// the screen is kept once none of these moves.
inline std::string StageMotion(const GameRun& run) {
  constexpr int32_t kObjBattle = 77, kObjBg = 93;
  constexpr double kStageRest = 8;
  if (run.Instances(kObjBattle).empty()) return {};
  for (CInstance* bg : run.Instances(kObjBg)) {
    if (!run.Variable(bg, "ext_bg_enabled").Truth()) continue;
    const ksl::Value y = run.Variable(bg, "bg_y"), rest = run.Variable(bg, "bg_ydest");
    if (y.IsNumber() && rest.IsNumber() && y.Real() < rest.Real() - kStageRest) return "the fight's scene tilting into place";
  }
  return {};
}
// The conversation's line still typing itself out: its box's typewriter running, not held (a
// wait in the line, the pause menu over it).
inline bool LineTyping(const GameRun& run, CInstance* dialog) {
  const ksl::Value box = run.Variable(dialog, "box");
  if (box.Kind() != KIND_STRUCT) return false;
  static const CompiledScriptFunction state = ScriptNamed("__typeset_element_get_typewriter_state");
  static const CompiledScriptFunction paused = ScriptNamed("__typeset_element_get_typewriter_paused");
  KVObjectBase* element = box.Object();
  return CallScript(state, {}, element).Real() < 1 && !CallScript(paused, {}, element).Truth();
}
// A conversation's line on screen still typing itself out. It moves nothing a player waits for
// to act (a press shows the line whole), so it holds no road; a screen's picture waits for it.
inline bool ConversationTyping(const GameRun& run) {
  constexpr int32_t kObjDialog = 46;
  for (CInstance* d : run.Instances(kObjDialog)) {
    if (LineTyping(run, d)) return true;
  }
  return false;
}
// The main menu's scene still climbing back up to the title (after another page): the logo
// stands cut off at the top until the camera has come within a pixel of its rest.
inline bool TitleCameraClimbing(const GameRun& run) {
  constexpr int32_t kRoomMenu = 1, kObjBg = 93;
  constexpr double kRest = 1;
  if (run.Room() != kRoomMenu) return false;
  for (CInstance* bg : run.Instances(kObjBg)) {
    const ksl::Value y = run.Variable(bg, "bg_yreal"), rest = run.Variable(bg, "bg_ydest");
    if (y.IsNumber() && rest.IsNumber() && y.Real() > rest.Real() + kRest) return true;
  }
  return false;
}
// A menu page's title plate still coming down (or going up) in the menu room: the controller's
// plate between hidden and shown; the challenge page's plate moves with the page's own slide.
inline bool MenuPlateMoving(const GameRun& run) {
  constexpr int32_t kRoomMenu = 1, kObjControl = 76, kObjMenu = 97, kPageChallenge = 207, kPageLeaderboard = 205;
  if (run.Room() != kRoomMenu) return false;
  const double page = run.Global("g_menu_current").Real();
  if (page == kPageLeaderboard) return false;
  if (page == kPageChallenge) {
    for (CInstance* m : run.Instances(kObjMenu)) {
      if (run.Variable(m, "lb_anim_timer").Real() <= run.Variable(m, "lb_anim_timer_max").Real()) return true;
    }
    return false;
  }
  for (CInstance* c : run.Instances(kObjControl)) {
    const double tween = run.Variable(c, "menu_nameplate_tween").Real();
    if (tween > 0 && tween < 1) return true;
  }
  return false;
}
// What a screen's picture waits for beyond ScreenMotion, named; empty when none: none of these
// moves anything a player waits for to act, so they hold no road (its waits stay as they are,
// which the seeded roads' later play depends on), only the picture.
inline std::string PictureWaits(const GameRun& run) {
  if (ConversationTyping(run)) return "the conversation's line typing itself out";
  if (TitleCameraClimbing(run)) return "the title scene's camera climbing back";
  if (MenuPlateMoving(run)) return "the page's title plate coming in";
  return {};
}

// What moves on screen but the stage (see ScreenMotion).
inline std::string PanelMotion(const GameRun& run) {
  constexpr int32_t kObjControl = 76, kObjDialog = 46, kObjBattle = 77, kObjGameover = 15, kObjCredits = 92;
  constexpr int32_t kObjIngameMenu = 91, kObjTown = 1, kRoomTown = 2, kBoardWindow = 5;
  constexpr double kSummarySteps = 5, kSlideRest = 0.5;
  const auto moving = [&](CInstance* i, const char* timer) {
    const ksl::Value t = run.Variable(i, timer);
    return t.IsNumber() && t.Real() > 0 && t.Real() < 1;
  };
  for (CInstance* c : run.Instances(kObjControl)) {
    for (const char* timer : {"fade_time", "flash_time", "shutters_time"}) {
      if (run.Variable(c, timer).IsNumber() && run.Variable(c, timer).Real() > 0) return std::string("the controller's ") + timer;
    }
  }
  for (CInstance* d : run.Instances(kObjDialog)) {
    if (moving(d, "time")) return "the conversation's box sliding";
  }
  for (CInstance* b : run.Instances(kObjBattle)) {
    for (const char* timer : {"stats_time", "wounds_time", "inv_time"}) {
      if (moving(b, timer)) return std::string("the fight's panel sliding (") + timer + ")";
    }
  }
  for (CInstance* g : run.Instances(kObjGameover)) {
    const ksl::Value step = run.Variable(g, "anim_state");
    if (step.IsNumber() && step.Real() < kSummarySteps) return "the summary's rows coming in";
  }
  for (CInstance* c : run.Instances(kObjCredits)) {
    if (ThankYouLinesFading(run, c)) return "the thank-you lines fading in";
  }
  for (CInstance* m : run.Instances(kObjIngameMenu)) {
    if (run.Variable(m, "anim_counter").Real() <= run.Variable(m, "anim_counter_max").Real()) {
      return "the pause panel's fold (sprite 148)";
    }
  }
  const ksl::Value window = run.Global("g_town_window");
  if (run.Room() == kRoomTown && window.IsNumber() && window.Real() >= 0) {
    const bool board = window.Real() == kBoardWindow, talking = !run.Instances(kObjDialog).empty();
    for (CInstance* t : run.Instances(kObjTown)) {
      const double shown = run.Variable(t, "quest_a").Real();
      if (run.Variable(t, "scroll_time").Real() > 0) return "the town window's frame growing";
      if (board && moving(t, "char_switch_time")) return "the hero's portrait sliding in";
      if (board && std::abs(run.Variable(t, "char_x_offset").Real()) > kSlideRest) return "the hero's portrait sliding in";
      if (board && shown > 0 && shown < 1 && !talking) return "the quest board fading in";
      if (!board && std::abs(run.Variable(t, "shopkeep_x_offset").Real()) > kSlideRest) return "the keeper sliding in";
    }
  }
  return {};
}
inline std::string ScreenMotion(const GameRun& run) {
  std::string moving = PanelMotion(run);
  return moving.empty() ? StageMotion(run) : moving;
}
inline bool ScreenInMotion(const GameRun& run) { return !ScreenMotion(run).empty(); }

// The tutorial's stage as the screen shows it, while its director (obj_tutorial, which veils the
// screen under the boxes) is in the room: the opening story's box over the first fight is stage
// 1, the lesson's box and the spoils' line are 2, the closing words are 3 (the line that takes
// the spoils opens them and moves the stage on at once); 0 when no box of the tutorial shows.
inline int32_t TutorialStage(const GameRun& run) {
  constexpr int32_t kObjTutorial = 6, kObjDialog = 46;
  constexpr struct {
    int32_t conversation, stage;
  } kBoxes[] = {{0, 1}, {1, 2}, {68, 2}, {2, 3}};
  if (run.Instances(kObjTutorial).empty()) return 0;
  const std::vector<CInstance*> boxes = run.Instances(kObjDialog);
  if (boxes.empty()) return 0;
  const double shown = run.Variable(boxes.front(), "type").Real();
  for (const auto& box : kBoxes) {
    if (shown == box.conversation) return box.stage;
  }
  return 0;
}

// The town's window open in the town room, as drawn: a house's keeper stands behind its counter,
// drawn from the keepers' sheet at the house's own frame (the inn 0, the shop 3 ...); the quest
// board, the elevator's window (5), draws the windows' corner and no keeper. -1 when the last
// frame drew no window.
inline int32_t TownWindowShown(const GameRun& run) {
  constexpr int32_t kRoomTown = 2, kElevator = 5;
  constexpr int32_t kSprWindowCorner = 153, kSprKeeper = 605, kSprKeeperCorrupted = 973;
  if (run.Room() != kRoomTown) return -1;
  bool corner = false;
  for (const RecordedDraw& d : run.DrawsOfFrame(run.FrameCount())) {
    if (d.record.sprite == kSprKeeper || d.record.sprite == kSprKeeperCorrupted) return d.record.frame;
    corner = corner || d.record.sprite == kSprWindowCorner;
  }
  return corner ? kElevator : -1;
}

// The open town window shows its Close: a lesson that keeps the window open until the player
// has done what it asks (the shop's, until a buy) hides it.
inline bool TownWindowCloseShown(const GameRun& run) {
  constexpr int32_t kObjBtn = 84, kBtnClose = 129;
  for (CInstance* b : run.Instances(kObjBtn)) {
    if (run.Variable(b, "type").Real() == kBtnClose && run.Variable(b, "visible").Truth()) return true;
  }
  return false;
}

// The pause menu's panel at rest, its fold done: the page's layer of buttons and texts, drawn
// off the view through most of a fold, is on the panel.
inline bool PauseMenuAtRest(const GameRun& run) {
  constexpr int32_t kObjIngameMenu = 91;
  for (CInstance* m : run.Instances(kObjIngameMenu)) {
    return run.Variable(m, "anim_counter").Real() > run.Variable(m, "anim_counter_max").Real();
  }
  return false;
}

// The pause menu's page on screen: the page of a shown button (or knob) that only that page has.
// The menu makes every page's buttons when it opens and shows one page's at a time, from the
// middle of each fold of the panel (the opening's too). 0 while no page's own button shows.
inline int32_t PauseMenuPage(const GameRun& run) {
  constexpr int32_t kObjIngameMenu = 91, kObjBtn = 84, kObjSlider = 87;
  constexpr struct {
    int32_t button, page;
  } kOwnButtons[] = {
      {141, 203}, {166, 203}, {107, 203}, {106, 203},  // the main page: its column and Resume
      {175, 213}, {142, 206},                          // the questions' yes: to the main menu, to the town
      {113, 209}, {112, 209}, {170, 209},              // the options pages: the screen's,
      {110, 210}, {111, 210}, {198, 210},              // the sound's (the volume knobs, the sound test),
      {156, 211}, {199, 211},                          // the game's,
      {197, 215},                                      // the language's
  };
  if (run.Instances(kObjIngameMenu).empty()) return 0;
  for (const int32_t object : {kObjBtn, kObjSlider}) {
    for (CInstance* b : run.Instances(object)) {
      if (!run.Variable(b, "visible").Truth()) continue;
      const double type = run.Variable(b, "type").Real();
      for (const auto& own : kOwnButtons) {
        if (type == own.button) return own.page;
      }
    }
  }
  return 0;
}

// The middle of the pad's reticle as the frame drew it. The reticle is four corner marks, top
// left, bottom left, top right, bottom right, each a black bar lying and one standing and over
// them, in the reticle's colour, a bar lying and one standing three units long that meet at the
// corner. False when no reticle shows (none is drawn, or it is drawn clear while a conversation
// or a modal button holds the cursor).
inline bool ReticleMiddle(const GameRun& run, int32_t frame, double* x, double* y) {
  constexpr int32_t kSprFill = 1074;
  const double w = CallBuiltin("sprite_get_width", {kSprFill}).Real();
  const double h = CallBuiltin("sprite_get_height", {kSprFill}).Real();
  const std::vector<RecordedDraw> draws = run.DrawsOfFrame(frame);
  struct Bar {
    double x, y, width, height;
    bool black;
  };
  const auto bar = [&](size_t i, Bar* b) {
    const DrawRecord& r = draws[i].record;
    if (r.sprite != kSprFill || r.alpha <= 0 || std::string_view(r.call) != "draw_sprite_stretched_ext") return false;
    *b = {r.x, r.y, r.xScale * w, r.yScale * h, r.colour == 0};
    return true;
  };
  const auto same = [](double a, double b) { return std::abs(a - b) < 0.01; };
  for (size_t i = 0; i + 16 <= draws.size(); ++i) {
    Bar m[16];
    bool ok = true;
    for (size_t k = 0; k < 16 && ok; ++k) ok = bar(i + k, &m[k]) && m[k].black == (k % 4 < 2);
    if (!ok) continue;
    for (size_t k = 2; k < 16 && ok; k += 4) {
      ok = same(m[k].width, 3) && same(m[k].height, 1) && same(m[k + 1].width, 1) && same(m[k + 1].height, 3);
    }
    const Bar &topLeft = m[2], &bottomLeft = m[6], &topRight = m[10], &bottomRight = m[14];
    ok = ok && same(m[3].x, topLeft.x) && same(m[3].y, topLeft.y) && same(m[7].x, bottomLeft.x) &&
         same(m[7].y, bottomLeft.y - 2) && same(m[11].x, topRight.x + 2) && same(m[11].y, topRight.y) &&
         same(bottomRight.x, topRight.x) && same(bottomRight.y, bottomLeft.y) && same(bottomLeft.x, topLeft.x);
    if (!ok) continue;
    *x = (topLeft.x + 1 + topRight.x + 3) / 2, *y = (topLeft.y + 1 + bottomLeft.y) / 2;
    return true;
  }
  return false;
}

// Where the pad's reticle comes to rest, as the last two frames show it. On a new target it
// glides there, closing a quarter of the way each frame: its last step, four times over, from
// where it stood the frame before, is where it goes (where it rests, that step is none). Just
// shown, it rests where it is drawn. False while no reticle shows.
inline bool ReticleResting(const GameRun& run, double* x, double* y) {
  double lastX = 0, lastY = 0, beforeX = 0, beforeY = 0;
  if (!ReticleMiddle(run, run.FrameCount(), &lastX, &lastY)) return false;
  if (!ReticleMiddle(run, run.FrameCount() - 1, &beforeX, &beforeY)) beforeX = lastX, beforeY = lastY;
  *x = beforeX + 4 * (lastX - beforeX), *y = beforeY + 4 * (lastY - beforeY);
  return true;
}

// The kinds the pad's cursor stands on: buttons, the battle's wound and stamina buttons, the bag's
// and the shop's slots, dice, the town's houses and talk starters, status icons, the pause menu's
// knobs, the journal's screen and buttons, the leaderboard's tabs.
constexpr int32_t kReticleTargetKinds[] = {84, 88, 85, 90, 81, 79, 107, 20, 87, 22, 31, 35};

// The instance of the kinds the pad's reticle stands round: the shown one whose box holds the
// middle of the reticle at rest, the smallest where boxes overlap (a die carried under the
// reticle is in the player's hand, no target; a list row's hover frame is no target either: the
// reticle round a list slot spans the slot and that frame beside it, and the cursor stands on the
// slot). Null when no reticle shows or it stands on none shown.
inline CInstance* ReticleOn(const GameRun& run, std::span<const int32_t> kinds = kReticleTargetKinds) {
  constexpr int32_t kObjDie = 81, kObjBtn = 84, kListRowFrame = 131;
  double x = 0, y = 0;
  if (!ReticleResting(run, &x, &y)) return nullptr;
  CInstance* best = nullptr;
  double bestArea = 0;
  for (const int32_t kind : kinds) {
    for (CInstance* b : run.Instances(kind)) {
      // An instance of a listed child kind is taken once, under its own kind.
      if (b->object_index != kind && std::find(kinds.begin(), kinds.end(), b->object_index) != kinds.end()) continue;
      if (!run.Variable(b, "visible").Truth()) continue;
      if (b->object_index == kObjDie && run.Variable(b, "dragged").Truth()) continue;
      if (b->object_index == kObjBtn && run.Variable(b, "type").Real() == kListRowFrame) continue;
      const double l = run.Variable(b, "bbox_left").Real(), r = run.Variable(b, "bbox_right").Real();
      const double t = run.Variable(b, "bbox_top").Real(), bottom = run.Variable(b, "bbox_bottom").Real();
      if (x < l || x > r || y < t || y > bottom) continue;
      if (best == nullptr || (r - l) * (bottom - t) < bestArea) best = b, bestArea = (r - l) * (bottom - t);
    }
  }
  return best;
}

// The id of what the pad's reticle stands round (as the cursor's own target is kept); -1 for
// nothing.
inline ksl::Value ReticleOnId(const GameRun& run) {
  CInstance* on = ReticleOn(run);
  return on != nullptr ? ksl::Value(on->id) : ksl::Value(-1);
}

// The button a conversation holds out, shown and live: a box's advance arrow (or its like), or a
// lesson's box's next or second-page button once it has slid into the view. While one shows it
// takes the pad's confirm whatever the cursor stood on, and the reticle is drawn clear; null
// when none shows.
inline CInstance* ModalButtonShown(const GameRun& run) {
  constexpr int32_t kObjBtn = 84, kViewHeight = 270;
  constexpr int32_t kDialogueAdvance = 133, kAdvanceLike = 100, kLessonNext = 161, kLessonTwoPages = 2010;
  for (CInstance* b : run.Instances(kObjBtn)) {
    if (!run.Variable(b, "visible").Truth() || !run.Variable(b, "active").Truth()) continue;
    const double type = run.Variable(b, "type").Real();
    if (type == kDialogueAdvance || type == kAdvanceLike) return b;
    if ((type == kLessonNext || type == kLessonTwoPages) && run.Variable(b, "bbox_top").Real() < kViewHeight) return b;
  }
  return nullptr;
}

// The button the pad's reticle stands round; null when it stands on no button shown.
inline CInstance* ReticleButton(const GameRun& run) {
  constexpr int32_t kObjBtn[] = {84};
  return ReticleOn(run, kObjBtn);
}
}  // namespace game_test::screen
