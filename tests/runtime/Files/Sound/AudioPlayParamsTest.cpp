// Play requests read from a struct's members, and the listener's maps and mask.
#include <gtest/gtest.h>

#include "AudioEngineTestSupport.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSTables.h"

namespace {

class AudioPlayParamsTest : public audio_test::AudioEngineFixture {};

double MapReal(int32_t map, const char* key) {
  RValue k{};
  k.flags = 0;
  RValue_SetString(&k, key);
  const CDS_MapEntry* entry = DS_FindMap(map)->Find(&k);
  RValue_FreeIfRef(&k);
  return entry ? RValue_ToReal(&entry->value) : -999.0;
}

TEST_F(AudioPlayParamsTest, AStructGivesTheRequestItsNumbersAndBooleansOnly) {
  StartEngine(4, 2);
  KVObjectBase* request = Struct_Create();
  request->SetMemberInt("sound", 1, 0);
  request->SetMemberReal("priority", 7.5, 0);
  request->SetMemberReal("loop", 2, 0);
  request->SetMemberString("gain", "loud", 0);  // another kind: the default stays
  request->SetMemberBool("pitch", 1, 0);
  request->SetMemberReal("listener_mask", 6, 0);
  KVObjectBase* at = Struct_Create();
  at->SetMemberReal("x", 3, 0);
  at->SetMemberReal("falloff_max", 40, 0);
  request->SetMemberObject("position", at, 0);
  AudioPlayParams p = AudioPlayParams::FromStruct(request);
  EXPECT_EQ(p.kind, 1);
  EXPECT_EQ(p.soundId, 1);
  EXPECT_EQ(p.sound, g_AudioSounds[1]);
  EXPECT_EQ(p.priority, 7.5f);
  EXPECT_TRUE(p.loop);
  EXPECT_EQ(p.gain, 1.0f);
  EXPECT_EQ(p.pitch, 1.0f);
  EXPECT_EQ(p.offset, -1.0f);
  EXPECT_EQ(p.listenerMask, 6u);
  EXPECT_EQ(p.x, 3.0f);
  EXPECT_EQ(p.falloffMax, 40.0f);
  EXPECT_EQ(p.falloffFactor, 1.0f);
  const int32_t id = Audio_PlaySound(p);
  ASSERT_NE(id, -1);
  EXPECT_EQ(Audio_SoundGetListenerMask(id), 6u);

  // An emitter wins over a position; its listener mask is not taken.
  const int32_t e = Audio_CreateEmitter();
  Audio_EmitterSetListenerMask(e, 4);
  request->SetMemberInt("emitter", e, 0);
  request->SetMemberInt("listener_mask", 1, 0);
  p = AudioPlayParams::FromStruct(request);
  EXPECT_EQ(p.kind, 2);
  EXPECT_EQ(p.emitter, Audio_FindEmitter(e));
  EXPECT_EQ(p.listenerMask, 1u);
  EXPECT_EQ(p.x, 0.0f);
  // No members at all: sound -1, which no request can play.
  p = AudioPlayParams::FromStruct(Struct_Create());
  EXPECT_EQ(p.soundId, -1);
  EXPECT_EQ(Audio_PlaySound(p), -1);
}

TEST_F(AudioPlayParamsTest, TheListenerHasIndexZeroAndMapsOfItsValues) {
  StartEngine(4, 1);
  Audio_ListenerPosition(0, 1, 2, 3);
  Audio_ListenerOrientation(0, 0, 0, 1, 0, 1, 0);
  Audio_ListenerPosition(1, 9, 9, 9);  // no such listener
  const int32_t data = Audio_ListenerGetData(0);
  ASSERT_GE(data, 0);
  EXPECT_EQ(DS_FindMap(data)->GetCount(), 12);
  EXPECT_EQ(MapReal(data, "y"), 2.0);
  EXPECT_EQ(MapReal(data, "lookat_z"), 1.0);
  EXPECT_EQ(MapReal(data, "up_y"), 1.0);
  EXPECT_EQ(Audio_ListenerGetData(1), -1);
  const int32_t info = Audio_GetListenerInfo(0);
  EXPECT_EQ(MapReal(info, "mask"), 1.0);
  EXPECT_EQ(MapReal(info, "index"), 0.0);
  EXPECT_EQ(Audio_GetListenerInfo(1), -1);
  EXPECT_EQ(Audio_GetListenerCount(), 1);
  // The global mask goes to emitters made after it.
  Audio_SetListenerMask(8);
  EXPECT_EQ(Audio_EmitterGetListenerMask(Audio_CreateEmitter()), 8u);
  EXPECT_EQ(Audio_GetListenerMask(), 8u);
  // The listener reaches the AL layer on the tick.
  Audio_Tick();
  EXPECT_EQ(context->listenerPosition[2], 3.0f);
  EXPECT_EQ(context->listenerAt[2], 1.0f);
}

}  // namespace
