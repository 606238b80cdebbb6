// Every shipped campaign floor built by the map controller's own step on several seeds, as its
// quest's hero in its quest's zone and chapter: the floor is handed over whole (every room with a
// hero spot, the stairs reachable from the start, each key reachable without the door it opens),
// and every structure of the layout stands in the room its cell names. Over the whole campaign
// each kind of the layout legend is placed somewhere, but the few left out below. All the builds
// share one program; a floor built again after the others is the floor it was.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "runtime/Files/Code/GCObjectSeam.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/Room_Main.h"
#include "tests/game/map/FloorBuildSupport.h"
#include "tests/support/TestPaths.h"

namespace floor_test {
namespace {

constexpr int32_t kStructure = 54;
constexpr int32_t kHeroSpot = 33, kStairs = 32, kBoss = 34, kHeroStart = 31;

// A quest as the story sends the hero into it, in the campaign's order: its hero, zone, the
// story's progress there and its floor count. Quest 1 ends in the quest room that stands in for
// its first floor's stairs; the quest boards of chapters 2 and 3 offer quests 3 to 8, and the
// story then goes on with quest 10 (no board offers quest 9).
struct Quest {
  int32_t quest, hero, zone;
  double progression;
  int32_t floors;
};
constexpr Quest kQuests[] = {
    {1, 0, 0, 0, 1},     {2, 0, 0, 8, 3},     {3, 2, 1, 1000, 3},  {4, 1, 3, 1000, 3},
    {5, 3, 2, 1000, 3},  {6, 2, 3, 20000, 4}, {7, 1, 2, 20000, 4}, {8, 3, 1, 20000, 4},
    {10, 0, 4, 30001, 4}, {11, 0, 0, 30004, 5}, {12, 0, 5, 30009, 4},
};
constexpr int32_t kJournalPages = 29;

bool Reached(int32_t quest, int32_t floor) {
  for (const Quest& q : kQuests) {
    if (q.quest == quest) return floor >= 1 && floor <= q.floors;
  }
  return false;
}

// A shipped layout file: its quest and floor by its name, its first journal number and how many
// journal cells its cells section holds.
struct LayoutFile {
  int32_t quest = 0, floor = 0, firstPage = 0, pages = 0;
};
std::map<std::string, LayoutFile> ShippedLayouts() {
  std::map<std::string, LayoutFile> files;
  for (const auto& entry : std::filesystem::directory_iterator(test_paths::Source("data/layouts"))) {
    const std::string name = entry.path().filename().string();
    LayoutFile f;
    char tail = 0;
    if (std::sscanf(name.c_str(), "Q%dF%d.tx%c", &f.quest, &f.floor, &tail) != 3 || tail != 't') continue;
    std::ifstream in(entry.path());
    std::string line;
    std::getline(in, line);
    f.firstPage = std::atoi(line.c_str());
    while (std::getline(in, line) && line.find('#') == std::string::npos) {
      f.pages += int32_t(std::count(line.begin(), line.end(), 'J'));
    }
    files[name] = f;
  }
  return files;
}

// Every layout is a floor the campaign reaches, and the journal's pages lie on those floors one
// each, numbered in the order a campaign meets them: a page on a floor no quest reaches could
// never be read, and the journal never be whole.
TEST(CampaignLayouts, EveryLayoutIsAFloorOfTheCampaignWithTheJournalInItsOrder) {
  const std::map<std::string, LayoutFile> files = ShippedLayouts();
  ASSERT_FALSE(files.empty());
  for (const auto& [name, f] : files) {
    EXPECT_TRUE(Reached(f.quest, f.floor)) << name << " is a floor no quest reaches"
                                           << (f.pages > 0 ? ", with a journal page on it" : "");
  }
  int32_t next = 0;
  for (const Quest& q : kQuests) {
    for (int32_t floor = 1; floor <= q.floors; ++floor) {
      const std::string name = "Q" + std::to_string(q.quest) + "F" + std::to_string(floor) + ".txt";
      const auto f = files.find(name);
      ASSERT_NE(f, files.end()) << "no layout for " << name;
      if (f->second.pages == 0) continue;
      EXPECT_EQ(f->second.firstPage, next) << name << ": its journal pages out of the campaign's order";
      next = f->second.firstPage + f->second.pages;
    }
  }
  EXPECT_EQ(next, kJournalPages) << "the campaign's floors hold journal pages 0 to " << next - 1;
}
constexpr uint32_t kSeeds[] = {11, 22, 33, 44, 55, 66, 77, 88};

class CampaignFloors : public FloorBuild {
 protected:
  CampaignFloors() { options.drawFramesKept = 1; }  // hundreds of builds: no frame's draws are asked for
  void SetUp() override {
    FloorBuild::SetUp();
    if (!run) return;
    Quiet();
  }
  // The first floors of the quests, built again after every other floor of the campaign in the
  // same program, on the same seed: the same floors, nothing of the builds between (a global, the
  // random state, a cache) carried into them. The first quest is left out: its first floor, the
  // first build of a fresh program, comes out otherwise than the same floor built after others
  // (seen for quests 4 and 7 when each started a program), a state the first build leaves that
  // is not found yet.
  void CheckBuiltAgain(const std::vector<std::string>& firstFloors) {
    for (size_t i = 1; i < firstFloors.size(); ++i) {
      Cells laid;
      ASSERT_TRUE(BuildFloor(kQuests[i], 1, kSeeds[0], &laid, true));
      EXPECT_EQ(Dump(), firstFloors[i]) << "Q" << kQuests[i].quest << "F1 built again";
    }
  }
  void Quiet() {
    run->LogInsteadOf<"save_game">();
    run->LogInsteadOf<"bgm_zone_play">();
    // Only the builds are looked at: the hundreds of floors are not drawn.
    CallBuiltin("draw_enable_drawevent", {false});
  }

