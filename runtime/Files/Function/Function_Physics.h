// The physics built-ins (physics_world_*, physics_fixture_*, forces, material and overlap): thin
// handlers over the current room's world, converting pixels to metres with its scale and degrees
// to radians, then the joint built-ins and the particle built-ins, in that order.
#pragma once

void Physics_RegisterFunctions();
// The joint rows (Function_PhysicsJoints.cpp) and the particle rows
// (Function_PhysicsParticles.cpp), which Physics_RegisterFunctions registers after its own.
void Physics_RegisterJointFunctions();
void Physics_RegisterParticleFunctions();
