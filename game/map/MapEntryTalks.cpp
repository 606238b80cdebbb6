// The entries that talk or offer a way on: the stairs down with the story's dialogues on their
// floors, the dialogue structures by their room's place, the town's buildings, the bunker's lock,
// the floor shortcut, the elevator and the fishing spot. Most show the controller's bubble with
// one or two buttons; the buttons' actions do the rest.
#include <cmath>

#include "game/map/MapEntry.h"
#include "game/map/tiles/MapTiles.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(g_dungeon_floor);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_quest_progression);
KV_VARIABLE(cleared);
KV_VARIABLE(parent_room);
KV_VARIABLE(xpos);
KV_VARIABLE(ypos);
KV_VARIABLE(alarm);
KV_VARIABLE(drag);
KV_VARIABLE(appear_time);
KV_VARIABLE(appear_speed);
KV_VARIABLE(appear_inc);
KV_FUNCTION(string);

KV_DECLARE_SCRIPT(find_current_room);
KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(dialog_create);
KV_DECLARE_SCRIPT(award_achievement);
KV_DECLARE_SCRIPT(change_quest_progression);
KV_DECLARE_SCRIPT(show_tooltip);
KV_DECLARE_SCRIPT(create_tooltip_btn);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(toggle_building);
KV_DECLARE_SCRIPT(toggle_bunker);
KV_DECLARE_SCRIPT(sound_play);

using ksl::Value;
using map_tiles::FieldOf;

