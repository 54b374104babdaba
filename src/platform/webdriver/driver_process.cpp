/*
 * Locates executables, checks whether processes run, and runs ChromeDriver as a child on a
 * loopback port. Start picks a port that was free and hands it to StartOn. StartOn spawns the
 * driver in its own process group with its output sent to /dev/null, then polls its /status
 * through HttpJson until the driver is ready, the child ends or the timeout runs out. Stop asks
 * the driver to shut down over HTTP, escalates to SIGTERM and SIGKILL, and reaps the child with
 * waitpid. Waits between checks go through Clock::Pause.
 */
#include "platform/webdriver/driver_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/clock.h"
#include "platform/webdriver/http_json.h"

// environ is passed to posix_spawn so the driver inherits this process's environment.
extern char** environ;

namespace tw {
namespace {

// Links are followed, so a link to an executable counts.
bool IsExecutableFile(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  // Some execute bit must be set: for root access() would pass any file.
  const auto perms = std::filesystem::status(path, error).permissions();
  using std::filesystem::perms;
  return (perms & (perms::owner_exec | perms::group_exec | perms::others_exec)) != perms::none &&
         ::access(path.c_str(), X_OK) == 0;
}

// Waits up to `limit` for the child to end; true when it has ended (and is reaped).
bool Reaped(pid_t pid, std::chrono::milliseconds limit, Clock& clock) {
  const auto until = std::chrono::steady_clock::now() + limit;
  // With do-while the child is checked at least once even for a zero limit, then every 16 ms.
  do {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    // A waitpid error, such as a child already reaped, also counts as ended, so no caller waits on
    // a pid it cannot reap.
    if (done == pid || done < 0) return true;
    clock.Pause(16);
  } while (std::chrono::steady_clock::now() < until);
  return false;
}

}  // namespace

std::string FindExecutable(const std::vector<std::string>& candidates) {
  const char* path = std::getenv("PATH");
  // Without PATH, this fixed list is searched.
  const std::string folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  for (const std::string& name : candidates) {
    if (name.empty()) continue;
    if (name.find('/') != std::string::npos) {
      // A name with a slash is checked as given, relative to the working folder, and never looked
      // up in PATH.
      if (IsExecutableFile(name)) return name;
      continue;
    }
    std::size_t start = 0;
    // The loop runs while start <= size so that the last entry is read. Empty entries are skipped
    // instead of meaning the current folder. With "/usr/bin:", the first entry gives "/usr/bin",
    // start becomes 9 (the size) and yields an empty entry, then 10 ends the loop.
    while (start <= folders.size()) {
      std::size_t end = folders.find(':', start);
      if (end == std::string::npos) end = folders.size();
      const std::string folder = folders.substr(start, end - start);
      if (!folder.empty() && IsExecutableFile(std::filesystem::path(folder) / name))
        return (std::filesystem::path(folder) / name).string();
      start = end + 1;
    }
  }
  return {};
}

// The state letter is taken after the last ')', because the command name in parentheses may hold
// ')' or spaces. In "7 (a) b) S", that letter is S; Z (zombie) and X (dead) count as not running.
// Without /proc, kill with signal 0 only tests that the pid exists.
bool ProcessRuns(int pid) {
  if (pid <= 0) return false;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return ::kill(pid, 0) == 0;
  const std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z' && line[close + 2] != 'X';
}

void EndProcessGroup(int pid, Clock& clock) {
  // Signals go to the group through -pid, but only pid itself is watched: up to five seconds of 16
  // ms pauses, then KILL to the group if it still runs.
  if (!ProcessRuns(pid)) return;
  ::kill(-pid, SIGTERM);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (ProcessRuns(pid) && std::chrono::steady_clock::now() < until) clock.Pause(16);
  if (ProcessRuns(pid)) ::kill(-pid, SIGKILL);
}

// Binding port 0 lets the kernel choose a free port, which getsockname reads back. The socket is
// closed before returning, so another program can take the port first, which Start's retries allow
// for.
int FreeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

bool DriverProcess::Start(const std::string& driverPath, std::chrono::milliseconds readyTimeout, std::string& error) {
  // Any driver already running is ended first so that its pid is not lost.
  Stop();
  // Up to three ports are tried, and the caller sees the last attempt's error.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int port = FreeLoopbackPort();
    if (port == 0) {
      error = "ChromeDriver に使う 127.0.0.1 のポートを確保できませんでした";
      return false;
    }
    if (StartOn(driverPath, port, readyTimeout, error)) return true;
  }
  return false;
}

