// The tables the generator's command tags read, made once by the text engine's set-up: effect
// names to their bit numbers (opening and closing forms), the typewriter event names, the hex
// digit table, and the colour names with their colours (red in the low byte), among them every
// name the game's texts use.
#include <cstdint>
#include <iterator>
#include <string>

#include "game/text/TypesetGlyphs.h"

KV_GLOBAL(__typeset_colours);
KV_GLOBAL(__typeset_effects);
KV_GLOBAL(__typeset_effects_slash);
KV_GLOBAL(__typeset_typewriter_events);
KV_GLOBAL(__typeset_hex_min);
KV_GLOBAL(__typeset_hex_max);
KV_GLOBAL(__typeset_hex_array);
KV_FUNCTION(variable_global_exists);
KV_FUNCTION(ds_map_create);
KV_FUNCTION(ds_map_set);
KV_FUNCTION(array_create);

namespace {

// The bgr value reads 0xBBGGRR, so the two digits on the right are red: c_orange, 0x0888F7, has
// red F7, green 88 and blue 08. A code written as RRGGBB needs its outer pairs swapped before it
// goes in here.
struct NamedColour {
  const char* name;
  uint32_t bgr;
};

// Names are matched exactly, letter case included, and near spellings are separate entries: c_gray
// and c_grey hold different colours, c_dkgray and c_dkgrey the same one.
constexpr NamedColour kColours[] = {
    {"c_aqua", 0xFFFF00},      {"c_black", 0x000000},     {"c_blue", 0xCF7961},      {"c_dkgray", 0x404040},
    {"c_dkgrey", 0x404040},    {"c_fuchsia", 0xFF00FF},   {"c_gray", 0xC59C9B},      {"c_green", 0x57C448},
    {"c_grey", 0x999999},      {"c_lime", 0x00FF00},      {"c_ltgray", 0xC0C0C0},    {"c_ltgrey", 0xC0C0C0},
    {"c_maroon", 0x000080},    {"c_navy", 0x800000},      {"c_olive", 0x008080},     {"c_orange", 0x0888F7},
    {"c_purple", 0x800080},    {"c_red", 0x3260EA},       {"c_silver", 0xC0C0C0},    {"c_teal", 0x808000},
    {"c_white", 0xFFFFFF},     {"c_yellow", 0x21C8FF},    {"c_ATK", 0x3260EA},       {"c_DEF", 0xF4D7D6},
    {"c_ACC", 0x57C448},       {"c_SPD", 0xCF7961},       {"c_tech", 0x5EDE8C},      {"c_STA", 0x21C8FF},
    {"c_DEF_dk", 0xA17978},    {"c_ACC_dk", 0x5D9636},    {"c_STA_dk", 0x0888F7},    {"c_rare", 0xC4573B},
    {"c_epic", 0xBA5D9E},      {"c_legd", 0x0888F7},      {"c_poison", 0x30F4B6},    {"c_lightning", 0xD7F8A5},
    {"c_wind", 0xC5ADF6},      {"c_frost", 0xE6E6B4},     {"c_thorns", 0x465691},    {"c_growth", 0x57A77E},
    {"c_embers", 0x007CFF},    {"c_smoke", 0x9196A6},     {"c_lumeth", 0xB4508C},    {"c_water", 0xD0AE76},
    {"c_defense", 0xF4D7D6},   {"c_pink", 0xCD87D9},      {"c_dk_pink", 0x785757},   {"c_coquelicot", 0x0038FF},
    {"c_smaragdine", 0x75C850}, {"c_xanadu", 0x788673},   {"c_amaranth", 0x502BE5},  {"c_error", 0x263CCA},
    {"c_warning", 0x21C8FF},   {"c_dk_yellow", 0x2256BF}, {"c_notes0", 0x4F77A1},    {"c_notes1", 0x579FB7},
    {"c_notes2", 0xB2D9E6},
};

// Position decides the number, index plus one: wave is 1, cycle 7, blink 9. The tag code shifts 1
// by that number to get the flag bit, so a name inserted in the middle would move the bits of
// those after it.
constexpr const char* kEffects[] = {"wave", "shake", "rainbow", "wobble", "pulse", "wheel", "cycle", "jitter", "blink"};
// The slash in /speed is part of an event name of its own; these names get no table of closing
// forms as the effects do.
constexpr const char* kTypewriterEvents[] = {"pause", "delay", "speed", "/speed"};
constexpr int32_t kHexMin = '0', kHexMax = 'f';

// A map global, kept when it exists already.
ksl::Value MapGlobal(ksl::Context& ksl, const ksl::Name& global, const char* name) {
  // The existence test takes the name as text while ksl.global takes the handle, so both arguments
  // must denote the same variable.
  if (!ksl.Call(f_variable_global_exists, name).Truth()) ksl.global[global] = ksl.Call(f_ds_map_create);
  return ksl.global[global];
}

}  // namespace

// The 57 named colours, into the colour table (made when missing).
void Typeset_SetColourTable(ksl::Context& ksl) {
  const ksl::Value colours = MapGlobal(ksl, v___typeset_colours, "__typeset_colours");
  // ds_map_set replaces the value of a key that exists, so a second run restores these colours and
  // leaves other names in the map alone.
  for (const NamedColour& c : kColours) ksl.Call(f_ds_map_set, colours, c.name, double(c.bgr));
}

void Typeset_InitTagTables(ksl::Context& ksl) {
  Typeset_SetColourTable(ksl);
  const ksl::Value events = MapGlobal(ksl, v___typeset_typewriter_events, "__typeset_typewriter_events");
  // The value is left undefined because the tag lookup tests only whether the key exists.
  for (const char* name : kTypewriterEvents) ksl.Call(f_ds_map_set, events, name, ksl::Value());
  const ksl::Value effects = ksl.Call(f_ds_map_create), closing = ksl.Call(f_ds_map_create);
  for (int32_t i = 0; i < int32_t(std::size(kEffects)); ++i) {
    ksl.Call(f_ds_map_set, effects, kEffects[i], i + 1);
    // Both forms carry one number (wave and /wave are 1), so the closing tag clears the very bit
    // that the opening one set.
    ksl.Call(f_ds_map_set, closing, (std::string("/") + kEffects[i]).c_str(), i + 1);
  }
  ksl.global[v___typeset_effects] = effects;
  ksl.global[v___typeset_effects_slash] = closing;
  ksl.global[v___typeset_hex_min] = kHexMin;
  ksl.global[v___typeset_hex_max] = kHexMax;
  // One entry for each code from 48 ('0') to 102 ('f'), 55 in all. Codes between the digit ranges,
  // such as ':' or 'G', keep the initial 0.
  const ksl::Value hex = ksl.Call(f_array_create, 1 + kHexMax - kHexMin, 0);
  for (int32_t code = kHexMin; code <= kHexMax; ++code) {
    if (code >= '0' && code <= '9') typeset::SetElement(hex, code - kHexMin, code - '0');
    // 'A' is code 65, so entry 17 gets 10; 'a' is code 97 and puts the same 10 into entry 49.
    if (code >= 'A' && code <= 'F') typeset::SetElement(hex, code - kHexMin, code - 'A' + 10);
    if (code >= 'a' && code <= 'f') typeset::SetElement(hex, code - kHexMin, code - 'a' + 10);
  }
  ksl.global[v___typeset_hex_array] = hex;
}
