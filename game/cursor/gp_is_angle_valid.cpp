// gp_is_angle_valid (dx, dy, ref_x, ref_y, cand_x, cand_y, cand, origin): whether the candidate
// lies within 35 degrees of the pressed direction seen from the current target (any of four
// corner-to-corner angles) or from the reference point, after the screens' fixed answers and
// free passes.
#include "game/cursor/Cursor.h"

// Judges whether a directional press may move the cursor from one instance to another. Without a
// live origin, a single angle from the reference point decides. Otherwise the facts are gathered
// in a Pair, FreePass says whether geometry may be skipped, and Fixed may give a final answer or
// withdraw that pass. Only when neither settles it are four corner angles tested against the
// pressed direction. Fixed therefore outranks FreePass, and a new exception must go into the one
// with the right strength.
KV_VARIABLE(type);
KV_VARIABLE(alignment);
KV_VARIABLE(parent_btn);
KV_VARIABLE(pos);
KV_VARIABLE(hor);
KV_VARIABLE(x2);
KV_VARIABLE(bbox_left);
KV_VARIABLE(bbox_right);
KV_VARIABLE(bbox_top);
KV_VARIABLE(bbox_bottom);
KV_VARIABLE(speech_bubble_button);
KV_VARIABLE(speech_bubble_second_button);
KV_VARIABLE(speech_bubble_item);
KV_VARIABLE(gp_dir_held_time);
KV_VARIABLE(gp_latest_shop_item);
KV_VARIABLE(gp_lb_latest_char);
KV_GLOBAL(g_town_window);
KV_GLOBAL(g_bottom_bar_visible);
KV_GLOBAL(g_menu_current);
KV_FUNCTION(point_direction);
KV_DECLARE_SCRIPT(challenge_mode_has_save);

namespace {

using namespace cursor;

constexpr double kHalfAngle = 35;
// Compared with gp_dir_held_time: 24 already counts as held long, 23 does not.
constexpr double kHeldLong = 24;

// kNone means no opinion, so the free pass and then the angles still decide; the other two end the
// judgement.
enum class Verdict { kNone, kYes, kNo };

// One judgement: the direction, the two instances and the screen they are on.
struct Pair {
  // Held by reference, so a Pair must not outlive the script call that built it.
  ksl::Context& ksl;
  double dx, dy, refX, candX;
  Value cand, origin;
  int32_t room;
  bool window;  // a town window is open
  bool page207;

