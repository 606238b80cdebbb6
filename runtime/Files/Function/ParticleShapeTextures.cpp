#include "runtime/Files/Function/ParticleShapeTextures.h"

#include "runtime/Files/Function/EmbeddedImageTable.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"

int32_t g_ParticleShapeTextures[kParticleShapeCount] = {-1, -1, -1, -1, -1, -1, -1,
                                                        -1, -1, -1, -1, -1, -1, -1};

void Particle_CreateShapeTextures() {
  Particle_FreeShapeTextures();
  for (int32_t shape = 0; shape < kParticleShapeCount; ++shape) {
    g_ParticleShapeTextures[shape] = EmbeddedImage_CreateTexture(shape + 1);
  }
}

void Particle_FreeShapeTextures() {
  for (int32_t& texture : g_ParticleShapeTextures) {
    if (texture >= 0) Texture_Free(texture);
    texture = -1;
  }
}
