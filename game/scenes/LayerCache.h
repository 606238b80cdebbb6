// The two cache surfaces of the layer pass (`surf_layer`, with their redraw countdowns
// `surf_layer_redraw_cooldown`): an effect that draws a layer row by row or column by column draws
// it into its slot only when the slot's countdown is 0 and shows the kept surface in between.
// A lost or never made surface is made again and redrawn at once; a slot keeps the size it was made
// with when another effect takes it over within the room.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/KSL.h"

namespace scenes {

constexpr int32_t kLayerCacheWidth = 640;
constexpr int32_t kLayerCacheHeight = 360;

class LayerCache {
 public:
  // Slot 0 or 1, its surface made (width x height) when it does not exist.
  LayerCache(ksl::Context& ksl, int32_t slot, int32_t width = kLayerCacheWidth, int32_t height = kLayerCacheHeight);

  // True when the slot is due: its surface is then the drawing target, cleared to transparent
  // white, until EndRefresh.
  bool BeginRefresh();
  void EndRefresh();
  // The kept surface drawn into the current target at (x, y).
  void Show(double x, double y);

 private:
  ksl::Context& ksl_;
  int32_t slot_;
  ksl::Value surface_;
};

}  // namespace scenes
