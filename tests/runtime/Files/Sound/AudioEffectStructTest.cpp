/*
 * Checks the script object that stands for an audio effect, from its creation to the DSP instances
 * made from it. A script value written to a named member is converted, bounded and stored as a
 * float parameter, then passed on to each instance that is still attached. Initial values come
 * from the members of another struct and take a slightly different way in. Objects made through
 * the fixture are collected when the test ends, and the output rate hook is cleared with them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AudioScriptTestSupport.h"
#include "runtime/Files/Code/Struct.h"
#include "runtime/Files/Sound/Effects/AudioEffectStruct.h"
#include "runtime/Files/Sound/Effects/AudioEffectStructClasses.h"
#include "runtime/Files/Sound/Effects/GainEffect.h"

namespace {

class AudioEffectStructTest : public audio_test::AudioScriptFixture {
 protected:
  // This body runs before the base fixture's destructor, so the objects are collected while the
  // script environment is still up.
  ~AudioEffectStructTest() override {
    for (KVObjectBase* object : made) Collect(object);
    g_AudioOutputSampleRate = nullptr;
  }
  // A refused type gives null, which is handed back but not recorded, so Collect doesn't get a
  // null from here. The fixture disposes of the object; a test must not delete it.
  AudioEffectStruct* Make(int32_t type, KVObjectBase* initial = nullptr) {
    AudioEffectStruct* effect = AudioEffectStruct::Create(type, initial);
    if (effect) made.push_back(effect);
    return effect;
  }
  KVObjectBase* Initial() {
    RValue value{};
    value.flags = 0;
    KVObjectBase* object = RValue_NewStruct(&value);
    // The struct has to exist first: RValue_NewStruct puts it into value, and this call then works
    // on it through value.
    Struct_InitPlainObject(&value);  // a script's struct literal
    made.push_back(object);
    return object;
  }
  std::vector<KVObjectBase*> made;
};

// Parameters are stored as floats, so the expected defaults are float literals widened to double.
// 0.8f reads back as about 0.80000001, which the double comparison would reject against a plain
// 0.8.
TEST_F(AudioEffectStructTest, EachTypeMakesItsClassWithDefaults) {
  struct Case {
    int32_t type;
    const char* className;
    const char* row;
    double defaultValue;
  } cases[] = {
      {0, "BitcrusherEffect", "mix", 0.8f},     {1, "DelayEffect", "time", 0.2f},
      {2, "GainEffect", "gain", 0.5},           {3, "HPF2Effect", "cutoff", 1500},
      {4, "LPF2Effect", "cutoff", 500},         {5, "Reverb1Effect", "size", 0.7f},
      {6, "TremoloEffect", "rate", 5},
  };
  for (const Case& c : cases) {
    AudioEffectStruct* effect = Make(c.type);
    ASSERT_NE(effect, nullptr) << c.type;
    EXPECT_EQ(effect->objectKind, 25);
    EXPECT_STREQ(effect->className, c.className);
    EXPECT_EQ(ReadReal(effect, "type"), c.type);
    EXPECT_DOUBLE_EQ(ReadReal(effect, c.row), c.defaultValue) << c.className;
    RValue bypass = Read(effect, "bypass");
    EXPECT_EQ(RValue_Kind(&bypass), uint32_t(KIND_BOOL));
    EXPECT_FALSE(RValue_ToBool(&bypass));
  }
  // Types run from 0 to 6, so these are the nearest values outside at either end.
  EXPECT_EQ(AudioEffectStruct::Create(7, nullptr), nullptr);
  EXPECT_EQ(AudioEffectStruct::Create(-1, nullptr), nullptr);
}

// Whole-number rows drop the fraction: factor 2.9 becomes 2 and shape 3.7 becomes 3. A gain has no
// upper bound of its own, but 1e39 doesn't fit a float and is stored as the largest finite one.
TEST_F(AudioEffectStructTest, WritesAreClampedAndWholeNumberRowsFloored) {
  struct Case {
    int32_t type;
    const char* row;
    double written;
    double stored;
  } cases[] = {
      {0, "factor", 2.9, 2},      {0, "factor", 0, 1},        {0, "resolution", 40, 16},
      {0, "mix", 1.5, 1},         {0, "gain", -2, 0},         {2, "gain", 1e39, 3.4028234663852886e38},
      {6, "shape", -1, 0},        {6, "shape", 3.7, 3},       {1, "time", 9, 5},
      {1, "feedback", 0.25, 0.25}, {5, "damp", -0.5, 0},      {6, "intensity", 2, 1},
      {3, "q", 0.5, 1},           {4, "cutoff", 30000, 20000}, {4, "cutoff", 5, 10},
  };
  for (const Case& c : cases) {
    AudioEffectStruct* effect = Make(c.type);
    WriteReal(effect, c.row, c.written);
    EXPECT_DOUBLE_EQ(ReadReal(effect, c.row), c.stored) << c.type << " " << c.row << " " << c.written;
  }
}

TEST_F(AudioEffectStructTest, ANonFiniteWriteKeepsTheOldValue) {
  AudioEffectStruct* effect = Make(0);
  // Infinity is not treated as a very large number: it would otherwise be clamped to the mix's
  // upper bound of 1. All three writes go to the same struct, so the default must outlast each of
  // them.
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()}) {
    WriteReal(effect, "mix", bad);
    EXPECT_FLOAT_EQ(float(ReadReal(effect, "mix")), 0.8f) << bad;
  }
}

TEST_F(AudioEffectStructTest, TheFilterCutoffIsBoundByHalfTheOutputRate) {
  for (int32_t rate : {48000, 44100, 32000}) {
    // A static local can be used in a lambda without a capture, which the conversion to a function
    // pointer needs.
    static int32_t s_rate;
    s_rate = rate;
    g_AudioOutputSampleRate = [] { return s_rate; };
    AudioEffectStruct* high = Make(3);
    WriteReal(high, "cutoff", 30000);
    EXPECT_EQ(ReadReal(high, "cutoff"), rate == 32000 ? 16000 : 20000) << rate;
  }
  // Half of 8000 is 4000. The default of 500 is below that and stays, while the written 6000 is
  // cut to 4000.
  g_AudioOutputSampleRate = [] { return 8000; };
  EXPECT_EQ(ReadReal(Make(4), "cutoff"), 500) << "construction applies the bound";
  AudioEffectStruct* high = Make(3);
  WriteReal(high, "cutoff", 6000);
  EXPECT_EQ(ReadReal(high, "cutoff"), 4000);
}

// Bypass takes two different ways in. An initial value is handled as a number, so 0.7 is floored
// to 0, while a write through the member is converted to a boolean first, so 0.7 is true and
// stored as 1.
TEST_F(AudioEffectStructTest, InitialValuesComeFromTheStructsMembers) {
  KVObjectBase* initial = Initial();
  initial->SetMemberReal("gain", 3.0, 7);
  initial->SetMemberReal("bypass", 0.7, 7);
  AudioEffectStruct* gain = Make(2, initial);
  EXPECT_EQ(ReadReal(gain, "gain"), 3.0);
  EXPECT_EQ(gain->Parameter(0), 0.0f) << "0.7 is converted, clamped and floored to 0";
  WriteReal(gain, "bypass", 0.7);
  EXPECT_EQ(gain->Parameter(0), 1.0f) << "a written 0.7 is true";

  // The child struct has no resolution of its own, so the value must be found on its prototype.
  // Parameter 3 of the bitcrusher is a whole-number row, which turns 4.5 into 4.
  KVObjectBase* inherited = Initial();
  KVObjectBase* parent = Initial();
  parent->SetMemberReal("resolution", 4.5, 7);
  inherited->prototype = parent;
  EXPECT_EQ(Make(0, inherited)->Parameter(3), 4.0f) << "a member of the prototype chain counts";
}

// The refused write is reported as a script error and the call returns normally, so the type can
// be checked afterwards.
TEST_F(AudioEffectStructTest, TypeIsReadOnly) {
  AudioEffectStruct* effect = Make(5);
  WriteReal(effect, "type", 2);
  EXPECT_EQ(effect->Type(), 5);
  EXPECT_EQ(ReadReal(effect, "type"), 5);
  EXPECT_FALSE(audio_test::Errors().empty());
}

TEST_F(AudioEffectStructTest, InstancesGetEveryWriteAndAreDeletedWithTheStruct) {
  AudioEffectStruct* effect = Make(2);
  // The cast is valid because type 2 makes a gain effect. The checks read the target gain, as the
  // gain in use only glides towards it while blocks are processed.
  auto* first = static_cast<GainEffect*>(effect->CreateInstance());
  auto* second = static_cast<GainEffect*>(effect->CreateInstance());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, first) << "each slot has an instance of its own";
  EXPECT_EQ(first->TargetGain(), 0.5f) << "made from the struct's values";
  WriteReal(effect, "gain", 2.0);
  EXPECT_EQ(first->TargetGain(), 2.0f);
  EXPECT_EQ(second->TargetGain(), 2.0f);
  WriteReal(effect, "bypass", 1);
  EXPECT_TRUE(second->IsBypassed());
  // Removal goes by address, so the second instance stays attached. The test doesn't look into the
  // first one after this point.
  effect->RemoveInstance(first);
  EXPECT_EQ(effect->InstanceCount(), 1);
  effect->RemoveInstance(first);  // no longer there: nothing
  EXPECT_EQ(effect->InstanceCount(), 1);
  // The struct deletes the second instance when it goes (the sanitizer build checks).
}

}  // namespace
