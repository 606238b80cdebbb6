// The loader's links to program entry, the save area's path rules and the graphics device. The
// dialogs are still stand-ins: nothing is asked of the user.
#include "runtime/Files/Animation/SkeletonAnimation_Class.h"
#include "runtime/Files/Runner/DataFileSeams.h"

#include <cstdio>

#include "runtime/Files/Background/Background.h"
#include "runtime/Files/Dialog/Dialogs.h"
#include "runtime/Files/Font/Font_Main.h"
#include "runtime/Files/Graphics/DrawHooks.h"
#include "runtime/Files/Graphics/Surface.h"
#include "runtime/Files/Graphics_API/TexturePageDecoders.h"
#include "runtime/Files/Graphics_API/WinMetro/DebugOverlay.h"
#include "runtime/Files/Graphics_API/WinMetro/EmbeddedImages.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/ShaderM.h"
#include "runtime/Files/Graphics_API/WinMetro/StateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureGroup.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/IO/LoadSaveDirectories.h"
#include "runtime/Files/IO/LoadSavePaths.h"
#include "runtime/Files/Language/Language_Manager.h"
#include "runtime/Files/Physics/PhysicsHooks.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Shader/EffectsManager.h"
#include "runtime/Files/Shell/GameWindow.h"
#include "runtime/Files/Shell/ShellServices.h"
#include "runtime/Files/Sound/Audio_Main.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Files/Tags/TagManager.h"
#include "runtime/Files/TimeLine/SequenceManager.h"
#include "runtime/Files/Variable/VariableSeams.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

char* DataFileName = nullptr;
WadLaunchSettings g_WadLaunchSettings;

const char* WadSeam_ExecutablePath() { return Runner_GetExecutablePath(); }

void WadSeam_SetProgramDirectory(const char* dataFilePath) {
  LoadSave_SetWorkingDirectory(dataFilePath);
}

// The resolved path as a copy, or null when the rules refuse the name.
template <typename Resolve>
static char* ResolveCopy(Resolve resolve, const char* name) {
  char path[4096];
  if (resolve(path, int32_t(sizeof path), name) != 0 || path[0] == 0) return nullptr;
  return Wad_CopyText(path);
}

static bool FileExists(const char* path) {
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

char* WadSeam_ResolveReadPath(const char* name) {
  // The data file named on the command line (or found beside the executable) is opened as given;
  // other names go through the read rules. "Not there" sends the loader on to the save area.
  if (FileExists(name)) return Wad_CopyText(name);
  char* path = ResolveCopy(LoadSave_ResolveReadPath, name);
  if (path != nullptr && !FileExists(path)) {
    KV_FREE(path);
    path = nullptr;
  }
  return path;
}

char* WadSeam_ResolveWritePath(const char* name) {
  // Only a copy that really lies in the save area counts; otherwise the loader keeps the name it
  // was given, so its message names the file the user asked for.
  char* path = ResolveCopy(LoadSave_ResolveWritePath, name);
  if (path != nullptr && !FileExists(path)) {
    KV_FREE(path);
    path = nullptr;
  }
  return path;
}

char* WadSeam_AskForDataFile() { return OS_AskForDataFile(); }

void WadSeam_MessageBox(const char* text) { Support_MessageBox(text); }

bool WadSeam_StartGraphics(int32_t width, int32_t height, uint32_t flags) {
  // The state manager, device state and shader layers hook into the device before it starts.
  RenderStateManager_InstallHooks();
  StateManager_InstallHooks();
  ShaderM_InstallHooks();
  VertexBuilder_InstallHooks();
  DebugOverlay_InstallHooks();
  TexturePageDecoders_InstallHooks();
  // The texture table and the texture chunks' readers, before the chunk pass (the load manager
  // started with the job system).
  TextureTable_InstallHooks();
  Texture_InstallDataFileCreator();
  WadSeam_InstallChunkReaders();
  Draw_InstallHooks();
  Surface_InstallHooks();
  if (!GR_D3D_Init(g_GameWindow.handle, width, height, flags)) return false;
  Display_AAMask = int32_t(g_Display.msaaSupport);  // display_aa: the levels the device offers
  return true;
}

void WadSeam_InstallChunkReaders() {
  TextureGroup_InstallChunkReader();
  EmbeddedImage_InstallChunkReader();
  Physics_InstallHooks();  // before the rooms, which make their worlds as they load
  Sequence_InstallHooks();
  Skeleton_Install();
  Room_InstallChunkReader();
  Audio_Install();
  Font_InstallChunkReader();
  Background_InstallChunkReader();
  Tags_InstallChunkReader();
  Language_InstallChunkReader();
  EffectsManager::InstallHooks();
}

void WadSeam_CreateAssetTextures() {
  Sprite_RecreateTextures();
  Background_PrepareAll();
}
