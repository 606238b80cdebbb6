/*
 * Mixes the buses into the output block and tracks which emitters feed which bus. For each block
 * PrepareBuffers shapes and silences the buffers; ProcessBuses then runs each fed bus through its
 * effects and gain, adds it to the main bus, and adds the processed main bus to the output. One
 * mixer lock guards the effect slots, the emitter lists, the manager's table and the list of live
 * buses. It is taken again by a thread that already holds it, as when CreateBus constructs a bus,
 * so it must stay recursive.
 */
#include "runtime/Files/Sound/Audio_Bus.h"

#include "runtime/Files/Code/GCObjectSeam.h"
#include "runtime/Files/Code/ObjectContainer.h"
#include "runtime/Files/Sound/AudioBusClass.h"
#include "runtime/Files/Sound/Effects/AudioEffectStruct.h"
#include "runtime/Platform/Mutex.h"

std::atomic<AudioBusManager*> g_AudioBusManager{nullptr};
AudioEmitterBusRouter g_AudioEmitterSetBus = nullptr;

namespace {

// Made before start-up (static initialisation) and never destroyed: a run that ends at once on an
// uncaught error (std::exit, no shutdown steps) leaves the mixing thread running while the
// program's statics are torn down, and that thread takes this lock until the process ends.
struct MixerLockStorage {
  MixerLockStorage() { Mutex_Init(&mutex, "Audio Mixer Mutex"); }
  Mutex mutex;
};
MixerLockStorage& g_MixerLock = *new MixerLockStorage();

AudioBus* g_LiveBuses = nullptr;  // every bus that exists, under the mixer lock

void RouteEmitter(CEmitter* emitter, AudioBus* bus) {
  // Until a router is installed, only the buses' own emitter lists change.
  if (g_AudioEmitterSetBus) g_AudioEmitterSetBus(emitter, bus);
}

void AddInto(float* to, const float* from, uint64_t count) {
  // Sums without clamping, so the result may go beyond the range -1 to 1.
  for (uint64_t i = 0; i < count; ++i) to[i] += from[i];
}

}  // namespace

Mutex* AudioBus_MixerLock() { return &g_MixerLock.mutex; }

// The list of live buses; only AudioBus's constructor and destructor change it.
class AudioBusLiveList {
 public:
  static void Add(AudioBus* bus) {
    MutexLock lock(AudioBus_MixerLock());
    bus->liveNext_ = g_LiveBuses;
    if (g_LiveBuses) g_LiveBuses->livePrevious_ = bus;
    g_LiveBuses = bus;
  }
  // Takes no lock itself; the destructor that calls it holds the mixer lock.
  static void Remove(AudioBus* bus) {
    if (bus->livePrevious_) {
      bus->livePrevious_->liveNext_ = bus->liveNext_;
    } else if (g_LiveBuses == bus) {
      g_LiveBuses = bus->liveNext_;
    }
    if (bus->liveNext_) bus->liveNext_->livePrevious_ = bus->livePrevious_;
    bus->liveNext_ = bus->livePrevious_ = nullptr;
  }
  // Null asks for the head, so a walk both starts and ends with null.
  static AudioBus* Next(AudioBus* bus) { return bus ? bus->liveNext_ : g_LiveBuses; }
};

// --- AudioBus --------------------------------------------------------------------------------------

AudioBus::AudioBus() : KVObjectBase(0, KIND_UNSET) {
  objectKind = OBJECT_KIND_AUDIO_BUS;
  RegisterWithCollector();
  AudioBus_InitNativeClass(this);
  AudioBusLiveList::Add(this);
}

AudioBus::~AudioBus() {
  // Held for the whole destructor, so no block is mixed through a slot while its instance is being
  // removed.
  MutexLock lock(AudioBus_MixerLock());
  // The instances made for this bus's slots go with it.
  for (AudioEffectSlot& slot : slots_) DropSlot(slot);
  AudioBusLiveList::Remove(this);
}

void AudioBus::DropSlot(AudioEffectSlot& slot) {
  // An instance is given back to the effect that created it, so this must happen before the effect
  // pointer is cleared.
  if (slot.effect && slot.instance) slot.effect->RemoveInstance(slot.instance);
  slot.instance = nullptr;
  slot.effect = nullptr;
}

