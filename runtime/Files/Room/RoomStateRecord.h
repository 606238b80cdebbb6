// The room state records of a game save: every room of the run-time room table (the running room
// and the stored persistent ones) with its settings, legacy backgrounds, views, legacy tiles,
// layers and instances, value by value (RoomStateRecordIO.h gives the value forms).
//
// A save holds, after the camera table record (version-2 data): the run-time table's slot
// count, the last instance id, the last tile id, then per slot 1 and a room record, or 0.
// A load refuses a damaged save (a value or count past the end of the buffer) with one message;
// the rooms read so far stay in the table, so nothing dangles.
// Main thread only.
#pragma once
#include <cstdint>

class CInstance;
class IBuffer;
struct CRoom;

// What the records need from the subsystems that own a room's layers and an instance's state.
// The defaults take the instances' own save record (CInstance::SaveState and LoadState) and, as
// long as rooms have no layers, no layer entries. A null entry means the subsystem is not there:
// no layer is written, and a saved layer, a saved instance, or an instance that needs writing
// cannot be handled (the save or load says so).
struct RoomStateHooks {
  // Writes the layer count and every layer record of the room, in list order.
  void (*saveLayers)(const CRoom* room, IBuffer* buffer) = nullptr;
  // Reads one layer record into the room; false when it is damaged.
  bool (*loadLayer)(CRoom* room, IBuffer* buffer) = nullptr;
  // An instance's state record; the load fills a new instance, which joins its object's lists
  // only when registering (the current room).
  void (*saveInstance)(CInstance* instance, IBuffer* buffer) = nullptr;
  bool (*loadInstance)(CInstance* instance, IBuffer* buffer, bool registerInstance) = nullptr;
};
extern RoomStateHooks g_RoomStateHooks;
RoomStateHooks RoomStateHooks_Defaults();

// Writes the room state record. A room with a physics world is reported ("ERROR: game_save
// unavailable for rooms using physics") and written all the same. False, with a console line,
// when the room has instances and no instance writer is installed.
bool Room_SaveState(const CRoom* room, IBuffer* buffer);
// Reads a room state record into a freshly constructed room; with registerInstances (the room is
// the current one) its instances also enter the instance-id map and their layers. False when the
// record is damaged.
bool Room_LoadState(CRoom* room, IBuffer* buffer, bool registerInstances);

// The run-time room table section: slot count, the two id counters and every slot.
bool Room_SaveRunTimeRooms(IBuffer* buffer);
// Destroys every run-time room, reads the id counters and the rooms back (only the slot of the
// current room index registers its instances) and makes that slot's room the current room.
// False when the section is damaged.
bool Room_LoadRunTimeRooms(IBuffer* buffer);
