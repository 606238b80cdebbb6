// The working values of one Draw event of the slot button, and the parts of its painting that
// have files of their own (the shop line, the bag's extras, the loot panel, the greed pips).
#pragma once
#include "game/items/SlotButton.h"
#include "runtime/Files/Code/KSLGraphics.h"

namespace slot_button {

constexpr int32_t Rgb(int32_t r, int32_t g, int32_t b) { return r | (g << 8) | (b << 16); }
constexpr int32_t kWhite = Rgb(255, 255, 255);
constexpr int32_t kAlignLeft = 0;
constexpr int32_t kAlignCentre = 1;

struct DrawState {
  bool shop = false;         // a row of a trading window's offer list
  bool shopSurface = false;  // ... painted into the shop surface
  bool loot = false;         // a loot row's slot, painted into its owner's surface
  bool drawn = false;        // the slot itself is painted (`draw`)
  bool targetSet = false;    // a drawing target was set for the shop line or the loot row
  ksl::Value surface;        // the loot owner's surface
  double slotX = 0, slotY = 0;
  double lift = 0;
  double shake = 0, goldShake = 0;
  double facing = 1;  // -1: the offer row, drawn upside down
  double itemX = 0, itemY = 0;
};

// The offer's name, price and, outside the shop, its description.
void ShopLine(ksl::Context& ksl, const DrawState& d);
// The badge under equipment and gems in the bag, and the gem slot's label and ping.
void BagExtras(ksl::Context& ksl, const DrawState& d);
// The loot row's surface, shown growing open by the row's last button, then cleared.
void LootPanel(ksl::Context& ksl, const DrawState& d);
// The rarity pips of the greed merchant's wares.
void GreedPips(ksl::Context& ksl);

}  // namespace slot_button