bool DriverProcess::StartOn(const std::string& driverPath, int port, std::chrono::milliseconds readyTimeout,
                            std::string& error) {
  const std::string portArg = "--port=" + std::to_string(port);
  // argv points into args, so args must live until posix_spawn returns.
  std::vector<std::string> args = {driverPath, portArg, "--log-level=OFF"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  // The child's stdin, stdout and stderr go to /dev/null, so it neither reads nor writes this
  // program's terminal.
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Its own process group: a Ctrl-C meant for the program does not reach the browser.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  // Group 0 makes the child's own pid its group id.
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = 0;
  // posix_spawn does not search PATH, so driverPath is used as a path. A non-zero result is an
  // error number; an exec that fails may instead appear as a child that exits at once, which the
  // loop below catches.
  const int spawned = posix_spawn(&pid, driverPath.c_str(), &files, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) {
    error = "ChromeDriver（" + driverPath + "）を起動できませんでした";
    return false;
  }
  // These are set before polling because BaseUrl reads port_, and Stop needs pid_ when the wait
  // times out.
  pid_ = pid;
  port_ = port;
  const auto until = std::chrono::steady_clock::now() + readyTimeout;
  while (std::chrono::steady_clock::now() < until) {
    int status = 0;
    // This waitpid also reaps the child, so pid_ is cleared without Stop.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      // Ended at once: most often the port was taken in between.
      pid_ = 0;
      error = "ChromeDriver（" + driverPath + "）が 127.0.0.1:" + std::to_string(port) +
              " で起動できませんでした（ポートが使用中か、ChromeDriver が動きません）";
      return false;
    }
    // Each probe can take up to a second, so the whole wait may pass readyTimeout by about that
    // much. A refused connection while the driver starts simply leads to another try 50 ms later.
    const HttpReply reply = HttpJson("GET", BaseUrl() + "/status", nullptr, std::chrono::milliseconds(1000), clock_);
    if (reply.delivered && reply.body.is_object() &&
        reply.body.value("value", nlohmann::json::object()).value("ready", false))
      return true;
    clock_.Pause(50);
  }
  // After a timeout, Stop ends and reaps the child before the error is reported.
  Stop();
  error = "ChromeDriver が応答しません";
  return false;
}

void DriverProcess::Stop() {
  // pid_ is 0 when nothing runs, so Stop may be called at any time, as Start and the destructor
  // do.
  if (pid_ <= 0) return;
  // Asked first: the driver ends at once this way (a detached browser stays), where TERM takes it
  // seconds.
  HttpJson("GET", BaseUrl() + "/shutdown", nullptr, std::chrono::milliseconds(2000), clock_);
  // The waits are one second after the request, three after TERM and two after KILL, so they total
  // at most about six seconds, plus up to two for the request.
  if (Reaped(pid_, std::chrono::milliseconds(1000), clock_)) {
    pid_ = 0;
    return;
  }
  ::kill(pid_, SIGTERM);
  if (!Reaped(pid_, std::chrono::milliseconds(3000), clock_)) {
    ::kill(pid_, SIGKILL);
    Reaped(pid_, std::chrono::milliseconds(2000), clock_);
  }
  // pid_ is cleared even when the child was not reaped within the waits.
  pid_ = 0;
}

}  // namespace tw
