// The placeholder content of the default game data, made at build time from the manifests in the
// data folder, never downloaded:
//   <out>/sprites/NNNN.png  every used sprite slot's frames in one strip (NNNN: the slot index)
//   <out>/fonts/<file>      the font files the font slots name, copied from Debian's font packages
//   <out>/kv/<font>.kv      every named font's glyph boxes, as the builder packs them
//   <out>/sounds/NNNN.wav   every used sound slot's placeholder tone (NNNN: the slot index)
//   <out>/sounds/NNNN.ogg   a music slot's tune instead (KvdgenMusic.h), made again only when its
//                           recipe changed, with its voices' levels in NNNN.levels
//   <out>/sounds.json       the builder's manifest of the slots marked "packed", with their tones
//   <out>/LOC_EN.txt        the English text table for every text id the code uses
//   <out>/tilesets/NNNN.png every tile set's tiles, painted as what they are (KvdgenTilesets.h)
//   <out>/families.txt      the family each used sprite slot and each tile set is drawn as (Families)
//   <out>/icons/<N>x<N>/apps/<game>.png  the desktop's icons, the game's logo at each of kIconSizes
#pragma once
#include <cstdint>
#include <string>

namespace kvdgen {

// The icon sizes the desktop's icon theme keeps a folder for, in pixels a side.
inline constexpr int32_t kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

struct GenerateOptions {
  std::string dataFolder;  // holds sprites.json, fonts.json, sounds.json, texts.json
  std::string outFolder;
  std::string fontFolder;  // looked in first; then the system's fonts (/usr/share/fonts)
};

// False with the reason (naming the file and entry) in `error`.
bool Generate(const GenerateOptions& options, std::string* error);

// The family every used sprite slot is drawn as, a line each ("sprite <index> <family>", "plain"
// for the plain shape), then every tile set's ("tileset <index> <family>"). False with the reason.
bool Families(const std::string& dataFolder, std::string* lines, std::string* error);

}  // namespace kvdgen
