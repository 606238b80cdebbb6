// The manifest's rooms: the same file as the library builds, and bad entries named.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/tools/kvdpack/KvdManifestTestSupport.h"
#include "tools/kvdpack/KvdData.h"

namespace {

// Checks that rooms written in a manifest give the same packed bytes as kvd::Room values filled in
// by hand. Tilemap cells get a test of their own, as they may be written flat or row by row and
// must come out alike. The last test goes through bad room entries, from the room's own keys down
// to those of its views and instances.
TEST(KvdRooms, ManifestRoomsBuildTheSameFileAsTheLibrary) {
  kvd::DataFile fromManifest;
  std::string error;
  ASSERT_TRUE(kvd_test::LoadManifestText(R"({"rooms": [
      {"name": "rm_title", "caption": "Title", "width": 1024, "speed": 60, "persistent": true,
       "backgroundColour": 4210752, "viewsEnabled": true, "keepDisplayBuffer": true, "recordVersion": 2,
       "physics": {"enabled": true, "gravityY": 9.8},
       "backgrounds": [{"visible": true, "index": 3, "speedX": -2, "stretch": true}],
       "views": [{"visible": true, "viewWidth": 320, "object": 4}],
       "instances": [{"x": 5, "object": 1, "id": 100001, "xScale": 2.5, "colour": 2164260863}],
       "tiles": [{"background": 2, "depth": 100, "id": 10000001}]},
      null]})",
                                         &fromManifest, &error))
      << error;

  kvd::Room title;
  title.name = "rm_title";
  title.caption = "Title";
  title.width = 1024;
  title.speed = 60;
  title.persistent = true;
  title.backgroundColour = 4210752;
  title.viewsEnabled = true;
  title.keepDisplayBuffer = true;
  title.recordVersion = 2;
  // In the manifest physics is an object with "enabled" and the gravity in it; kvd::Room keeps
  // these as separate fields.
  title.physics = true;
  // The manifest's 9.8 has no exact binary form, so the reader must arrive at the same float as
  // this literal for the bytes to match.
  title.gravityY = 9.8f;
  kvd::RoomBackground background;
  background.visible = true;
  background.index = 3;
  background.speedX = -2;
  background.stretch = true;
  title.backgrounds = {background};
  kvd::RoomView view;
  view.visible = true;
  view.viewWidth = 320;
  // The view's manifest key for this field is "object".
  view.followedObject = 4;
  title.views = {view};
  kvd::RoomInstance instance;
  instance.x = 5;
  instance.object = 1;
  instance.id = 100001;
  instance.xScale = 2.5f;
  // This is the manifest's 2164260863. It is above the largest signed 32-bit number, 2147483647,
  // so the reader must accept the whole unsigned range.
  instance.colour = 0x80FFFFFF;
  title.instances = {instance};
  kvd::RoomTile tile;
  tile.background = 2;
  tile.depth = 100;
  tile.id = 10000001;
  title.tiles = {tile};
  kvd::DataFile d;
  // The null room must stay as an empty second slot, or the two files would differ.
  d.rooms = std::vector<std::optional<kvd::Room>>{title, std::nullopt};
  EXPECT_EQ(kvd::Build(fromManifest), kvd::Build(d));
}

TEST(KvdRooms, TilemapCellsMayBeGivenAsRowsOfWords) {
  const char* flat = R"({"rooms": [{"name": "r", "layers": [{"name": "Floor", "type": "tilemap",
      "tilemap": {"tileset": 0, "width": 3, "height": 2, "cells": [1, 2, 3, 4, 5, 268435462]}}]}]})";
  const char* rows = R"({"rooms": [{"name": "r", "layers": [{"name": "Floor", "type": "tilemap",
      "tilemap": {"tileset": 0, "width": 3, "height": 2, "cells": [[1, 2, 3], [4, 5, 268435462]]}}]}]})";
  kvd::DataFile a, b;
  std::string error;
  ASSERT_TRUE(kvd_test::LoadManifestText(flat, &a, &error)) << error;
  ASSERT_TRUE(kvd_test::LoadManifestText(rows, &b, &error)) << error;
  // Rows are joined in order, the second following the first. The last cell, 268435462, is
  // 0x10000006, which shows that the high bits of a word survive next to the low ones.
  EXPECT_EQ(b.rooms->at(0)->layers.at(0).cells, (std::vector<uint32_t>{1, 2, 3, 4, 5, 0x10000006}));
  EXPECT_EQ(kvd::Build(a), kvd::Build(b));
  // Each row is measured against the width: with width 2, the row [3] is one word short, and the
  // error gives the row's index, 1.
  kvd_test::ExpectManifestErrors({
      {R"({"rooms": [{"name": "r", "layers": [{"type": "tilemap",
          "tilemap": {"width": 2, "height": 2, "cells": [[1, 2], [3]]}}]}]})",
       "rooms[0].layers[0].tilemap.cells[1]: expected a row of width words"},
  });
}

TEST(KvdRooms, BadRoomEntriesNameWhereTheyAre) {
  // Types are not converted on the way in: 1 does not pass for true, nor 1.5 for an integer. The
  // record version has 16 bits, so 70000 is over its limit of 65535.
  kvd_test::ExpectManifestErrors({
      {R"({"rooms": {}})", "rooms: expected an array"},
      {R"({"rooms": [{"width": 5}]})", "rooms[0].name: expected a string"},
      {R"({"rooms": [{"name": "r", "wdth": 5}]})", "rooms[0]: unknown key \"wdth\""},
      {R"({"rooms": [{"name": "r", "speed": 1.5}]})", "rooms[0].speed: expected an integer"},
      {R"({"rooms": [{"name": "r", "views": [{"visible": 1}]}]})", "rooms[0].views[0].visible: expected true or false"},
      {R"({"rooms": [{"name": "r", "instances": [{"angle": "up"}]}]})", "rooms[0].instances[0].angle: expected a number"},
      {R"({"rooms": [{"name": "r", "recordVersion": 70000}]})", "rooms[0].recordVersion: must fit in 16 bits"},
  });
}

}  // namespace
