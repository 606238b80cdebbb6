// The OS services' hooks: the pause event of the frame, the window procedure's pause request,
// and the message boxes of the graphics layer and the variable table.
#pragma once

void OS_InstallHooks();
