// What the asset built-ins share: the lookup of an asset by name across every asset table, an
// asset's name by type and index, and the text-or-array-of-texts argument.
#pragma once
#include <cstdint>

struct RValue;

// Asset type numbers of scripts and the tag database.
enum AssetType : int32_t {
  ASSET_OBJECT = 0,
  ASSET_SPRITE = 1,
  ASSET_SOUND = 2,
  ASSET_ROOM = 3,
  ASSET_BACKGROUND = 4,  // older data files
  ASSET_PATH = 5,
  ASSET_SCRIPT = 6,
  ASSET_FONT = 7,
  ASSET_TIMELINE = 8,
  ASSET_TILESET = 9,  // the background table, newer data files
  ASSET_SHADER = 10,
  ASSET_SEQUENCE = 11,
  ASSET_ANIMCURVE = 12,
};

// The first asset named `name`, trying object, sprite, sound, background, path, font, timeline,
// script (an id from 100000), room, shader, sequence and animation curve: its index, with its
// type in `type`; -1 (and `type` untouched) when no table knows the name.
int32_t Asset_FindByName(const char* name, int32_t* type);
// The asset's name, or null when the type is above 12 or the asset does not exist.
const char* Asset_GetName(int32_t index, int32_t type);

// A text argument, or an array argument's text elements (others skipped), as text pointers that
// stay valid while the argument lives. A null result (with the console line written, the
// argument's position 1-based) when the argument is neither; the caller frees a non-null list.
const char** Arg_GetStringList(RValue* args, int32_t index, const char* function, int32_t* count);
