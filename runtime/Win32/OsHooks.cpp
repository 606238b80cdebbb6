// Connects the OS services (the video player's tick included) to the frame, the window procedure and the message-box seams.
#include "runtime/Win32/OsHooks.h"

#include <cstdlib>
#include <string>

#include "host/window/HostWindow.h"
#include "runtime/Files/Code/CodeVariableBuiltIn.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/VexoFunctions.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Run/RunFrameHooks.h"
#include "runtime/Files/Script/ErrorDialog.h"
#include "runtime/Win32/Dialogs.h"
#include "runtime/Win32/MessagePump.h"
#include "runtime/Win32/VideoPlayer.h"
#include "runtime/Win32/WindowHooks.h"

void OS_InstallHooks() {
  g_RunFrameHooks.updatePauseEvent = OS_UpdatePauseEvent;
  g_RunFrameHooks.videoFrame = Video_Tick;
  g_WindowHooks.requestSystemPause = OS_RequestPause;
  g_GraphicsHooks.messageBox = Support_MessageBox;
  g_BuiltinVariableMessageBox = Support_MessageBox;
  g_ErrorDialogProcessMessages = ProcessMessages;  // the error dialog's wait keeps the window alive
}

bool OS_DisplayAvailable() {
  if (host::VideoHasDisplay()) return true;
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x != nullptr && *x) || (wayland != nullptr && *wayland);
}

char* OS_AskForDataFile() {
  if (!OS_DisplayAvailable()) return nullptr;
  std::string path;
  if (!Dialog_ChooseOpenFile("Game data|*.kvd", "data.kvd", "", "Choose the game data file", &path))
    return nullptr;
  return KVC_StrDup(path.c_str());
}
