#pragma once
// Builds PAT records byte by byte for the reader tests, and writes them into a temporary folder.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "base/text/cp932.h"

namespace tw::testing {

// A blank record of the given length.
inline std::string BlankRecord(std::size_t length) { return std::string(length, ' '); }

// Writes the CP932 form of text at a 1-based byte position; the record grows with blanks if needed.
inline void Put(std::string& record, std::size_t position, std::string_view utf8) {
  const std::string bytes = ToCp932(utf8);
  if (record.size() < position - 1 + bytes.size()) record.resize(position - 1 + bytes.size(), ' ');
  record.replace(position - 1, bytes.size(), bytes);
}

// Writes raw bytes (no conversion) at a 1-based byte position.
inline void PutBytes(std::string& record, std::size_t position, std::string_view bytes) {
  if (record.size() < position - 1 + bytes.size()) record.resize(position - 1 + bytes.size(), ' ');
  record.replace(position - 1, bytes.size(), bytes);
}

// A fresh folder below the system temp folder, removed with the object.
class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("tw_readers_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder with a trailing "/".
  std::string Dir() const { return path_.string() + "/"; }
  std::string Write(const std::string& name, std::string_view bytes) const {
    const std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file.string();
  }

 private:
  std::filesystem::path path_;
};

// The common fields of an odds header: 1999-10-23, 東京, meeting 4, day 2, race 11, 15:05,
// name and conditions, the given runner count text.
inline void PutOddsHeader(std::string& r, std::string_view tosu = "16", std::string_view race = "11") {
  Put(r, 1, "1999");
  Put(r, 5, "10");
  Put(r, 7, "23");
  Put(r, 29, "東京");
  Put(r, 37, "04");
  Put(r, 39, "02");
  Put(r, 41, race);
  Put(r, 45, "15");
  Put(r, 47, "05");
  Put(r, 49, "  天皇賞");
  Put(r, 77, "３歳以上オープン");
  Put(r, 141, tosu);
}

// The common fields of a race header: 1999-05-02, 小倉, meeting ' 4', day '02', race ' 9'.
inline void PutRaceHeader(std::string& r) {
  Put(r, 1, "1999");
  Put(r, 5, "05");
  Put(r, 7, "02");
  Put(r, 9, "小倉");
  Put(r, 17, " 4");
  Put(r, 19, "02");
  Put(r, 21, " 9");
}

}  // namespace tw::testing
