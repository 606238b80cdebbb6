// A player of the keyboard-and-pad layout: no mouse, only the cursor that jumps between the
// screen's targets. It plays with one device, a virtual pad or the keyboard, through the same
// actions (the four directions, confirm, back, start, the top face button), and walks the cursor
// to a target it sees by pressing, from where the cursor stands, the direction that leads toward
// the target's middle. Every target it pressed is listed with the screen it was on.
#pragma once
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Files/Object/Instance.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/harness/ProgressReading.h"
#include "tests/game/setup/SetupTestSupport.h"

namespace playthrough {

enum class Device { kPad, kKeyboard };
enum class Act { kUp, kDown, kLeft, kRight, kConfirm, kBack, kStart, kTop, kView, kRightShoulder };

// The pad's buttons and the keys bound to the same actions (virtual-key codes).
struct Binding {
  int32_t pad, key;
};
inline Binding BindingOf(Act act) {
  switch (act) {
    case Act::kUp: return {0x800D, 38};
    case Act::kDown: return {0x800E, 40};
    case Act::kLeft: return {0x800F, 37};
    case Act::kRight: return {0x8010, 39};
    case Act::kConfirm: return {0x8001, 'Z'};
    case Act::kBack: return {0x8002, 'X'};
    case Act::kStart: return {0x800A, 0x0D};
    case Act::kTop: return {0x8004, 'V'};
    case Act::kView: return {0x8009, 0x08};
    case Act::kRightShoulder: return {0x8006, 'S'};
  }
  return {0, 0};
}
inline const char* NameOf(Device device) { return device == Device::kPad ? "the pad" : "the keyboard"; }

class CursorPlayer {
 public:
  CursorPlayer(game_test::GameRun& run, Device device) : run_(run), device_(device) {}

  Device Using() const { return device_; }
  // Holds or lets go of the action's pad button or key.
  void Hold(Act act, bool down) {
    const Binding b = BindingOf(act);
    if (device_ == Device::kPad) {
      run_.PadButton(0, b.pad, down);
    } else if (down) {
      run_.KeyPress(b.key);
    } else {
      run_.KeyRelease(b.key);
    }
  }
  // A short press; the cursor moves in the frame after the press is read.
  void Tap(Act act) {
    Hold(act, true);
    run_.Frames(3);
    Hold(act, false);
    run_.Frames(4);
  }

  // --- The cursor as drawn: the target it stands on ---
  // The instance the cursor stands on as the screen shows it: what the drawn reticle stands
  // round; while the reticle is drawn clear, the button a conversation holds out (it takes the
  // confirm); null when none. The cursor's own target (gp_current_btn) only checks.
  CInstance* Current() const {
    if (CInstance* on = game_test::screen::ReticleOn(run_)) return on;
    return game_test::screen::ModalButtonShown(run_);
  }
  bool On(const CInstance* target) const { return target != nullptr && Current() == target; }
  std::pair<double, double> Middle(CInstance* i) const {
    return {(run_.Variable(i, "bbox_left").Real() + run_.Variable(i, "bbox_right").Real()) / 2,
            (run_.Variable(i, "bbox_top").Real() + run_.Variable(i, "bbox_bottom").Real()) / 2};
  }
  // A target's object and, when it has one, its type: "object 84 type 133".
  std::string Label(CInstance* i) const {
    const ksl::Value type = run_.Variable(i, "type");
    return "object " + std::to_string(i->object_index) + (!type.IsUndefined() ? " type " + std::to_string(int(type.Real())) : "");
  }
  // What the cursor stands on, for a failure's message: "object 84 type 133 at (240, 250)".
  std::string Standing() const {
    CInstance* c = Current();
    if (c == nullptr) return "nothing";
    const auto [x, y] = Middle(c);
    return Label(c) + " at (" + std::to_string(int(x)) + ", " + std::to_string(int(y)) + ")";
  }

  // Walks the cursor onto the target by the directions: from each place it stood it tries the
  // way toward the target's middle first (the longer axis first), then the others, never the
  // same way twice from one place. True when it stands there.
  bool Reach(CInstance* target, int32_t limit = 40) {
    if (target == nullptr) return false;
    std::map<CInstance*, std::set<Act>> tried;
    for (int32_t press = 0; press < limit && !On(target); ++press) {
      CInstance* at = Current();
      const auto [tx, ty] = Middle(target);
      double dx = 0, dy = 0;
      if (at != nullptr) {
        const auto [cx, cy] = Middle(at);
        dx = tx - cx, dy = ty - cy;
      }
      const Act h = dx < 0 ? Act::kLeft : Act::kRight, v = dy < 0 ? Act::kUp : Act::kDown;
      const Act away[] = {h == Act::kLeft ? Act::kRight : Act::kLeft, v == Act::kUp ? Act::kDown : Act::kUp};
      const bool wide = std::abs(dx) >= std::abs(dy);
      const Act order[] = {wide ? h : v, wide ? v : h, wide ? away[1] : away[0], wide ? away[0] : away[1]};
      std::set<Act>& done = tried[at];
      Act pick = order[0];
      bool any = false;
      for (Act a : order) {
        if (!done.count(a)) {
          pick = a, any = true;
          break;
        }
      }
      if (!any) break;
      done.insert(pick);
      Tap(pick);
    }
    return On(target) || Sweep(target);
  }
  // Sweeps of each direction over the screen, as a player tries every way; true once the cursor
  // passes over the target (and stays there).
  bool Sweep(CInstance* target) {
    for (int32_t round = 0; round < 2 && !On(target); ++round) {
      for (Act a : {Act::kDown, Act::kRight, Act::kUp, Act::kLeft}) {
        for (int32_t i = 0; i < 6 && !On(target); ++i) Tap(a);
      }
    }
    return On(target);
  }
  // Reaches the target and confirms on it; listed as pressed on `screen`. False when the cursor
  // did not get there (nothing is pressed then).
  bool Press(CInstance* target, const std::string& screen, int32_t limit = 40) {
    if (!Reach(target, limit)) return false;
    pressed_.push_back(screen + ": " + Label(target));
    Tap(Act::kConfirm);
    return true;
  }
  // Confirms where the cursor (or the map's free reticle) stands, listed on `screen`.
  void ConfirmHere(const std::string& screen) {
    CInstance* c = Current();
    pressed_.push_back(screen + ": " + (c != nullptr ? Label(c) : "the free reticle"));
    Tap(Act::kConfirm);
  }
  const std::vector<std::string>& Pressed() const { return pressed_; }

 private:
  game_test::GameRun& run_;
  Device device_;
  std::vector<std::string> pressed_;
};

}  // namespace playthrough
