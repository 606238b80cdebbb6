// Who does each start-up and shutdown step. A part that lands puts its routine into its entry
// here; the entries left null belong to parts that do not exist yet.
#include "runtime/StartupSteps.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "host/HostHeap.h"
#include "runtime/Files/Animation/SkeletonAnimation_Class.h"
#include "runtime/Files/Background/Background.h"
#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/Buffer_Vertex.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CodeVariableBuiltIn.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/GC.h"
#include "runtime/Files/Code/GCContextStack.h"
#include "runtime/Files/Code/ScriptException.h"
#include "runtime/Files/Code/VM_Exec.h"
#include "runtime/Files/Code/VariableAccess.h"
#include "runtime/Files/Debug/DebugLink.h"
#include "runtime/Files/Debug/Profiler.h"
#include "runtime/Files/Extension/ExtensionBinding.h"
#include "runtime/Files/Font/Font_Main.h"
#include "runtime/Files/Function/EmbeddedImageTable.h"
#include "runtime/Files/Function/FunctionDataStructures.h"
#include "runtime/Files/Function/Function_Sound.h"
#include "runtime/Files/Function/ParticleShapeTextures.h"
#include "runtime/Files/Graphics/Camera.h"
#include "runtime/Files/Graphics/DrawShapes.h"
#include "runtime/Files/Graphics/Graphics_Text.h"
#include "runtime/Files/Graphics/Graphics_Window.h"
#include "runtime/Files/Graphics/WindowViews.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureHandle.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureLoadManager.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexFormat.h"
#include "runtime/Files/IO/FileHandles.h"
#include "runtime/Files/IO/Gesture.h"
#include "runtime/Files/IO/InputState.h"
#include "runtime/Files/IO/LoadSave.h"
#include "runtime/Files/IO/LoadSaveFOpen.h"
#include "runtime/Files/Motion/Motion_Grid.h"
#include "runtime/Files/Networking/NetworkTable.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "runtime/Files/Object/ObjectStartup.h"
#include "runtime/Files/Option/Options.h"
#include "runtime/Files/Particle/Particle.h"
#include "runtime/Files/Path/Path_Main.h"
#include "runtime/Files/Physics/PhysicsFixture_Class.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Run/RunPendingChanges.h"
#include "runtime/Files/Run/RunScore.h"
#include "runtime/Files/Run/Run_Main.h"
#include "runtime/Files/Runner/DataFile.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Runner/DataFileSeams.h"
#include "runtime/Files/Script/ScriptChunk.h"
#include "runtime/Files/Script/ScriptError.h"
#include "runtime/Files/Shader/Shader_Main.h"
#include "runtime/Files/Shell/ShellServices.h"
#include "runtime/Files/Shell/WindowHooks.h"
#include "runtime/Files/Sound/Audio_Main.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Files/TimeLine/SequenceLoad.h"
#include "runtime/Files/TimeLine/SequenceManager.h"
#include "runtime/Files/TimeLine/TimeLine_Main.h"
#include "runtime/Files/Variable/Variable_BuiltIn.h"
#include "runtime/Files/Video/VideoPlayer.h"
#include "runtime/Platform/Checksum.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/JobManager.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/MessagePump.h"
#include "runtime/Platform/Thread.h"
#include "runtime/Platform/Timing.h"
#include "runtime/Win32/CommandLine.h"
#include "runtime/Win32/OsHooks.h"
#include "runtime/Win32/Splash.h"
#include "runtime/Win32/Window.h"

