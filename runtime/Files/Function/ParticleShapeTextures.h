// The textures of the 14 built-in particle shapes, made at start-up from images 1 to 14 of the
// program's embedded image table (shape s from image s + 1) and freed at shutdown. The particle
// system draws a shape with the texture of its index here unless the data file names an image
// for it. Main thread only.
#pragma once
#include <cstdint>

constexpr int32_t kParticleShapeCount = 14;
// Texture index of each shape, -1 before start-up made it and after shutdown.
extern int32_t g_ParticleShapeTextures[kParticleShapeCount];

// The start-up step "Part Create Textures": makes the 14 textures (again, after freeing any left).
void Particle_CreateShapeTextures();
// Frees the 14 textures (the particle system's shutdown).
void Particle_FreeShapeTextures();
