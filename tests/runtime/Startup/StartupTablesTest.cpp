// The program as it starts is whole: every entry of the start-up and shutdown tables, of program
// entry's steps, of the frame tick's and the frame's hooks and of the other hook tables is filled
// once the real start-up has run, unless a subsystem that is not built yet owns it. Those are
// named below; an entry that lands must leave the list (a filled entry still listed fails too).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "runtime/Files/Graphics/WindowViews.h"
#include "runtime/Files/IO/InputSeams.h"
#include "runtime/Files/Run/EventPasses.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Run/RunFrameHooks.h"
#include "runtime/Files/Script/ErrorDialog.h"
#include "runtime/Files/Shell/WindowHooks.h"
#include "runtime/StartupSteps.h"
#include "runtime/Win32/ProgramEntry.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/TestFolder.h"
#include "tools/kvdpack/KvdData.h"

namespace fs = std::filesystem;

namespace {

// One member of a function-pointer table, reduced to what the check needs. The table functions
// below turn a table into a list of these, and Judge then compares the list with kNotBuiltYet
// without knowing the table's type.
struct Entry {
  // Points at the string literal the preprocessor makes from the member's name, so it needs no
  // owner and stays valid for the whole run.
  const char* name;
  // Taken when the list is built: a hook filled or cleared afterwards does not change it, so a
  // list has to be built at the moment it is meant to describe.
  bool set;
};

// Every member of a table, by name: the count check makes a new member fail to compile until it
// is listed here.
#define KV_ENTRY(table, member) Entry{#member, (table).member != nullptr}
// Compares the table's size with the number of entries times the size of one function pointer.
// With 8-byte pointers, the seven entries of InputHooks must match a table of 56 bytes. This holds
// only while a table consists purely of function pointers, and it compares counts, not names, so
// list each member exactly once. The entries argument must be the array itself, since sizeof on a
// pointer would give the wrong count. The macro also contains the function's return statement, so
// it comes last in the body.
#define KV_CHECKED_ENTRIES(Type, entries)                                                   \
  static_assert(sizeof(Type) == sizeof(entries) / sizeof(Entry) * sizeof(void (*)()),       \
                #Type " has unlisted members");                                             \
  return std::vector<Entry>(std::begin(entries), std::end(entries))

// Entries left null because the subsystem that fills them is not built yet (or, where noted, the
// step has nothing to do in this program).
const std::set<std::string> kNotBuiltYet = {
    // Start-up and shutdown.
    "RunnerSteps.createErrorForm",  // the error dialog needs none
    "RunnerSteps.createStringLock",
    "RunnerSteps.roomPrepare",  // room preparation always succeeds and does nothing
    // Program entry: the error dialog keeps no "open" state, and the program directory is set
    // again by the next load.
    "ProgramEntrySteps.clearErrorDialogOpen", "ProgramEntrySteps.clearProgramDirectory",
    // The tick: the freed-object pool trimming, audio, remote debugger.
    "FrameTickHooks.trimObjectPools", "FrameTickHooks.debugNetworkTick",
    // The frame and the room change: debugger.
    "RunFrameHooks.debuggerResetStopState",
    "RunFrameHooks.debuggerWaiting",
};

// The order of the entries affects only the order of the lines in the verdict. Three members,
// createErrorForm, createStringLock and roomPrepare, are expected to be null here; they are still
// listed, because the size check counts them and Judge must notice when one is filled.
std::vector<Entry> RunnerStepEntries(const RunnerSteps& s) {
  const Entry e[] = {
      KV_ENTRY(s, installErrorReport), KV_ENTRY(s, registerSoundData), KV_ENTRY(s, startClock),
      KV_ENTRY(s, buildCrcTable), KV_ENTRY(s, clearTouchPointers),
      KV_ENTRY(s, createMemoryManagerLock), KV_ENTRY(s, takeTemporaryDirectory),
      KV_ENTRY(s, buildCircleTable), KV_ENTRY(s, displayHook), KV_ENTRY(s, resetWindowViews),
      KV_ENTRY(s, setUpParticles), KV_ENTRY(s, initRunGlobals), KV_ENTRY(s, createBuiltinVariables),
      KV_ENTRY(s, resetPathTable), KV_ENTRY(s, clearHighScores), KV_ENTRY(s, clearRunPendingLists),
      KV_ENTRY(s, createCameras), KV_ENTRY(s, processMessages), KV_ENTRY(s, markMainThread),
      KV_ENTRY(s, createErrorForm), KV_ENTRY(s, startJobSystem), KV_ENTRY(s, startTextureLoader),
      KV_ENTRY(s, createStringLock), KV_ENTRY(s, loadGame), KV_ENTRY(s, prePass),
      KV_ENTRY(s, createWindow), KV_ENTRY(s, initGraphics), KV_ENTRY(s, initInput),
      KV_ENTRY(s, splashWanted), KV_ENTRY(s, linearFiltering), KV_ENTRY(s, setInterpolationAll),
      KV_ENTRY(s, startFrame), KV_ENTRY(s, clearToBlack), KV_ENTRY(s, showSplashFrame),
      KV_ENTRY(s, present), KV_ENTRY(s, flushBatch), KV_ENTRY(s, createParticleTextures),
      KV_ENTRY(s, startRemoteDebugger), KV_ENTRY(s, resetInterpreter), KV_ENTRY(s, seedRandom), KV_ENTRY(s, loadGameData),
      KV_ENTRY(s, initGlobalVariables), KV_ENTRY(s, runStart), KV_ENTRY(s, postAudioStatus),
      KV_ENTRY(s, skeletonErrors), KV_ENTRY(s, audioInit), KV_ENTRY(s, gamePrepare),
      KV_ENTRY(s, scriptPrepare), KV_ENTRY(s, timelinePrepare), KV_ENTRY(s, objectPrepare),
      KV_ENTRY(s, roomPrepare), KV_ENTRY(s, sequencePrepare), KV_ENTRY(s, finishAudioStart),
      KV_ENTRY(s, pushRenderState), KV_ENTRY(s, messageBox), KV_ENTRY(s, endInput),
      KV_ENTRY(s, writeProfile), KV_ENTRY(s, freeGestures), KV_ENTRY(s, closeSockets),
      KV_ENTRY(s, closeVideo),
      KV_ENTRY(s, closeDebugServer),
      KV_ENTRY(s, freeAnimationCurves), KV_ENTRY(s, saveHighScores),
      KV_ENTRY(s, freeBuiltinFunctions), KV_ENTRY(s, freeMotionGrids), KV_ENTRY(s, freeRoomList),
      KV_ENTRY(s, freeInstanceIdMap), KV_ENTRY(s, freeRunInstances), KV_ENTRY(s, freeObjects),
      KV_ENTRY(s, freeParticleSystems), KV_ENTRY(s, freeSprites), KV_ENTRY(s, freeVertexFormats),
      KV_ENTRY(s, freeBackgroundsAndTextures), KV_ENTRY(s, freeScripts),
      KV_ENTRY(s, freeBuiltinVariables), KV_ENTRY(s, freeFonts), KV_ENTRY(s, freeTextDrawing),
      KV_ENTRY(s, freeFileState), KV_ENTRY(s, freeSequences), KV_ENTRY(s, freeDataFile),
      KV_ENTRY(s, endProfiler), KV_ENTRY(s, stopAudio), KV_ENTRY(s, releaseGraphics),
      KV_ENTRY(s, destroyWindow), KV_ENTRY(s, freeBuffers), KV_ENTRY(s, shutdownCollector),
      KV_ENTRY(s, freeDataStructures), KV_ENTRY(s, collectAll), KV_ENTRY(s, resetCollectorContexts),
      KV_ENTRY(s, bindGridAccessors), KV_ENTRY(s, bindVertexWriters),
      KV_ENTRY(s, handleUncaughtException)};
  KV_CHECKED_ENTRIES(RunnerSteps, e);
}

// The caller passes the default steps, not the live table. Two members, clearErrorDialogOpen and
// clearProgramDirectory, are expected to be null.
std::vector<Entry> ProgramEntryEntries(const ProgramEntrySteps& s) {
  const Entry e[] = {
      KV_ENTRY(s, tidyWorkingDirectory), KV_ENTRY(s, installCrashHandler),
      KV_ENTRY(s, collectorHeadless), KV_ENTRY(s, checkDataFile), KV_ENTRY(s, init),
      KV_ENTRY(s, startUp),
      KV_ENTRY(s, focusWindow), KV_ENTRY(s, copyTouchPointers), KV_ENTRY(s, tick),
      KV_ENTRY(s, processMessages), KV_ENTRY(s, endGame), KV_ENTRY(s, endRun),
      KV_ENTRY(s, postQuit), KV_ENTRY(s, shutdown), KV_ENTRY(s, resetRunGlobals),
      KV_ENTRY(s, clearErrorDialogOpen), KV_ENTRY(s, clearProgramDirectory)};
  KV_CHECKED_ENTRIES(ProgramEntrySteps, e);
}

// Some member names, such as applyWindowSize, also occur in RunFrameHooks. The table name that
// Judge puts in front keeps the two apart, so an excuse for one never covers the other.
std::vector<Entry> FrameTickEntries(const FrameTickHooks& h) {
  const Entry e[] = {
      KV_ENTRY(h, profiling), KV_ENTRY(h, profilerBeginFrame), KV_ENTRY(h, profilerEndFrame),
      KV_ENTRY(h, profilerOwnTime), KV_ENTRY(h, profilerBeginMarker),
      KV_ENTRY(h, profilerEndMarker), KV_ENTRY(h, profilerBeginStep),
      KV_ENTRY(h, profilerEndStep), KV_ENTRY(h, releaseArgumentScratch),
      KV_ENTRY(h, addRealTime), KV_ENTRY(h, roomSpeed), KV_ENTRY(h, setRoomSpeed),
      KV_ENTRY(h, overlayBeginTiming), KV_ENTRY(h, overlayEndTiming),
      KV_ENTRY(h, trimObjectPools), KV_ENTRY(h, audioTick), KV_ENTRY(h, applyWindowSize),
      KV_ENTRY(h, resetDevice), KV_ENTRY(h, startFrame), KV_ENTRY(h, frame),
      KV_ENTRY(h, drawVirtualKeys), KV_ENTRY(h, drawEnabled), KV_ENTRY(h, present),
      KV_ENTRY(h, handlePendingRoom), KV_ENTRY(h, debugNetworkTick),
      KV_ENTRY(h, handleUncaughtException)};
  KV_CHECKED_ENTRIES(FrameTickHooks, e);
}

// Of the debugger members, debuggerResetStopState and debuggerWaiting are excused, while
// debuggerMessage is not and must be filled.
std::vector<Entry> RunFrameEntries(const RunFrameHooks& h) {
  const Entry e[] = {
      KV_ENTRY(h, updatePauseEvent), KV_ENTRY(h, drawRoom), KV_ENTRY(h, videoFrame),
      KV_ENTRY(h, sequenceStepEvent), KV_ENTRY(h, sequenceUpdate),
      KV_ENTRY(h, sequenceBroadcastMessages), KV_ENTRY(h, networkProcessEvents),
      KV_ENTRY(h, stepLayerEffects), KV_ENTRY(h, physicsWorldUpdate),
      KV_ENTRY(h, particleUpdateAll), KV_ENTRY(h, particleReplaceOnLayer),
      KV_ENTRY(h, audioGroupLoadStep), KV_ENTRY(h, pollAudioStreams), KV_ENTRY(h, replaceInstanceByDepth),
      KV_ENTRY(h, effectsHostEvent), KV_ENTRY(h, effectsInit), KV_ENTRY(h, effectsReset),
      KV_ENTRY(h, effectClear), KV_ENTRY(h, particlesLeaveRoomLayers),
      KV_ENTRY(h, particlesRestoreRoomLayers), KV_ENTRY(h, buildLayerElements),
      KV_ENTRY(h, releaseLayerElements), KV_ENTRY(h, applyWindowSize),
      KV_ENTRY(h, carriedLayerName), KV_ENTRY(h, createLayer), KV_ENTRY(h, layerId),
      KV_ENTRY(h, removeLayerElementOf), KV_ENTRY(h, destroyPhysicsBody),
      KV_ENTRY(h, extensionsInitialize), KV_ENTRY(h, extensionsRunFinal),
      KV_ENTRY(h, stopAllSounds), KV_ENTRY(h, resetDrawState), KV_ENTRY(h, postGamepadsDiscovered),
      KV_ENTRY(h, debuggerMessage), KV_ENTRY(h, debuggerResetStopState),
      KV_ENTRY(h, debuggerWaiting), KV_ENTRY(h, profilerSetup), KV_ENTRY(h, handleEndGameError)};
  KV_CHECKED_ENTRIES(RunFrameHooks, e);
}

// No member of this table appears in kNotBuiltYet, so a single null hook here fails the test. The
// same goes for the tables that follow.
std::vector<Entry> WindowViewEntries(const WindowViewHooks& h) {
  const Entry e[] = {
      KV_ENTRY(h, roomRunning), KV_ENTRY(h, roomSize), KV_ENTRY(h, viewDrawsToScreen),
      KV_ENTRY(h, cameraInverseViewProjection), KV_ENTRY(h, cameraViewProjection),
      KV_ENTRY(h, appSurfaceSize), KV_ENTRY(h, keepAspectRatio)};
  KV_CHECKED_ENTRIES(WindowViewHooks, e);
}

std::vector<Entry> ViewCameraEntries(const ViewCameraQuery& q) {
  const Entry e[] = {KV_ENTRY(q, inverseViewProjection)};
  // With a single entry the check requires the table to be exactly one function pointer in size,
  // so a second member stops the build here as in the larger tables.
  KV_CHECKED_ENTRIES(ViewCameraQuery, e);
}

std::vector<Entry> WindowEntries(const WindowHooks& h) {
  const Entry e[] = {
      KV_ENTRY(h, keyDown), KV_ENTRY(h, keyUp), KV_ENTRY(h, character),
      KV_ENTRY(h, mouseButtonDown), KV_ENTRY(h, mouseButtonUp), KV_ENTRY(h, mouseWheel),
      KV_ENTRY(h, touchDevice), KV_ENTRY(h, clearKeys), KV_ENTRY(h, clearMouseDevice),
      KV_ENTRY(h, createPads), KV_ENTRY(h, initControllers), KV_ENTRY(h, refreshJoysticks),
      KV_ENTRY(h, xinputRescan), KV_ENTRY(h, dinputRescan), KV_ENTRY(h, setCaption),
      KV_ENTRY(h, setFullscreen), KV_ENTRY(h, requestSystemPause), KV_ENTRY(h, readFile),
      KV_ENTRY(h, fileReadable)};
  KV_CHECKED_ENTRIES(WindowHooks, e);
}

std::vector<Entry> InputEntries(const InputHooks& h) {
  const Entry e[] = {KV_ENTRY(h, playbackFrame),   KV_ENTRY(h, updateGamepads),
                          KV_ENTRY(h, recorderFrame),   KV_ENTRY(h, recordFileFrame),
                          KV_ENTRY(h, openRecordFiles), KV_ENTRY(h, closeRecordFiles),
                          KV_ENTRY(h, shutdownGamepads)};
  KV_CHECKED_ENTRIES(InputHooks, e);
}

std::vector<Entry> InputDispatchEntries(const InputEventDispatch& d) {
  const Entry e[] = {KV_ENTRY(d, performAll), KV_ENTRY(d, performUnderPointer),
                          KV_ENTRY(d, performEnterLeave), KV_ENTRY(d, gestureUpdate)};
  KV_CHECKED_ENTRIES(InputEventDispatch, e);
}

// The hooks that stand alone, one variable each.
std::vector<Entry> LoneHookEntries() { return {Entry{"g_ErrorDialogProcessMessages", g_ErrorDialogProcessMessages != nullptr}}; }

// One line per entry that breaks the rule: "missing <table>.<entry>" for a null entry nobody
// excused, "landed <table>.<entry>" for a filled one still listed as not built.
void Judge(const char* table, const std::vector<Entry>& entries, std::string* out) {
  // Null and excused, or filled and not excused, adds nothing. For example, a null
  // createStringLock in RunnerSteps becomes "RunnerSteps.createStringLock", is found in the list
  // and passes; once filled, the same name yields a "landed" line. The key must therefore be
  // spelled exactly as in kNotBuiltYet, table name, dot and member name.
  for (const Entry& e : entries) {
    const std::string name = std::string(table) + "." + e.name;
    const bool excused = kNotBuiltYet.count(name) != 0;
    if (!e.set && !excused) *out += "missing " + name + "\n";
    if (e.set && excused) *out += "landed " + name + "\n";
  }
}

// The hook tables as the running program holds them, walked at its first tick.
std::string g_Verdict;
// Tells an empty verdict that means every entry passed from one that is empty because no tick was
// ever reached.
bool g_Walked = false;

// Takes the place of the tick step, so it is called from inside the running program, when the hook
// tables hold what start-up put in them.
int32_t WalkThenTick() {
  if (!g_Walked) {
    // Later ticks skip the walk; a repeat would append the same lines to the verdict again.
    g_Walked = true;
    Judge("RunnerSteps", RunnerStepEntries(g_RunnerSteps), &g_Verdict);
    // Reads the defaults because RunAndWalk has overwritten tick in g_ProgramEntrySteps. In the
    // live table that entry would count as filled whatever the program itself supplies.
    Judge("ProgramEntrySteps", ProgramEntryEntries(ProgramEntrySteps_Defaults()), &g_Verdict);
    Judge("FrameTickHooks", FrameTickEntries(g_FrameTickHooks), &g_Verdict);
    Judge("RunFrameHooks", RunFrameEntries(g_RunFrameHooks), &g_Verdict);
    Judge("WindowViewHooks", WindowViewEntries(g_WindowViewHooks), &g_Verdict);
    Judge("ViewCameraQuery", ViewCameraEntries(g_ViewCameraQuery), &g_Verdict);
    Judge("WindowHooks", WindowEntries(g_WindowHooks), &g_Verdict);
    Judge("InputHooks", InputEntries(g_InputHooks), &g_Verdict);
    Judge("InputEventDispatch", InputDispatchEntries(g_InputEventDispatch), &g_Verdict);
    Judge("LoneHooks", LoneHookEntries(), &g_Verdict);
  }
  // The program still needs its real tick after the walk, and the result goes back unchanged so
  // that the caller acts on it as usual.
  return Run_Tick();
}

// Runs as the statement of the death test, in a child process, so the replaced tick and the filled
// globals never reach the parent. It reports through standard error and the exit code, the two
// things EXPECT_EXIT examines.
[[noreturn]] void RunAndWalk(const std::string& dataFile) {
  // Must come before the run starts, since the walk happens inside that run.
  g_ProgramEntrySteps.tick = WalkThenTick;
  // The returned code is not used: the exit code below depends on the walk alone.
  kvrun_child::RunInProcess({"-game", dataFile, "-testframes", "1"});
  // A clean walk prints "walked", a newline, an empty verdict and one more newline, which is
  // exactly the ending the test's pattern expects. A broken entry puts its line in between, so the
  // pattern no longer matches and the failure output names the entry.
  std::fprintf(stderr, "%s%s\n", g_Walked ? "walked\n" : "not walked\n", g_Verdict.c_str());
  std::fflush(stderr);
  // Leaves at once, without static destructors or atexit handlers, so nothing after the walk can
  // alter the result. Zero needs both a walk that happened and an empty verdict.
  std::_Exit(g_Walked && g_Verdict.empty() ? 0 : 1);
}

TEST(StartupTablesTest, EveryEntryWhoseRoutineExistsIsFilledOnceTheProgramRuns) {
  // In this style the child starts the test binary afresh and runs this test from its beginning,
  // so the folder and data file below are prepared in the child too, before it reaches the run.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const fs::path dir = test_folder::Fresh("kv_startup_tables");
  kvd::DataFile data;
  // Everything else in the data file stays at its default, as the test looks at the hook tables
  // and not at any game content.
  data.header.gameName = "tablestest";
  const std::string path = (dir / "data.kvd").string();
  // Stops here if the file can't be written; otherwise the child would fail for want of data and
  // look like a start-up fault.
  ASSERT_TRUE(kvd::WriteFile(path, kvd::Build(data)));
  // The child prints every entry that breaks the rule; none may.
  EXPECT_EXIT(RunAndWalk(path), ::testing::ExitedWithCode(0), "walked\n\n$");
  // Reached only in the parent, because the child ends inside RunAndWalk, so the folder is removed
  // after the child has finished with it.
  fs::remove_all(dir);
}

}  // namespace
