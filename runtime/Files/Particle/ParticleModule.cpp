// The particle module's start-up, shutdown and the hooks it fills.
#include "runtime/Files/Function/Function_MiscSeams.h"
#include "runtime/Files/Function/ParticleShapeTextures.h"
#include "runtime/Files/Particle/Particle.h"
#include "runtime/Files/Run/RunFrameHooks.h"

// Empties the particle system and type tables, then points the frame hooks and service table at
// the particle routines. Shutdown empties the same tables and frees the shape textures, but leaves
// the hooks set.
void Particle_Reset() {
  ParticleSystem_DestroyAll();
  ParticleType_DestroyAll();
  Particle_InstallHooks();
}

void Particle_Shutdown() {
  ParticleSystem_DestroyAll();
  ParticleType_DestroyAll();
  Particle_FreeShapeTextures();
}

// Only assigns function pointers, so a repeated call on a later reset changes nothing.
void Particle_InstallHooks() {
  g_RunFrameHooks.particleUpdateAll = ParticleSystem_UpdateAll;
  g_RunFrameHooks.particleReplaceOnLayer = ParticleSystem_ApplyDepth;
  g_RunFrameHooks.particlesLeaveRoomLayers = ParticleSystem_LeaveRoom;
  g_RunFrameHooks.particlesRestoreRoomLayers = ParticleSystem_EnterRoom;
  g_RunFrameHooks.effectClear = Effect_Clear;
  g_MiscServices.particleSystemCounts = ParticleSystem_CountLive;
  g_MiscServices.particleEmitterCount = ParticleEmitter_CountLive;
  g_MiscServices.particleTypeCounts = ParticleType_CountLive;
}
