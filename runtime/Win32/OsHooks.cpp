// Connects the OS services (the video player's tick included) to the frame, the window procedure and the message-box seams.
#include "runtime/Win32/OsHooks.h"

#include "runtime/Files/Code/CodeVariableBuiltIn.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Dialog/Dialogs.h"
#include "runtime/Files/Function/VexoFunctions.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Run/RunFrameHooks.h"
#include "runtime/Files/Script/ErrorDialog.h"
#include "runtime/Files/Shell/WindowHooks.h"
#include "runtime/Files/Video/VideoPlayer.h"
#include "runtime/Platform/MessagePump.h"

void OS_InstallHooks() {
  g_RunFrameHooks.updatePauseEvent = OS_UpdatePauseEvent;
  g_RunFrameHooks.videoFrame = Video_Tick;
  g_WindowHooks.requestSystemPause = OS_RequestPause;
  g_GraphicsHooks.messageBox = Support_MessageBox;
  g_BuiltinVariableMessageBox = Support_MessageBox;
  g_ErrorDialogProcessMessages = ProcessMessages;  // the error dialog's wait keeps the window alive
}
