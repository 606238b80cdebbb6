// What the physics run tests' games share: a plain square sprite and box-shaped physics objects.
#pragma once
#include <png.h>

#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

#include "tools/kvdpack/KvdData.h"

namespace physics_run {

// A 16 x 16 white square, the sprite the physics objects show.
inline bool WriteSquarePng(const std::filesystem::path& path) {
  std::vector<uint32_t> rgba(16 * 16, 0xFFFFFFFFu);
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = png.height = 16;
  png.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&png, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

// An object of sprite 0 whose physics shape is a box of those half extents (pixels).
inline kvd::Object PhysicsBox(const char* name, float halfWidth, float halfHeight, float density) {
  kvd::Object o;
  o.name = name;
  o.sprite = 0;
  o.usesPhysics = true;
  o.shape = 1;
  o.density = density;
  o.restitution = 0;
  o.vertices = {{-halfWidth, -halfHeight}, {halfWidth, -halfHeight}, {halfWidth, halfHeight}, {-halfWidth, halfHeight}};
  return o;
}

// A 64 x 128 physics room (gravity 10 down, a tenth of a metre per pixel) holding one instance of each
// object in turn at the given places, ids from 100001.
inline kvd::Room PhysicsRoom(const char* name, const std::vector<std::pair<float, float>>& places) {
  kvd::Room room;
  room.name = name;
  room.width = 64;
  room.height = 128;
  room.physics = true;
  room.gravityX = 0;
  room.gravityY = 10;
  room.pixelsToMetres = 0.1f;
  for (size_t i = 0; i < places.size(); ++i) {
    kvd::RoomInstance placed;
    placed.id = 100001 + int(i);
    placed.object = int(i);
    placed.x = places[i].first;
    placed.y = places[i].second;
    room.instances.push_back(placed);
  }
  return room;
}

}  // namespace physics_run