namespace map_entry {
namespace {

using namespace assets;
constexpr int32_t kNoDialogue = -1;

int32_t Chapter(ksl::Context& ksl) { return ksl.Call(ksl_Script_get_chapter).Int(); }
Value Text(ksl::Context& ksl, int32_t id) { return ksl.Call(ksl_Script_gtxt, id); }

// A bubble with its first button and a second one beside it.
void TwoButtonBubble(ksl::Context& ksl, const Value& text, int32_t first, int32_t second, const Value& owner) {
  ksl.Call(ksl_Script_show_tooltip, text, false, first, false, 0, owner);
  ksl.Call(ksl_Script_create_tooltip_btn, second, 2);
}

// The story's dialogue of the class's own hero (classes 2, 1, 3); the first class has none.
int32_t ByClass(ksl::Context& ksl, int32_t second, int32_t first, int32_t third) {
  const Value c = ksl.global[v_g_character_class].Get();
  if (c == Value(2)) return second;
  if (c == Value(1)) return first;
  if (c == Value(3)) return third;
  return kNoDialogue;
}

// The story's turn on these stairs: true when one row of the chain matched (and did its part).
bool StoryStairs(ksl::Context& ksl) {
  if (ksl.global[v_g_challenge_mode].Get().Truth()) return false;
  const int32_t chapter = Chapter(ksl);
  const Value floor = ksl.global[v_g_dungeon_floor].Get();
  const double progression = ksl.global[v_g_quest_progression].Get().Real();
  int32_t dialogue = kNoDialogue;
  if (chapter == 2 && floor == Value(3)) {
    dialogue = ByClass(ksl, 18, 22, 26);
  } else if (chapter == 3 && floor == Value(4)) {
    dialogue = ByClass(ksl, 35, 38, 41);
  } else if (chapter == 4 && floor == Value(4)) {
    dialogue = 45;
  } else if (chapter == 5 && floor == Value(1) && progression < 30005) {
    dialogue = 48;
  } else if (chapter == 5 && floor == Value(2) && progression < 30006) {
    dialogue = 49;
  } else if (chapter == 5 && floor == Value(3) && progression < 30007) {
    dialogue = 50;
  } else if (chapter == 5 && floor == Value(4)) {
    dialogue = 51;
  } else if (chapter == 5 && floor == Value(5)) {
    // The last stairs of the story: the map's return check ends the floor.
    ksl.With(kObjMap, [&] { ksl.self[v_alarm][6] = 1; });
    ksl.Call(ksl_Script_award_achievement, "CHAPTER_5");
    ksl.Call(ksl_Script_change_quest_progression);
    return true;
  } else {
    return false;
  }
  if (dialogue != kNoDialogue) ksl.Call(ksl_Script_dialog_create, dialogue);
  return true;
}

// The conversation of a dialogue structure by its room's grid place; none elsewhere.
int32_t DialogueAt(const Value& room) {
  struct Place {
    int32_t x, y, dialogue;
  };
  constexpr Place kPlaces[] = {{1, 1, 55}, {0, 2, 52}, {0, 3, 53}, {2, 2, 54}, {2, 3, 56}};
  const Value x = FieldOf(room, v_xpos).Get(), y = FieldOf(room, v_ypos).Get();
  for (const Place& p : kPlaces) {
    if (x == Value(p.x) && y == Value(p.y)) return p.dialogue;
  }
  return kNoDialogue;
}

}  // namespace

Value HeroCellStructure(ksl::Context& ksl, int32_t type) { return ksl.Call(ksl_Script_find_current_room, type); }
bool Cleared(const Value& structure) {
  return map_tiles::Found(structure) && FieldOf(structure, v_cleared).Get().Truth();
}

Flow Stairs(Entry& e) {
  ksl::Context& ksl = e.ksl;
  if (!StoryStairs(ksl)) TwoButtonBubble(ksl, Text(ksl, 1012), 496, 495, 33);
  return Flow::kGoOn;
}

Flow DialogueStructure(Entry& e) {
  ksl::Context& ksl = e.ksl;
  const Value s = HeroCellStructure(ksl, e.type);
  if (!map_tiles::Found(s) || FieldOf(s, v_cleared).Get().Truth()) return Flow::kGoOn;
  const Value room = FieldOf(s, v_parent_room).Get();
  const int32_t dialogue = map_tiles::Found(room) ? DialogueAt(room) : kNoDialogue;
  if (dialogue != kNoDialogue) ksl.Call(ksl_Script_dialog_create, dialogue);
  FieldOf(s, v_cleared) = true;  // a place without a conversation is passed for good all the same
  return Flow::kGoOn;
}

Flow Building(Entry& e) {
  ksl::Context& ksl = e.ksl;
  ksl.Call(ksl_Script_toggle_building, e.type);
  ksl.Call(ksl_Script_sound_play, kSoundBubble);
  ksl.With(kObjTown, [&] {
    ksl.self[v_appear_time] = ksl.self[v_appear_speed].Get();
    ksl.self[v_appear_inc] = 1;
  });
  ksl.With(kObjMap, [&] { ksl.self[v_drag] = false; });  // a camera drag ends with the window
  return Flow::kGoOn;
}

Flow Bunker(Entry& e) {
  e.ksl.Call(ksl_Script_toggle_bunker);  // a cleared bunker shows nothing
  return Flow::kGoOn;
}

Flow Shortcut(Entry& e) {
  ksl::Context& ksl = e.ksl;
  const double n = std::ceil(ksl.global[v_g_dungeon_floor].Get().Real() / 3) * 3;
  TwoButtonBubble(ksl, ksl.Call(ksl_Script_gtxt, 905, ksl.Call(f_string, n)), 127, 126, 11);
  return Flow::kGoOn;
}

Flow Elevator(Entry& e) {
  ksl::Context& ksl = e.ksl;
  if (Cleared(HeroCellStructure(ksl, e.type))) return Flow::kEnd;
  Value text = Text(ksl, 908);
  if (Chapter(ksl) == 6 && !ksl.global[v_g_challenge_mode].Get().Truth()) {
    text = text + Value("\n\n\n") + Text(ksl, 7955);
  }
  TwoButtonBubble(ksl, text, 137, 138, 14);
  return Flow::kGoOn;
}

Flow FishingSpot(Entry& e) {
  ksl::Context& ksl = e.ksl;
  if (Cleared(HeroCellStructure(ksl, e.type))) return Flow::kEnd;
  TwoButtonBubble(ksl, Text(ksl, 929), 146, 147, 33);
  return Flow::kGoOn;
}

}  // namespace map_entry
