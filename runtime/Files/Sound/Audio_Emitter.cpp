// Emitters, the listener and the falloff model.
#include "runtime/Files/Sound/Audio_Emitter.h"

#include <algorithm>

#include "runtime/Files/Sound/Audio_Bus.h"
#include "runtime/Files/Sound/Audio_Main.h"
#include "runtime/Files/Sound/KVOpenAL/AL.h"
#include "runtime/Platform/Console.h"

cOwningArrayDelete<CEmitter*> g_AudioEmitters;
int32_t g_AudioFalloffModel = 0;

namespace {

// When no entry can be reused the table grows by this many, so a table of 8 becomes 16: the new
// emitter takes index 8, and 9 to 15 stay null until a later creation fills them.
constexpr int32_t kEmitterTableGrowth = 8;

// Reading the error also clears it, so each report covers only the calls since the last read.
void ReportEmitterError() {
  const int32_t error = alGetError();
  if (error != AL_NO_ERROR && g_DebugConsole) g_DebugConsole->Output("Error updating audio emitter %d\n", error);
}

AudioBusManager* Manager() { return g_AudioBusManager.load(std::memory_order_acquire); }

// The emitter's voices that play with a source and no muted stop: f(voice).
template <typename F>
void ForLiveVoices(CEmitter* e, F f) {
  // The length is read again on each pass and null entries are skipped, so f may lead to
  // RemoveVoice: that clears an entry but leaves the length alone.
  for (int64_t j = 0; j < e->voices.Length(); ++j) {
    CNoise* v = e->voices[j];
    if (v && v->Live()) f(v);
  }
}

}  // namespace

// --- The emitter ----------------------------------------------------------------------------------

CEmitter::CEmitter() : listenerMask(g_AudioListenerMask) {
  // Without a manager the emitter simply keeps a null bus.
  if (AudioBusManager* manager = Manager()) manager->ResetEmitterBus(this);
}

CEmitter::~CEmitter() {
  // The bus lists emitters by pointer, so this one has to leave the list before its memory goes.
  if (AudioBusManager* manager = Manager()) manager->SetEmitterBus(this, nullptr);
}

void CEmitter::Reset() {
  x = y = z = 0.0f;
  vx = vy = vz = 0.0f;
  active = false;
  falloffReference = 100.0f;
  falloffMax = 100000.0f;
  falloffFactor = 1.0f;
  gain = 1.0f;
  pitch = 1.0f;
  listenerMask = g_AudioListenerMask;
  // The voices go before the bus is reset, because SetBus walks this list and would reroute
  // sources left over from the entry's previous use.
  voices.DeleteAll();
  if (AudioBusManager* manager = Manager()) manager->ResetEmitterBus(this);
}

// Only the list changes; voice->emitter is not set here. With entries (active, null, inactive) the
// new voice lands in entry 1. The list is not searched for the voice, so it must not be in it
// already.
void CEmitter::AddVoice(CNoise* voice) {
  for (int64_t j = 0; j < voices.Length(); ++j) {
    if (voices[j] == nullptr || !voices[j]->active) {
      voices[j] = voice;
      return;
    }
  }
  voices.Resize(voices.Length() + 1);
  voices[voices.Length() - 1] = voice;
}

// Clearing the entry instead of closing the gap keeps the other voices' positions. A voice that is
// not listed keeps its emitter.
void CEmitter::RemoveVoice(CNoise* voice) {
  for (int64_t j = 0; j < voices.Length(); ++j) {
    if (voices[j] == voice) {
      voices[j] = nullptr;
      voice->emitter = nullptr;
      return;
    }
  }
}

// This does not touch the buses' own emitter lists, so a change of bus has to go through the
// manager. Inactive voices are routed too; only empty entries are skipped.
void CEmitter::SetBus(AudioBus* to) {
  bus = to;
  for (int64_t j = 0; j < voices.Length(); ++j) {
    if (voices[j]) alSourceBus(voices[j]->Source(), to);
  }
}

// A free function with the signature of AudioEmitterBusRouter, as a member function cannot be
// stored in that pointer.
void Audio_RouteEmitterBus(CEmitter* emitter, AudioBus* bus) { emitter->SetBus(bus); }

// --- The emitter table ----------------------------------------------------------------------------

CEmitter* Audio_FindEmitter(int32_t index) {
  // A freed emitter is returned as well, so the setters still write to it; Audio_EmitterExists
  // tells it from an active one.
  return index >= 0 && index < g_AudioEmitters.Length() ? g_AudioEmitters[index] : nullptr;
}

