// Registration of the rollback built-ins (the "Multiplayer" group of the start-up registration).
#pragma once

void Rollback_RegisterFunctions();
