// What the tilemap built-ins share: the preset and count check, the console line, finding the
// tilemap of an element id in the target room, and the cell-count cap.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"

class CBackground;
struct CLayer;
struct CLayerTilemapElement;

namespace tilemap_builtin {

// The result preset to the real `preset` (false when `asBool`), then the count check with
// "<name>() - wrong number of arguments"; false after the report.
bool Begin(RValue* result, int32_t argc, int32_t wanted, const char* name, double preset = -1.0,
           bool asBool = false);
// A line on the debug console.
void Console(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The tilemap element of argument 0 in the target room; null when missing or of another kind,
// and also when `needsLayer` and it is on no layer.
CLayerTilemapElement* Find(RValue* args, bool needsLayer = false);
// The layer of argument `index`: an id, or for a text the first layer of that name (any case).
CLayer* FindLayer(RValue* args, int32_t index);
// False, after the script error "<name>() - tilemap size too large", when width x height passes
// the cell cap.
bool SizeAllowed(int64_t width, int64_t height, const char* name);
// The draw depth of draw_tilemap and draw_tile.
float DrawDepth(KVObjectBase* self);

}  // namespace tilemap_builtin
