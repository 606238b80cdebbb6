// Buses: script-visible mixing stages. Every voice is mixed into one bus's buffer; each bus runs
// up to eight effects and its gain stage over it; every bus is added into the main bus, whose own
// chain and gain make the block that goes to the device. Two levels only.
//
// Invariants:
// - One recursive lock, the mixer lock "Audio Mixer Mutex", guards the manager's main bus and
//   table, every bus's slots and emitter list, and the list of live buses. It is taken before
//   the context lock "ALC", never after. It exists from static initialisation to program exit.
// - A slot's DSP instance belongs to its effect struct's instance list; the slot keeps the
//   struct alive through the bus's Mark. Destroying a bus drops its slots' instances from their
//   structs; destroying a struct empties every slot, on every live bus, that holds it.
// - Bus "bypass" and "gain" writes take no lock: single atomic values the audio thread reads.
#pragma once
#include <atomic>
#include <cstdint>

#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Sound/AudioBuffer.h"
#include "runtime/Files/Sound/Effects/GainEffect.h"
#include "runtime/Platform/PointerList.h"
#include "runtime/Platform/cArray.h"

class AudioEffect;
class AudioEffectStruct;
class CEmitter;

// Object kinds 24 and 25 of ObjectKind's "classes of other subsystems": buses and effect structs.
constexpr int32_t OBJECT_KIND_AUDIO_BUS = 24;
constexpr int32_t AUDIO_BUS_SLOT_COUNT = 8;

struct Mutex;
// The mixer lock.
Mutex* AudioBus_MixerLock();

struct AudioEffectSlot {
  AudioEffect* instance = nullptr;       // not owned: it is in the struct's instance list
  AudioEffectStruct* effect = nullptr;   // kept alive by the bus's Mark
};

class AudioBus : public KVObjectBase {
 public:
  // Registered with the collector, object kind 24, class "AudioBus".
  AudioBus();
  ~AudioBus() override;
  // The base marking, then every slot's effect struct.
  bool Mark(uint32_t* markBits, int32_t bitCount) override;
  void Free(bool keepSmallMap) override;
  void ThreadFree(bool keepSmallMap, GCDeferList* deferList) override;

  // Under the mixer lock: the slot's old instance is dropped, the struct (or none) goes in with
  // a fresh instance. A slot above 7 does nothing.
  void SetEffect(uint64_t slot, AudioEffectStruct* effect);
  // Empties the slots holding the struct; the caller holds the mixer lock.
  void ClearEffectReferences(AudioEffectStruct* effect);
  // The effects (when not bypassed) and the gain stage over the bus's buffer.
  void ProcessChain(uint64_t channels, uint64_t frames);

  AudioBuffer& GetBuffer() { return buffer_; }
  const AudioEffectSlot& Slot(int32_t index) const { return slots_[index]; }
  bool IsBypassed() const { return bypass_.load(std::memory_order_relaxed) != 0; }
  void SetBypassed(bool bypassed) { bypass_.store(bypassed ? 1 : 0, std::memory_order_relaxed); }
  GainEffect& Gain() { return gain_; }
  PointerList<CEmitter>& Emitters() { return emitters_; }

 private:
  friend class AudioBusLiveList;
  void DropSlot(AudioEffectSlot& slot);
  // A freed bus leaves the manager's table; its emitters go to the main bus.
  void LeaveManager();

  std::atomic<uint8_t> bypass_{0};
  GainEffect gain_;
  AudioEffectSlot slots_[AUDIO_BUS_SLOT_COUNT];
  AudioBuffer buffer_;
  PointerList<CEmitter> emitters_;
  AudioBus* liveNext_ = nullptr;  // the list of live buses, under the mixer lock
  AudioBus* livePrevious_ = nullptr;
};

// Routes an emitter's voices to a bus (the emitter records it and tells its sources); filled by
// the emitter code, null until it exists.
using AudioEmitterBusRouter = void (*)(CEmitter* emitter, AudioBus* bus);
extern AudioEmitterBusRouter g_AudioEmitterSetBus;

class AudioBusManager {
 public:
  // Creates the main bus and pins it in the object container.
  AudioBusManager();
  // Unpins the main bus, forgets every table bus (the collector frees them), frees the storage.
  ~AudioBusManager();

  AudioBus* CreateBus();
  AudioBus* GetMainBus();
  void SetEmitterBus(CEmitter* emitter, AudioBus* bus);
  void ResetEmitterBus(CEmitter* emitter);
  // A bus being freed leaves the table; its emitters go to the main bus. The caller holds the
  // mixer lock.
  void RemoveBus(AudioBus* bus);
  // Empties every slot holding the struct on the main bus and on every table bus.
  void ClearEffectReferences(AudioEffectStruct* effect);
  static void Lock();
  static void Unlock();
  // The mix buffer to (source channels, frames), the main and table buses' buffers to (output
  // channels, frames), all cleared. The caller holds the mixer lock.
  void PrepareBuffers(uint64_t sourceChannels, uint64_t outputChannels, uint64_t frames);
  AudioBuffer& GetMixBuffer() { return mixBuffer_; }
  // Runs the graph and adds the main bus into out. The caller holds the mixer lock.
  void ProcessBuses(float* out, uint64_t channels, uint64_t frames);
  void ProcessMainBus(AudioBus* main, float* out, uint64_t channels, uint64_t frames);

  int64_t BusSlotCount() const { return buses_.Length(); }
  AudioBus* BusAt(int64_t index) const { return buses_[index]; }

 private:
  AudioBus* main_ = nullptr;
  cArray<AudioBus*> buses_;
  AudioBuffer mixBuffer_;
};

// The one manager, published fully built (release) and read by the audio thread (acquire); null
// while none exists.
extern std::atomic<AudioBusManager*> g_AudioBusManager;
// Empties every slot, on every live bus (in a table or not), that holds the struct; takes the
// mixer lock.
void AudioBus_ForgetEffectStruct(AudioEffectStruct* effect);
