// The frame of a rollback session: installed as the runtime's frame callback while a session
// exists. It polls the backend, captures the local input, simulates the frame through the
// backend, makes the player instances and draws, keeping the simulation's random generator
// apart from the one drawing uses and managed instances locked outside the simulation.
#pragma once

void Rollback_FrameStep(void* context);
// One simulated frame; true when it was counted and ended at the backend.
bool Rollback_AdvanceFrame();
void Rollback_CreatePlayerObjects();
void Rollback_CheckPersistentReferences();
// Other 77 on every instance: rollback_event_id 0 and a struct of the players and first_start.
void Rollback_RaiseGameStart(bool firstStart);
// A re-simulated frame did not match: reported as a runtime error, the game ends, exit non-zero.
void Rollback_ReportDesync(const char* text);
// The frame callback removed and the session state reset, as the reset of a frame step does.
void Rollback_ResetNow();
