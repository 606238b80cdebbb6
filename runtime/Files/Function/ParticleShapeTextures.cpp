/*
 * Keeps one array of texture indices in which -1 marks an empty slot, so creating again replaces
 * the old textures and freeing twice releases nothing a second time.
 */
#include "runtime/Files/Function/ParticleShapeTextures.h"

#include "runtime/Files/Function/EmbeddedImageTable.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"

int32_t g_ParticleShapeTextures[kParticleShapeCount] = {-1, -1, -1, -1, -1, -1, -1,
                                                        -1, -1, -1, -1, -1, -1, -1};

void Particle_CreateShapeTextures() {
  Particle_FreeShapeTextures();
  for (int32_t shape = 0; shape < kParticleShapeCount; ++shape) {
    TexturePage* page = EmbeddedImage_CreateTexture(shape + 1);
    g_ParticleShapeTextures[shape] = Texture_AddPage(page, page->width, page->height);
  }
}

void Particle_FreeShapeTextures() {
  for (int32_t& texture : g_ParticleShapeTextures) {
    // Slots still at -1 are skipped, which lets creation call this before any texture exists.
    if (texture >= 0) Texture_Free(texture);
    texture = -1;
  }
}
