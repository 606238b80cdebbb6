// What the map structures draw: each kind's picture and frame, the counters their Draw runs to
// their limits, the shading copy of a used structure and the floor pictures under some; and the
// hero figure: the state it shows, its lift on water, the follower's easing and its turn toward
// the pointer.
#include <string>

#include "tests/game/map/StructureTestSupport.h"

namespace floor_test {
namespace {

// Draws one structure in a room of its own and compares the recorded draws, in order, with the
// pictures expected. The fixture places the structure, the tests set its counters and flags by
// hand, and DrawAFrame runs a real frame, which both draws and moves the counters on. DrawnNow
// reads the last frame again without running another. The hero figure's tests build on the same
// fixture but steer the picture through the map controller's fields, the hero's cell and the
// pointer.
constexpr int32_t kColumn = 1, kRow = 2;
constexpr int32_t kTileX = 30, kTileY = 20;  // far from the screen layer's coordinates
constexpr int32_t kAtX = 32, kAtY = 22;      // the structure's cell, inside the room, a floor above it
constexpr uint32_t kBlack = 0, kWhite = 0xFFFFFF;
constexpr int32_t kMapsFlash = 382;

// The defaults describe a plain draw, so an expected picture needs four numbers. A shading copy
// spells out all seven, as in 432, 0, 0, 0, 1, kBlack, 0.5: the same picture again in black at
// half strength.
struct Drawn {
  int32_t sprite, frame, dx, dy;  // place relative to the structure's cell
  double xScale = 1;
  uint32_t colour = kWhite;
  double alpha = 1;
  bool operator==(const Drawn&) const = default;
};

// GoogleTest uses this to print a mismatch as readable values instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Drawn& d) {
  return out << "(" << d.sprite << " f" << d.frame << " at " << d.dx << "," << d.dy << " xs " << d.xScale << " c " << d.colour
             << " a " << d.alpha << ")";
}

class StructurePictures : public StructureRun {
 protected:
  void SetUp() override {
    StructureRun::SetUp();
    if (!run) return;
    room = Room({kColumn, kRow, kTileX, kTileY, 5, 4, -1});
    run->SetGlobal("g_hero_x", 7);  // the hero elsewhere unless a case puts him here
    run->SetGlobal("g_hero_y", 7);
    // The hero's name becomes part of the sprite names, so the figure tests look up pictures such
    // as spr_fleet_chibi.
    run->SetGlobal("g_character_name", CallBuiltin("array_create", {1, "fleet"}));
  }
  // The type is written twice, on the instance and in the map's cell, so that the two agree when
  // the structure draws. The room member must already hold the current room, as it becomes the
  // structure's parent.
  Value Structure(int32_t type) {
    const Value s = Tile(kStructure, kAtX, kAtY, room);
    Set(s, "type", type);
    SetCellOf(kColumn, kRow, type);
    return s;
  }
  void SetMap(const char* field, const Value& v) { Set(CallBuiltin("real", {Value(Controller()->id)}), field, v); }
  Value Sprite(const char* name) const { return CallBuiltin("asset_get_index", {name}); }
  // The draws of the last frame in and around the room, in order.
  std::vector<Drawn> DrawnNow() const {
    std::vector<Drawn> out;
    for (const auto& d : run->DrawsOfFrame(run->FrameCount())) {
      const DrawRecord& r = d.record;
      // Draws without a sprite are dropped, as is anything left of x 696 or above y 456, one tile
      // before the room's corner. That margin keeps pictures that reach slightly outside the room.
      if (r.sprite < 0 || r.x < (kTileX - 1) * 24 || r.y < (kTileY - 1) * 24) continue;
      // Places are stored relative to the structure's cell at (768, 528). A floor picture at the
      // room's corner, (720, 480), therefore reads as -48, -48.
      out.push_back({r.sprite, r.frame, int32_t(r.x) - kAtX * 24, int32_t(r.y) - kAtY * 24, r.xScale, r.colour, r.alpha});
    }
    return out;
  }
  // Each call moves the counters by a frame, so a field must be set before it. Use DrawnNow to
  // look at the same frame twice.
  std::vector<Drawn> DrawAFrame() {
    run->Frames(1);
    return DrawnNow();
  }

