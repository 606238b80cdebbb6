// A world for the pointer-event and gesture tests: objects with compiled events in a running
// room (EventPassWorld), a window of the video driver without a display so that window points
// convert through recorded views, and the devices' frame state written directly. Every event
// that runs is recorded with a copy of the map `event_data` names at the time.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "host/window/HostWindow.h"
#include "runtime/Files/Code/ValueTestSupport.h"
#include "runtime/Files/Graphics/WindowViews.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/IO/InputState.h"
#include "runtime/Files/Run/EventPassTestWorld.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Shell/WindowHooks.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Files/Variable/VariableSeams.h"
#include "runtime/Win32/Window.h"

namespace pointer_test {

using MapCopy = std::map<std::string, double>;

inline std::vector<MapCopy>& EventMaps() {
  static std::vector<MapCopy> maps;
  return maps;
}

inline MapCopy CopyMap(int32_t id) {
  MapCopy copy;
  if (CDS_Map* map = DS_FindMap(id)) {
    map->ForEachEntry([&](CDS_MapEntry* e) { copy[value_test::TextOf(&e->key)] = RValue_AsReal(&e->value); });
  }
  return copy;
}

class PointerWorld : public pass_test::EventPassWorld {
 protected:
  static constexpr int32_t kWidth = 640, kHeight = 480;

  void SetUp() override {
    EventPassWorld::SetUp();
    EventMaps().clear();
    pass_test::OnEvent() = [](CInstance*, CInstance*) { EventMaps().push_back(CopyMap(Event_DataMap)); };
    g_GameWindow = GameWindowState{};
    g_Display = DisplayState{};
    g_WindowSettings = WindowSettings{};
    ASSERT_TRUE(host::VideoInit(host::VideoDriver::Dummy));
    Window_Create(kWidth, kHeight);
    ASSERT_NE(g_GameWindow.handle, nullptr);
    g_Display.windowWidth = kWidth;
    g_Display.windowHeight = kHeight;
    View_Reset();
    g_WindowScaleX = g_WindowScaleY = 1;
    g_WindowViewHooks.roomRunning = [] { return true; };
    g_WindowViewHooks.roomSize = [](int32_t* w, int32_t* h) {
      *w = kWidth;
      *h = kHeight;
    };
    g_WindowViewHooks.viewDrawsToScreen = [](int32_t) { return true; };
    g_WindowViewHooks.keepAspectRatio = [] { return false; };
    std::memset(&g_InputFrame, 0, sizeof g_InputFrame);
  }

  void TearDown() override {
    pass_test::OnEvent() = nullptr;
    EventMaps().clear();
    g_WindowViewHooks = WindowViewHooks{};
    View_Reset();
    LayoutGeneration2 = false;
    if (g_GameWindow.handle) Window_Destroy(g_GameWindow.handle);
    g_GameWindow = GameWindowState{};
    host::VideoQuit();
    std::memset(&g_InputFrame, 0, sizeof g_InputFrame);
    EventPassWorld::TearDown();
  }

  // Button 1 of a device held (or not) at a window position.
  static void Touch(int32_t device, int32_t x, int32_t y, bool down = true) {
    g_InputFrame.deviceX[device] = x;
    g_InputFrame.deviceY[device] = y;
    if (device == 0) {
      g_InputFrame.mouseX = x;
      g_InputFrame.mouseY = y;
    }
    g_InputFrame.buttonHeld[device][0] = down ? 1 : 0;
  }
  static void Lift(int32_t device) { g_InputFrame.buttonHeld[device][0] = 0; }

  // View 0 shows the room rectangle (viewX, viewY, w, h) in the whole window.
  static void ShowView(float viewX, float viewY, float w, float h) {
    View_Record(0, 0, 0, kWidth, kHeight, viewX, viewY, w, h, 0, 0, 0);
  }
};

}  // namespace pointer_test
