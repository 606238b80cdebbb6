// Every property of the curve, channel, point and sequence tables refuses an index where it holds
// no array, with its own message, and changes nothing; a member registered without a setter
// refuses writes with "Unable to set property".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/NativeClass.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VariableAccess.h"
#include "runtime/Files/Code/VariableNameSeam.h"
#include "runtime/Files/TimeLine/AnimCurve.h"
#include "runtime/Files/TimeLine/Sequence.h"
#include "runtime/Files/TimeLine/SequenceManager.h"

namespace {

// Reads and writes members of the sequence classes by name through the general variable functions
// and compares the errors they report. The fixture installs a handler that appends each message to
// one shared list; its lambda captures nothing, so the list is a static reached through this
// function. An indexed access clears the list first and returns what was added, which ties each
// message to a single access. One test walks a table of built-in properties and then checks the
// fields, the other uses a small class defined here whose member has no setter.
std::vector<std::string>& Errors() {
  static std::vector<std::string> errors;
  return errors;
}

constexpr const char* kNotArray = "trying to index a property which is not an array";

// A sequence-family object whose one member has a getter only, the way the read-only track and
// instance members are registered.
RValue* GetLocked(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  // The getter's 7 differs from the 1 that the tests write, so a read tells which of the two it
  // reached.
  RValue_FromReal(result, 7);
  return result;
}
// The null in the last place is the missing setter that the second test relies on.
constexpr NativeAccessorEntry kReadOnly[] = {{"locked", GetLocked, nullptr}};
NativeClassHolder g_ReadOnlyPrototype;

struct ReadOnlyObject : CSequenceBaseClass {
  // The last argument is the number of entries in kReadOnly and has to grow with the table. The
  // prototype lives in the global holder, outside any one object.
  ReadOnlyObject() { InitNativeClass(&g_ReadOnlyPrototype.prototype, "ReadOnly", "ReadOnlyPrototype", kReadOnly, 1); }
};

class SequencePropertyTableTest : public ::testing::Test {
 protected:
  SequencePropertyTableTest() {
    Errors().clear();
    Error_SetHandler([](const char* text) { Errors().push_back(text); });
  }
  ~SequencePropertyTableTest() override {
    // The objects are freed while the handler is still installed, so an error reported during the
    // clean-up goes to the list as well.
    CSequenceManager::FreeAll();
    Error_SetHandler(nullptr);
  }
  // The written value 1 differs from the numeric properties checked at the end, which hold 0, 3,
  // 16 or 30, so a write that got through would show there.
  static RValue One() {
    RValue v{};
    v.flags = 0;
    RValue_FromReal(&v, 1);
    return v;
  }
  // The message(s) one indexed read or write reported.
  static std::vector<std::string> Indexed(KVObjectBase* object, const char* name, bool write) {
    Errors().clear();
    const int32_t slot = Variable_GetSlotForName(name);
    RValue value = One();
    if (write) {
      Variable_SetOnObject(object, slot, 0, &value);
    } else {
      Variable_GetOnObject(object, slot, 0, &value, false, false);
      // A read can leave a counted value such as a string or an object in the result, and that
      // reference has to be released. The written value is a plain real and needs no release.
      RValue_FreeIfRef(&value);
    }
    // The list is returned by value, so the next call's clear does not touch a result already
    // handed out.
    return Errors();
  }
};

TEST_F(SequencePropertyTableTest, IndexedAccessToANonArrayReportsAndChangesNothing) {
  CAnimCurve* curve = CSequenceManager::CreateAnimCurve();
  CAnimCurveChannel* channel = new CAnimCurveChannel();
  CCurvePoint* point = new CCurvePoint();
  channel->SetPoints(&point, 1);
  curve->SetChannels(&channel, 1);
  CSequence* sequence = CSequenceManager::CreateSequence();
  // With 3 in place, a stray write of 1 to volume cannot pass for the old value.
  sequence->volume = 3;

  struct Case {
    KVObjectBase* object;
    const char* name;
    bool write;
    const char* message;
  };
  // channels, points and tracks have only write rows, since no error is expected here for reading
  // them with an index. The two keyframe members refuse both ways, but with a different message
  // for each.
  const Case cases[] = {
      {curve, "name", false, kNotArray},
      {curve, "name", true, kNotArray},
      {curve, "channels", true, "Can't currently set an individual element of the channels property"},
      {channel, "name", false, kNotArray},
      {channel, "name", true, kNotArray},
      {channel, "type", false, kNotArray},
      {channel, "type", true, kNotArray},
      {channel, "iterations", false, kNotArray},
      {channel, "iterations", true, kNotArray},
      {channel, "points", true, "Can't currently set an individual element of the points property"},
      {point, "posx", false, kNotArray},
      {point, "posx", true, kNotArray},
      {point, "value", false, kNotArray},
      {point, "value", true, kNotArray},
      {sequence, "name", false, kNotArray},
      {sequence, "name", true, kNotArray},
      {sequence, "loopmode", false, kNotArray},
      {sequence, "loopmode", true, kNotArray},
      {sequence, "playbackSpeed", false, kNotArray},
      {sequence, "playbackSpeed", true, kNotArray},
      {sequence, "playbackSpeedType", false, kNotArray},
      {sequence, "playbackSpeedType", true, kNotArray},
      {sequence, "length", false, kNotArray},
      {sequence, "length", true, kNotArray},
      {sequence, "xorigin", false, kNotArray},
      {sequence, "xorigin", true, kNotArray},
      {sequence, "yorigin", false, kNotArray},
      {sequence, "yorigin", true, kNotArray},
      {sequence, "volume", false, kNotArray},
      {sequence, "volume", true, kNotArray},
      {sequence, "messageEventKeyframes", false, kNotArray},
      {sequence, "messageEventKeyframes", true, "Can't currently set an individual element of the keyframes property"},
      {sequence, "momentKeyframes", false, kNotArray},
      {sequence, "momentKeyframes", true, "Can't currently set an individual element of the keyframes property"},
      {sequence, "tracks", true, "Can't currently set an individual element of the tracks property"},
  };
  for (const Case& c : cases) {
    // Comparing whole lists demands exactly one message: silence fails, and so does a second
    // report of the same access.
    EXPECT_EQ(Indexed(c.object, c.name, c.write), std::vector<std::string>{c.message})
        << c.name << (c.write ? " written" : " read") << " with an index";
  }

  // These checks come after all the rows, so they cover every refused write at once. The names,
  // the speed 30 and the iterations 16 are what the new objects started with.
  EXPECT_EQ(curve->name, nullptr);
  EXPECT_EQ(curve->channelCount, 1);
  EXPECT_EQ(channel->name, nullptr);
  EXPECT_EQ(channel->type, 0);
  EXPECT_EQ(channel->iterations, 16);
  EXPECT_EQ(channel->pointCount, 1);
  EXPECT_EQ(point->posx, 0);
  EXPECT_EQ(point->value, 0);
  EXPECT_EQ(sequence->name, nullptr);
  EXPECT_EQ(sequence->loopmode, 0);
  EXPECT_EQ(sequence->playbackSpeed, 30);
  EXPECT_EQ(sequence->playbackSpeedType, 0);
  EXPECT_EQ(sequence->length, 0);
  EXPECT_EQ(sequence->xorigin, 0);
  EXPECT_EQ(sequence->yorigin, 0);
  EXPECT_EQ(sequence->volume, 3);
}

TEST_F(SequencePropertyTableTest, AMemberWithoutASetterRefusesWritesAndKeepsItsValue) {
  ReadOnlyObject* object = new ReadOnlyObject();
  const int32_t slot = Variable_GetSlotForName("locked");
  RValue value = One();
  // Without an index the write gets past the array check and arrives at the missing setter, which
  // has its own message.
  Variable_SetOnObject(object, slot, ARRAY_NO_INDEX, &value);
  EXPECT_EQ(Errors(), std::vector<std::string>{"Unable to set property"});

  RValue read{};
  read.flags = 0;
  // The result starts undefined, so the 7 read below can only come from the getter.
  RValue_InitUndefined(&read);
  Variable_GetOnObject(object, slot, ARRAY_NO_INDEX, &read, false, false);
  // Had the refused write stored an own member on the object instead, this read would give 1.
  EXPECT_EQ(RValue_ToReal(&read), 7) << "no own member shadows the refused property";
  EXPECT_EQ(object->prototype, g_ReadOnlyPrototype.prototype);
}

}  // namespace
