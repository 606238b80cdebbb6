// What the physics run tests' games share: a plain square sprite and box-shaped physics objects.
#pragma once
#include <png.h>

#include <cstdint>
#include <filesystem>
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

}  // namespace physics_run
