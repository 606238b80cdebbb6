// The check that every picture a run draws shows what it is: each sprite slot and tile set of the
// default data has the family kvdgen draws it as (placeholder/families.txt beside the data file,
// the lines `kvdgen --families` prints). A DrawnFamilies watches the draws of one or more runs
// (GameRun::AddDrawWatcher) and keeps, for every slot drawn from a family that shows nothing
// ("plain": a shape with its frame number; "unused": a slot marked as drawn by no code) and every
// tile set drawn "numbered", the first draw of it: the room, the object whose event drew it and
// the call.
//
//   game_test::DrawnFamilies drawn;
//   run.AddDrawWatcher(&drawn);
//   ...
//   EXPECT_TRUE(drawn.Faults().empty()) << drawn.Report();
//
// KV_DRAWN_TILE_SETS=0 leaves the tile sets out of the check (the sprites alone).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Files/Graphics/DrawRecorder.h"

namespace game_test {

class DrawnFamilies : public DrawRecordSink {
 public:
  // Reads the families file of the default data; a missing file is a fault of its own.
  DrawnFamilies();

  void Drew(const DrawRecord& record) override;

  // One line per slot or tile set drawn from a family that shows nothing, in the order first seen:
  // "sprite 758 (plain) in room 1, drawn by obj_btn with draw_sprite_ext".
  const std::vector<std::string>& Faults() const { return faults_; }
  // The faults, a line each, for a failure message.
  std::string Report() const;
  // The number of distinct sprite slots and tile sets seen drawn (to tell that it watched).
  int32_t Seen() const { return seen_; }

 private:
  void Fault(const char* what, int32_t index, const std::string& family, const char* call);

  std::vector<std::string> spriteFamilies_, tilesetFamilies_;  // by index
  // Told of every draw of a road: a flag by index, no allocation per draw.
  std::vector<bool> seenSprites_, seenTilesets_;
  int32_t seen_ = 0;
  std::vector<std::string> faults_;
  bool tiles_ = true;
};

}  // namespace game_test
