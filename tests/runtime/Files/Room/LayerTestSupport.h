// Layered rooms for the layer tests: a version-2 data file whose rooms carry builder-made layer
// tables, entered as running rooms, and readers of a room's layers and elements.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/LayerManagement.h"
#include "runtime/Files/Room/LayerRoom.h"
#include "runtime/Files/Room/RoomTestSupport.h"

namespace layer_test {

inline kvd::RoomLayer MakeLayer(const char* name, int32_t id, int32_t type, int32_t depth) {
  kvd::RoomLayer layer;
  if (name != nullptr) layer.name = name;
  layer.id = id;
  layer.type = type;
  layer.depth = depth;
  return layer;
}

// Element ids of a layer, or their kinds, from first to last.
inline std::vector<int32_t> Kinds(const CLayer* layer) {
  std::vector<int32_t> kinds;
  for (const CLayerElement* at = layer->elements.first; at != nullptr; at = at->next) kinds.push_back(at->kind);
  return kinds;
}

inline std::vector<std::string> Names(const CLayer* layer) {
  std::vector<std::string> names;
  for (const CLayerElement* at = layer->elements.first; at != nullptr; at = at->next) {
    names.push_back(at->name != nullptr ? at->name : "");
  }
  return names;
}

inline std::vector<int32_t> LayerDepths(const CRoom* room) {
  std::vector<int32_t> depths;
  for (const CLayer* at = room->layers.first; at != nullptr; at = at->next) depths.push_back(at->depth);
  return depths;
}

class LayerFixture : public room_test::RoomFixture {
 protected:
  LayerFixture() { Layer_FreePools(); }
  ~LayerFixture() override { Layer_FreePools(); }

  // One room (index 0) with these layers and record instances of obj_hero.
  bool LoadLayered(std::vector<kvd::RoomLayer> layers, std::vector<int32_t> instanceIds = {}) {
    kvd::Room room;
    room.name = "rm_layers";
    room.layers = std::move(layers);
    for (int32_t id : instanceIds) room.instances.push_back(room_test::Placed(id, 0, 0, 0));
    return LoadRooms({room}, WAD_FV_CURRENT, {0});
  }
};

}  // namespace layer_test
