// A layer's effect definition: building it from the data file's property records (runs of equal
// names become one property), copying it whole, and freeing it.
#pragma once
#include <cstdint>

struct CLayerEffectInfo;

// One property record as the data file holds it: type 0 float, 1 colour, 2 texture.
struct LayerEffectSource {
  int32_t type;
  const char* name;   // name texts are compared by identity of their offsets (nameKey)
  uint32_t nameKey;
  const char* value;  // never null
};

// A new info of that type with affects-single-layer 1. Values containing ".png" or ".jpg" are
// skipped without ending a run, and so is a record whose kind (texture, or float and colour)
// differs from the kind of its run's first record.
CLayerEffectInfo* LayerEffectInfo_Build(const char* typeName, const LayerEffectSource* sources, int32_t count);
CLayerEffectInfo* LayerEffectInfo_Copy(const CLayerEffectInfo* source);
void LayerEffectInfo_Free(CLayerEffectInfo* info);
// "#RRGGBBAA" as four floats red, green, blue, alpha (bytes from the lowest of the number
// up); any other text gives four zeros. Only the hex digits after "#" are read, at most eight.
void LayerEffect_ParseColour(const char* text, float out[4]);
