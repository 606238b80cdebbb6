// The physics built-ins (physics_world_*, physics_fixture_*, forces, material and overlap): thin
// handlers over the current room's world, converting pixels to metres with its scale and degrees
// to radians. The joint and particle built-ins register after these.
#pragma once

void Physics_RegisterFunctions();
