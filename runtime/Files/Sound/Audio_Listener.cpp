// The one listener (index 0, "default"): its place, facing and master gain, pushed to the AL
// layer every tick; and the global listener mask that new emitters and voices take.
#include <algorithm>

#include "runtime/Files/Sound/Audio_Emitter.h"
#include "runtime/Files/Sound/Audio_Main.h"
#include "runtime/Files/Sound/KVOpenAL/AL.h"
#include "runtime/Files/Support/DSEntryPoints.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Platform/Console.h"

// Made by Audio_Init and deleted by Audio_Quit. It is null outside that span, so the functions
// below test it before use.
AudioListener* g_AudioListener = nullptr;
// Bit i stands for listener i, so the starting value 1 selects listener 0.
uint32_t g_AudioListenerMask = 1;

namespace {

// Reading the AL error also clears it. Calling this after each setter therefore ties a failure to
// its own property instead of the next one.
void ReportListenerError(const char* what) {
  const int32_t error = alGetError();
  if (error != AL_NO_ERROR && g_DebugConsole) g_DebugConsole->Output("Error setting listener %s %d\n", what, error);
}

}  // namespace

void AudioListener::SetOrientation(float ax, float ay, float az, float ux, float uy, float uz) {
  atX = ax, atY = ay, atZ = az;
  upX = ux, upY = uy, upZ = uz;
}

// Sends position, velocity and orientation only; the gain reaches AL from Audio_SetMasterGain at
// the moment it is set. Without a current context there is nothing to send to.
void AudioListener::Apply() const {
  if (alcGetCurrentContext() == nullptr) return;
  alListener3f(AL_POSITION, x, y, z);
  ReportListenerError("position");
  alListener3f(AL_VELOCITY, vx, vy, vz);
  ReportListenerError("velocity");
  // AL takes the orientation as six floats, the facing vector first and the up vector after it.
  const float orientation[6] = {atX, atY, atZ, upX, upY, upZ};
  alListenerfv(AL_ORIENTATION, orientation);
  ReportListenerError("orientation");
}

void Audio_ListenerPosition(int32_t index, float x, float y, float z) {
  if (index == 0 && g_AudioListener) g_AudioListener->SetPosition(x, y, z);
}

// Only stores the velocity; AL hears of it at the next Apply.
void Audio_ListenerVelocity(int32_t index, float vx, float vy, float vz) {
  if (index != 0 || !g_AudioListener) return;
  g_AudioListener->vx = vx;
  g_AudioListener->vy = vy;
  g_AudioListener->vz = vz;
}

void Audio_ListenerOrientation(int32_t index, float ax, float ay, float az, float ux, float uy, float uz) {
  if (index == 0 && g_AudioListener) g_AudioListener->SetOrientation(ax, ay, az, ux, uy, uz);
}

void Audio_SetMasterGain(int32_t index, float gain) {
  if (!g_AudioEnabled || index != 0 || !g_AudioListener) return;
  // AL rejects a negative gain, so -0.5 is stored and sent as 0, which is silence.
  gain = std::max(gain, 0.0f);
  g_AudioListener->SetGain(gain);
  alListenerf(AL_GAIN, gain);
}

float Audio_GetMasterGain(int32_t index) {
  return index == 0 && g_AudioListener ? g_AudioListener->GetGain() : 0.0f;
}

// Each call makes a new map that nothing here destroys, so it belongs to the caller. A result of
// -1 means that no map was made.
int32_t Audio_ListenerGetData(int32_t index) {
  if (index != 0 || g_AudioListener == nullptr) return -1;
  const AudioListener& l = *g_AudioListener;
  const int32_t map = DS_MapCreateIndex(0);
  const std::pair<const char*, float> values[] = {
      {"x", l.x},           {"y", l.y},           {"z", l.z},           {"vx", l.vx},
      {"vy", l.vy},         {"vz", l.vz},         {"lookat_x", l.atX},  {"lookat_y", l.atY},
      {"lookat_z", l.atZ},  {"up_x", l.upX},      {"up_y", l.upY},      {"up_z", l.upZ}};
  for (const auto& [key, value] : values) DS_MapAddReal(map, key, value);
  return map;
}

int32_t Audio_GetListenerInfo(int32_t index) {
  if (index != 0 || g_AudioListener == nullptr) return -1;
  const int32_t map = DS_MapCreateIndex(0);
  DS_MapAddString(map, "name", "default");
  // The mask has the bit of this listener: index 0 gives 1, the same value that
  // g_AudioListenerMask starts with.
  DS_MapAddReal(map, "mask", 1 << index);
  DS_MapAddReal(map, "index", index);
  return map;
}

int32_t Audio_GetListenerCount() { return 1; }
uint32_t Audio_GetListenerMask() { return g_AudioListenerMask; }
void Audio_SetListenerMask(uint32_t mask) { g_AudioListenerMask = mask; }