  bool Slot(const Value& id) const { return IsObject(ksl, id, kObjInvBtn); }
  // The object test comes first so that alignment is read only from a slot.
  bool ShopSlot(const Value& id) const { return Slot(id) && Of(id)[v_alignment].Get() == Value(1); }
  bool Btn(const Value& id, std::initializer_list<int32_t> types) const { return IsButton(ksl, id, types); }
  bool Is(const Value& id, int32_t object) const { return IsObject(ksl, id, object); }
  Value Bubble(const ksl::Name& field) const { return Control()[field].Get(); }
  bool BubbleButton(const Value& id) const {
    return id == Bubble(v_speech_bubble_button) || id == Bubble(v_speech_bubble_second_button);
  }
  bool AnyBubble(const Value& id) const { return BubbleButton(id) || id == Bubble(v_speech_bubble_item); }
  bool HeldLong() const { return Control()[v_gp_dir_held_time].Get() >= Value(kHeldLong); }
};

// A true result is only provisional. In battle every pair passes here, yet a vertical move from a
// die to a type 117 button is still refused by Fixed.
bool FreePass(const Pair& p) {
  const Value& o = p.origin;
  const Value& c = p.cand;
  const bool vertical = p.dy != 0;
  const bool town = p.room == kRoomTown, map = p.room == kRoomMap, spoils = p.room == kRoomSpoils;
  const bool bar = p.ksl.global[v_g_bottom_bar_visible].Get().Truth();
  return p.room == kRoomBattle || Exists(p.ksl, kObjIngameMenu) || (p.room == kRoomRunEnd && vertical) ||
         (Exists(p.ksl, kObjJournalNew) && vertical && (p.Is(c, kObjJournalBtn) || p.Is(o, kObjJournalBtn))) ||
         (map && !p.window && p.Slot(o) && !p.Is(c, kObjStatusEffect) && !p.Btn(c, {185}) && !p.HeldLong()) ||
         (map && p.Btn(o, {134, 173})) || (town && vertical && p.Btn(c, {121}) && p.ShopSlot(o)) ||
         (town && vertical && p.Btn(o, {121}) && p.ShopSlot(c)) ||
         (map && !bar && (p.AnyBubble(o) || p.AnyBubble(c))) ||
         (town && p.dy < 0 && p.window && p.Slot(o) && p.Slot(c)) || (town && p.dy > 0 && p.Btn(o, {121})) ||
         (map && p.dy < 0 && p.window && p.Btn(o, {129})) ||
         (spoils && vertical && p.Slot(o) && Of(o)[v_alignment].Get() != Value(1)) ||
         (spoils && vertical && p.Btn(o, {178, 116}) && !p.ShopSlot(c)) ||
         (town && p.window && p.ShopSlot(c) && p.dx < 0 && p.Btn(o, {129})) ||
         (p.page207 && p.Btn(o, {139, 2009}) && p.dy < 0 && c == Control()[v_gp_lb_latest_char].Get()) ||
         p.Is(o, kObjLeaderboardTab) || p.Is(c, kObjLeaderboardTab) || (p.page207 && p.Btn(o, {109}) && p.dy < 0) ||
         (town && p.dy < 0 && p.Slot(o) && p.Btn(c, {132})) || (town && p.dy > 0 && p.Slot(c) && p.Btn(o, {132})) ||
         (map && p.dy < 0 && p.Is(o, kObjStatusEffect) &&
          (c == p.Bubble(v_speech_bubble_item) || p.Btn(c, {129, 134}))) ||
         (map && p.dy < 0 && p.BubbleButton(o) && p.Btn(c, {121})) ||
         (map && p.dy > 0 && p.BubbleButton(c) && p.Btn(o, {121}));
}

// Callers check for a type 154 button first, since pos is read from the instance without any test
// here.
bool PosIs(const Value& id, int32_t pos) { return Of(id)[v_pos].Get() == Value(pos); }

// The leaderboard page's fixed moves up from its two lower buttons.
Verdict Page207(const Pair& p) {
  const Value latest = Control()[v_gp_lb_latest_char].Get();
  if (!p.ksl.Call(ksl_Script_challenge_mode_has_save).Truth()) {
    // Upward from 139 only the latest character escapes refusal, and the free pass then accepts
    // it.
    if (p.Btn(p.origin, {139}) && ((p.dy < 0 && p.cand != latest) || p.dx < 0)) return Verdict::kNo;
    return Verdict::kNone;
  }
  if (!(p.dy < 0)) return Verdict::kNone;
  // A missing or dead latest character counts as position 0.
  const Value pos = latest != Value(-1) && Live(p.ksl, latest) ? Of(latest)[v_pos].Get() : Value(0);
  const bool character = p.Btn(p.cand, {154});
  if (p.Btn(p.origin, {139})) {
    // Upward from 139 leads to position 3 if the latest character is there, otherwise to 1; from
    // 2009 it leads to 0 if the latest is there, otherwise to 2. With the latest at 2, the two
    // buttons thus lead to 1 and 2, and every other candidate is refused.
    return character && PosIs(p.cand, pos == Value(3) ? 3 : 1) ? Verdict::kYes : Verdict::kNo;
  }
  if (p.Btn(p.origin, {2009})) {
    return character && PosIs(p.cand, pos == Value(0) ? 0 : 2) ? Verdict::kYes : Verdict::kNo;
  }
  return Verdict::kNone;
}

Verdict TownWindow(const Pair& p) {
  const Value& o = p.origin;
  const Value& c = p.cand;
  if (p.dx != 0 && ((p.Btn(o, {195}) && p.Btn(c, {129})) || (p.Btn(o, {129}) && p.Btn(c, {195})))) {
    return Verdict::kNo;
  }
  if (p.ShopSlot(o)) {
    // Must precede the type 129 rule below: a long hold keeps the cursor among the shop slots, so
    // even a move right onto 129 is refused.
    if (p.HeldLong() && !p.ShopSlot(c)) return Verdict::kNo;
    if (p.Btn(c, {195})) return Verdict::kNo;
    if (p.dx > 0 && p.Btn(c, {129})) return Verdict::kYes;
  }
  // Going left from 129 returns to the remembered shop slot alone. If that slot is set but no
  // longer live, no verdict is given here and the later rules decide.
  if (p.dx < 0 && p.Btn(o, {129})) {
    const Value latest = Control()[v_gp_latest_shop_item].Get();
    if (latest == Value(-1)) return Verdict::kNo;
    if (Live(p.ksl, latest)) return latest == c ? Verdict::kYes : Verdict::kNo;
  }
  // Only sideways moves are refused; in town the free passes cover going up from a slot to 132 and
  // down from 132 to a slot.
  if (p.dx != 0 && ((p.Slot(o) && p.Btn(c, {132})) || (p.Slot(c) && p.Btn(o, {132})))) return Verdict::kNo;
  return Verdict::kNone;
}

// The fixed answers; `pass` loses the free pass where the geometry must decide.
Verdict Fixed(const Pair& p, bool* pass) {
  if (p.room == kRoomMap && p.origin == p.Bubble(v_speech_bubble_item) && p.dy > 0) {
    // The bubble's button would otherwise ride on the free pass for bubbles; clearing it makes the
    // angles decide. Slots to the right of the reference point are refused outright.
    if (p.cand == p.Bubble(v_speech_bubble_button)) {
      *pass = false;
    } else if (p.Slot(p.cand) && p.candX > p.refX) {
      return Verdict::kNo;
    }
  }
  if (p.room == kRoomTown && p.window) {
    const Verdict v = TownWindow(p);
    if (v != Verdict::kNone) return v;
  }
  if (p.room == kRoomBattle && p.dy != 0 && p.Is(p.origin, kObjDie) && p.Btn(p.cand, {117})) return Verdict::kNo;
  if (p.page207 && p.Is(p.origin, kObjBtn)) return Page207(p);
  return Verdict::kNone;
}

// The runtime's comparisons: numbers within 0.00001 are equal.
constexpr double kTolerance = 0.00001;
bool Below(double a, double b) { return a < b - kTolerance; }
bool Above(double a, double b) { return a > b + kTolerance; }
// Half-open range: `low` itself is inside, `high` is not.
bool From(double a, double low, double high) { return !Below(a, low) && Below(a, high); }

// Angles run counter-clockwise from 0 at the right, with 90 up and 270 down, while positive dy
// means down. For a diagonal press either axis's cone is enough, but the cones leave gaps:
// pressing right and down, an angle of 315 lies in neither the right cone (above 325) nor the
// lower one (235 to 305).
bool InCone(double a, double dx, double dy) {
  const double m = kHalfAngle;
  // The right-hand cone wraps through 0, so it needs two tests instead of one range.
  if (dx > 0 && (Below(a, m) || Above(a, 360 - m))) return true;
  if (dx < 0 && From(a, 180 - m, 180 + m)) return true;
  if (dy > 0 && From(a, 270 - m, 270 + m)) return true;
  if (dy < 0 && From(a, 90 - m, 90 + m)) return true;
  return false;
}

// The order here is left, top, right, bottom, and BoxOf fills it by position.
struct Box {
  double left, top, right, bottom;
};

// The instance's box; a horizontal slider is the line at its track's end, and a shop slot in
// the map's shop takes the far side of its buy button.
Box BoxOf(const Pair& p, const Value& id, bool isOrigin) {
  const ksl::Target t = Of(id);
  Box b{t[v_bbox_left].Get().Real(), t[v_bbox_top].Get().Real(), t[v_bbox_right].Get().Real(),
        t[v_bbox_bottom].Get().Real()};
  if (p.Is(id, kObjMenuSlider) && t[v_hor].Get().Truth()) b.left = b.right = t[v_x2].Get().Real();
  if (p.room == kRoomMap && p.window && p.dx != 0 && p.ShopSlot(id)) {
    // Picks the edges that face each other. Moving right from a slot whose button spans 100 to 120
    // to one whose button spans 200 to 220, the origin becomes the line at 120 and the candidate
    // the line at 200.
    const bool rightSide = (p.dx > 0) == isOrigin;
    for (const Value& buy : InstancesOf(p.ksl, kObjBtn)) {
      // Buttons are matched to the slot through parent_btn, not by position; if several match, the
      // last one visited sets the edge. Top and bottom stay the slot's own.
      if (!p.Btn(buy, {131}) || Of(buy)[v_parent_btn].Get() != id) continue;
      b.left = b.right = Of(buy)[rightSide ? v_bbox_right : v_bbox_left].Get().Real();
    }
  }
  return b;
}

double Direction(ksl::Context& ksl, double x1, double y1, double x2, double y2) {
  return ksl.Call(f_point_direction, x1, y1, x2, y2).Real();
}

}  // namespace