namespace {

// Out of memory: raised as a runtime error where the caller can take one, else logged.
void ReportOutOfMemory(const char* text, bool raise) {
  if (raise) {
    Error_ReportText(text);
  } else if (g_ReleaseConsole) {
    g_ReleaseConsole->Output("%s", text);
  }
}
// Every runtime error from here on goes to the script error handler; "-headless" shows no dialog.
void InstallErrorReport() {
  MemoryManager_SetOutOfMemoryHandler(ReportOutOfMemory);
  ScriptError_Install();
  g_ErrorState.headless = g_LaunchSettings.headless;
  g_ErrorState.displayErrors = g_LaunchSettings.showErrorsInDialog;
}

// A load step that raises a script error has failed to load: the error is shown as an uncaught
// one would be, and start-up ends with "Failed to load the game". No event runs while the file
// loads, so the error is shown as the load error it is, without an event's header.
template <bool (*Load)()>
bool LoadShowingRaisedErrors() {
  ErrorContextScope loading(ERROR_EVENT_LOAD, 0, -1);
  try {
    return Load();
  } catch (const KVKSLException& exception) {
    KSLException_ReportUncaught(exception);
    return false;
  }
}

void TakeTemporaryDirectory() { Support_InitTempDirectory(); }

void ClearTouchPointers() { std::memset(g_GameWindow.touch, 0, sizeof g_GameWindow.touch); }

// The job pool lives for the process: a restart keeps the workers it has.
void StartJobSystem() {
  if (g_pJobManager) return;
  g_pJobManager = new JobManager();
  g_pJobManager->Init();
  g_pJobManager->StartThreads();
}

bool PrePass() {
  bool read = Wad_PrePass(DataFileImage, DataFileSize);
  // Version-2 data writes its console lines with plain line feeds.
  g_ConsoleSettings.lineEndingMode = LayoutGeneration2;
  return read;
}

// Files the window code reads (the splash) go through the read rules.
bool ReadBundleFile(const char* name, uint8_t** bytes, size_t* size) {
  int32_t length = 0;
  uint8_t* block = LoadSave_ReadFile(name, &length);
  if (block == nullptr) return false;
  *bytes = block;
  *size = size_t(length);
  return true;
}

// The window takes the header's size, flags and names; its built-in operations and the file
// reads are connected before it opens.
void CreateGameWindow() {
  WindowSettings& w = g_WindowSettings;
  w.headerFlags = WindowFlags;
  w.windowWidth = WindowWidth;
  w.windowHeight = WindowHeight;
  w.displayName = g_WadHeader.displayName;
  w.saveFolderName = g_WadHeader.gameName;
  w.dataFileName = DataFileName;
  ResetBundleDirectory();  // the folder of this run's data file
  Window_InstallOperations();
  g_WindowHooks.readFile = ReadBundleFile;
  g_WindowHooks.fileReadable = LoadSave_FileExists;
  Window_Create(WindowWidth, WindowHeight);
}

// The chunk pass reads the options; those the window procedure follows reach it here. The
// game's shaders are its last programs made before the run: the compiler's tables go with them.
bool LoadGameDataAndApplyOptions() {
  const bool loaded = LoadGameData();
  // The compiler's tables, freed amid the data's blocks, leave the resident set.
  if (GR_D3D_ProgramsMade()) host::ReturnFreeHeapPages();
  if (!loaded) return false;
  g_WindowSettings.showCursor = g_Options.ShowCursor;
  g_WindowSettings.altEnterFullscreen = g_Options.AltEnterFullscreen;
  return true;
}

void PushRenderState() { g_RenderStateManager.PushState(); }

bool LinearFiltering() { return g_Display.linearFiltering; }
void SetInterpolationAll(bool linear) {
  if (g_GraphicsHooks.setInterpolationAll) g_GraphicsHooks.setInterpolationAll(linear);
}
void StartFrame() { GR_D3D_StartFrame(); }
void ClearToBlack() { GR_D3D_Clear(0xFF000000u, 1.0f, 0, 1); }
void Present() { GR_D3D_Present(true); }
void SeedRandom() { std::srand(unsigned(std::time(nullptr))); }

// The run's globals, and the extensions' run start and end that Run_Start and the game end ask.
void InitRunGlobals() {
  Run_InitGlobals();
  Extension_InstallHooks();
  OS_InstallHooks();
}

// The header's names live in the data file's tables; the window forgets them with the file.
void FreeDataFile() {
  // Shader records and registered page entries point into the file.
  Shader_FreeAll();
  TextureHandle_Clear();
  // Timeline names point into the file; paths go with the rest of the loaded game.
  TimeLine_Free();
  Path_FreeAll();
  Wad_Free();
  g_WindowSettings.displayName = nullptr;
  g_WindowSettings.saveFolderName = "";
}

void DestroyWindow() {
  if (!g_GameWindow.handle) return;
  Window_Destroy(g_GameWindow.handle);
  g_GameWindow.handle = nullptr;
  g_Display.window = nullptr;  // the display code reads that the window is gone
}

// The backgrounds let go of their textures before the texture table goes; off-screen frames
// that were never drawn are not drawn now.
void FreeBackgroundsAndTextures() {
  GR_D3D_DropUnseenFrames();
  Background_Shutdown();
  Texture_FreeAll();
}

void FreeFonts() {
  Font_FreeAll();
  Font_DoneFreeTypeLibrary();
}

// The motion grids and the physics fixture templates outlive rooms; both go at program end.
void FreeMotionGridsAndFixtures() {
  Grid_FreeAll();
  CPhysicsFixture::DeleteAll();
}

void FreeVertexData() {
  VertexBuffer_DeleteAll();
  VertexFormat_FreeAll();
}

// The last step of the shutdown: the collector's thread does not outlive the run (the next load
// starts it again).
void ResetCollectorContexts() {
  g_GCContextStack.count = 0;
  // The next load (a "-game" restart) starts from fresh generation records.
  GC_Reset();
  GC_StopThread();
}

}  // namespace

