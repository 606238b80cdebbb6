/*
 * Exercises the audio buses from both sides: through the properties that scripts write and read,
 * and through direct calls on the bus and its manager. The fixture publishes a new manager in
 * g_AudioBusManager and replaces the emitter hook with one that records each call in Routes(), so
 * routing can be checked without real emitters. Script mistakes are read back from
 * audio_test::Errors(). Buses and effects are collected by hand, either inside a test or when the
 * fixture is destroyed. The last test covers the sample buffer alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AudioScriptTestSupport.h"
#include "runtime/Files/Code/NativeProperty.h"
#include "runtime/Files/Sound/Audio_Bus.h"
#include "runtime/Files/Sound/Effects/AudioEffectStruct.h"
#include "runtime/Files/Sound/Effects/GainEffect.h"

namespace {

// Emitters are opaque to the bus code: any distinct addresses do.
CEmitter* FakeEmitter(int n) {
  // Each byte lends its address to one emitter, so n must lie in 0 to 3 and the pointers may be
  // compared but not dereferenced.
  static char emitters[4];
  return reinterpret_cast<CEmitter*>(&emitters[n]);
}

// The list is static so that the hook, which captures nothing, can reach it. It therefore outlives
// a test, and the fixture clears it at the start of the next.
std::vector<std::pair<CEmitter*, AudioBus*>>& Routes() {
  static std::vector<std::pair<CEmitter*, AudioBus*>> routes;
  return routes;
}

class AudioBusTest : public audio_test::AudioScriptFixture {
 protected:
  AudioBusTest() {
    Routes().clear();
    g_AudioEmitterSetBus = [](CEmitter* emitter, AudioBus* bus) { Routes().emplace_back(emitter, bus); };
    manager = new AudioBusManager();
    g_AudioBusManager.store(manager);
  }
  ~AudioBusTest() override {
    // The bus pointers are gathered while the manager still exists, since its table is the way to
    // find them. The main bus has no entry in that table and is kept separately; entries of buses
    // already collected are null and are skipped.
    AudioBus* main = manager->GetMainBus();
    std::vector<AudioBus*> buses;
    for (int64_t i = 0; i < manager->BusSlotCount(); ++i) {
      if (manager->BusAt(i)) buses.push_back(manager->BusAt(i));
    }
    // Cleared before the delete, so the collecting below cannot reach the deleted manager through
    // the global.
    g_AudioBusManager.store(nullptr);
    delete manager;
    // The manager leaves its buses to the collector.
    Collect(main);
    for (AudioBus* bus : buses) Collect(bus);
    for (AudioEffectStruct* effect : effects) Collect(effect);
    g_AudioEmitterSetBus = nullptr;
  }
  AudioEffectStruct* Effect(int32_t type) {
    effects.push_back(AudioEffectStruct::Create(type, nullptr));
    return effects.back();
  }
  // Takes an effect off the fixture's list when a test collects it itself; otherwise the
  // destructor would collect it a second time. It returns the effect so that the call fits inside
  // Collect().
  AudioEffectStruct* Forget(AudioEffectStruct* effect) {
    std::erase(effects, effect);
    return effect;
  }
  // Goes through the script property rather than SetEffect, because the property is what reports
  // the messages under test.
  static void WriteEffect(AudioBus* bus, int32_t index, const RValue& value) {
    Write(bus, "effects", value, index);
  }

  AudioBusManager* manager = nullptr;
  std::vector<AudioEffectStruct*> effects;
};

TEST_F(AudioBusTest, EffectsAreWrittenByIndexWithExactMessagesForMistakes) {
  AudioBus* bus = manager->CreateBus();
  EXPECT_EQ(bus->objectKind, 24);
  EXPECT_STREQ(bus->className, "AudioBus");
  AudioEffectStruct* gain = Effect(2);
  WriteEffect(bus, 0, StructValue(gain));
  EXPECT_EQ(bus->Slot(0).effect, gain);
  EXPECT_NE(bus->Slot(0).instance, nullptr);

  RValue five{};
  five.flags = 0;
  RValue_FromReal(&five, 5);
  struct Case {
    int32_t index;
    const RValue* value;
    const char* message;
  } cases[] = {
      {8, &five, "Invalid index 8 for array of size 8."},
      {-1, &five, "Invalid index -1 for array of size 8."},
      {0, &five, "Elements in AudioBus.effects must be either an AudioEffect struct or undefined."},
      {ARRAY_NO_INDEX, &five, "Cannot overwrite AudioBus.effects - access elements by index."},
  };
  for (const Case& c : cases) {
    // Errors accumulate, so the list is emptied to show that this one write reports exactly one
    // message.
    audio_test::Errors().clear();
    WriteEffect(bus, c.index, *c.value);
    ASSERT_EQ(audio_test::Errors().size(), 1u) << c.message;
    EXPECT_EQ(audio_test::Errors()[0], c.message);
  }
  EXPECT_EQ(bus->Slot(0).effect, gain) << "a refused write leaves the slot";
  audio_test::Errors().clear();
  RValue outside = Read(bus, "effects", 9);
  ASSERT_EQ(audio_test::Errors().size(), 1u);
  EXPECT_EQ(audio_test::Errors()[0], "Invalid index 9 for array of size 8.");
  RValue_FreeIfRef(&outside);

  RValue undefined{};
  undefined.flags = 0;
  RValue_InitUndefined(&undefined);
  // Undefined is the accepted way to empty a slot, unlike the number 5 above, which is refused.
  WriteEffect(bus, 0, undefined);
  EXPECT_EQ(bus->Slot(0).effect, nullptr);
  EXPECT_EQ(gain->InstanceCount(), 0) << "the emptied slot's instance is deleted";
}

TEST_F(AudioBusTest, ReadingEffectsWholeGivesAFreshArray) {
  AudioBus* bus = manager->CreateBus();
  AudioEffectStruct* crusher = Effect(0);
  bus->SetEffect(3, crusher);
  RValue whole = Read(bus, "effects");
  ASSERT_EQ(RValue_Kind(&whole), uint32_t(KIND_ARRAY));
  ASSERT_EQ(whole.arr->Length(), 8);
  EXPECT_EQ(whole.arr->ElementAt(3)->obj, crusher);
  EXPECT_EQ(RValue_Kind(whole.arr->ElementAt(0)), uint32_t(KIND_UNDEFINED));
  RValue_FromReal(whole.arr->ElementAt(3), 1);  // the slot does not follow the copy
  EXPECT_EQ(bus->Slot(3).effect, crusher);
  RValue one = Read(bus, "effects", 3);
  EXPECT_EQ(one.obj, crusher);
  RValue_FreeIfRef(&whole);
}

TEST_F(AudioBusTest, BypassAndGainProperties) {
  AudioBus* bus = manager->CreateBus();
  // A negative gain is held at 0 and reports no failure to the caller.
  WriteReal(bus, "gain", -1);
  EXPECT_EQ(ReadReal(bus, "gain"), 0.0);
  WriteReal(bus, "gain", 0.25);
  EXPECT_EQ(ReadReal(bus, "gain"), 0.25) << "the target, even while the stage glides";
  // No samples have been processed yet, so the running gain is still 1 although the target is
  // already 0.25.
  EXPECT_EQ(bus->Gain().CurrentGain(), 1.0f);
  WriteReal(bus, "bypass", 0.7);
  EXPECT_TRUE(bus->IsBypassed());
  RValue bypass = Read(bus, "bypass");
  EXPECT_EQ(RValue_Kind(&bypass), uint32_t(KIND_BOOL));
}

TEST_F(AudioBusTest, OneStructInTwoSlotsHasTwoInstancesAndReplacingStartsAfresh) {
  AudioBus* bus = manager->CreateBus();
  AudioBus* other = manager->CreateBus();
  AudioEffectStruct* gain = Effect(2);
  bus->SetEffect(0, gain);
  other->SetEffect(5, gain);
  EXPECT_EQ(gain->InstanceCount(), 2);
  EXPECT_NE(bus->Slot(0).instance, other->Slot(5).instance);
  AudioEffect* before = bus->Slot(0).instance;
  bus->SetEffect(0, gain);
  EXPECT_EQ(gain->InstanceCount(), 2);
  // Only non-null is checked, because the new instance may be given the address of the deleted
  // one. The count staying at 2 shows that the old one was removed.
  EXPECT_NE(bus->Slot(0).instance, nullptr);
  (void)before;  // the old instance was deleted; the sanitizer build checks none is left behind
  bus->SetEffect(8, gain);  // beyond the chain: nothing
  EXPECT_EQ(gain->InstanceCount(), 2);
}

TEST_F(AudioBusTest, ACollectedStructLeavesEverySlotAndACollectedBusDropsItsInstances) {
  AudioBus* bus = manager->CreateBus();
  AudioBus* main = manager->GetMainBus();
  AudioEffectStruct* gain = Effect(2);
  bus->SetEffect(1, gain);
  main->SetEffect(2, gain);
  Collect(Forget(gain));
  EXPECT_EQ(bus->Slot(1).effect, nullptr);
  EXPECT_EQ(main->Slot(2).instance, nullptr);

  AudioEffectStruct* crusher = Effect(0);
  AudioBus* doomed = manager->CreateBus();
  doomed->SetEffect(0, crusher);
  doomed->SetEffect(1, crusher);
  EXPECT_EQ(crusher->InstanceCount(), 2);
  // Collecting the bus also empties its table entry, so the fixture's destructor does not collect
  // it again.
  Collect(doomed);
  EXPECT_EQ(crusher->InstanceCount(), 0) << "the bus's instances went with it";
}

TEST_F(AudioBusTest, FreedTableEntriesAreReusedAndTheirEmittersReturnToTheMainBus) {
  AudioBus* first = manager->CreateBus();
  AudioBus* second = manager->CreateBus();
  manager->SetEmitterBus(FakeEmitter(0), first);
  manager->SetEmitterBus(FakeEmitter(0), first);  // listed once
  EXPECT_EQ(first->Emitters().Count(), 1);
  manager->SetEmitterBus(FakeEmitter(1), first);
  manager->SetEmitterBus(FakeEmitter(1), second);
  EXPECT_EQ(first->Emitters().Count(), 1) << "rerouting leaves the old bus";
  // Forgets the routing done so far, so that what follows is only what collecting the bus causes.
  // Emitter 1 has moved to the second bus, which leaves emitter 0 as the single one to reroute.
  Routes().clear();
  Collect(first);
  ASSERT_EQ(Routes().size(), 1u);
  EXPECT_EQ(Routes()[0].first, FakeEmitter(0));
  EXPECT_EQ(Routes()[0].second, manager->GetMainBus());
  EXPECT_EQ(manager->BusAt(0), nullptr);
  // Two buses were made and entry 0 was freed, so the third bus takes entry 0 and the slot count
  // stays at 2.
  AudioBus* third = manager->CreateBus();
  EXPECT_EQ(manager->BusAt(0), third) << "the freed entry is reused";
  EXPECT_EQ(manager->BusSlotCount(), 2);
}

TEST_F(AudioBusTest, TheGraphRunsBusesWithEmittersAndAddsEverythingIntoTheOutput) {
  AudioBus* fed = manager->CreateBus();
  AudioBus* idle = manager->CreateBus();
  manager->SetEmitterBus(FakeEmitter(2), fed);
  AudioEffectStruct* half = Effect(2);
  WriteReal(half, "gain", 0.5);
  for (int i = 0; i < 2000; ++i) half->CreateInstance();  // not in slots: ignored by the graph
  idle->SetEffect(0, half);
  fed->Gain().SetTargetGain(1.0f);
  // Must come before the samples are written: a buffer ignores writes outside its shape, and
  // reshaping clears what it held.
  manager->PrepareBuffers(1, 2, 4);
  for (uint64_t f = 0; f < 4; ++f) {
    for (uint64_t c = 0; c < 2; ++c) {
      fed->GetBuffer().Set(c, f, 0.25f);
      idle->GetBuffer().Set(c, f, 0.5f);
    }
  }
  manager->GetMixBuffer().Resize(2, 4);
  // Expected per sample is 0.25 + 0.5 = 0.75. Had the idle bus run its effect at half gain, the
  // sum would be 0.25 + 0.25 = 0.5.
  manager->ProcessBuses(manager->GetMixBuffer().Data(), 2, 4);
  // The idle bus has no emitter: its half gain does not run, its samples still arrive.
  for (uint64_t f = 0; f < 4; ++f) EXPECT_FLOAT_EQ(manager->GetMixBuffer().Get(0, f), 0.75f) << f;
  EXPECT_EQ(manager->GetMixBuffer().Get(2, 0), 0.0f) << "outside the shape";
}

TEST(AudioBufferTest, ReshapingKeepsStorageThatFitsAndClearsIt) {
  AudioBuffer buffer;
  // A shape of zero is raised to one channel and one frame, so the buffer is not left empty.
  buffer.Resize(0, 0);
  EXPECT_EQ(buffer.Channels(), 1u);
  EXPECT_EQ(buffer.Frames(), 1u);
  buffer.Resize(2, 100);
  float* storage = buffer.Data();
  buffer.Set(1, 99, 3.0f);
  buffer.Set(2, 0, 9.0f);  // ignored
  EXPECT_EQ(buffer.Get(1, 99), 3.0f);
  // The 150 samples would fit into the 2 * 100 already held, but the frames of each channel count,
  // not the total, so new storage is needed.
  buffer.Resize(1, 150);
  EXPECT_NE(buffer.Data(), storage) << "more frames than held: new storage";
  storage = buffer.Data();
  buffer.Resize(1, 20);
  EXPECT_EQ(buffer.Data(), storage);
  EXPECT_EQ(buffer.Get(0, 19), 0.0f);
}

}  // namespace
