#pragma once
// The stand-in sites of the web end-to-end tests (standin_site.py on 127.0.0.1), started for one
// test and ended by their process id; what reached them is read back from their record.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace tw {

class StandIn {
 public:
  StandIn(const std::filesystem::path& folder, const std::string& mode) : record_(folder / "record.jsonl") {
    const std::filesystem::path portFile = folder / "port";
    std::filesystem::remove(portFile);
    std::vector<std::string> args = {TW_PYTHON3, TW_STANDIN_SITE,  "--mode",      mode,
                                     "--record", record_.string(), "--port-file", portFile.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, TW_PYTHON3, nullptr, nullptr, argv.data(), environ) != 0) pid_ = 0;
    for (int i = 0; i < 200 && port_ == 0; ++i) {
      std::ifstream in(portFile);
      if (!(in >> port_)) port_ = 0;
      if (port_ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
  }
  ~StandIn() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  int port() const { return port_; }
  std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }

  std::vector<nlohmann::json> Requests() const {
    std::vector<nlohmann::json> requests;
    std::ifstream in(record_);
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) requests.push_back(nlohmann::json::parse(line, nullptr, false));
    return requests;
  }
  std::vector<nlohmann::json> Posts() const {
    std::vector<nlohmann::json> posts;
    for (const nlohmann::json& r : Requests())
      if (r.value("method", "") == "POST") posts.push_back(r);
    return posts;
  }
  // Waits (at most ten seconds) until a POST to the path has arrived; the browser sends the last
  // form after the command has handed it over.
  std::optional<nlohmann::json> WaitForPost(const std::string& path) const {
    for (int i = 0; i < 400; ++i) {
      for (const nlohmann::json& r : Posts())
        if (r.value("path", "") == path) return r;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return std::nullopt;
  }
  std::string RecordText() const {
    std::ifstream in(record_);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }

 private:
  std::filesystem::path record_;
  pid_t pid_ = 0;
  int port_ = 0;
};

// The browser processes started on a profile in the folder, by process id; true for a browser's
// main process (its helpers carry "--type=").
inline std::map<pid_t, bool> BrowserProcessesOn(const std::filesystem::path& folder) {
  const std::string mark = "--user-data-dir=" + folder.string() + "/";
  std::map<pid_t, bool> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry.path() / "cmdline", std::ios::binary);
    const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (line.find(mark) == std::string::npos) continue;
    bool main = true;
    for (std::size_t start = 0; start < line.size();) {
      const std::size_t end = std::min(line.find('\0', start), line.size());
      if (line.compare(start, 7, "--type=") == 0 || line.find(" --type=", start) < end) main = false;
      start = end + 1;
    }
    found[static_cast<pid_t>(std::stol(name))] = main;
  }
  return found;
}

// Ends every browser on a profile in the folder as its user would and waits until none of its
// processes is left; false when some had to be killed or still run.
inline bool EndBrowsersOn(const std::filesystem::path& folder) {
  for (const auto& [pid, main] : BrowserProcessesOn(folder))
    if (main) ::kill(pid, SIGTERM);
  for (int i = 0; i < 400 && !BrowserProcessesOn(folder).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (BrowserProcessesOn(folder).empty()) return true;
  for (const auto& [pid, main] : BrowserProcessesOn(folder)) ::kill(pid, SIGKILL);
  return false;
}

}  // namespace tw
