// The town under the pad: the buildings as a grid of two rows and three columns (empty cells
// skipped, the other row tried), and from its edges the top row's type-134 button (and the 121
// beyond it), the item slots below the bottom row and the shop's quick button (type 195) at its
// right end, closed to the cursor in a challenge run. The story's talk button, while it is live,
// stands between the bottom row and the slots: without it a player of the cursor could never
// start the story's talk that the town waits for.
#include <cmath>

#include "game/cursor/NavigationStep.h"
#include "game/setup/ObjectIndices.h"

KV_VARIABLE(gp_current_btn);
KV_VARIABLE(gp_town_grid);
KV_VARIABLE(gp_town_grid_x);
KV_VARIABLE(gp_town_grid_y);
KV_VARIABLE(type);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_GLOBAL(g_challenge_mode);
KV_DECLARE_SCRIPT(gp_town_init_vars);
KV_DECLARE_SCRIPT(gp_find_btn_direction);

namespace cursor {
namespace {

constexpr int32_t kColumns = 3;
using namespace assets;
constexpr double kTolerance = 0.00001;

// The grid as gp_town_init_vars left it, and the cursor's cell in it.
struct Grid {
  Value cells[2][kColumns];
  int32_t gx = 1, gy = 1;
  bool Filled(int32_t r, int32_t c) const { return c >= 0 && c < kColumns && cells[r][c] != Value(-1); }
  bool RowEmpty(int32_t r) const { return !Filled(r, 0) && !Filled(r, 1) && !Filled(r, 2); }
};

Grid ReadGrid(ksl::Context& ksl) {
  Grid g;
  const Value rows = ksl.self[v_gp_town_grid].Get();
  for (int32_t r = 0; r < 2; ++r) {
    for (int32_t c = 0; c < kColumns; ++c) g.cells[r][c] = At(At(rows, r), c);
  }
  g.gx = ksl.self[v_gp_town_grid_x].Get().Int();
  g.gy = ksl.self[v_gp_town_grid_y].Get().Int();
  return g;
}

void Select(ksl::Context& ksl, const Value& target) { ksl.self[v_gp_current_btn] = target; }
void SelectCell(ksl::Context& ksl, Grid& g, int32_t r, int32_t c) {
  g.gy = r;
  g.gx = c;
  ksl.self[v_gp_town_grid_y] = r;
  ksl.self[v_gp_town_grid_x] = c;
  Select(ksl, g.cells[r][c]);
}
// The cell the grid remembers (which may be empty: then no target).
void SelectRemembered(ksl::Context& ksl, const Grid& g) {
  Select(ksl, g.gy >= 0 && g.gy < 2 && g.gx >= 0 && g.gx < kColumns ? g.cells[g.gy][g.gx] : Value(-1));
}

bool IsButtonOfType(ksl::Context& ksl, const Value& target, int32_t type) { return IsButton(ksl, target, {type}); }

// The first valid button of the type in instance order.
void SelectFirstButton(ksl::Context& ksl, int32_t type) {
  for (int32_t n = 0; n < InstanceCount(ksl, kObjBtn); ++n) {
    const Value b = InstanceAt(ksl, kObjBtn, n);
    if (Valid(ksl, b) && Of(b)[v_type].Get() == Value(type)) {
      Select(ksl, b);
      return;
    }
  }
}

// Every type-195 button, valid or not, in turn (the last stays): the shop's quick button.
void SelectQuickButton(ksl::Context& ksl, bool withReticle) {
  const int32_t count = InstanceCount(ksl, kObjBtn);
  for (int32_t i = 0; i < count; ++i) {
    const Value b = InstanceAt(ksl, kObjBtn, i);
    if (Of(b)[v_type].Get() != Value(195)) continue;
    if (withReticle) {
      SetTarget(ksl, b);
    } else {
      Select(ksl, b);
    }
  }
}

bool Challenge(ksl::Context& ksl) { return ksl.global[v_g_challenge_mode].Get().Truth(); }

// Into row r from column gx: straight, else one left, else one right.
void EnterRow(ksl::Context& ksl, Grid& g, int32_t r) {
  g.gy = r;
  ksl.self[v_gp_town_grid_y] = r;
  if (g.Filled(r, g.gx)) {
    SelectCell(ksl, g, r, g.gx);
  } else if (g.Filled(r, g.gx - 1)) {
    SelectCell(ksl, g, r, g.gx - 1);
  } else if (g.Filled(r, g.gx + 1)) {
    SelectCell(ksl, g, r, g.gx + 1);
  }
}

void Up(ksl::Context& ksl, Grid& g, const Value& c) {
  if (IsObject(ksl, c, kObjStartTalk)) {
    SelectRemembered(ksl, g);
  } else if (IsObject(ksl, c, kObjInvBtn)) {
    if (g.Filled(g.gy, g.gx) && !g.Filled(1, 1) && !g.Filled(1, 0)) {
      Select(ksl, g.cells[g.gy][g.gx]);
    } else if (g.Filled(1, 1)) {
      Select(ksl, g.cells[1][1]);
    } else if (g.Filled(1, 0)) {
      Select(ksl, g.cells[1][0]);
    }
  } else if (IsButtonOfType(ksl, c, 134)) {
    SelectFirstButton(ksl, 121);
  } else if (IsButtonOfType(ksl, c, 195)) {
    if (g.Filled(1, 2)) {
      Select(ksl, g.cells[1][2]);
    } else {
      SelectRemembered(ksl, g);
    }
  } else if (IsObject(ksl, c, kObjTownBuilding)) {
    if (g.gy == 0 || (g.gy == 1 && g.RowEmpty(0))) {
      const Value type = Of(c)[v_type].Get();
      if (type != Value(1) && (type != Value(0) || !g.Filled(0, 2))) SelectFirstButton(ksl, 134);
    } else {
      EnterRow(ksl, g, 0);
    }
  }
}

// The valid slot with the smallest |x + y|, taken with the reticle.
void SelectTopLeftSlot(ksl::Context& ksl) {
  TopLeftPick(ksl, kObjInvBtn, [&](const Value& s) { return Valid(ksl, s); }, [&](const Value& s) { SetTarget(ksl, s); });
}

// The story's talk button when it may carry the cursor; -1 otherwise.
Value LiveTalk(ksl::Context& ksl) {
  const int32_t count = InstanceCount(ksl, kObjStartTalk);
  for (int32_t i = 0; i < count; ++i) {
    const Value t = InstanceAt(ksl, kObjStartTalk, i);
    if (Valid(ksl, t)) return t;
  }
  return -1;
}

void Down(ksl::Context& ksl, Grid& g, const Value& c) {
  if (IsObject(ksl, c, kObjStartTalk)) {
    SelectTopLeftSlot(ksl);
  } else if (IsButtonOfType(ksl, c, 134)) {
    SelectRemembered(ksl, g);
  } else if (IsButtonOfType(ksl, c, 121)) {
    SelectFirstButton(ksl, 134);
  } else if (IsObject(ksl, c, kObjTownBuilding)) {
    if (g.gy == 1 || (g.gy == 0 && g.RowEmpty(1))) {
      const bool shopBuilding = Of(c)[v_type].Get() == Value(2);
      const Value talk = shopBuilding ? Value(-1) : LiveTalk(ksl);
      if (talk != Value(-1)) {
        Select(ksl, talk);
      } else if (!shopBuilding) {
        SelectTopLeftSlot(ksl);
      } else if (!Challenge(ksl)) {
        SelectQuickButton(ksl, true);
      }
    } else {
      EnterRow(ksl, g, 1);
    }
  }
}

// A slot's neighbour by the directional search; a building found so gives no move.
Value SearchFromASlot(ksl::Context& ksl, const Value& c, int32_t dx, int32_t dy) {
  const Value b = ksl.Call(ksl_Script_gp_find_btn_direction, dx, dy, Of(c)[v_x].Get(), Of(c)[v_y].Get(), c, true);
  if (b != Value(-1) && !IsObject(ksl, b, kObjTownBuilding)) Select(ksl, b);
  return b;
}

void Left(ksl::Context& ksl, Grid& g, const Value& c, int32_t dx) {
  if (IsButton(ksl, c, {134, 121})) {
    SelectRemembered(ksl, g);
  } else if (IsObject(ksl, c, kObjInvBtn)) {
    SearchFromASlot(ksl, c, dx, 0);
  } else if (IsObject(ksl, c, kObjTownBuilding) && g.gx - 1 >= 0) {
    const int32_t other = 1 - g.gy;
    if (g.Filled(g.gy, g.gx - 1)) {
      SelectCell(ksl, g, g.gy, g.gx - 1);
    } else if (g.Filled(g.gy, g.gx - 2)) {
      SelectCell(ksl, g, g.gy, g.gx - 2);
    } else if (g.Filled(other, g.gx - 1)) {
      SelectCell(ksl, g, other, g.gx - 1);
    } else if (g.Filled(other, g.gx - 2)) {
      SelectCell(ksl, g, other, g.gx - 2);
    }
  } else if (IsButtonOfType(ksl, c, 195)) {
    double best = 0;
    const int32_t count = InstanceCount(ksl, kObjInvBtn);
    for (int32_t i = 0; i < count; ++i) {
      const Value s = InstanceAt(ksl, kObjInvBtn, i);
      const double x = Of(s)[v_x].Get().Real();
      if (!Valid(ksl, s) || !(x > best + kTolerance)) continue;
      best = x;
      Select(ksl, s);
    }
  }
}

void Right(ksl::Context& ksl, Grid& g, const Value& c, int32_t dx) {
  if (IsObject(ksl, c, kObjInvBtn)) {
    if (SearchFromASlot(ksl, c, dx, 0) == Value(-1) && !Challenge(ksl)) SelectQuickButton(ksl, false);
    return;
  }
  if (!IsObject(ksl, c, kObjTownBuilding)) return;
  if (g.gx + 1 < kColumns) {
    if (g.Filled(g.gy, g.gx + 1)) {
      SelectCell(ksl, g, g.gy, g.gx + 1);
    } else if (g.Filled(g.gy, g.gx + 2)) {
      SelectCell(ksl, g, g.gy, g.gx + 2);
    } else if (g.gy == 0 || g.RowEmpty(0)) {
      SelectFirstButton(ksl, 134);
    } else if (g.gy == 1 && !g.Filled(1, 2)) {
      SelectFirstButton(ksl, 195);
    }
  } else if (g.gy == 0 || g.RowEmpty(0)) {
    SelectFirstButton(ksl, 134);
  }
}

}  // namespace

void TownGridMove(ksl::Context& ksl, const StepLocals& step) {
  ksl.Call(ksl_Script_gp_town_init_vars);
  Grid g = ReadGrid(ksl);
  const Value c = ksl.self[v_gp_current_btn].Get();
  if (step.dy < 0) {
    Up(ksl, g, c);
  } else if (step.dy > 0) {
    Down(ksl, g, c);
  } else if (step.dx < 0) {
    Left(ksl, g, c, step.dx);
  } else if (step.dx > 0) {
    Right(ksl, g, c, step.dx);
  }
}

}  // namespace cursor
