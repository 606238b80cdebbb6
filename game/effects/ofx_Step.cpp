// ofx, Step: each image of the sprite shows for 3 steps; after the last the effect is gone.
#include <cmath>

#include "game/effects/Effects.h"

KV_VARIABLE(frame);
KV_VARIABLE(image_index);
KV_VARIABLE(image_number);
KV_FUNCTION(instance_destroy);

namespace {
constexpr double kStepsPerImage = 3;
}  // namespace

KV_OBJECT_EVENT(ofx, Step, 0) {
  const double image = std::floor(ksl.self[v_frame].Get().Real() / kStepsPerImage);
  ksl.self[v_image_index] = image;
  ksl.self[v_frame] += 1;
  if (image >= ksl.self[v_image_number].Get().Real()) ksl.Call(f_instance_destroy);
}
