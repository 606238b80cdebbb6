// Fixture for the asynchronous event list: runs delivery passes with a fake event raiser that
// records every delivered event with a copy of its async_load map (and of the map a
// "response_headers" entry names), taken while the maps still exist.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "runtime/Files/Function/BuiltinTestSupport.h"
#include "runtime/Files/IO/AsyncEventList.h"

namespace async_test {

using builtin_test::Entry;

using MapCopy = std::map<std::string, Entry>;

inline MapCopy CopyMap(int32_t id) {
  MapCopy copy;
  CDS_Map* map = DS_FindMap(id);
  if (!map) return copy;
  map->ForEachEntry([&](CDS_MapEntry* entry) {
    copy[value_test::TextOf(&entry->key)] = builtin_test::EntryOf(&entry->value);
  });
  return copy;
}

struct Delivered {
  int32_t number;
  int32_t mapId;
  MapCopy map;
  MapCopy headers;
};

class AsyncTest : public builtin_test::BuiltinTest {
 protected:
  void TearDown() override {
    AsyncList_Shutdown();
    BuiltinTest::TearDown();
  }

  static void Raise(int32_t number, void* user) {
    auto* test = static_cast<AsyncTest*>(user);
    Delivered event{number, g_AsyncLoad, CopyMap(g_AsyncLoad), {}};
    auto headers = event.map.find("response_headers");
    if (headers != event.map.end()) event.headers = CopyMap(int32_t(headers->second.number));
    test->delivered.push_back(event);
    if (test->onEvent) test->onEvent(event);
  }

  void Pass() { AsyncEvent_Deliver(Raise, this); }

  // Runs passes (every 5 ms) until `done` holds; false after the time-out.
  bool PassUntil(const std::function<bool()>& done,
                 std::chrono::seconds timeout = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
      Pass();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  // The final (non-progress) HTTP event of request `id`, or null.
  const Delivered* FinalOf(double id) const {
    for (const Delivered& event : delivered) {
      auto status = event.map.find("status");
      auto eventId = event.map.find("id");
      if (event.number == ASYNC_EVENT_HTTP && eventId != event.map.end() &&
          eventId->second.number == id &&
          (status == event.map.end() || status->second.number != 1)) {
        return &event;
      }
    }
    return nullptr;
  }
  bool HasFinal(double id) const { return FinalOf(id) != nullptr; }

  std::vector<Delivered> delivered;
  std::function<void(const Delivered&)> onEvent;
};

}  // namespace async_test
