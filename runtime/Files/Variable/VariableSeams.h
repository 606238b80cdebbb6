// What the built-in variables read of subsystems that are built later: the room table and room
// changes, layers, the physics world, the display, surfaces, fonts, audio and the event-data map.
// Each service is a hook (null: the subsystem is not there, and the variable answers as noted)
// or a plain setting that the owning subsystem takes over when it lands.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"

class CInstance;
struct CRoom;

struct VariableServices {
  // The room that runs (Run_CurrentRoomIndex). Null: -1.
  int32_t (*currentRoomIndex)() = nullptr;
  // The first and last room of the room order (Room_First, Room_Last). Null: -1.
  int32_t (*firstRoom)() = nullptr;
  int32_t (*lastRoom)() = nullptr;
  // Records a room change for the end of the frame (Command_RoomGoto). Null: the request is
  // written to the pending-room word unless the game is ending.
  void (*roomGoto)(int32_t room, int32_t transitionKind) = nullptr;
  // The layer of that id in the room (Layer_Find), and whether the runtime made it to hold the
  // instances of one depth. Null: rooms have no layers.
  void* (*findLayer)(CRoom* room, int32_t layerId) = nullptr;
  bool (*isDepthLayer)(const void* layer) = nullptr;
};
extern VariableServices g_VariableServices;

// Settings of other subsystems, with their start values, until those subsystems own them.
extern int32_t Display_AAMask;        // anti-aliasing levels the display supports (`display_aa`)
extern float Display_MeasuredFPS;     // frame rate measured for the last frame (`fps_real`)
extern int32_t Font_TexturePageSize;  // size of new glyph pages (`font_texture_page_size`)
extern int32_t Event_DataMap;         // event-data map of the running event, -1 outside one
// The main audio bus as a script value; undefined until the audio engine makes it.
extern RValue AudioBus_Main;

constexpr int32_t APP_SURFACE_NONE = static_cast<int32_t>(0xFEEEDEADu);
