// A colour written 0xRRGGBB as the library's colour value (red in the low byte).
#include <cstdint>

#include "runtime/Files/Code/KSL.h"

KV_FUNCTION(real);

KV_SCRIPT(typeset_rgb_to_bgr) {
  const int64_t v = int64_t(ksl.Call(f_real, args[0]).Real());
  return double(((v >> 16) & 255) + ((v >> 8) & 255) * 256 + (v & 255) * 65536);
}
