/*
 * Handles a fatal fault: OnFatalFault passes it to Runner_CrashFilter, which prints the script
 * state, writes a report if one is wanted and ends the process. CreateMiniDump can also be called
 * by itself, and both ways the file's place comes from ReportDirectory. What is known of the
 * running script arrives through g_CrashHooks, whose entries may be null.
 */
#include "runtime/Win32/CrashHandler.h"

#include <cstdio>
#include <cstring>

#include "host/HostConsole.h"
#include "host/HostCrash.h"
#include "host/HostEnv.h"
#include "host/HostFiles.h"
#include "host/HostProcess.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Shell/ShellServices.h"
#include "runtime/Platform/Console.h"
#include "runtime/Win32/CommandLine.h"

CrashHooks g_CrashHooks;

namespace {

constexpr int32_t kMostStackLines = 64;

// The text is written as it is, so a percent sign in it does no harm, and flushed at once so that
// it is out before a later step can fail.
void Print(const char* text) {
  host::WriteStdout(text, std::strlen(text));
  host::FlushStdout();
}

// Needs 37 bytes: 36 characters and the terminator.
void MakeUuid(char* out, size_t capacity) {
  uint8_t b[16] = {};
  host::RandomBytes(b, sizeof b);
  b[6] = uint8_t((b[6] & 0x0F) | 0x40);  // a random (version 4) UUID
  b[8] = uint8_t((b[8] & 0x3F) | 0x80);
  std::snprintf(out, capacity,
                "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0],
                b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                b[14], b[15]);
}

// "-minidumpdir", else the save area, else the temporary folder (before the header names a save
// area there is none, and the root of the file system is no place for a report).
const char* ReportDirectory() {
  // The result is never empty and is borrowed, not owned. A TMPDIR that is not an absolute path is
  // passed over for /tmp.
  if (g_LaunchSettings.dumpDirectory && g_LaunchSettings.dumpDirectory[0]) {
    return g_LaunchSettings.dumpDirectory;
  }
  const char* save = GetSavePrePend();
  if (save && save[0]) return save;
  const char* temp = host::GetEnv("TMPDIR");
  return temp && temp[0] == '/' ? temp : "/tmp";
}

void OnFatalFault(const host::CrashInfo& info) { Runner_CrashFilter(info); }

}  // namespace

void CrashReport_Path(const char* uuid, char* out, size_t capacity) {
  const char* directory = ReportDirectory();
  size_t length = std::strlen(directory);
  // Avoids a doubled separator: "/tmp" gets a slash added, "/tmp/" does not.
  bool separated = length > 0 && (directory[length - 1] == '/' || directory[length - 1] == '\\');
  std::snprintf(out, capacity, separated ? "%s%s.dmp" : "%s/%s.dmp", directory, uuid);
}

bool CreateMiniDump(const host::CrashInfo* info) {
  char uuid[40];
  MakeUuid(uuid, sizeof uuid);
  if (g_DebugConsole) {
    g_DebugConsole->Output("CreateMiniDump called...\n");
    g_DebugConsole->Output("minidump - %s\n", uuid);
  }
  const char* directory = ReportDirectory();
  host::MakeDirectoryTree(directory);
  char path[4096];
  CrashReport_Path(uuid, path, sizeof path);
  // Holds the longest path plus the words around it.
  char line[4200];
  uint32_t error = 0;
  if (!host::WriteCrashReport(path, info, g_LaunchSettings.fullDump, &error)) {
    std::snprintf(line, sizeof line, "CreateFile %s failed. Error: %u \n", path, error);
    Print(line);
    return false;
  }
  Print("Minidump created.\n");
  std::snprintf(line, sizeof line, "Minidump filepath is %s.\n", path);
  Print(line);
  return true;
}

void Runner_CrashFilter(const host::CrashInfo& info) {
  Print("\n");
  Print("Exception detected during headless!\n");
  Print("KSL stack frame is!\n");
  if (g_CrashHooks.scriptCallStack) {
    const char* lines[kMostStackLines];
    int32_t count = g_CrashHooks.scriptCallStack(lines, kMostStackLines);
    // The count is checked against the array too, in case the hook answers more than it was
    // allowed to fill.
    for (int32_t i = 0; i < count && i < kMostStackLines; ++i) {
      if (!lines[i]) continue;
      Print(lines[i]);
      Print("\n");
    }
  }
  const char* function = g_CrashHooks.failingFunction ? g_CrashHooks.failingFunction() : nullptr;
  if (function && function[0]) {
    Print("Failing function is\n");
    Print(function);
  }
  // Comes after the script stack, so those lines are already out if writing the report fails.
  if (g_LaunchSettings.crashHandlerWanted) CreateMiniDump(&info);
  // The signal number is shown in hexadecimal: 11 appears as 0000000b.
  Error_Report("Exception happened code=%08x address=%p", unsigned(info.signal), info.address);
  host::ExitNow(1);
}

void Runner_InstallCrashHandler() {
  // A failed installation does not stop the run; it is only noted on the debug console, if there
  // is one.
  if (!host::InstallCrashHandler(OnFatalFault) && g_DebugConsole) {
    g_DebugConsole->Output("The crash handler could not be installed\n");
  }
}