  Value room;
};

// The room's tile position relative to the structure's cell: where a floor picture goes.
constexpr int32_t kFloorDx = (kTileX - kAtX) * 24, kFloorDy = (kTileY - kAtY) * 24;

TEST_F(StructurePictures, EachKindDrawsItsPictureItsShadeAndItsFloorPicture) {
  struct Field {
    const char* name;
    Value value;
  };
  struct Case {
    const char* what;
    int32_t type, zone;
    std::vector<Field> fields;
    std::vector<Drawn> want;
  };
  const Case cases[] = {
      {"kind 7 draws nothing", 7, 0, {}, {}},
      {"a fishing spot draws nothing", 18, 0, {}, {}},
      {"kind 35 draws nothing", 35, 0, {}, {}},
      {"a shop, animated from its time", 3, 0, {{"time", 13}}, {{760, 2, 0, 0}}},
      {"the fountain by zone (crypts)", 11, 4, {{"time", 0}}, {{702, 0, 0, 0}}},
      {"a used building, shaded", 0, 0, {{"cleared", true}}, {{432, 0, 0, 0}, {432, 0, 0, 0, 1, kBlack, 0.5}}},
      {"an opened chest", 6, 0, {{"cleared", true}, {"open", true}}, {{609, 13, 0, 0}, {609, 13, 0, 0, 1, kBlack, 0.5}}},
      {"a shut chest", 29, 0, {{"time", 12}}, {{800, 2, 0, 0}}},
      {"a switch of the mineral zone, thrown", 22, 3, {{"open", true}}, {{174, 1, 0, 0}}},
      {"the start room's sign of the lava zone", 31, 2, {}, {{609, 5, 0, 0}}},
      {"a figure at (1, 2) keeps the sheet and no floor picture", 36, 0, {{"time", 0}}, {{609, 0, 0, 0}}},
      {"a fallen item, under the map's glint", 25, 0, {{"fall", 7}, {"max_fall_time", 21}}, {{1082, 0, 0, -12}, {101, 2, 0, 0}}},
      {"a boss turning: its floor picture first, the turn held at its last frame", 34, 0, {{"time", 0}},
       {{913, 0, kFloorDx, kFloorDy}, {140, 3, 0, 0}}},
  };
  // The value is set once for the whole table. The boss is the last row and the one that counts it
  // on, so a single frame takes it from 30 to the 31 checked at the end; a second boss row would
  // change that number.
  run->SetGlobal("boss_transition", 30);
  for (const Case& c : cases) {
    EnterZone(c.zone);
    // Entering a zone starts a new map, so the room is made again and the member replaced before
    // Structure uses it as the parent.
    room = Room({kColumn, kRow, kTileX, kTileY, 5, 4, -1});
    const Value s = Structure(c.type);
    for (const Field& f : c.fields) Set(s, f.name, f.value);
    EXPECT_EQ(DrawAFrame(), c.want) << c.what;
  }
  EXPECT_EQ(run->Global("boss_transition").Real(), 31) << "the turn goes on counting";
}

TEST_F(StructurePictures, AnEnemyShowsItsOwnFigureAndAWhirlpoolDrawsBehindTheFloorsPieces) {
  const Value enemy = Structure(30);
  Set(enemy, "name", "weasel");
  Set(enemy, "time", 18);
  EXPECT_EQ(DrawAFrame(), (std::vector<Drawn>{{Sprite("spr_weasel_chibi").Int(), 2, 0, 0}}));
  // The enemy has to go first, since both structures would stand in the same cell.
  CallBuiltin("instance_destroy", {enemy});
  const Value whirlpool = Structure(20);
  run->Frames(1);
  // The depth is read after a frame has run. In GameMaker a larger depth is drawn earlier, so 59
  // puts the whirlpool behind things with a smaller one.
  EXPECT_EQ(Get(whirlpool, "depth").Real(), 59);
}

TEST_F(StructurePictures, TheBunkerIsShadedShutAndPlaysItsOpeningToTheLastFrame) {
  const Value bunker = Structure(10);
  Set(bunker, "cleared", true);
  Set(bunker, "open", 0);
  Set(bunker, "max_open_time", 84);
  const int32_t shut = Sprite("spr_bunker").Int(), door = Sprite("spr_bunker_door").Int(), opening = Sprite("spr_bunker_open").Int();
  // An unknown sprite name gives a negative index, and DrawnNow leaves such draws out. The check
  // stops the test here with a clear cause.
  ASSERT_GE(door, 0);
  EXPECT_EQ(DrawAFrame(), (std::vector<Drawn>{{shut, 0, 0, 0}, {door, 0, 0, 0, 1, kBlack, 0.5}}));
  Set(bunker, "open", 1);
  EXPECT_EQ(DrawAFrame(), (std::vector<Drawn>{{opening, 0, 0, 0}})) << "no shade once it opens";
  // A hundred frames are more than the 83 steps left from 1 to 84, so this shows that the counter
  // stops at its limit and does not start over.
  run->Frames(100);
  EXPECT_EQ(Get(bunker, "open").Real(), 84);
  EXPECT_EQ(DrawnNow(), (std::vector<Drawn>{{opening, 14, 0, 0}})) << "held on its last frame";
}

TEST_F(StructurePictures, CountersRunToTheirLimits) {
  // A used kind-12 structure plays from frame 0 and is then held shaded.
  const Value used = Structure(12);
  Set(used, "cleared", true);
  Set(used, "anim_speed", 3);
  Set(used, "max_time", 56);
  Set(used, "use_time", 1);
  EXPECT_EQ(DrawAFrame(), (std::vector<Drawn>{{344, 0, 0, 0}}));
  // Sixty frames outlast max_time 56. The held frame is 56 / 3 rounded down, 18, and the shade
  // appears only now: the first frame of the animation was drawn without it.
  run->Frames(60);
  EXPECT_EQ(DrawnNow(), (std::vector<Drawn>{{344, 18, 0, 0}, {344, 18, 0, 0, 1, kBlack, 0.5}}));
  CallBuiltin("instance_destroy", {used});

  // A breakable structure plays its sound once, at a low pitch, and holds frame 6.
  const Value breakable = Structure(15);
  Set(breakable, "breaking", 1);
  Set(breakable, "breaking_speed", 4);
  Set(breakable, "max_breaking", 24);
  EXPECT_EQ(DrawAFrame(), (std::vector<Drawn>{{849, 0, 0, 0}}));
  // Forty frames run well past max_breaking 24, and the picture holds at 24 / 4, frame 6. The
  // extra frames also give a repeated sound the chance to show up in the count below.
  run->Frames(40);
  EXPECT_EQ(DrawnNow(), (std::vector<Drawn>{{849, 6, 0, 0}}));
  int32_t sounds = 0;
  for (const auto& call : run->Calls()) sounds += call.name == "sound_play" && call.args.at(0) == Value(61) ? 1 : 0;
  EXPECT_EQ(sounds, 1);
  CallBuiltin("instance_destroy", {breakable});

  // The geologist's trade: frames 0 to 9, its sound once, then back to its idle picture.
  const Value geologist = Structure(24);
  Set(geologist, "breaking", 1);
  Set(geologist, "breaking_speed", 4);
  Set(geologist, "breaking_max", 40);
  // Breaking starts at 1, so the 39th frame is the last one of the animation: 39 / 4 rounded down
  // is frame 9. The next frame reaches breaking_max 40 and shows the idle picture.
  run->Frames(39);
  EXPECT_EQ(DrawnNow(), (std::vector<Drawn>{{551, 9, 0, 0}}));
  EXPECT_EQ(DrawAFrame().at(0).sprite, 686);
  int32_t geologistSounds = 0;
  // The whole run's calls are searched, including those of the two structures before, so the
  // sound's number is what singles out this one.
  for (const auto& call : run->Calls()) geologistSounds += call.name == "sound_play" && call.args.at(0) == Value(90) ? 1 : 0;
  EXPECT_EQ(geologistSounds, 1);
}

TEST_F(StructurePictures, ChapterThreesElevatorFigureTurnsBackAfterItsTransition) {
  EnterZone(0);
  run->SetGlobal("g_challenge_mode", false);
  run->SetGlobal("g_quest_progression", ChapterProgression(3));
  run->SetGlobal("g_dungeon_floor", 4);
  run->SetGlobal("g_current_quest", 7);
  room = Room({kColumn, kRow, kTileX, kTileY, 5, 4, -1});
  const Value elevator = Structure(32);
  Set(elevator, "hurt", true);
  Set(elevator, "transition", true);
  Set(elevator, "time", 0);
  EXPECT_EQ(DrawAFrame(), (std::vector<Drawn>{{420, 0, 0, 0}}));
  run->Frames(11);  // time 12: floor(12 / 6) is 2
  EXPECT_EQ(DrawnNow(), (std::vector<Drawn>{{838, 2, 0, 0}}));
  // The frame that draws the turned-back picture also clears both flags and puts time back to 0,
  // so the checks after it see the finished state and not a running one.
  EXPECT_FALSE(Get(elevator, "hurt").Truth());
  EXPECT_FALSE(Get(elevator, "transition").Truth());
  EXPECT_EQ(Get(elevator, "time").Real(), 0);
  EXPECT_EQ(Get(elevator, "depth").Real(), 29);
}

// --- The hero figure ---

class HeroFigure : public StructurePictures {
 protected:
  void SetUp() override {
    StructurePictures::SetUp();
    if (!run) return;
    figure = Structure(33);
    Set(figure, "time", 0);
    // The base set-up sends the hero to cell (7, 7). He is brought into the figure's own cell
    // here, because a figure in another room draws nothing.
    run->SetGlobal("g_hero_x", kColumn);
    run->SetGlobal("g_hero_y", kRow);
    PointAtTheFigure();
  }
  // The pointer on the figure's cell: it looks at the viewer.
  void PointAtTheFigure() { run->MouseMove(kAtX * 24 + 12, kAtY * 24 + 12); }
  // The figure's picture this frame; the map's own teleport flash over it is not the figure's.
  int32_t Shown() {
    // The last picture that is not the flash wins, and -1 stays when there is none. A test can
    // thus tell a hidden figure from one covered by the flash.
    int32_t shown = -1;
    for (const Drawn& d : DrawAFrame()) {
      if (d.sprite != kMapsFlash) shown = d.sprite;
    }
    return shown;
  }