KV_SCRIPT(gp_is_angle_valid) {
  const double dx = NumberArg(args, 0), dy = NumberArg(args, 1);
  const double refX = NumberArg(args, 2), refY = NumberArg(args, 3);
  const double candX = NumberArg(args, 4), candY = NumberArg(args, 5);
  const Value cand = args.Count() > 6 ? args[6] : Value(-1);
  const Value origin = args.Count() > 7 ? args[7] : Value(-1);
  if (dx == 0 && dy == 0) return false;
  if (!Live(ksl, cand)) {
    Trace(ksl, "gp_is_angle_valid() -- not checking an actual object");
    return false;
  }
  const int32_t room = Room();
  const bool window = ksl.global[v_g_town_window].Get() != Value(-1);
  const bool page207 = room == kRoomMenu && ksl.global[v_g_menu_current].Get() == Value(207);
  const Pair p{ksl, dx, dy, refX, candX, cand, origin, room, window, page207};
  if (!Live(ksl, origin)) {
    const double a = Direction(ksl, refX, refY, candX, candY);
    // Here a horizontal press hides the vertical one, unlike the test with a live origin, where
    // both axes count.
    if (dx != 0) return InCone(a, dx, 0);
    return InCone(a, 0, dy);
  }
  bool pass = FreePass(p);
  // Must run before `pass` is read, because it can both overrule the pass and clear it.
  const Verdict fixed = Fixed(p, &pass);
  if (fixed != Verdict::kNone) return fixed == Verdict::kYes;
  if (pass) return true;
  const Box o = BoxOf(p, origin, true), c = BoxOf(p, cand, false);
  // Top corners aim at the candidate's top left, bottom corners at its bottom right. Pressing
  // right from a box 0 to 20 on both axes to one at 60 to 80 across and 50 to 70 down, the first
  // angle is about 320 and fails, but the third is about 328 and passes, so the candidate is
  // accepted.
  const double angles[4] = {Direction(ksl, o.left, o.top, c.left, c.top), Direction(ksl, o.right, o.top, c.left, c.top),
                            Direction(ksl, o.left, o.bottom, c.right, c.bottom),
                            Direction(ksl, o.right, o.bottom, c.right, c.bottom)};
  for (double a : angles) {
    if (InCone(a, dx, dy)) return true;
  }
  return false;
}
