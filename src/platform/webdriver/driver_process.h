#pragma once
// The ChromeDriver process: started on a free loopback port, asked until it is ready, stopped by
// its process id. Its output goes nowhere (it is started with logging off, so nothing a page
// receives is written anywhere). Every wait for it goes through the clock, so the program's
// windows stay live.
#include <sys/types.h>
#include <chrono>
#include <string>
#include <vector>

namespace tw {

class Clock;

// The first of the candidates that is an executable file: a name with a "/" is taken as it is,
// another is looked up in PATH. Empty when none is.
std::string FindExecutable(const std::vector<std::string>& candidates);

// A port on 127.0.0.1 that was free a moment ago (0 when none could be had).
int FreeLoopbackPort();

// Whether the process runs (one that has ended but is not reaped yet does not).
bool ProcessRuns(int pid);
// Ends the process group led by pid (TERM, KILL after five seconds) when it still runs.
void EndProcessGroup(int pid, Clock& clock);

class DriverProcess {
 public:
  explicit DriverProcess(Clock& clock) : clock_(clock) {}
  DriverProcess(const DriverProcess&) = delete;
  DriverProcess& operator=(const DriverProcess&) = delete;
  ~DriverProcess() { Stop(); }

  // Starts the driver on a free port and waits until it answers (tries a few ports when one was
  // taken in between). False with the reason in error.
  bool Start(const std::string& driverPath, std::chrono::milliseconds readyTimeout, std::string& error);
  // Ends the driver (TERM, then KILL after a short wait) and reaps it.
  void Stop();
  bool Running() const { return pid_ > 0; }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  bool StartOn(const std::string& driverPath, int port, std::chrono::milliseconds readyTimeout, std::string& error);

  Clock& clock_;
  pid_t pid_ = 0;
  int port_ = 0;
};

}  // namespace tw
