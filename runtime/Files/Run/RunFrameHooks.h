// What the frame and the room change call of subsystems that plug in later: layers and their
// effects, sequences, networking, particles, physics, video, audio groups, extensions, the room
// draw and the remote debugger. Each subsystem sets its entries when it starts; an entry left null
// is skipped (a query answers as noted), so the frame runs on its own.
#pragma once
#include <cstdint>

class CInstance;
class CPhysicsWorld;
struct CRoom;

struct RunFrameHooks {
  // --- Frame ---
  void (*updatePauseEvent)() = nullptr;  // OS_UpdatePauseEvent, after the input step
  void (*drawRoom)() = nullptr;          // DrawRoom: views onto the application surface
  void (*videoFrame)() = nullptr;        // the video player's frame, after the scroll

  // --- Update phase ---
  // CSequenceManager::BroadcastEvent(room, 3, number): 1 begin step, 0 step, 2 end step.
  void (*sequenceStepEvent)(CRoom* room, int32_t number) = nullptr;
  void (*sequenceUpdate)(CRoom* room) = nullptr;            // CSequenceManager::Update
  void (*sequenceBroadcastMessages)() = nullptr;            // raised, then the list emptied
  void (*networkProcessEvents)() = nullptr;                 // Network_ProcessEvents
  void (*stepLayerEffects)(CRoom* room) = nullptr;          // EffectsManager::StepLayerEffects
  // PhysicsWorldUpdate: the world's step in place of the instances' own motion.
  void (*physicsWorldUpdate)(CPhysicsWorld* world, int32_t frameRate, bool anyPath) = nullptr;
  void (*particleUpdateAll)() = nullptr;                    // ParticleSystem_UpdateAll
  void (*particleReplaceOnLayer)(int32_t system) = nullptr;  // a depth change of a system
  void (*audioGroupLoadStep)() = nullptr;                   // Audio_GroupLoadStep
  void (*pollAudioStreams)() = nullptr;                     // Audio_PollStreams, after each group
  // Version-2 depth change: the instance is placed again on the layer of its depth.
  void (*replaceInstanceByDepth)(CRoom* room, CInstance* instance) = nullptr;

  // --- Room change ---
  // EffectsManager::BroadcastHostEvent(room, "room_start" or "room_end").
  void (*effectsHostEvent)(CRoom* room, const char* event) = nullptr;
  void (*effectsInit)() = nullptr;
  void (*effectsReset)() = nullptr;
  void (*effectClear)() = nullptr;                  // Effect_Clear
  void (*particlesLeaveRoomLayers)() = nullptr;     // version-2 room end
  void (*particlesRestoreRoomLayers)() = nullptr;   // version-2 room start
  void (*buildLayerElements)(CRoom* room) = nullptr;
  void (*releaseLayerElements)(CRoom* room) = nullptr;
  void (*applyWindowSize)(CRoom* room) = nullptr;   // Room_ApplyWindowSize
  // The name of the layer a persistent instance leaves on, when it exists and was not made at run
  // time; null otherwise (the instance is then placed by depth in the next room).
  const char* (*carriedLayerName)(CRoom* room, CInstance* instance) = nullptr;
  // Layer_Create(room, depth, name); answers the layer or null.
  void* (*createLayer)(CRoom* room, float depth, const char* name) = nullptr;
  int32_t (*layerId)(const void* layer) = nullptr;  // -1 when null
  void (*removeLayerElementOf)(CRoom* room, int32_t instanceId) = nullptr;
  void (*destroyPhysicsBody)(CInstance* instance) = nullptr;  // at room end
  // Extension_Initialize / Extension_RunFinalFunctions; true when null.
  bool (*extensionsInitialize)() = nullptr;
  bool (*extensionsRunFinal)() = nullptr;
  void (*stopAllSounds)() = nullptr;     // Audio_StopAll
  void (*resetDrawState)() = nullptr;    // Draw_ResetState
  void (*postGamepadsDiscovered)() = nullptr;  // a "gamepad discovered" event per connected pad
  // The remote debugger: a status message (version-2 data), the stop state reset on restart, and
  // whether the game waits for it (false when null).
  void (*debuggerMessage)(int32_t kind, const char* text) = nullptr;
  void (*debuggerResetStopState)() = nullptr;
  bool (*debuggerWaiting)() = nullptr;
  void (*profilerSetup)() = nullptr;
  // A script error of the game's end (its room end events), called inside the handler; the end's
  // clean-up goes on when it returns. The program's own reports it and ends the process.
  void (*handleEndGameError)() = nullptr;
};
extern RunFrameHooks g_RunFrameHooks;
