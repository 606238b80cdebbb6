// Every step of start-up and shutdown that another part carries out, in the order the runtime
// takes them. Startup.cpp fixes the order, the progress lines and the failure paths; this table
// says who does each step. The defaults (StartupSteps.cpp) name the parts that exist; a part
// that lands puts its routine into its entry there. A null entry is skipped (a query answers as
// noted), so tests can replace any step and follow the order.
#pragma once
#include <cstdint>

struct RunnerSteps {
  // --- Runner_Init ---
  void (*installErrorReport)();        // the memory manager's failure callback
  void (*registerSoundData)();         // the sound built-ins' static data table: the embedded images
  void (*startClock)();                // the high-resolution clock
  void (*buildCrcTable)();             // CRC-32 table
  void (*clearTouchPointers)();        // the window's 128-entry touch table
  void (*createMemoryManagerLock)();   // "MemoryManagerMutex"
  void (*takeTemporaryDirectory)();    // the save-area code's temporary directory
  void (*buildCircleTable)();          // the primitive drawing's circle table
  void (*displayHook)();               // GR_D3D_EmptyHook (also twice at shutdown)
  void (*resetWindowViews)();          // window view records and application-surface flags
  void (*setUpParticles)();            // the particle system
  void (*initRunGlobals)();            // Run_InitGlobals and the caption prefixes
  void (*createBuiltinVariables)();    // the built-in variable tables
  void (*resetPathTable)();
  void (*clearHighScores)();           // HighScore_Clear
  void (*clearRunPendingLists)();      // the run's two pending lists
  void (*createCameras)();             // the camera table and the camera built-ins
  void (*processMessages)();           // ProcessMessages

  // --- Runner_StartUp ---
  void (*markMainThread)();            // thread-local slot set to 1 for the main thread
  void (*createErrorForm)();
  void (*startJobSystem)();            // the job workers
  void (*startTextureLoader)();        // the texture load manager and "TextureLoadMutex"
  void (*createStringLock)();          // the string-release lock
  void (*loadGame)();                  // RunnerLoadGame: returns only with an image
  bool (*prePass)();                   // the FORM pre-pass; registers the built-ins
  void (*createWindow)();              // the game window at the header's size
  bool (*initGraphics)();              // Wad_InitGraphics; false: no device
  void (*initInput)();                 // IO_Init
  bool (*splashWanted)();              // "splash.png" readable; false when null
  bool (*linearFiltering)();           // the texture filtering in force; false when null
  void (*setInterpolationAll)(bool linear);
  void (*startFrame)();                // GR_D3D_StartFrame
  void (*clearToBlack)();              // Draw_Clear with opaque black
  void (*showSplashFrame)(int frame);  // frame 0..4; -1 releases the image
  void (*present)();                   // GR_D3D_Present
  void (*flushBatch)();                // VertexBuilder_Flush
  void (*createParticleTextures)();
  void (*startRemoteDebugger)();       // the debugger server, when "-debugserver" asks
  void (*resetInterpreter)();          // the interpreter's break state
  void (*seedRandom)();                // the C random generator from the clock
  bool (*loadGameData)();              // the chunk pass; false: the game did not load
  void (*initGlobalVariables)();       // Variable_Global_Init
  void (*runStart)();                  // Run_Start
  void (*postAudioStatus)();           // the audio system's status event
  // The skeletal-animation loader's error count and last error text.
  int32_t (*skeletonErrors)(const char** lastError);

  // --- PrepareGame ---
  void (*audioInit)();
  void (*gamePrepare)();               // Game_Prepare (the run)
  bool (*scriptPrepare)();             // true when null, as are the other preparations
  bool (*timelinePrepare)();
  bool (*objectPrepare)();
  void (*roomPrepare)();
  bool (*sequencePrepare)();
  void (*finishAudioStart)();
  void (*pushRenderState)();           // RenderStateManager::PushState
  void (*messageBox)(const char* text);  // topmost, captioned with the window caption

  // --- Runner_EndRun ---
  void (*endInput)();                  // closes input recording or playback
  void (*writeProfile)();

  // --- Runner_Shutdown ---
  void (*freeGestures)();
  void (*closeSockets)();
  void (*closeVideo)();                // closes a playing video and joins its thread
  void (*closeDebugServer)();          // Debug_StopServer
  void (*freeAnimationCurves)();
  void (*saveHighScores)();            // when the table changed
  void (*freeBuiltinFunctions)();
  void (*freeMotionGrids)();
  void (*freeRoomList)();
  void (*freeInstanceIdMap)();
  void (*freeRunInstances)();
  void (*freeObjects)();               // event lists, collision pairs and the object table
  void (*freeParticleSystems)();
  void (*freeSprites)();
  void (*freeVertexFormats)();
  void (*freeBackgroundsAndTextures)();
  void (*freeScripts)();
  void (*freeBuiltinVariables)();
  void (*freeFonts)();
  void (*freeTextDrawing)();
  void (*freeFileState)();
  void (*freeSequences)();
  void (*freeDataFile)();              // Wad_Free
  void (*endProfiler)();
  void (*stopAudio)();
  void (*releaseGraphics)();
  void (*destroyWindow)();             // destroys the game window and forgets it
  void (*freeBuffers)();
  void (*shutdownCollector)();         // GC_Shutdown
  void (*freeDataStructures)();
  void (*collectAll)();                // GC_CollectAll; skipped under -headless
  void (*resetCollectorContexts)();

  // --- Runner_SetReleaseMode: rebind the built-ins' handlers, checking or not ---
  void (*bindGridAccessors)(bool checked);  // ds_grid_get, ds_grid_set
  void (*bindVertexWriters)(bool checked);  // vertex_position ... vertex_submit, vertex_freeze

  // --- Around Runner_Init, Runner_EndRun and Runner_Shutdown ---
  // Called inside their catch with the escaped exception current: handles a script error
  // (KSLException_HandleUncaught) and rethrows anything else. Null rethrows everything.
  void (*handleUncaughtException)();
};

extern RunnerSteps g_RunnerSteps;
RunnerSteps RunnerSteps_Defaults();