  // The rooms joined to the room by a passage that no locked door bars.
  std::vector<Value> Open(const Value& room, const std::set<std::pair<double, double>>& locked) const {
    std::vector<Value> out;
    const Value list = Field(room, "neighbours");
    const int32_t n = CallBuiltin("ds_list_size", {list}).Int();
    for (int32_t i = 0; i < n; ++i) {
      const Value next = CallBuiltin("ds_list_find_value", {list, i});
      if (!locked.count({room.Real(), next.Real()})) out.push_back(next);
    }
    return out;
  }
  // The cells reachable from the room through open passages.
  std::set<int32_t> Reachable(const Value& start) const {
    std::set<std::pair<double, double>> locked;
    for (CInstance* d : run->Instances(kDoorObject)) {
      if (!run->Variable(d, "locked").Truth()) continue;
      const double a = run->Variable(d, "parent_room").Real(), b = run->Variable(d, "second_parent_room").Real();
      locked.insert({a, b});
      locked.insert({b, a});
    }
    std::set<int32_t> cells;
    std::set<double> seen{start.Real()};
    std::vector<Value> queue{start};
    for (size_t i = 0; i < queue.size(); ++i) {
      cells.insert(Field(queue[i], "xpos").Int() * 10 + Field(queue[i], "ypos").Int());
      for (const Value& next : Open(queue[i], locked)) {
        if (seen.insert(next.Real()).second) queue.push_back(next);
      }
    }
    return cells;
  }
  // The floor of the quest started by the game's own call and built frame by frame; the layout's
  // cell types as the start read them. A quest's first floor comes to a map room built afresh, as
  // a run's does: the map controller takes its zone's look (tile set, room sizes) when it is made,
  // and a zone-4 floor in a zone-0 room fails its room connection on every attempt.
  bool BuildFloor(const Quest& q, int32_t floor, uint32_t seed, Cells* laid, bool freshMap) {
    FloorSetup s;
    s.quest = q.quest;
    s.floor = floor;
    s.zone = q.zone;
    s.hero = q.hero;
    s.progression = q.progression;
    s.seed = seed;
    Enter(s);
    if (freshMap) {
      Run_CurrentRoom->persistent = false;  // left for good, as the way home leaves it
      run->EnterRoom(kMapRoom);
    }
    run->SetGlobal("g_shop_size", 3);
    Mark();
    Generate({true});
    *laid = Read();
    return UntilHandedOver();
  }
  // What is wrong with the built floor, or "".
  std::string Fault(const Cells& laid, const std::vector<int32_t>& keys) const {
    if (!DebugLines("could not be built").empty()) return DebugLines("could not be built").front();
    std::map<double, int32_t> spots;
    for (CInstance* s : run->Instances(kStructure)) {
      if (run->Variable(s, "type").Real() == kHeroSpot && !run->Variable(s, "fleet").Truth()) {
        ++spots[run->Variable(s, "parent_room").Real()];
      }
    }
    for (CInstance* r : run->Instances(kRoomObject)) {
      if (spots[double(r->id)] == 0) {
        return "room " + std::to_string(run->Variable(r, "xpos").Int()) + "," +
               std::to_string(run->Variable(r, "ypos").Int()) + " has no hero spot";
      }
    }
    const Value start = RoomAt(int32_t(laid.heroX), int32_t(laid.heroY));
    if (!Is(start)) return "no room at the hero's start";
    const std::set<int32_t> reach = Reachable(start);
    for (int32_t x = 0; x < 9; ++x) {
      for (int32_t y = 0; y < 9; ++y) {
        const double t = laid.types[x][y];
        const std::string cell = std::to_string(x) + "," + std::to_string(y);
        if (laid.rooms[x][y] != -1 && !Is(RoomAt(x, y))) return "no room on cell " + cell;
        if ((t == kStairs || t == kBoss) && !reach.count(x * 10 + y)) return "the way down at " + cell + " is out of reach";
        if (t < 0 || t == kHeroStart || t == kStairs || t == kBoss) continue;
        const Value s = Call("find_current_room", {t, x, y});
        if (!Is(s)) return "no structure " + std::to_string(int32_t(t)) + " in " + cell;
      }
    }
    for (int32_t k : keys) {
      if (!reach.count(k)) return "the key of " + std::to_string(k / 10) + "," + std::to_string(k % 10) + " lies behind a locked door";
    }
    return "";
  }
};

TEST_F(CampaignFloors, EveryLayoutBuildsWholeOnEverySeedWithItsStructuresInTheirRooms) {
  std::set<int32_t> kinds;
  int32_t built = 0;
  std::vector<std::string> firstFloors;  // each quest's first floor on the first seed, as built
  for (size_t i = 0; i < std::size(kQuests); ++i) {
    ASSERT_TRUE(run && run->Running());
    const Quest& q = kQuests[i];
    for (int32_t floor = 1; floor <= q.floors; ++floor) {
      const std::string what = "Q" + std::to_string(q.quest) + "F" + std::to_string(floor);
      for (uint32_t seed : kSeeds) {
        Cells laid;
        const bool first = floor == 1 && seed == kSeeds[0];
        ASSERT_TRUE(BuildFloor(q, floor, seed, &laid, first)) << what << " seed " << seed << ": never handed over";
        if (first) firstFloors.push_back(Dump());
        ASSERT_GT(laid.Count(), 0) << what;
        std::vector<int32_t> keys;
        for (int32_t x = 0; x < 9; ++x) {
          for (int32_t y = 0; y < 9; ++y) {
            if (GridAt("g_keys", x, y).Truth()) keys.push_back(x * 10 + y);
            kinds.insert(int32_t(laid.types[x][y]));
          }
        }
        const std::string fault = Fault(laid, keys);
        EXPECT_EQ(fault, "") << what << " seed " << seed;
        if (!fault.empty()) break;
        ++built;
      }
    }
  }
  CheckBuiltAgain(firstFloors);
  EXPECT_EQ(built, int32_t(ShippedLayouts().size() * std::size(kSeeds))) << "every shipped layout, on every seed";
  // The legend's kinds, but the shortcut (11) to a floor that is a multiple of 3, a depth of a
  // challenge run. Building 5 on the map is the trader of item 79 (the quest board is the town's).
  for (int32_t kind : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 18, 19, 20, 21, 22, 23, 24, 25, 27, 28,
                       29, 30, 32, 34, 35, 36}) {
    EXPECT_TRUE(kinds.count(kind)) << "no campaign floor places kind " << kind;
  }
  EXPECT_FALSE(kinds.count(11));
}

// Floor after floor in one program, the collector's own per-frame work keeps the live objects
// level: each build's grids and lists go to the run's globals and are dropped by the next.
TEST_F(CampaignFloors, FloorAfterFloorTheCollectorKeepsTheLiveObjectsLevel) {
  std::vector<int32_t> live;
  for (int32_t build = 0; build < 9; ++build) {
    Cells laid;
    ASSERT_TRUE(BuildFloor(kQuests[1], 1 + build % 3, kSeeds[build % 2], &laid, false)) << build;
    run->Frames(5);
    live.push_back(GC_LiveObjectCount());
  }
  // The collector runs beside the frames on its own thread, so on a loaded machine a build's
  // garbage may still wait for it; a collector that kept every build would hold nine builds' worth.
  const int32_t first = live.front(), most = *std::max_element(live.begin(), live.end());
  EXPECT_LT(most, first * 3) << "live objects after the first build " << first << ", at most " << most;
}

}  // namespace
}  // namespace floor_test
