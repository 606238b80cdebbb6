// The OS services' hooks: the pause event of the frame, the window procedure's pause request,
// and the message boxes of the graphics layer and the variable table.
#pragma once

void OS_InstallHooks();
// True when a display is there to show a dialog on (the video system's, or the environment's
// before it opens).
bool OS_DisplayAvailable();
// The data file the user chooses when a display exists (a memory-manager copy), else null.
char* OS_AskForDataFile();
