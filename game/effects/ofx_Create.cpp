// ofx, Create: the effect is animated by its own step, not by the engine.
#include "game/effects/Effects.h"

KV_VARIABLE(image_speed);
KV_VARIABLE(frame);

KV_OBJECT_EVENT(ofx, Create, 0) {
  ksl.self[v_image_speed] = 0;
  ksl.self[v_frame] = 0;
}