RunnerSteps RunnerSteps_Defaults() {
  RunnerSteps s{};
  // Runner_Init
  s.installErrorReport = InstallErrorReport;
  s.registerSoundData = EmbeddedImage_UseProgramTable;
  s.startClock = Timing_Init;
  s.buildCrcTable = CRC32_InitTable;
  s.clearTouchPointers = ClearTouchPointers;
  s.createMemoryManagerLock = MemoryManager_Init;
  s.takeTemporaryDirectory = TakeTemporaryDirectory;
  s.displayHook = GR_D3D_EmptyHook;
  s.setUpParticles = Particle_Reset;
  s.initRunGlobals = InitRunGlobals;
  s.resetWindowViews = View_Reset;
  s.createBuiltinVariables = Variable_BuiltIn_Init;
  s.resetPathTable = Path_Init;
  s.clearHighScores = HighScore_Clear;
  s.clearRunPendingLists = Run_ClearChangeQueues;
  s.buildCircleTable = Draw_ResetCirclePrecision;
  s.createCameras = Camera_Init;
  s.processMessages = ProcessMessages;
  // Runner_StartUp
  s.markMainThread = Thread_InitMainThread;
  s.startJobSystem = StartJobSystem;
  s.startTextureLoader = TextureLoadManager_Install;
  s.loadGame = RunnerLoadGame;
  s.prePass = LoadShowingRaisedErrors<PrePass>;
  s.createWindow = CreateGameWindow;
  s.initGraphics = Wad_InitGraphics;
  s.initInput = IO_Init;
  s.splashWanted = Splash_IsWanted;
  s.linearFiltering = LinearFiltering;
  s.setInterpolationAll = SetInterpolationAll;
  s.startFrame = StartFrame;
  s.clearToBlack = ClearToBlack;
  s.showSplashFrame = Splash_ShowFrame;
  s.present = Present;
  s.flushBatch = GR_FlushBatch;
  s.createParticleTextures = Particle_CreateShapeTextures;
  s.seedRandom = SeedRandom;
  s.loadGameData = LoadShowingRaisedErrors<LoadGameDataAndApplyOptions>;
  s.initGlobalVariables = Variable_InitGlobalFlags;
  s.runStart = Run_Start;
  s.startRemoteDebugger = Debug_StartUpRemoteInterface;
  s.resetInterpreter = VM_StartUp;
  s.postAudioStatus = Audio_PostSystemStatus;
  s.skeletonErrors = Skeleton_ErrorCount;
  // PrepareGame
  s.audioInit = Audio_Init;
  s.finishAudioStart = Audio_PrepareSounds;
  s.gamePrepare = Run_Prepare;
  s.scriptPrepare = Script_Prepare;
  s.timelinePrepare = TimeLine_Prepare;
  s.objectPrepare = Object_Prepare;
  s.sequencePrepare = Sequence_BindEventFunctions;
  s.pushRenderState = PushRenderState;
  s.messageBox = Graphics_MessageBox;
  // Runner_EndRun
  s.endInput = IO_End;
  s.writeProfile = Profiler::DumpAtExit;
  // Runner_Shutdown
  s.freeGestures = Gesture_Shutdown;
  s.closeSockets = Network_FreeAll;
  s.closeVideo = Video_Shutdown;
  s.closeDebugServer = Debug_StopServer;
  s.freeAnimationCurves = CSequenceManager::FreeAnimCurves;
  s.freeBuiltinFunctions = Function_FreeAll;
  s.freeMotionGrids = FreeMotionGridsAndFixtures;
  s.freeRoomList = Room_FreeAll;
  s.freeInstanceIdMap = Instance_ClearIdMap;
  s.freeRunInstances = Run_FreePersistentCarry;
  s.freeObjects = ObjectStartup_Free;
  s.freeParticleSystems = Particle_Shutdown;
  s.freeSprites = Sprite_Shutdown;
  s.freeBackgroundsAndTextures = FreeBackgroundsAndTextures;
  s.freeScripts = Script_Free;
  s.freeBuiltinVariables = Variable_ClearBuiltIns;
  s.freeFonts = FreeFonts;
  s.freeTextDrawing = Text_Shutdown;
  s.freeFileState = File_Shutdown;
  s.freeVertexFormats = FreeVertexData;
  s.freeSequences = CSequenceManager::FreeSequencesAndInstances;
  s.freeDataFile = FreeDataFile;
  s.saveHighScores = HighScore_Save;
  s.endProfiler = Profiler::Shutdown;
  s.stopAudio = Audio_Quit;
  s.releaseGraphics = GR_D3D_Release;
  s.destroyWindow = DestroyWindow;
  s.freeBuffers = Buffer_DeleteAll;
  s.shutdownCollector = GC_Shutdown;
  s.freeDataStructures = DS_DestroyAll;
  s.collectAll = GC_CollectAll;
  s.resetCollectorContexts = ResetCollectorContexts;
  // Runner_SetReleaseMode
  s.bindGridAccessors = DS_BindGridAccessors;
  s.bindVertexWriters = VertexBuffer_BindHandlers;
  // Around the guarded phases
  s.handleUncaughtException = ScriptError_HandleEscaped;
  return s;
}

RunnerSteps g_RunnerSteps = RunnerSteps_Defaults();
