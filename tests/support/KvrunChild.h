// The child side of a kvrun run test: the death test's child runs kvrun in process with these
// arguments and its saves under `dataHome`, and ends with kvrun's exit code.
#pragma once
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VariableAccess.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Win32/ProgramEntry.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TestFolder.h"

namespace kvrun_child {

// kvrun in this process with these arguments, its saves under `dataHome` when one is given: its
// exit code.
inline int RunInProcess(const std::vector<std::string>& args, const std::string& dataHome = {}) {
  if (!dataHome.empty()) setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
  g_ProgramEntrySteps.tidyWorkingDirectory = nullptr;  // leave the test's folder alone
  std::vector<const char*> argv{"kvrun"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  return WinMain(int(argv.size()), argv.data());
}

[[noreturn]] inline void Run(const std::vector<std::string>& args, const std::string& dataHome) {
  std::_Exit(RunInProcess(args, dataHome));
}

// Runs kvrun in a forked child, for runs that may end through the fatal-error path; answers the
// exit code it ended with, or -1 when a signal ended it.
// `peakKilobytes`, when given, receives the child's largest resident size.
inline int RunForked(const std::vector<std::string>& args, const std::string& dataHome, long* peakKilobytes = nullptr) {
  const pid_t child = fork();
  if (child == 0) Run(args, dataHome);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  if (peakKilobytes != nullptr) *peakKilobytes = usage.ru_maxrss;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One run test's folder of its own (test_folder::Path), made afresh; the death test's child, which
// runs the test body again, makes the same one. A test that passes leaves nothing behind.
struct RunFolder {
  std::filesystem::path dir;

  explicit RunFolder(const std::string& prefix) : dir(test_folder::Fresh(prefix)) {}
  ~RunFolder() {
    if (!::testing::Test::HasFailure()) {
      std::error_code ignored;
      std::filesystem::remove_all(dir, ignored);
    }
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
  std::string Data() const { return (dir / "data.kvd").string(); }
  std::string Log() const { return (dir / "run.log").string(); }
  std::string Home() const { return (dir / "home").string(); }
  // kvrun's arguments for `frames` headless frames of the packed game, console into the log.
  std::vector<std::string> Args(int frames) const {
    return {"-game", Data(), "-testframes", std::to_string(frames), "-output", Log(), "-debugoutput", Log()};
  }
};

// Room 0 of the default data holds the game's title sequence (obj_menu_intro): its Create boots
// the game, its steps open the first-boot menu over a pause, cover the screen and take the
// controller away. A run that uses room 0 as a quiet room removes the title's instances once the
// boot has run, before a frame steps them, and leaves the game as a player's start leaves it once
// past the title: the title's own Room End runs (the game's 480 x 270 application surface back
// from the film's 960 x 540, the film's surface freed), and the set-up is marked done as the
// title's first step marks it (the input prompts name their keys only then). A data file without
// the object keeps what it has. The title has no Destroy event: removing it undoes nothing its
// Create did.
inline void RemoveTitleInstances() {
  CObjectDef* title = Object_Get(Object_FindByName("obj_menu_intro"));
  if (title == nullptr) return;
  std::vector<CInstance*> live;
  for (auto* node = title->allInstances.First(); node != nullptr; node = node->newer) live.push_back(node->item);
  bool removed = false;
  for (CInstance* instance : live) {
    if ((instance->instanceFlags & INSTANCE_DESTROYED) != 0) continue;
    Event_PerformOnInstance(instance, instance, EVENT_OTHER, EVENT_OTHER_ROOM_END);
    instance->DestroyWithEvents();
    removed = true;
  }
  if (!removed) return;
  RValue done{};
  RValue_FromBool(&done, true);
  Variable_SetGlobalSlot(Variable_GetSlotForName("game_init_done"), ARRAY_NO_INDEX, &done);
}

// Runs kvrun on `data` for `frames` frames, console into the folder's log, with `afterFrame` called
// after each of the game's frames (in the child: it may read back what the frame drew); room 0's
// title is removed before the first (RemoveTitleInstances).
inline void (*g_GameFrame)() = nullptr;
inline void (*g_AfterFrame)() = nullptr;
inline bool g_TitleToRemove = false;
[[noreturn]] inline void RunWithAfterFrame(const RunFolder& folder, const std::string& data, int frames,
                                           void (*afterFrame)(), const std::vector<std::string>& extra = {}) {
  g_GameFrame = g_FrameTickHooks.frame;
  g_AfterFrame = afterFrame;
  g_TitleToRemove = true;
  g_FrameTickHooks.frame = [] {
    if (g_TitleToRemove) {
      g_TitleToRemove = false;
      RemoveTitleInstances();
    }
    if (g_GameFrame) g_GameFrame();
    g_AfterFrame();
  };
  std::vector<std::string> args = {"-game", data, "-testframes", std::to_string(frames), "-output", folder.Log(),
                                   "-debugoutput", folder.Log()};
  args.insert(args.end(), extra.begin(), extra.end());
  Run(args, folder.Home());
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path) << text;
}

inline std::string ReadText(const std::filesystem::path& path) {
  return test_files::ReadFile(path);
}

}  // namespace kvrun_child
