// Start of the desktop program to its main window mapped, beside an empty Qt Widgets window (one
// label) under the same X server, in one run; prints the medians and their ratio.
//
//   xvfb-run -a build/bench/start/bench_start [rounds]
//
// Each round starts both programs in turn (posix_spawn, no shell) and takes the time from the
// spawn to the X server's MapNotify of the window: for tarnwick the window named
// "Tarnwick for PAT v50" (a program folder with a settings file, so no first-start question), for
// the empty one its only window. The program is then ended (SIGTERM) and waited for. Beside the
// wall time, the CPU time the program used until its window was mapped (all threads, from /proc):
// on a busy machine the wall time waits for a core, the CPU time does not.
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The window's name, empty when it has none.
std::string NameOf(Display* display, Window window) {
  char* name = nullptr;
  std::string text;
  if (XFetchName(display, window, &name) && name) text = name;
  if (name) XFree(name);
  return text;
}

// CPU time the process has used so far, all its threads (/proc/PID/task/*/schedstat, nanoseconds
// on the CPU), in milliseconds.
double CpuMs(pid_t pid) {
  double ns = 0;
  std::error_code ec;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    std::ifstream in(task.path() / "schedstat");
    double onCpu = 0;
    if (in >> onCpu) ns += onCpu;
  }
  return ns / 1e6;
}

struct Start {
  double wallMs = -1;  // from the spawn to the window mapped
  double cpuMs = 0;    // CPU the program used until then: steady when the machine is busy
};

// Milliseconds from starting program until a window whose name contains title (any window when
// title is empty) is mapped; throws after 30 seconds.
Start StartToMapped(Display* display, const std::string& program, const std::vector<std::string>& env,
                    const std::string& title) {
  std::vector<char*> argv = {const_cast<char*>(program.c_str()), nullptr};
  std::vector<char*> envp;
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  XSync(display, True);  // nothing left over from the round before
  const auto t0 = Clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
    throw std::runtime_error("cannot start " + program);
  Start start;
  double& ms = start.wallMs;
  while (ms < 0) {
    if (Clock::now() - t0 > std::chrono::seconds(30)) break;
    if (XPending(display) == 0) {
      pollfd p{ConnectionNumber(display), POLLIN, 0};
      ::poll(&p, 1, 100);
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != MapNotify) continue;
    if (!title.empty() && NameOf(display, event.xmap.window).find(title) == std::string::npos) continue;
    ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    start.cpuMs = CpuMs(pid);
  }
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (ms < 0) throw std::runtime_error(program + ": no window mapped within 30 seconds");
  return start;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "bench_start: no X display (run it under xvfb-run -a)\n");
    return 1;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

  // A program folder with a settings file: the main window comes up without the first-start question.
  char pattern[] = "/tmp/tw-bench-start-XXXXXX";
  if (!::mkdtemp(pattern)) return 1;
  const fs::path work = pattern;
  fs::create_directories(work / "home");
  fs::create_directories(work / "user");
  std::ofstream(work / "home" / "Tarnwick.ini", std::ios::binary) << "Tarnwick for PAT v50\r\nPatType=0\r\n";

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0 && std::strncmp(*e, "HOME=", 5) != 0 &&
        std::strncmp(*e, "TARNWICK_HOME=", 14) != 0)
      env.emplace_back(*e);
  env.push_back("QT_QPA_PLATFORM=xcb");
  env.push_back("HOME=" + (work / "user").string());
  env.push_back("TARNWICK_HOME=" + (work / "home").string());

  std::vector<double> ours, empty, oursCpu, emptyCpu;
  int status = 0;
  try {
    // One start of each first, not counted: the files are then in the page cache for both.
    StartToMapped(display, TW_TARNWICK, env, "Tarnwick for PAT v50");
    StartToMapped(display, TW_EMPTY_WINDOW, env, "");
    for (int i = 0; i < rounds; ++i) {
      const Start a = StartToMapped(display, TW_TARNWICK, env, "Tarnwick for PAT v50");
      const Start b = StartToMapped(display, TW_EMPTY_WINDOW, env, "");
      ours.push_back(a.wallMs);
      oursCpu.push_back(a.cpuMs);
      empty.push_back(b.wallMs);
      emptyCpu.push_back(b.cpuMs);
    }
    const double a = Median(ours), b = Median(empty), ac = Median(oursCpu), bc = Median(emptyCpu);
    std::printf(
        "start to main window mapped, median of %d: tarnwick %.1f ms (CPU %.1f ms), empty Qt window %.1f ms "
        "(CPU %.1f ms)\n",
        rounds, a, ac, b, bc);
    std::printf("ratio tarnwick / empty Qt window = %.2f wall, %.2f CPU (goal <= 1.25)\n", a / b, ac / bc);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_start: %s\n", e.what());
    status = 1;
  }
  std::error_code ec;
  fs::remove_all(work, ec);
  XCloseDisplay(display);
  return status;
}
