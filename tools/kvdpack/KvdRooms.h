// The "ROOM" chunk: the room records with their background, view, instance and tile lists, as
// the runtime's room loader reads them, and their part of the JSON manifest.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "tools/kvdpack/KvdData.h"
#include "tools/kvdpack/KvdWriter.h"

struct json_object;

namespace kvd {

// Count, record offsets (0 for an empty slot), then each room: its 96-byte record (sequences 0),
// then its pointer lists and their entries (backgrounds and views at most 8 each) and its layer
// table.
// The record is the same in every format version (the loader skips physics below version 6).
void WriteRooms(FileWriter& f, const std::vector<std::optional<Room>>& rooms);

// The manifest's "rooms" array:
//   [{"name": "rm_a", "caption": "A", "width": 640, "height": 480, "speed": 30,
//     "persistent": false, "backgroundColour": 12632256, "showBackgroundColour": true,
//     "creationCode": -1, "viewsEnabled": false, "clearViewBackground": false,
//     "keepDisplayBuffer": false, "recordVersion": 0,
//     "physics": {"enabled": false, "gravityX": 0, "gravityY": 10, "pixelsToMetres": 0.1},
//     "backgrounds": [{"visible", "foreground", "index", "x", "y", "tileX", "tileY", "speedX",
//                      "speedY", "stretch"}],
//     "views": [{"visible", "viewX", "viewY", "viewWidth", "viewHeight", "portX", "portY",
//                "portWidth", "portHeight", "borderX", "borderY", "speedX", "speedY", "object"}],
//     "instances": [{"x", "y", "object", "id", "creationCode", "xScale", "yScale", "imageSpeed",
//                    "imageIndex", "colour", "angle", "preCreateCode"}],
//     "tiles": [{"x", "y", "background", "sourceX", "sourceY", "width", "height", "depth", "id",
//                "xScale", "yScale", "colour"}],
//     "layers": [{"name": "Background", "id": 1, "type": "background" | "instances" | "assets" |
//                 "tilemap" | "effect" | <number>, "depth": 100, "x", "y", "hspeed", "vspeed",
//                 "visible", "effectEnabled",
//                 "effect": {"type": "_filter_x", "properties": [{"type": 0 | 1 | 2, "name", "value"}]},
//                 "background": {"visible", "foreground", "sprite", "tileX", "tileY", "stretch",
//                                "colour", "imageIndex", "imageSpeed", "speedType"},
//                 "instances": [100001, ...],
//                 "tiles": [{"x", "y", "sprite", "left", "top", "width", "height", "xScale",
//                            "yScale", "colour"}],
//                 "sprites", "sequences": [{"name", "index", "x", "y", "xScale", "yScale",
//                                           "colour", "speed", "speedType", "position", "angle"}],
//                 "tilemap": {"tileset", "width", "height", "cells": [...] or [[row], ...]}}]}, null]
// A room with layers is written with a record version of at least 2.
// False with the reason (and where) in `error`.
bool ParseManifestRooms(json_object* value, std::optional<std::vector<std::optional<Room>>>* out,
                        std::string* error);

}  // namespace kvd
