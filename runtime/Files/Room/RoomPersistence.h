// Persistent instances carried from one room into the next. The room change fills the list while
// it leaves a room and empties it once the next room has taken the instances in; a room that is
// destroyed in between first takes the carried instances off itself, keeping them alive, and a
// room copy skips the record instances whose ids are carried.
//
// Invariant: an instance appears at most once; each entry owns its layer name copy (or null).
#pragma once
#include <cstdint>

class CInstance;
struct CRoom;

struct RoomCarriedInstance {
  CInstance* instance;
  char* layerName;  // the layer the instance was on, null when none
};

// Adds an instance with the name of its layer (copied); nothing when it is already carried.
void Room_CarryInstance(CInstance* instance, const char* layerName);
int32_t Room_CarriedCount();
const RoomCarriedInstance& Room_CarriedAt(int32_t index);
// True when a carried instance has that id.
bool Room_IsCarriedId(int32_t id);
// Forgets every entry (the instances are not touched).
void Room_ClearCarried();
// Takes every carried instance that is in the room off it, with its object link kept.
void Room_TakeCarriedInstancesOff(CRoom* room);
