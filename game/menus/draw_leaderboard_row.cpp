// draw_leaderboard_row(i, x, y): one row of the leaderboard panel, top-left at (x, y): its
// background, then (for a row with an entry) the hero's icon, the rank, the name, the floor and
// the gold. The name is another player's text: it is drawn as it stands, never read for markup.
// Rows past the table (or before the store has answered) draw their background only.
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(lb_scores);
KV_VARIABLE(lb_ranks);
KV_VARIABLE(lb_names);
KV_VARIABLE(lb_chars);
KV_VARIABLE(lb_floors);
KV_FUNCTION(instance_exists);
KV_FUNCTION(is_array);
KV_FUNCTION(array_length);
KV_FUNCTION(draw_sprite);
KV_FUNCTION(draw_text);
KV_FUNCTION(string);
KV_FUNCTION(floor);

KV_DECLARE_SCRIPT(gtxt);

using ksl::Value;

namespace {

using namespace assets;
constexpr int32_t kSprRow = 622;
constexpr int32_t kRows = 8;
constexpr int32_t kTextOwnEntry = 5580, kTextWonRun = 5581;
constexpr int32_t kWonFloor = 30;

// Element i of the controller's row table, or undefined when the table or the row is missing.
Value Cell(ksl::Context& ksl, const ksl::Name& table, int32_t i) {
  const ksl::Member member = ksl.self[table];
  const Value array = member.Get();
  if (!ksl.Call(f_is_array, array).Truth() || i >= ksl.Call(f_array_length, array).Int()) return Value();
  return member[i].Get();
}

}  // namespace

KV_SCRIPT(draw_leaderboard_row) {
  const Value x = args[1], y = args[2];
  ksl.Call(f_draw_sprite, kSprRow, 0, x, y);
  const int32_t i = ksl.Call(f_floor, args[0]).Int();
  if (i < 0 || i >= kRows || !ksl.Call(f_instance_exists, kObjControl).Truth()) return Value();
  ksl.With(kObjControl, [&] {
    const Value score = Cell(ksl, v_lb_scores, i);
    if (score.IsUndefined() || score == Value(-1)) return;
    const Value floor = Cell(ksl, v_lb_floors, i);
    const Value name = i == 0 ? ksl.Call(ksl_Script_gtxt, kTextOwnEntry) : ksl.Call(f_string, Cell(ksl, v_lb_names, i));
    ksl.Call(f_draw_sprite, kSprHeroIcon, Cell(ksl, v_lb_chars, i), x + Value(40), y);
    ksl.Call(f_draw_text, x + Value(9), y + Value(5), Value("#") + ksl.Call(f_string, Cell(ksl, v_lb_ranks, i)));
    ksl.Call(f_draw_text, x + Value(62), y + Value(5), name);
    ksl.Call(f_draw_text, x + Value(177), y + Value(5),
             floor == Value(kWonFloor) ? ksl.Call(ksl_Script_gtxt, kTextWonRun) : ksl.Call(f_string, floor));
    ksl.Call(f_draw_text, x + Value(221), y + Value(5), ksl.Call(f_string, score));
  });
  return Value();
}