bool AudioBus::Mark(uint32_t* markBits, int32_t bitCount) {
  if (!KVObjectBase::Mark(markBits, bitCount)) return false;
  for (const AudioEffectSlot& slot : slots_) {
    // Queues the slot's effect for marking, so an effect that only a bus refers to is not
    // collected.
    if (slot.effect) QueueForMark(slot.effect, false);
  }
  return true;
}

void AudioBus::Free(bool keepSmallMap) {
  PreFree();
  FreeMembers(keepSmallMap, nullptr);
  // Comes before the delete, so the manager's table keeps no pointer to a freed bus and its
  // emitters move to the main bus.
  LeaveManager();
  delete this;
}

void AudioBus::ThreadFree(bool keepSmallMap, GCDeferList* deferList) {
  FreeMembers(keepSmallMap, deferList);
  LeaveManager();
  delete this;
}

void AudioBus::LeaveManager() {
  MutexLock lock(AudioBus_MixerLock());
  if (AudioBusManager* manager = g_AudioBusManager.load(std::memory_order_acquire)) {
    manager->RemoveBus(this);
  }
  // RemoveBus returns early for a bus outside its table, such as the main bus, and there may be no
  // manager at all; the list is emptied here in those cases.
  emitters_.Clear();
}

void AudioBus::SetEffect(uint64_t slotNumber, AudioEffectStruct* effect) {
  if (slotNumber >= AUDIO_BUS_SLOT_COUNT) return;
  MutexLock lock(AudioBus_MixerLock());
  AudioEffectSlot& slot = slots_[slotNumber];
  // The old instance goes even when the same effect is set again, so the slot then starts with a
  // fresh one.
  DropSlot(slot);
  slot.effect = effect;
  if (effect) {
    slot.instance = effect->CreateInstance();
    GC_WriteBarrier(this, effect);
  }
}

// Unlike DropSlot, this only forgets the pointers and does not call the effect. One effect may sit
// in several slots, so the search does not stop at the first. Callers hold the mixer lock.
void AudioBus::ClearEffectReferences(AudioEffectStruct* effect) {
  for (AudioEffectSlot& slot : slots_) {
    if (slot.effect == effect) {
      slot.instance = nullptr;
      slot.effect = nullptr;
    }
  }
}

// Works in place: each filled slot, from 0 to 7, gets the output of the one before it, and the
// gain comes last.
void AudioBus::ProcessChain(uint64_t channels, uint64_t frames) {
  float* samples = buffer_.Data();
  for (AudioEffectSlot& slot : slots_) {
    if (slot.instance) slot.instance->Process(samples, channels, frames);
  }
  gain_.Process(samples, channels, frames);
}

void AudioBus_ForgetEffectStruct(AudioEffectStruct* effect) {
  MutexLock lock(AudioBus_MixerLock());
  // Walks the live buses rather than the manager's table, so a bus the manager does not list is
  // covered too.
  for (AudioBus* bus = AudioBusLiveList::Next(nullptr); bus; bus = AudioBusLiveList::Next(bus)) {
    bus->ClearEffectReferences(effect);
  }
}

// --- AudioBusManager -------------------------------------------------------------------------------

AudioBusManager::AudioBusManager() {
  MutexLock lock(AudioBus_MixerLock());
  main_ = new AudioBus();
  // The main bus is not in buses_; the object container keeps it from being collected.
  GC_AddToObjectContainer(main_);
}

AudioBusManager::~AudioBusManager() {
  {
    MutexLock lock(AudioBus_MixerLock());
    if (main_) GC_RemoveFromObjectContainer(main_);
    main_ = nullptr;
    // Buses belong to the collector, so the entries are emptied first and DeleteAll finds none to
    // delete.
    for (int64_t i = 0; i < buses_.Length(); ++i) buses_[i] = nullptr;
  }
  mixBuffer_.Release();
  buses_.DeleteAll();
}

void AudioBusManager::Lock() { Mutex_Lock(AudioBus_MixerLock()); }
void AudioBusManager::Unlock() { Mutex_Unlock(AudioBus_MixerLock()); }

AudioBus* AudioBusManager::CreateBus() {
  MutexLock lock(AudioBus_MixerLock());
  auto* bus = new AudioBus();
  for (int64_t i = 0; i < buses_.Length(); ++i) {
    if (!buses_[i]) {
      buses_[i] = bus;
      return bus;
    }
  }
  buses_.Resize(buses_.Length() + 1);
  buses_[buses_.Length() - 1] = bus;
  return bus;
}