  Value figure;
};

TEST_F(HeroFigure, TheFigureShowsTheStateTheMapIsCountingEachLaterOneWinning) {
  const int32_t standing = Sprite("spr_fleet_chibi").Int();
  // The turning test below writes 584 as a plain number for the front view; this ties that number
  // to the sprite's name.
  ASSERT_EQ(standing, 584);
  EXPECT_EQ(Shown(), standing);
  EXPECT_EQ(Get(figure, "depth").Real(), 29);

  SetMap("chibi_heal", 2);
  SetMap("chibi_hurt", 2);
  EXPECT_EQ(Shown(), Sprite("spr_fleet_chibi_hurt").Int()) << "a hurt over a heal";
  // The hurt state also brings the figure forward, from depth 29 to 16, since a smaller depth is
  // drawn later and so on top.
  EXPECT_EQ(Get(figure, "depth").Real(), 16);
  SetMap("chibi_heal", false);
  SetMap("chibi_hurt", false);
  run->Frames(1);

  SetMap("teleport_out", true);
  SetMap("teleporting", 10);
  EXPECT_EQ(Shown(), 201) << "sailing off: the sail-off picture up to 20";
  SetMap("teleporting", 25);
  EXPECT_EQ(Shown(), -1) << "and nothing after";
  SetMap("teleporting", false);
  SetMap("teleport_out", false);

  SetMap("spinning", true);
  EXPECT_EQ(Shown(), -1) << "the whirlpool draws the hero itself";
  SetMap("spinning", false);

  // Every map state is off by now, so the hero's cell alone is what hides the figure.
  run->SetGlobal("g_hero_x", 0);
  EXPECT_EQ(Shown(), -1) << "another room's figure, of no quest room, draws nothing";
}

TEST_F(HeroFigure, FishingFacesAwayFromTheWallAndWaterLiftsTheFigure) {
  // The room's right wall is two cells right of the figure: no wall beside it.
  SetMap("fishing", 6);
  // Without a wall beside it the figure is mirrored. A scale of -1 turns the picture over to the
  // left of its origin, so it is moved 24 to the right, one cell's width, to stay in its cell.
  const std::vector<Drawn> mirrored = DrawAFrame();
  ASSERT_FALSE(mirrored.empty());
  EXPECT_EQ(mirrored.back().sprite, Sprite("spr_fleet_fishing").Int());
  EXPECT_EQ(mirrored.back().xScale, -1);
  EXPECT_EQ(mirrored.back().dx, 24);
  EXPECT_EQ(Get(figure, "fishing_xscale").Real(), -1);
  EXPECT_EQ(Get(figure, "fishing_xshift").Real(), 24);
  // A wall in the very next cell is enough to undo the mirroring, and the shift must go back to 0
  // with it.
  Tile(kWall, kAtX + 1, kAtY, room);
  const std::vector<Drawn> straight = DrawAFrame();
  EXPECT_EQ(straight.back().xScale, 1);
  EXPECT_EQ(straight.back().dx, 0);
  SetMap("fishing", false);

  Tile(kWater, kAtX, kAtY, room);
  const std::vector<Drawn> lifted = DrawAFrame();
  EXPECT_EQ(lifted.back().dy, -6);
  EXPECT_EQ(Get(figure, "y_shift").Real(), -6);
}

TEST_F(HeroFigure, TheFigureTurnsTowardThePointerOnceItIsAway) {
  struct Case {
    const char* what;
    int32_t mx, my;  // relative to the figure's cell
    int32_t sprite, dx;
    double xScale;
  };
  // The offsets count from the cell's corner, so 12 is its middle. The first two rows differ only
  // in distance, 30 against 40 to the right, and lie on either side of the point where the figure
  // starts to turn.
  const Case cases[] = {
      {"30 right, level with its top: front", 12 + 30, 0, 584, 0, 1},
      {"40 right: the side view", 12 + 40, 0, 826, 0, 1},
      {"40 left: the side view mirrored about the cell", 12 - 40, 0, 826, 24, -1},
      {"straight above: the back", 12, -40, 624, 0, 1},
      {"below: front", 12, 60, 584, 0, 1},
  };
  for (const Case& c : cases) {
    run->MouseMove(kAtX * 24 + c.mx, kAtY * 24 + c.my);
    run->Frames(1);
    const std::vector<Drawn> drawn = DrawAFrame();
    ASSERT_FALSE(drawn.empty()) << c.what;
    EXPECT_EQ(drawn.back().sprite, c.sprite) << c.what;
    EXPECT_EQ(drawn.back().dx, c.dx) << c.what;
    EXPECT_EQ(drawn.back().xScale, c.xScale) << c.what;
  }
}

TEST_F(HeroFigure, TheFollowerEasesToTheFirstFreeCellAFifthOfTheWayEachFrame) {
  run->SetGlobal("g_current_quest", 10);
  run->SetGlobal("g_dungeon_floor", 1);
  std::vector<double> shifts;
  for (int32_t frame = 0; frame < 12; ++frame) {
    const std::vector<Drawn> drawn = DrawAFrame();
    // Two draws are expected, the follower and then the figure. A missing follower ends the test
    // here, before front could be mistaken for it.
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn.front().sprite, 977) << "drawn before the figure";
    shifts.push_back(Get(figure, "partner_yshift").Real());
    EXPECT_EQ(drawn.front().dy, shifts.back());
  }
  // Each step is a fifth of the way left to -24, rounded up to a whole pixel: 24 / 5 gives 5, then
  // 19 / 5 gives 4, then 15 / 5 gives 3. The rounding lets it arrive at -24, where the last two
  // entries show it resting.
  EXPECT_EQ(shifts, (std::vector<double>{-5, -9, -12, -15, -17, -19, -20, -21, -22, -23, -24, -24})) << "up is free first";
}

}  // namespace
}  // namespace floor_test
