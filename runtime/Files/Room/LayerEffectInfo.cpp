/*
 * Turns flat property records into a CLayerEffectInfo tree, copies such a tree and frees it. Build
 * and Copy both grow a property's values through Append, so the count and the array size move
 * together. Texts and value arrays are separate heap copies for each info, which lets one be freed
 * without touching another or the source records.
 */
#include "runtime/Files/Room/LayerEffectInfo.h"

#include <cstring>

#include "runtime/Files/Code/ValueParse.h"
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr int32_t kFloats = 1;
constexpr int32_t kTexts = 4;

// Matches anywhere in the text and by exact case: "a.png.bak" is skipped, "A.PNG" is kept.
bool IsSkipped(const char* value) { return std::strstr(value, ".png") != nullptr || std::strstr(value, ".jpg") != nullptr; }

int32_t ValueSize(int32_t kind) { return kind == 3 ? 1 : (kind == kTexts ? int32_t(sizeof(char*)) : 4); }

// The old count gives both the new size and the place to copy to, so it is raised last. With 1
// float held and a colour's 4 added, the block grows to 20 bytes and the copy starts at byte 4.
void Append(CLayerEffectProperty* property, const void* values, int32_t count) {
  const int32_t size = ValueSize(property->kind);
  property->values = KV_REALLOC(property->values, size_t(size) * size_t(property->count + count));
  std::memcpy(static_cast<uint8_t*>(property->values) + size_t(size) * size_t(property->count), values,
              size_t(size) * size_t(count));
  property->count += count;
}

void AppendSource(CLayerEffectProperty* property, const LayerEffectSource& source) {
  // A type outside 0 to 2 adds no value, so its property can stay at count 0 with null values.
  if (source.type == 0) {
    double number = 0;
    Value_ParseReal(source.value, &number);
    const float value = float(number);
    Append(property, &value, 1);
  } else if (source.type == 1) {
    float colour[4];
    LayerEffect_ParseColour(source.value, colour);
    Append(property, colour, 4);
  } else if (source.type == 2) {
    char* text = Wad_CopyText(source.value);
    // Append stores the pointer, not the characters: the property now owns this copy, and
    // LayerEffectInfo_Free releases it.
    Append(property, &text, 1);
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void LayerEffect_ParseColour(const char* text, float out[4]) {
  out[0] = out[1] = out[2] = out[3] = 0;
  if (text == nullptr || text[0] != '#') return;
  // The digits read as one hexadecimal number: "#RRGGBBAA" has red in the top byte, and the
  // bytes are taken from the lowest up, as the effect's float order expects.
  uint32_t c = 0;
  // The terminating zero is no hex digit either, so a short text ends the loop before anything
  // past its end is read.
  for (int32_t i = 1; i <= 8; ++i) {
    const int digit = HexDigit(text[i]);
    if (digit < 0) break;
    c = (c << 4) | uint32_t(digit);
  }
  for (int32_t i = 0; i < 4; ++i) out[i] = float((c >> (8 * i)) & 0xFF) / 255.0f;
}

CLayerEffectInfo* LayerEffectInfo_Build(const char* typeName, const LayerEffectSource* sources, int32_t count) {
  auto* info = static_cast<CLayerEffectInfo*>(KV_ALLOC_CLEAR(sizeof(CLayerEffectInfo)));
  info->typeName = Wad_CopyText(typeName);
  info->affectsSingleLayer = true;
  // At most one property per record; the array is trimmed to the runs found.
  if (count > 0) info->properties = static_cast<CLayerEffectProperty*>(KV_ALLOC_CLEAR(sizeof(CLayerEffectProperty) * size_t(count)));
  const LayerEffectSource* runStart = nullptr;
  for (int32_t i = 0; i < count; ++i) {
    const LayerEffectSource& source = sources[i];
    if (IsSkipped(source.value)) continue;
    // Only neighbouring records are compared: keys 5, 5, 7, 5 make three properties, not two. The
    // first record that is not skipped always enters here, so the index propertyCount - 1 used
    // below is never negative.
    if (runStart == nullptr || runStart->nameKey != source.nameKey) {
      CLayerEffectProperty& property = info->properties[info->propertyCount++];
      property.name = Wad_CopyText(source.name);
      property.kind = source.type == 2 ? kTexts : kFloats;
      runStart = &source;
    }
    // The values are all numbers or all texts: a record of the other kind is passed over.
    CLayerEffectProperty& property = info->properties[info->propertyCount - 1];
    if ((source.type == 2) != (property.kind == kTexts)) continue;
    AppendSource(&property, source);
  }
  return info;
}

CLayerEffectInfo* LayerEffectInfo_Copy(const CLayerEffectInfo* source) {
  if (source == nullptr) return nullptr;
  auto* info = static_cast<CLayerEffectInfo*>(KV_ALLOC_CLEAR(sizeof(CLayerEffectInfo)));
  info->typeName = Wad_CopyText(source->typeName);
  info->propertyCount = source->propertyCount;
  info->affectsSingleLayer = source->affectsSingleLayer;
  if (source->propertyCount > 0) {
    info->properties = static_cast<CLayerEffectProperty*>(
        KV_ALLOC_CLEAR(sizeof(CLayerEffectProperty) * size_t(source->propertyCount)));
  }
  for (int32_t i = 0; i < source->propertyCount; ++i) {
    const CLayerEffectProperty& from = source->properties[i];
    CLayerEffectProperty& to = info->properties[i];
    to.name = Wad_CopyText(from.name);
    // The count is deliberately not copied with the kind: it starts at the cleared 0 and Append
    // raises it. Setting it here as well would put the values at the wrong offset and double the
    // count.
    to.kind = from.kind;
    // Texts are copied one by one; copying the array's bytes would leave two infos owning, and
    // later freeing, the same strings.
    if (from.kind == kTexts) {
      for (int32_t v = 0; v < from.count; ++v) {
        char* text = Wad_CopyText(static_cast<char**>(from.values)[v]);
        Append(&to, &text, 1);
      }
    } else if (from.count > 0) {
      Append(&to, from.values, from.count);
    }
  }
  return info;
}

// Frees from the inside out, since the texts can be reached only through the values array and the
// arrays only through the properties.
void LayerEffectInfo_Free(CLayerEffectInfo* info) {
  if (info == nullptr) return;
  for (int32_t i = 0; i < info->propertyCount; ++i) {
    CLayerEffectProperty& property = info->properties[i];
    if (property.kind == kTexts) {
      for (int32_t v = 0; v < property.count; ++v) KV_FREE(static_cast<char**>(property.values)[v]);
    }
    KV_FREE(property.values);
    KV_FREE(property.name);
  }
  KV_FREE(info->properties);
  KV_FREE(info->typeName);
  KV_FREE(info);
}
