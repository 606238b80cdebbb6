// kvboard: the challenge leaderboard's service. It listens on 127.0.0.1 by default, keeps its
// board in one SQLite file or on PostgreSQL, and never runs as root: started as root it drops to
// the user that --user names once its socket is bound, before it opens the storage.
#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "server/BoardService.h"
#include "server/BoardStore.h"
#include "server/HttpFront.h"

namespace {

// Turns the command line into a running HTTP service and keeps it up until SIGINT or SIGTERM.
// Parse fills one Settings value, and main passes it on to bind the socket, give up root, open the
// storage and start the front, in that order. Binding comes first so that a port only root may
// take still works, and the storage is opened under the final user. A startup check that fails
// ends in Refuse, which does not return, so later steps can rely on what the earlier ones checked.
constexpr const char* kUsage =
    "usage: kvboard [options]\n"
    "  --database <file | postgresql://...>  the board's storage (default: board.sqlite)\n"
    "  --read-database <postgresql://...>    a read replica for the downloads\n"
    "  --listen <address>                    the address to listen on (default: 127.0.0.1)\n"
    "  --port <n>                            the port (default: 8650; 0: any free one)\n"
    "  --threads <n>                         request threads (default: 2)\n"
    "  --user <name>                         the user to run as when started as root\n"
    "  --rate-address <n>                    requests a second from one address (default: 20)\n"
    "  --rate-token <n>                      requests a second with one token (default: 5)\n"
    "  --boards <n>                          boards kept at most (default: 16)\n";

// These initial values are the defaults that kUsage prints, so change both together. The defaults
// of the rates and the board count come from board::Limits instead.
struct Settings {
  std::string database = "board.sqlite";
  std::string readDatabase;
  std::string listen = "127.0.0.1";
  int port = 8650;
  unsigned threads = 2;
  std::string user;
  board::Limits limits;
};

// Exits with status 2, whereas --help and a normal stop give 0. std::exit does not unwind the
// stack, so main's locals are not destroyed on this path.
[[noreturn]] void Refuse(const std::string& message) {
  std::fprintf(stderr, "kvboard: %s\n", message.c_str());
  std::exit(2);
}

double Number(const char* option, const char* text, double low, double high) {
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  // The whole text must be a number: "80x" stops at the x and is refused, and empty text leaves
  // end at its start. The range test is negated so that "nan", which fails every comparison, is
  // refused too.
  if (end == text || *end != '\0' || !(value >= low && value <= high)) {
    Refuse(std::string(option) + " takes a number from " + std::to_string(int64_t(low)) + " to " +
           std::to_string(int64_t(high)) + ", not \"" + text + "\"");
  }
  return value;
}

Settings Parse(int argc, char** argv) {
  Settings s;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--help") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    }
    // Every option other than --help takes the next argument as its value, whatever it looks like:
    // in "--user --help" the user becomes "--help". A repeated option overwrites its earlier
    // value.
    if (i + 1 >= argc) Refuse(std::string(option) + " needs a value\n" + kUsage);
    const char* value = argv[++i];
    if (option == "--database") s.database = value;
    else if (option == "--read-database") s.readDatabase = value;
    else if (option == "--listen") s.listen = value;
    else if (option == "--port") s.port = static_cast<int>(Number("--port", value, 0, 65535));
    else if (option == "--threads") s.threads = static_cast<unsigned>(Number("--threads", value, 1, 64));
    else if (option == "--user") s.user = value;
    else if (option == "--rate-address") s.limits.addressRate = Number("--rate-address", value, 0, 1e6);
    else if (option == "--rate-token") s.limits.tokenRate = Number("--rate-token", value, 0, 1e6);
    else if (option == "--boards") s.limits.boards = static_cast<size_t>(Number("--boards", value, 1, 1000));
    else Refuse("unknown option " + std::string(option) + "\n" + kUsage);
  }
  return s;
}

// Searching backwards from position 0 can match only at the start, so this is a prefix test;
// anything else is opened as an SQLite file.
bool IsPostgres(const std::string& url) { return url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0; }

