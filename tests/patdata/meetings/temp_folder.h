#pragma once
// A fresh temporary folder per test, removed afterwards, and PAT files written into it by the
// fixture writer.
#include <unistd.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "fixture/writer.h"

namespace tw::testing {

class TempFolder {
 public:
  explicit TempFolder(const std::string& tag) {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("tw_" + tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& Path() const { return path_; }
  std::string Dir() const { return path_.string() + "/"; }

  void Write(const std::string& name, const std::string& kind, const nlohmann::json& fields) const {
    fixture::WriteDescriptionFile({{"kind", kind}, {"file", name}, {"fields", fields}}, path_);
  }

 private:
  std::filesystem::path path_;
};

}  // namespace tw::testing
