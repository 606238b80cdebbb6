// Plugs the physics worlds into the rooms and the frame: worlds made, copied and deleted with
// their rooms, bodies made for physics objects' instances, the world's step in the motion step,
// and bodies destroyed at room end and when an instance is freed.
#pragma once

class CInstance;
struct CRoom;

void Physics_InstallHooks();
// An instance's body from its object's physics settings, when the object uses physics, the
// instance's sprite exists and the room has a world.
void Physics_CreateBodyFromObject(CInstance* instance, CRoom* room);
