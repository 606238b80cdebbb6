// The doors: their pictures and animation lengths by zone, the drawbridge's animation, closing
// and opening the passage between their rooms, and what a door draws.
#include "tests/game/map/TileTestSupport.h"

namespace floor_test {
namespace {

// A door at cell (10, 10) of the map room in the zone, of the kind the generator made it; its
// alarm chooses its pictures in the next frame.
class Doors : public TileRun {
 protected:
  Value DoorOfKind(int32_t zone, bool vertical, bool locked, bool moveable) {
    EnterZone(zone);
    const Value door = Tile(kDoor, 10, 10);
    Set(door, "vertical", vertical);
    Set(door, "locked", locked);
    Set(door, "moveable", moveable);
    return door;
  }
};

// Every picture a door can draw: locks, drawbridges and frames of every zone.
const std::set<int32_t> kDoorSprites = {558, 451, 11,  496, 775, 182, 293, 105,  550, 422, 196, 506, 9,   875,
                                        424, 236, 844, 325, 830, 365, 888, 486, 802, 1013, 920, 894, 1018};

TEST_F(Doors, TheAlarmChoosesTheLockAndTheDrawbridgeByZoneAndOrientation) {
  struct Case {
    int32_t zone;
    bool vertical, locked, moveable, open;
    double lock, lockMax, bridge, maxTime, time;
  };
  // Locks have 6 frames at speed 3 (17), drawbridges 4 frames at speed 4 (15).
  const Case cases[] = {
      {0, true, true, false, true, 558, 17, -1, -1, 0},
      {3, false, true, false, true, 105, 17, -1, -1, 0},
      {5, true, false, true, true, -1, -1, 830, 15, 15},
      {2, false, false, true, false, -1, -1, 875, 15, 0},
      {1, false, true, true, true, 496, 17, 506, 15, 15},
  };
  for (const Case& c : cases) {
    const Value door = DoorOfKind(c.zone, c.vertical, c.locked, c.moveable);
    Set(door, "open", c.open);
    run->Frames(1);
    EXPECT_EQ(Get(door, "lock_sprite").Real(), c.lock) << c.zone;
    EXPECT_EQ(Get(door, "bridge_sprite").Real(), c.bridge) << c.zone;
    if (c.locked) {
      EXPECT_EQ(Get(door, "lock_opening_max").Real(), c.lockMax) << c.zone;
    }
    if (c.moveable) {
      EXPECT_EQ(Get(door, "max_time").Real(), c.maxTime) << c.zone;
      EXPECT_EQ(Get(door, "time").Real(), c.time) << c.zone;
    }
  }
}

TEST_F(Doors, TheDrawbridgeRunsToEitherEndAndRestsThere) {
  const Value door = DoorOfKind(0, false, false, true);
  run->Frames(1);  // lowered: time 15 of 15
  // The switch closes it: one step inside the range, counting down.
  Set(door, "time", 14);
  Set(door, "opening", true);
  run->Frames(5);
  EXPECT_EQ(Get(door, "time").Real(), 9);
  // Toggled again while it runs: the new direction holds.
  Set(door, "opening", false);
  run->Frames(20);
  EXPECT_EQ(Get(door, "time").Real(), 15) << "rests lowered";
  Set(door, "time", 1);
  Set(door, "opening", true);
  run->Frames(3);
  EXPECT_EQ(Get(door, "time").Real(), 0) << "rests raised";
  Set(door, "max_time", 3);
  Set(door, "time", 3);
  Set(door, "opening", false);
  run->Frames(2);
  EXPECT_EQ(Get(door, "time").Real(), 3) << "a one-frame sprite at speed 4";
}

TEST_F(Doors, ClosingAndOpeningThePassageMoveEachRoomInAndOutOfTheOthersNeighboursOnce) {
  EnterZone(0);
  const Value a = Room({1, 1, 2, 2, 5, 4}), b = Room({2, 1, 6, 2, 4, 3});
  Raise(kRoom, 2);
  const Value door = Door(6, 3, a, b, true);
  const auto passage = [&] {
    return std::pair{ListOf(Get(a, "neighbours")), ListOf(Get(b, "neighbours"))};
  };
  const std::pair<std::vector<double>, std::vector<double>> joined{{b.Real()}, {a.Real()}}, apart{{}, {}};
  EXPECT_EQ(passage(), joined);
  Raise(door, 2);
  EXPECT_EQ(passage(), apart);
  Raise(door, 2);
  EXPECT_EQ(passage(), apart) << "closing a closed passage";
  Raise(door, 3);
  Raise(door, 3);
  EXPECT_EQ(passage(), joined) << "opening twice adds no second entry";
  Raise(door, 2);
  EXPECT_EQ(passage(), apart) << "so one close parts the rooms again";
}

TEST_F(Doors, ADoorDrawsItsDrawbridgeItsLockOrItsZonesFrame) {
  struct Draw {
    int32_t sprite, frame, dx, dy;
    bool operator==(const Draw&) const = default;
  };
  struct Case {
    const char* what;
    int32_t zone;
    bool vertical, locked, moveable;
    double lockOpening;  // set after the alarm; 0: shut
    std::vector<Draw> want;
  };
  const Case cases[] = {
      {"a lowered drawbridge", 0, false, false, true, 0, {{422, 3, 0, 0}}},
      {"a lock opening (1, then 2 as it draws)", 0, true, true, false, 1, {{558, 0, 0, 0}}},
      {"a lock near its end (17 stays 17)", 0, true, true, false, 17, {{558, 5, 0, 0}}},
      {"a shut lock", 3, false, true, false, 0, {{105, 0, 0, 0}}},
      {"a locked islands door: the lock alone", 1, false, true, false, 0, {{496, 0, 0, 0}}},
      {"a plain cave door", 0, false, false, false, 0, {{888, 0, 0, 0}, {888, 2, 0, -24}, {888, 3, 0, 24}}},
      {"a plain vertical crypt door", 4, true, false, false, 0, {{802, 1, 0, 0}, {802, 4, -24, 0}, {802, 5, 24, 0}}},
      {"a plain oasis door", 1, true, false, false, 0, {{894, 1, 0, 0}}},
      {"a plain lava door", 2, false, false, false, 0, {{1018, 0, 0, 0}}},
  };
  for (const Case& c : cases) {
    const Value door = DoorOfKind(c.zone, c.vertical, c.locked, c.moveable);
    run->Frames(1);
    if (c.lockOpening > 0) Set(door, "lock_opening", c.lockOpening);
    run->Frames(1);
    std::vector<Draw> drawn;
    for (const auto& d : run->DrawsOfFrame(run->FrameCount())) {
      if (kDoorSprites.count(d.record.sprite) != 0) drawn.push_back({d.record.sprite, d.record.frame, int32_t(d.record.x) - 240, int32_t(d.record.y) - 240});
    }
    EXPECT_EQ(drawn.size(), c.want.size()) << c.what;
    EXPECT_TRUE(drawn == c.want) << c.what;
  }
  // A door made locked after its alarm has no lock picture: the locked frame stands in.
  const Value door = DoorOfKind(4, false, false, false);
  run->Frames(1);
  Set(door, "locked", true);
  run->Frames(1);
  int32_t lockedFrames = 0;
  for (const auto& d : run->DrawsOfFrame(run->FrameCount())) lockedFrames += d.record.sprite == 920 ? 1 : 0;
  EXPECT_EQ(lockedFrames, 3);
}

}  // namespace
}  // namespace floor_test