int32_t Audio_CreateEmitter() {
  if (!g_AudioEnabled) return -1;
  const int64_t n = g_AudioEmitters.Length();
  for (int64_t i = 0; i < n; ++i) {
    // A new emitter starts inactive, so the test below takes it at once. The lowest free index
    // wins.
    if (g_AudioEmitters[i] == nullptr) g_AudioEmitters[i] = new CEmitter();
    CEmitter* e = g_AudioEmitters[i];
    if (!e->active) {
      // Reset clears the active flag, so the flag is set after it.
      e->Reset();
      e->active = true;
      return int32_t(i);
    }
  }
  g_AudioEmitters.Resize(n + kEmitterTableGrowth);
  CEmitter* e = new CEmitter();
  g_AudioEmitters[n] = e;
  e->Reset();
  e->active = true;
  return int32_t(n);
}

void Audio_FreeEmitter(int32_t index) {
  if (!g_AudioEnabled) return;
  CEmitter* e = Audio_FindEmitter(index);
  if (e == nullptr) return;
  // The voices are stopped first; the object then stays in the table with its old values until
  // Audio_CreateEmitter resets it.
  ForLiveVoices(e, [](CNoise* v) { Audio_StopSound(int32_t(v->voiceId)); });
  e->active = false;
  if (AudioBusManager* manager = Manager()) manager->ResetEmitterBus(e);
}

bool Audio_EmitterExists(int32_t index) {
  if (!g_AudioEnabled) return false;
  const CEmitter* e = Audio_FindEmitter(index);
  return e && e->active;
}

void Audio_EmitterPosition(int32_t index, float x, float y, float z) {
  if (CEmitter* e = Audio_FindEmitter(index)) {
    e->x = x;
    e->y = y;
    e->z = z;
  }
}

void Audio_EmitterVelocity(int32_t index, float vx, float vy, float vz) {
  if (CEmitter* e = Audio_FindEmitter(index)) {
    e->vx = vx;
    e->vy = vy;
    e->vz = vz;
  }
}

void Audio_EmitterFalloff(int32_t index, float reference, float max, float factor) {
  CEmitter* e = Audio_FindEmitter(index);
  if (e == nullptr) return;
  e->falloffReference = reference;
  e->falloffMax = max;
  e->falloffFactor = factor;
  for (int64_t j = 0; j < e->voices.Length(); ++j) {
    CNoise* v = e->voices[j];
    if (v == nullptr || !v->active) continue;
    const cAudio_Sound* sound = Audio_GetSound(int32_t(v->soundId));
    if (sound == nullptr) continue;
    // The preset 0 is neither playing nor paused, so a failed query counts as not playing.
    int32_t state = 0;
    alGetSourcei(v->Source(), AL_SOURCE_STATE, &state);
    // A streamed voice gets the new values whatever its source's state; any other voice must be
    // playing or paused. This is why ForLiveVoices is not used here.
    if (!sound->PlaysFromStream() && state != AL_PLAYING && state != AL_PAUSED) continue;
    alSourcef(v->Source(), AL_MAX_DISTANCE, max);
    alSourcef(v->Source(), AL_REFERENCE_DISTANCE, reference);
    alSourcef(v->Source(), AL_ROLLOFF_FACTOR, factor);
    ReportEmitterError();
  }
}

void Audio_EmitterGain(int32_t index, float gain) {
  if (!g_AudioEnabled) return;
  CEmitter* e = Audio_FindEmitter(index);
  if (e == nullptr) return;
  // The comparison also turns a NaN into 0.
  e->gain = gain > 0.0f ? gain : 0.0f;
  // The source gets the voice's complete gain from GetGain, not the bare argument.
  ForLiveVoices(e, [](CNoise* v) { alSourcef(v->Source(), AL_GAIN, v->GetGain()); });
}

void Audio_EmitterPitch(int32_t index, float pitch) {
  // A negative pitch is ignored and the old one stays, unlike a negative gain, which becomes 0.
  if (!g_AudioEnabled || pitch < 0.0f) return;
  CEmitter* e = Audio_FindEmitter(index);
  if (e == nullptr) return;
  e->pitch = pitch;
  ForLiveVoices(e, [](CNoise* v) { alSourcef(v->Source(), AL_PITCH, v->GetPitch()); });
}

