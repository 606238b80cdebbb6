// Frees the instances that tests put in the running room, before the objects they belong to go.
#pragma once
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Room/Room.h"

namespace instance_test {

// Frees the instances of both room lists while their objects still exist.
inline void FreeRoomInstances() {
  CRoom* room = Run_CurrentRoom;
  if (room == nullptr) return;
  for (CInstance** first : {&room->activeFirst, &room->deactivatedFirst}) {
    while (CInstance* instance = *first) {
      room->RemoveInstance(instance);
      delete instance;
    }
  }
}

}  // namespace instance_test
