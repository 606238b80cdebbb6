// The particle built-ins, registered as the group "Particle".
#pragma once

void Particle_RegisterFunctions();
