// Placing sounds in space: emitters (script-made points whose voices follow them), the one
// listener, and the falloff model that decides how loudness falls with distance (the mixer
// applies it per source).
//
// Emitters live in a table whose index is their id; a freed emitter stays in its entry, inactive,
// until a later creation reuses it.
#pragma once
#include <cstdint>

#include "runtime/Platform/cArray.h"

class AudioBus;
class CNoise;

class CEmitter {
 public:
  CEmitter();
  // Leaves the bus that lists it.
  virtual ~CEmitter();
  // The defaults: at 0, inactive, falloff 100 / 100000 / 1, gain and pitch 1, the global
  // listener mask, no voices, routed to the main bus.
  void Reset();
  // Into the first entry that is empty or holds an inactive voice, else appended.
  void AddVoice(CNoise* voice);
  // Clears the voice's entry (the list keeps its length) and the voice's emitter.
  void RemoveVoice(CNoise* voice);
  // Records the bus and routes every voice's source to it (called by the bus manager).
  void SetBus(AudioBus* bus);

  float x = 0.0f, y = 0.0f, z = 0.0f;
  float vx = 0.0f, vy = 0.0f, vz = 0.0f;
  bool active = false;
  float falloffReference = 100.0f;
  float falloffMax = 100000.0f;
  float falloffFactor = 1.0f;
  float gain = 1.0f;
  float pitch = 1.0f;
  uint32_t listenerMask = 1;
  cArray<CNoise*> voices;
  AudioBus* bus = nullptr;
};

// The single listener (index 0, "default").
class AudioListener {
 public:
  void SetPosition(float px, float py, float pz) { x = px, y = py, z = pz; }
  void SetOrientation(float ax, float ay, float az, float ux, float uy, float uz);
  void SetGain(float value) { gain = value; }
  float GetGain() const { return gain; }
  // Position, velocity and orientation onto the AL layer (nothing without a current context).
  void Apply() const;

  float x = 0.0f, y = 0.0f, z = 0.0f;
  float vx = 0.0f, vy = 0.0f, vz = 0.0f;
  float atX = 0.0f, atY = 0.0f, atZ = -1.0f;
  float upX = 0.0f, upY = 0.0f, upZ = 1.0f;
  float gain = 1.0f;
};

extern cOwningArrayDelete<CEmitter*> g_AudioEmitters;
extern AudioListener* g_AudioListener;  // made by Audio_Init, deleted by Audio_Quit
extern uint32_t g_AudioListenerMask;    // the global listener mask, 1 at start
extern int32_t g_AudioFalloffModel;     // the script value 0..8, 0 at start

// The emitter of an index: null outside the table or for an empty entry.
CEmitter* Audio_FindEmitter(int32_t index);

int32_t Audio_CreateEmitter();
void Audio_FreeEmitter(int32_t index);
bool Audio_EmitterExists(int32_t index);
void Audio_EmitterPosition(int32_t index, float x, float y, float z);
void Audio_EmitterVelocity(int32_t index, float vx, float vy, float vz);
void Audio_EmitterFalloff(int32_t index, float reference, float max, float factor);
void Audio_EmitterGain(int32_t index, float gain);
void Audio_EmitterPitch(int32_t index, float pitch);
void Audio_EmitterSetListenerMask(int32_t index, uint32_t mask);
uint32_t Audio_EmitterGetListenerMask(int32_t index);
float Audio_EmitterGetGain(int32_t index);
float Audio_EmitterGetPitch(int32_t index);
// Position and velocity; 0 without an emitter.
void Audio_EmitterGetPosition(int32_t index, float* x, float* y, float* z);
void Audio_EmitterGetVelocity(int32_t index, float* vx, float* vy, float* vz);
void Audio_EmitterSetBus(int32_t index, AudioBus* bus);
AudioBus* Audio_EmitterGetBus(int32_t index);
// The indices of the active emitters whose bus is `bus`, in table order: their number, of which
// the first `capacity` are written.
int32_t Audio_BusGetEmitters(const AudioBus* bus, int32_t* indices, int32_t capacity);
// Non-empty entries, with the highest such index (-1 when none) and the table size.
int32_t AudioEmitter_Counts(int32_t* highestIndex, int32_t* allocatedSize);
// The bus router the bus manager calls: the emitter records the bus.
void Audio_RouteEmitterBus(CEmitter* emitter, AudioBus* bus);

void Audio_ListenerPosition(int32_t index, float x, float y, float z);
void Audio_ListenerVelocity(int32_t index, float vx, float vy, float vz);
void Audio_ListenerOrientation(int32_t index, float ax, float ay, float az, float ux, float uy, float uz);
void Audio_SetMasterGain(int32_t index, float gain);
float Audio_GetMasterGain(int32_t index);
// New maps of the listener's values ("x" .. "up_z") and of its name, mask and index; -1 for a
// listener other than 0.
int32_t Audio_ListenerGetData(int32_t index);
int32_t Audio_GetListenerInfo(int32_t index);
int32_t Audio_GetListenerCount();
uint32_t Audio_GetListenerMask();
void Audio_SetListenerMask(uint32_t mask);

// Stores the script value; 0..8 also set the AL layer's distance model.
void Audio_SetFalloffModel(int32_t model);
// The AL model of the stored value, or -1 (reported) for an unknown one.
int32_t Audio_GetFalloffModel();
