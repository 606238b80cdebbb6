/*
 * Reports pictures drawn from families that do not show what they are. The constructor loads the
 * families file into two lists by index, and Drew then looks up each sprite or tile set the first
 * time it is drawn. A slot with no listed family counts as a fault just like one that shows
 * nothing. Faults gather in one list, which Report turns into text.
 */
#include "tests/game/harness/DrawnFamilies.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Room/Room_Main.h"
#include "tests/game/harness/GameRun.h"

namespace game_test {
namespace {

// Gives the lookups in Drew something to refer to when an index lies past the list, so that no
// string is copied.
const std::string kNone;

// The families that show nothing of what the picture is.
bool ShowsNothing(const std::string& family) { return family == "plain" || family == "unused" || family == "numbered"; }

// True the first time the index is seen.
bool FirstSeen(std::vector<bool>& seen, int32_t index) {
  // The index must not be negative, as the cast would turn it into a huge size; Drew checks this
  // before calling.
  if (size_t(index) >= seen.size()) seen.resize(size_t(index) + 1);
  if (seen[size_t(index)]) return false;
  seen[size_t(index)] = true;
  return true;
}

std::string ObjectName(int32_t index) {
  if (index < 0) return "no object (a room or the runner)";
  const CObjectDef* object = Object_Get(index);
  return object != nullptr && object->name != nullptr ? object->name : "object " + std::to_string(index);
}

}  // namespace

DrawnFamilies::DrawnFamilies() {
  const char* tiles = std::getenv("KV_DRAWN_TILE_SETS");
  // Only the exact value 0 turns tile sets off; an unset variable or other text leaves them on.
  tiles_ = tiles == nullptr || std::string(tiles) != "0";
  const std::filesystem::path path = std::filesystem::path(DefaultDataFile()).parent_path() / "placeholder" / "families.txt";
  std::ifstream in(path);
  if (!in) {
    faults_.push_back("no families file " + path.string() + " (kvdgen writes it with the default data)");
    return;
  }
  std::string kind, family;
  int32_t index = 0;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    // Skips lines that do not parse, and the upper bound keeps a bad index from growing the list
    // without limit.
    if (!(words >> kind >> index) || index < 0 || index > 100000) continue;
    std::getline(words >> std::ws, family);
    std::vector<std::string>& list = kind == "tileset" ? tilesetFamilies_ : spriteFamilies_;
    if (int32_t(list.size()) <= index) list.resize(size_t(index) + 1);
    list[size_t(index)] = family;
  }
}

void DrawnFamilies::Drew(const DrawRecord& record) {
  // A record with a tile set is judged by that alone and never reaches the sprite check.
  if (record.tileset >= 0) {
    if (!tiles_ || !FirstSeen(seenTilesets_, record.tileset)) return;
    ++seen_;
    const size_t i = size_t(record.tileset);
    const std::string& family = i < tilesetFamilies_.size() ? tilesetFamilies_[i] : kNone;
    if (family.empty() || ShowsNothing(family)) Fault("tile set", record.tileset, family.empty() ? "not listed" : family, record.call);
    return;
  }
  if (record.sprite < 0 || !FirstSeen(seenSprites_, record.sprite)) return;
  ++seen_;
  const size_t i = size_t(record.sprite);
  const std::string& family = i < spriteFamilies_.size() ? spriteFamilies_[i] : kNone;
  if (family.empty() || ShowsNothing(family)) Fault("sprite", record.sprite, family.empty() ? "not listed" : family, record.call);
}

// Room and object are read from the running game, so this has to be called while the draw is still
// under way.
void DrawnFamilies::Fault(const char* what, int32_t index, const std::string& family, const char* call) {
  faults_.push_back(std::string(what) + " " + std::to_string(index) + " (" + family + ") in room " +
                    std::to_string(g_CurrentRoomIndex) + ", drawn by " + ObjectName(g_EventState.object) + " with " + call);
}

std::string DrawnFamilies::Report() const {
  std::string out = "pictures drawn from a family that shows nothing:\n";
  for (const std::string& f : faults_) out += "  " + f + "\n";
  return out;
}

}  // namespace game_test