// The bound socket and its port.
int Listen(const Settings& s, int* port) {
  sockaddr_storage address{};
  socklen_t size = 0;
  auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
  auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
  // The text itself picks the family: IPv4 is tried first, then IPv6, and host names are not
  // looked up.
  if (inet_pton(AF_INET, s.listen.c_str(), &v4->sin_addr) == 1) {
    v4->sin_family = AF_INET;
    v4->sin_port = htons(static_cast<uint16_t>(s.port));
    size = sizeof *v4;
  } else if (inet_pton(AF_INET6, s.listen.c_str(), &v6->sin6_addr) == 1) {
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(static_cast<uint16_t>(s.port));
    size = sizeof *v6;
  } else {
    Refuse("--listen takes a numeric address, not \"" + s.listen + "\"");
  }
  const int fd = socket(address.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int on = 1;
  // SO_REUSEADDR must be set before bind; it lets a restarted service take its port again while
  // old connections linger in TIME_WAIT.
  if (fd < 0 || setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
      bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(fd, 256) != 0) {
    Refuse("cannot listen on " + s.listen + ":" + std::to_string(s.port) + ": " + std::strerror(errno));
  }
  // With --port 0 the kernel chooses the port, so the real one is read back from the socket.
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  *port = ntohs(address.ss_family == AF_INET ? v4->sin_port : v6->sin6_port);
  return fd;
}

void DropPrivileges(const std::string& user) {
  if (geteuid() != 0) {
    // Without root no switch is possible, so --user passes if it names the user already running.
    if (!user.empty() && getpwnam(user.c_str()) != nullptr && getpwnam(user.c_str())->pw_uid != geteuid()) {
      Refuse("--user " + user + " needs a start as root");
    }
    return;
  }
  if (user.empty()) Refuse("refusing to run as root; name an unprivileged user with --user");
  const passwd* entry = getpwnam(user.c_str());
  if (entry == nullptr) Refuse("no user named " + user);
  if (entry->pw_uid == 0) Refuse("--user must name a user other than root");
  // The order matters: once setuid succeeds, the process may no longer change its groups. The last
  // call tries to become root again and must fail.
  if (initgroups(entry->pw_name, entry->pw_gid) != 0 || setgid(entry->pw_gid) != 0 || setuid(entry->pw_uid) != 0 ||
      setuid(0) == 0) {
    Refuse("cannot become " + user + ": " + std::strerror(errno));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const Settings settings = Parse(argc, argv);
  if (!settings.readDatabase.empty() && !IsPostgres(settings.database)) Refuse("--read-database needs a PostgreSQL --database");
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);  // every thread made from here on leaves them to sigwait
  // Writing to a connection the client has closed then returns an error instead of killing the
  // process.
  signal(SIGPIPE, SIG_IGN);

  int port = 0;
  const int listening = Listen(settings, &port);
  DropPrivileges(settings.user);
  umask(077);  // the storage's files hold the players' names and token hashes
  // Declared before the service and the front, which are built on it, so it is destroyed after
  // them.
  std::unique_ptr<board::BoardStore> store;
  try {
    store = IsPostgres(settings.database) ? board::OpenPostgresStore(settings.database, settings.readDatabase)
                                          : board::OpenSqliteStore(settings.database);
  } catch (const board::StoreError& error) {
    Refuse(error.what());
  }
  board::BoardService service(*store, settings.limits);
  board::HttpFront front(service, {.listenSocket = listening, .threads = settings.threads});
  if (!front.Running()) Refuse("the HTTP server did not start");
  std::printf("kvboard: listening on http://%s:%d\n", settings.listen.c_str(), port);
  // Piped output is buffered in blocks, so without the flush a waiting parent would not see the
  // port.
  std::fflush(stdout);
  int signal = 0;
  sigwait(&stops, &signal);
  std::fprintf(stderr, "kvboard: stopping\n");
  return 0;
}
