// Fuzz target of the vector sprite reader: the input is a sprite's vector data as sprite_add
// reads it from a file (masks decoded), then again as the data file gives it (masks kept packed).
// Seeds: fuzz_vector_sprite_seeds writes sprites of the test writer's shapes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Files/Sprite/VectorSprite.h"
#include "tests/fuzz/FuzzTarget.h"

KV_FUZZ_TARGET(vector_sprite) {
  if (size > 1 << 20) return 0;
  // A block of exactly the input's size, so a read past its end is caught.
  auto* exact = static_cast<uint8_t*>(std::malloc(size ? size : 1));
  if (size) std::memcpy(exact, data, size);
  for (bool fromDataFile : {false, true}) {
    CSprite sprite;
    sprite.name = "spr_fuzz";
    sprite.separateMasks = fromDataFile;
    Vector_Load(&sprite, exact, uint32_t(size), 3, -2, fromDataFile);
    sprite.FreeVectorData();
  }
  std::free(exact);
  return 0;
}
