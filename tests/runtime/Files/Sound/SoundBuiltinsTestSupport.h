// The sound system of AudioEngineFixture with the audio and buffer built-ins registered, calls
// by name as compiled code makes them, captured script errors and debug console, and a
// delivery pass that records the asynchronous events with copies of their maps.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "AudioEngineTestSupport.h"
#include "runtime/Files/Buffer/BufferBuiltins.h"
#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/BuiltinCallTestSupport.h"
#include "runtime/Files/Code/ObjectContainer.h"
#include "runtime/Files/Code/RegistryTestSupport.h"
#include "runtime/Files/Code/ValueTestSupport.h"
#include "runtime/Files/Function/Function_Sound.h"
#include "runtime/Files/IO/AsyncEventList.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Platform/ConsoleTestSupport.h"
#include "runtime/Win32/CommandLine.h"

namespace sound_builtins_test {

using value_test::Value;

// Map entries are split by kind: strings land in texts, and other kinds go through RValue_ToReal
// into numbers. A test therefore has to look a key up in the map that fits its kind.
struct Event {
  int32_t number;
  std::map<std::string, double> numbers;
  std::map<std::string, std::string> texts;
  std::vector<uint8_t> bytes;  // the used bytes of the buffer the event carries, if any
};

// The constructor registers the built-ins, the Call helpers reach them by name, and Deliver turns
// what they queued into plain values that stay valid after the engine has let go of its maps and
// buffers.
class SoundBuiltinsFixture : public audio_test::AudioEngineFixture {
 protected:
  SoundBuiltinsFixture() {
    if (!g_GCObjectContainer) GCObjectContainer_Create();
    registry_test::ResetRuntimeNames();
    Function_Sound_Register();
    Buffer_RegisterBuiltins();
    // debug is a member of this fixture, so the global pointer has to be put back before the
    // fixture dies.
    savedDebug_ = g_DebugConsole;
    g_DebugConsole = &debug;
  }
  ~SoundBuiltinsFixture() override {
    // The subsystems shut down while debug is still installed, so a line they print goes to a live
    // console. The old console comes back only after them.
    Audio_Quit();
    AsyncList_Shutdown();
    Buffer_DeleteAll();
    DS_DestroyAll();
    g_DebugConsole = savedDebug_;
    // A test that switched audio off must not leave it off for the next one in the process.
    g_LaunchSettings.audioEnabled = true;
    registry_test::ResetRuntimeNames();
  }

  static Value Call(const char* name, std::initializer_list<Value> arguments = {}) {
    return call_test::CallByName(nullptr, nullptr, name, arguments);
  }
  static double CallNumber(const char* name, std::initializer_list<Value> arguments = {}) {
    const Value result = Call(name, arguments);
    return RValue_ToReal(&result.v);
  }
  static uint32_t CallKind(const char* name, std::initializer_list<Value> arguments = {}) {
    const Value result = Call(name, arguments);
    return RValue_Kind(&result.v);
  }
  static std::string CallText(const char* name, std::initializer_list<Value> arguments = {}) {
    const Value result = Call(name, arguments);
    return value_test::TextOf(&result.v);
  }

  // A fixed-size buffer of `bytes` bytes, all used.
  static int32_t FilledBuffer(int32_t bytes) {
    const int32_t index = Buffer_Create(bytes, 0, 1);
    // Deliver copies bytes up to UsedSize(), so this call decides how many bytes of the buffer a
    // test sees.
    Buffer_Get(index)->RaiseUsedSize(bytes);
    return index;
  }

  // One delivery pass; the events it delivered.
  std::vector<Event> Deliver() {
    std::vector<Event> events;
    // The callback captures nothing and gets the result vector through the user pointer.
    AsyncEvent_Deliver(
        [](int32_t number, void* user) {
          Event e{number, {}, {}, {}};
          // The map is found through g_AsyncLoad during the callback. Without one, the event is
          // still recorded, with its number alone.
          if (CDS_Map* map = DS_FindMap(g_AsyncLoad)) {
            map->ForEachEntry([&](CDS_MapEntry* entry) {
              const std::string key = value_test::TextOf(&entry->key);
              if (RValue_Kind(&entry->value) == KIND_STRING) {
                e.texts[key] = value_test::TextOf(&entry->value);
              } else {
                e.numbers[key] = RValue_ToReal(&entry->value);
              }
            });
          }
          // Only a non-string buffer_id is found here. A missing key, or an index with no buffer
          // behind it, leaves bytes empty.
          auto buffer = e.numbers.find("buffer_id");
          const IBuffer* carried = buffer != e.numbers.end() ? Buffer_Get(int32_t(buffer->second)) : nullptr;
          if (carried) e.bytes.assign(carried->Data(), carried->Data() + carried->UsedSize());
          static_cast<std::vector<Event>*>(user)->push_back(e);
        },
        &events);
    return events;
  }

  value_test::ErrorCapture errors;
  LineConsole debug;

 private:
  tagIConsole* savedDebug_ = nullptr;
};

}  // namespace sound_builtins_test
