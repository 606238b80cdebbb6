/*
 * Forks the test process and runs kvrun in the copy, either to its own end or until the parent
 * kills it at a chosen moment. The child wraps the game's frame hook, so its counters and
 * callbacks live in globals that the fork gave it as its own copy. The parent alternates between
 * resuming the child and waiting for its next stop. A frame moment arrives as the child's own
 * SIGSTOP, while a file moment is looked for at every system call stop.
 */
#include "tests/game/harness/KilledRun.h"

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <system_error>

#include "runtime/Files/Run/FrameTick.h"
#include "tests/support/KvrunChild.h"

namespace game_test {
namespace {

// The option sets bit 7 in the stop signal of a system call, so 5 | 0x80 = 133 cannot be mistaken
// for a real SIGTRAP.
constexpr int kSyscallStop = SIGTRAP | 0x80;  // with PTRACE_O_TRACESYSGOOD
constexpr int kNoTrace = 97;                  // the child's code when it may not be traced

// --- The child ---------------------------------------------------------------------------------

void (*g_gameFrame)() = nullptr;
void (*g_afterFrame)(int32_t) = nullptr;
int32_t g_frame = 0;
// The count is at least 1 when compared, so -1 never stops the child.
int32_t g_stopAfter = -1;

void ChildFrame() {
  if (g_gameFrame) g_gameFrame();
  ++g_frame;
  if (g_afterFrame) g_afterFrame(g_frame);
  if (g_frame == g_stopAfter) raise(SIGSTOP);  // the parent kills it here
}

// The game's hook must be saved before ChildFrame replaces it, or the game's frame would be lost.
// Being noreturn, this relies on kvrun_child::Run never coming back.
[[noreturn]] void RunChild(const ForkedKvrun& run, int32_t stopAfter, bool traced) {
  if (traced) {
    // _Exit skips the exit handlers and unflushed output inherited from the test process.
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) std::_Exit(kNoTrace);
    raise(SIGSTOP);  // until the tracer has set its options
  }
  g_afterFrame = run.afterFrame;
  g_stopAfter = stopAfter;
  g_gameFrame = g_FrameTickHooks.frame;
  g_FrameTickHooks.frame = ChildFrame;
  kvrun_child::Run(run.args, run.dataHome);
}

// --- The watch ---------------------------------------------------------------------------------

bool IsTemporaryOf(const std::string& name, const std::string& file) {
  const std::string head = "." + file + ".";
  // For "slot.sav", ".slot.sav.12-3.tmp" matches. ".slot.sav.tmp" does not: its 13 characters are
  // not more than 10 + 4, so head and ending would share a dot.
  return name.size() > head.size() + 4 && name.compare(0, head.size(), head) == 0 &&
         name.compare(name.size() - 4, 4, ".tmp") == 0;
}

ino_t InodeOf(const std::filesystem::path& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// The watched file's state, read between two of the child's system calls.
class Watch {
 public:
  // The starting inode is read here, so build the watch while the child is still stopped. The
  // moment is held by reference and must outlive the watch.
  explicit Watch(const KillMoment& moment) : moment_(moment), initial_(InodeOf(moment.file)) {}

  bool Reached(pid_t child) {
    if (moment_.state == KillMoment::State::kReplaced) {
      const ino_t now = InodeOf(moment_.file);
      // Writing in place keeps the inode; a rename over the name changes it. A file missing at the
      // start has 0, so its first appearance counts too.
      return now != 0 && now != initial_;
    }
    const int64_t size = TemporarySize();
    if (size < 0) return false;
    // The temporary is new: its write is cut where the watch wants it.
    if (moment_.bytes > 0 && !limited_) {
      // Done once, and only the soft limit is lowered. With bytes = 4096, a single write of 10000
      // stores 4096 and returns short, and the next stop finds the size reached. With bytes = 0
      // the temporary's mere existence is enough.
      limited_ = true;
      struct rlimit limit;
      prlimit(child, RLIMIT_FSIZE, nullptr, &limit);
      limit.rlim_cur = rlim_t(moment_.bytes);
      prlimit(child, RLIMIT_FSIZE, &limit, nullptr);
    }
    return size >= moment_.bytes;
  }

 private:
  // The size of the newest temporary beside the file; -1 when there is none.
  int64_t TemporarySize() const {
    std::error_code ec;
    const std::string name = moment_.file.filename().string();
    int64_t size = -1;
    for (const auto& entry : std::filesystem::directory_iterator(moment_.file.parent_path(), ec)) {
      if (IsTemporaryOf(entry.path().filename().string(), name)) {
        // Among several temporaries the largest size counts. One that vanishes meanwhile gives an
        // error value that casts to -1 and so changes nothing.
        size = std::max<int64_t>(size, int64_t(entry.file_size(ec)));
      }
    }
    return size;
  }

  const KillMoment& moment_;
  const ino_t initial_;
  bool limited_ = false;
};

std::string Describe(int status) {
  if (WIFEXITED(status)) return "it ended by itself with code " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "it ended by signal " + std::to_string(WTERMSIG(status));
  return "it stopped with status " + std::to_string(status);
}

}  // namespace

ForkedEnd RunForkedAndKill(const ForkedKvrun& run, const KillMoment& moment) {
  ForkedEnd end;
  const pid_t child = fork();
  if (child < 0) {
    end.what = "fork failed";
    return end;
  }
  if (child == 0) RunChild(run, moment.afterFrame, true);
  int status = 0;
  // This takes the child's first SIGSTOP. Options can only be set on a stopped tracee.
  if (waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
    const bool refused = WIFEXITED(status) && WEXITSTATUS(status) == kNoTrace;
    end.what = refused ? "this system does not let a process trace its child"
                       : "the child did not wait for its tracer: " + Describe(status);
    return end;
  }
  // EXITKILL makes the kernel kill the child if the test process dies first.
  ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  Watch watch(moment);  // the file as the child begins
  const bool byFrame = moment.afterFrame >= 0;
  int pass = 0;  // a signal of the child's own, passed on
  for (;;) {
    // PTRACE_SYSCALL stops at both the entry and the exit of each call; PTRACE_CONT stops for
    // signals only.
    ptrace(byFrame ? PTRACE_CONT : PTRACE_SYSCALL, child, nullptr, pass);
    pass = 0;
    if (waitpid(child, &status, 0) != child) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      end.what = "waiting for the child failed";
      return end;
    }
    if (!WIFSTOPPED(status)) {
      if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
      end.what = "the moment never came: " + Describe(status);
      return end;
    }
    const int stop = WSTOPSIG(status);
    const bool now = byFrame ? stop == SIGSTOP : stop == kSyscallStop && watch.Reached(child);
    if (now) break;
    // Other signals must be handed back on the next resume, or the child would never receive them.
    // A system call stop is no signal, and a SIGSTOP is dropped so that the child keeps running.
    if (stop != kSyscallStop && stop != SIGSTOP) pass = stop;
  }
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  // The wait reaps the child and confirms that SIGKILL was what ended it.
  end.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  end.what = end.killed ? "killed at the moment" : Describe(status);
  return end;
}

int RunForkedToEnd(const ForkedKvrun& run) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) RunChild(run, -1, false);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::filesystem::path> WriteTemporariesUnder(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Looser than IsTemporaryOf, as no file name is known here: ".a.tmp" is the shortest kind of
    // name accepted.
    if (name.size() > 5 && name[0] == '.' && name.compare(name.size() - 4, 4, ".tmp") == 0) found.push_back(it->path());
  }
  return found;
}

bool SingleThreaded() {
  std::error_code ec;
  int threads = 0;
  // The kernel lists one entry per thread here. If the folder cannot be read the count stays 0 and
  // the answer is false.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    (void)entry;
    ++threads;
  }
  return threads == 1;
}

}  // namespace game_test
