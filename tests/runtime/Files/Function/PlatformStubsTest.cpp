// The names of other application models: registered in order with their argument counts, each
// answering 0 with one log line per call.
#include <gtest/gtest.h>

#include <string>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/PlatformStubs.h"
#include "runtime/Platform/Console.h"

namespace {

class PlatformStubsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Function_FreeAll();
    Stubs_RegisterPlatformNames();
    saved = g_DebugConsole;
    g_DebugConsole = &log;
  }
  void TearDown() override {
    g_DebugConsole = saved;
    Function_FreeAll();
  }
  // Calls a registered name with `argc` number arguments.
  RValue Call(const char* name, int32_t argc) {
    int32_t id = -1;
    EXPECT_TRUE(Function_FindByName(name, &id)) << name;
    RValue args[8]{};
    for (int32_t i = 0; i < 8; ++i) RValue_FromReal(&args[i], i + 1);
    RValue result{};
    RValue_InitUndefined(&result);
    if (Function_IsBuiltin(id)) Function_Entry(id).handler(&result, nullptr, nullptr, argc, args);
    return result;
  }

  TErrStreamConsole log;
  tagIConsole* saved = nullptr;
};

TEST_F(PlatformStubsTest, EveryNameIsRegisteredInOrderOntoItsStub) {
  EXPECT_EQ(kWindows8StubCount, 33);
  EXPECT_EQ(kWindowsUWPStubCount, 20);
  ASSERT_EQ(Function_BuiltinCount(), kWindows8StubCount + kWindowsUWPStubCount);
  for (int32_t i = 0; i < Function_BuiltinCount(); ++i) {
    bool first = i < kWindows8StubCount;
    const PlatformStubName& expected =
        first ? kWindows8StubNames[i] : kWindowsUWPStubNames[i - kWindows8StubCount];
    const BuiltinFunctionEntry& entry = Function_Entry(i);
    EXPECT_STREQ(entry.name, expected.name);
    EXPECT_EQ(entry.argc, expected.argc) << expected.name;
    EXPECT_EQ(entry.handler, first ? Stub_Windows8 : Stub_WindowsUWP) << expected.name;
  }
  struct Spot {
    const char* name;
    int32_t argc;
  };
  for (Spot s : {Spot{"win8_livetile_tile_notification", 4}, Spot{"win8_secondarytile_pin", 8},
                 Spot{"uwp_appbar_add_element", 7}, Spot{"uwp_livetile_notification_end", 0}}) {
    int32_t id = -1;
    ASSERT_TRUE(Function_FindByName(s.name, &id)) << s.name;
    EXPECT_EQ(Function_Entry(id).argc, s.argc) << s.name;
  }
}

TEST_F(PlatformStubsTest, ACallAnswersZeroAndLogsOnce) {
  RValue r = Call("win8_device_touchscreen_available", 0);
  EXPECT_EQ(r.kind, KIND_NUMBER);
  EXPECT_EQ(r.real, 0.0);
  EXPECT_EQ(std::string(log.Text()), "Windows8 functionality not supported\n");

  r = Call("uwp_appbar_add_element", 7);
  EXPECT_EQ(r.kind, KIND_NUMBER);
  EXPECT_EQ(r.real, 0.0);
  EXPECT_EQ(std::string(log.Text()),
            "Windows8 functionality not supported\nWindows UWP functionality not supported\n");
}

}  // namespace