void Audio_EmitterSetListenerMask(int32_t index, uint32_t mask) {
  CEmitter* e = Audio_FindEmitter(index);
  if (e == nullptr) return;
  e->listenerMask = mask;
  // The mask is held in three places, the emitter, the voice and the AL source, and they are
  // changed together.
  ForLiveVoices(e, [mask](CNoise* v) {
    v->listenerMask = mask;
    alSourceListenerMask(v->Source(), mask);
  });
}

uint32_t Audio_EmitterGetListenerMask(int32_t index) {
  const CEmitter* e = Audio_FindEmitter(index);
  return e ? e->listenerMask : 1;
}

float Audio_EmitterGetGain(int32_t index) {
  const CEmitter* e = Audio_FindEmitter(index);
  return e ? e->gain : 0.0f;
}

float Audio_EmitterGetPitch(int32_t index) {
  const CEmitter* e = Audio_FindEmitter(index);
  return e ? e->pitch : 1.0f;
}

void Audio_EmitterSetBus(int32_t index, AudioBus* bus) {
  CEmitter* e = Audio_FindEmitter(index);
  AudioBusManager* manager = Manager();
  // Going through the manager keeps the bus's emitter list and the emitter's own bus pointer in
  // step.
  if (e && manager) manager->SetEmitterBus(e, bus);
}

AudioBus* Audio_EmitterGetBus(int32_t index) {
  const CEmitter* e = Audio_FindEmitter(index);
  return e ? e->bus : nullptr;
}

void Audio_EmitterGetPosition(int32_t index, float* x, float* y, float* z) {
  const CEmitter* e = Audio_FindEmitter(index);
  *x = e ? e->x : 0.0f;
  *y = e ? e->y : 0.0f;
  *z = e ? e->z : 0.0f;
}

void Audio_EmitterGetVelocity(int32_t index, float* vx, float* vy, float* vz) {
  const CEmitter* e = Audio_FindEmitter(index);
  *vx = e ? e->vx : 0.0f;
  *vy = e ? e->vy : 0.0f;
  *vz = e ? e->vz : 0.0f;
}

int32_t Audio_BusGetEmitters(const AudioBus* bus, int32_t* indices, int32_t capacity) {
  int32_t count = 0;
  for (int64_t i = 0; i < g_AudioEmitters.Length(); ++i) {
    const CEmitter* e = g_AudioEmitters[i];
    if (e == nullptr || !e->active || e->bus != bus) continue;
    // Counting goes on past the capacity: with 5 matches and room for 3, three indices are written
    // and 5 is returned, so a capacity of 0 just asks for the number.
    if (count < capacity) indices[count] = int32_t(i);
    ++count;
  }
  return count;
}

// Freed emitters count too, since they keep their entries. After the first creation in an empty
// table the count is 1, the highest index 0 and the size 8.
int32_t AudioEmitter_Counts(int32_t* highestIndex, int32_t* allocatedSize) {
  int32_t count = 0;
  *highestIndex = -1;
  for (int64_t i = 0; i < g_AudioEmitters.Length(); ++i) {
    if (g_AudioEmitters[i] == nullptr) continue;
    ++count;
    *highestIndex = int32_t(i);
  }
  *allocatedSize = int32_t(g_AudioEmitters.Length());
  return count;
}

// --- Falloff --------------------------------------------------------------------------------------

namespace {

// Script values 0..8: none, then the AL models 0xD001..0xD008 in order.
int32_t ALModelOf(int32_t model) { return model == 0 ? AL_NONE : AL_INVERSE_DISTANCE + (model - 1); }

}  // namespace

void Audio_SetFalloffModel(int32_t model) {
  if (!g_AudioEnabled) return;
  // The value is stored before the range check: after a call with 9, Audio_GetFalloffModel returns
  // -1 while the AL layer keeps its previous model.
  g_AudioFalloffModel = model;
  if (model < 0 || model > 8) {
    if (g_DebugConsole) g_DebugConsole->Output("Attempting to set audio falloff to unknown model\n");
    return;
  }
  alDistanceModel(ALModelOf(model));
}

// The result is the AL constant, not the script value: a stored 3 comes back as 0xD003.
int32_t Audio_GetFalloffModel() {
  if (g_AudioFalloffModel < 0 || g_AudioFalloffModel > 8) {
    if (g_DebugConsole) g_DebugConsole->Output("Audio falloff is an unknown model\n");
    return -1;
  }
  return ALModelOf(g_AudioFalloffModel);
}
