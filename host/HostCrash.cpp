/*
 * Turns a fatal signal into one call of the installed callback, then ends the process.
 * InstallCrashHandler stores the callback before it registers OnFatalSignal, which packs the
 * signal's details into a CrashInfo and passes them on. WriteCrashReport works from such a
 * callback or on request, sending its text straight to a file descriptor through the Write
 * helpers.
 */
#include "host/HostCrash.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/HostProcess.h"

namespace host {
namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kFatalSignalCount = int(sizeof kFatalSignals / sizeof kFatalSignals[0]);
constexpr int kMaxFrames = 128;
constexpr size_t kAlternateStackSize = 64 * 1024;

CrashCallback g_Callback = nullptr;
// The handling found at install, index for index with kFatalSignals, so that it can be put back.
struct sigaction g_Previous[kFatalSignalCount];
bool g_Installed = false;
volatile sig_atomic_t g_InCrash = 0;
// Static, since after a stack overflow the normal stack has no room for the handler.
alignas(16) unsigned char g_AlternateStack[kAlternateStackSize];

const char* SignalName(int signal) {
  switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
  }
}

// Text output without the formatting routines of the C library, which a signal handler may not
// call.
void Write(int fd, const char* text) {
  size_t length = std::strlen(text);
  while (length > 0) {
    // A write may take only part of the text, so the loop goes on from there; any error but an
    // interruption drops the rest.
    ssize_t n = write(fd, text, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    length -= size_t(n);
  }
}

void WriteUnsigned(int fd, uint64_t value, unsigned base) {
  char digits[24];
  // Digits are filled in from the end: 255 in base 16 gives 'f', then 'f' before it. A 64-bit
  // value needs at most 20 decimal digits, so 24 bytes suffice for base 10 and up.
  int at = int(sizeof digits) - 1;
  digits[at] = '\0';
  do {
    unsigned digit = unsigned(value % base);
    digits[--at] = char(digit < 10 ? '0' + digit : 'a' + digit - 10);
    value /= base;
  } while (value != 0 && at > 0);
  Write(fd, digits + at);
}

void WriteSigned(int fd, int64_t value) {
  if (value < 0) {
    Write(fd, "-");
    // Negated as unsigned because the lowest int64_t has no positive counterpart.
    WriteUnsigned(fd, uint64_t(0) - uint64_t(value), 10);
  } else {
    WriteUnsigned(fd, uint64_t(value), 10);
  }
}

void CopyFile(int fd, const char* path) {
  int in = open(path, O_RDONLY | O_CLOEXEC);
  if (in < 0) return;
  char buffer[4096];
  ssize_t n;
  // An interrupted read is retried; a short write ends the copy.
  while ((n = read(in, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
    if (n > 0 && write(fd, buffer, size_t(n)) != n) break;
  }
  close(in);
}

void OnFatalSignal(int signal, siginfo_t* info, void*) {
  if (g_InCrash) ExitNow(1);
  g_InCrash = 1;
  CrashInfo crash{signal, info ? info->si_code : 0, info ? info->si_addr : nullptr,
                  CurrentThreadId()};
  if (g_Callback) g_Callback(crash);
  ExitNow(1);
}

}  // namespace

bool InstallCrashHandler(CrashCallback callback) {
  g_Callback = callback;
  // A repeated install only swaps the callback. Registering again would save OnFatalSignal itself
  // as the previous handling, and removal would then restore it.
  if (g_Installed) return true;
  // The first backtrace loads the unwinder; done here, a fault never has to load it.
  void* warmUp[2];
  backtrace(warmUp, 2);

  stack_t stack{};
  stack.ss_sp = g_AlternateStack;
  stack.ss_size = sizeof g_AlternateStack;
  // The alternate stack belongs to the calling thread alone, so the main thread should be the one
  // to install.
  sigaltstack(&stack, nullptr);

  struct sigaction action{};
  action.sa_sigaction = OnFatalSignal;
  // No deferral: a fault inside the callback re-enters the handler, which ends the process.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < kFatalSignalCount; ++i) {
    if (sigaction(kFatalSignals[i], &action, &g_Previous[i]) != 0) {
      // All or nothing: a failure at index 2 restores signals 0 and 1.
      for (int j = 0; j < i; ++j) sigaction(kFatalSignals[j], &g_Previous[j], nullptr);
      return false;
    }
  }
  g_Installed = true;
  return true;
}

void RemoveCrashHandler() {
  if (!g_Installed) return;
  for (int i = 0; i < kFatalSignalCount; ++i) sigaction(kFatalSignals[i], &g_Previous[i], nullptr);
  g_Installed = false;
  g_Callback = nullptr;
}

bool WriteCrashReport(const char* path, const CrashInfo* info, bool full, uint32_t* error) {
  int fd = open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (error) *error = uint32_t(errno);
    return false;
  }
  Write(fd, "Crash report\n");
  if (info) {
    Write(fd, "signal: ");
    WriteSigned(fd, info->signal);
    Write(fd, " (");
    Write(fd, SignalName(info->signal));
    Write(fd, "), code ");
    WriteSigned(fd, info->code);
    Write(fd, "\naddress: 0x");
    WriteUnsigned(fd, uint64_t(reinterpret_cast<uintptr_t>(info->address)), 16);
    Write(fd, "\nthread: ");
    WriteUnsigned(fd, info->threadId, 10);
  } else {
    Write(fd, "no fault: written on request\nthread: ");
    WriteUnsigned(fd, CurrentThreadId(), 10);
  }
  Write(fd, "\nprocess: ");
  WriteSigned(fd, getpid());
  Write(fd, "\n\nbacktrace:\n");
  void* frames[kMaxFrames];
  // Walks the calling thread's stack even when `info` is given, so it shows the fault only when
  // called on the faulting thread.
  int count = backtrace(frames, kMaxFrames);
  backtrace_symbols_fd(frames, count, fd);
  if (full) {
    Write(fd, "\nmemory map:\n");
    CopyFile(fd, "/proc/self/maps");
  }
  close(fd);
  return true;
}

}  // namespace host
