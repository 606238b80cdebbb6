// The renderer object of an atlas page: the texture-page entry of the sprite that holds the page
// image (data file), or a texture made from the page's file.
#pragma once
#include <cstdint>

struct TPageEntry;

struct SkeletonPageTexture {
  TPageEntry* entry;  // null when none
  int32_t texture;    // -1 when none
  uint8_t borrowed;   // 1: the texture is a sprite's and is never freed here
};

// Sets the atlas page callbacks of the kit.
void Skeleton_InstallPageCallbacks();