AudioBus* AudioBusManager::GetMainBus() {
  MutexLock lock(AudioBus_MixerLock());
  return main_;
}

void AudioBusManager::SetEmitterBus(CEmitter* emitter, AudioBus* bus) {
  MutexLock lock(AudioBus_MixerLock());
  // The emitter leaves whichever bus lists it: it is listed on one at most.
  for (AudioBus* live = AudioBusLiveList::Next(nullptr); live; live = AudioBusLiveList::Next(live)) {
    // The target bus is skipped and AddUnique follows, so setting the same bus again adds no
    // second entry.
    if (live != bus && live->Emitters().Remove(emitter)) break;
  }
  if (bus) bus->Emitters().AddUnique(emitter);
  RouteEmitter(emitter, bus);
}

void AudioBusManager::ResetEmitterBus(CEmitter* emitter) { SetEmitterBus(emitter, GetMainBus()); }

// Called by LeaveManager with the mixer lock held. The main bus is never found here, because it is
// kept outside the table.
void AudioBusManager::RemoveBus(AudioBus* bus) {
  bool found = false;
  for (int64_t i = 0; i < buses_.Length(); ++i) {
    if (buses_[i] == bus) {
      buses_[i] = nullptr;
      found = true;
      break;
    }
  }
  if (!found) return;
  PointerList<CEmitter>& emitters = bus->Emitters();
  for (int32_t i = 0; i < emitters.Count(); ++i) {
    CEmitter* emitter = emitters[i];
    // Emitters of a removed bus carry on through the main bus.
    if (main_) main_->Emitters().AddUnique(emitter);
    RouteEmitter(emitter, main_);
  }
  emitters.Clear();
}

void AudioBusManager::ClearEffectReferences(AudioEffectStruct* effect) {
  MutexLock lock(AudioBus_MixerLock());
  if (main_) main_->ClearEffectReferences(effect);
  for (int64_t i = 0; i < buses_.Length(); ++i) {
    if (buses_[i]) buses_[i]->ClearEffectReferences(effect);
  }
}

void AudioBusManager::PrepareBuffers(uint64_t sourceChannels, uint64_t outputChannels,
                                     uint64_t frames) {
  // Resize also zeroes the samples, so each block starts from silence.
  mixBuffer_.Resize(sourceChannels, frames);
  if (main_) main_->GetBuffer().Resize(outputChannels, frames);
  for (int64_t i = 0; i < buses_.Length(); ++i) {
    if (buses_[i]) buses_[i]->GetBuffer().Resize(outputChannels, frames);
  }
}

void AudioBusManager::ProcessBuses(float* out, uint64_t channels, uint64_t frames) {
  MutexLock lock(AudioBus_MixerLock());
  // Without a main bus shaped for this block, the output is left as it came.
  if (!main_ || main_->GetBuffer().Channels() * main_->GetBuffer().Frames() < channels * frames) {
    return;
  }
  float* mainSamples = main_->GetBuffer().Data();
  const uint64_t count = channels * frames;
  for (int64_t i = 0; i < buses_.Length(); ++i) {
    AudioBus* bus = buses_[i];
    // A bus made since the buffers were shaped has nothing for this block.
    if (!bus || bus->GetBuffer().Channels() * bus->GetBuffer().Frames() < count) continue;
    // A bus no emitter feeds keeps its effects' state untouched until one does.
    if (!bus->IsBypassed() && bus->Emitters().Count() > 0) bus->ProcessChain(channels, frames);
    // Bypass skips the effects and the gain but not the sound: the bus's samples are still added.
    AddInto(mainSamples, bus->GetBuffer().Data(), count);
  }
  ProcessMainBus(main_, out, channels, frames);
}

void AudioBusManager::ProcessMainBus(AudioBus* main, float* out, uint64_t channels, uint64_t frames) {
  // Runs after the other buses are summed in, so the main effects and gain act on the whole mix,
  // even when no emitter feeds the main bus directly.
  if (!main->IsBypassed()) main->ProcessChain(channels, frames);
  AddInto(out, main->GetBuffer().Data(), channels * frames);
}
