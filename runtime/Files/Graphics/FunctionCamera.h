// The camera and view built-ins. They register during runtime initialisation, before every other
// module, and so take the lowest function ids.
#pragma once

// The camera built-ins, then the view getters and setters (Camera_RegisterFunctions calls
// View_RegisterFunctions last).
void Camera_RegisterFunctions();
void View_RegisterFunctions();
