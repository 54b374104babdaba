/*
 * Helpers for archiver tests. TempDir makes a uniquely named folder under the system temporary
 * directory and removes it, with everything in it, when destroyed. WriteFile and ReadFile move
 * whole files as raw bytes. RandomBytes and RecordLikeText build inputs from a seed, so the same
 * seed always gives the same bytes and a failing case can be replayed.
 */
#pragma once
// Temporary folders and whole-file helpers for the archiver tests.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace tw::lzhtest {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tw-lzh-test-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX of the buffer in place, which is why the pattern is a
    // mutable std::string passed through data().
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    // The error_code overload keeps a failing removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline void WriteFile(const std::filesystem::path& path, const std::string& data) {
  // Missing parent folders are made first, so a test can write into a nested path in one call.
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << data;
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Because the stream is binary, istreambuf_iterator keeps every byte, zero bytes and CR LF pairs
  // included.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  // Each byte takes one draw and keeps only its low eight bits.
  for (auto& c : s) c = static_cast<char>(gen() & 0xFF);
  return s;
}

// Text shaped like PAT records: fixed-width fields of digits, blanks and a few repeated words.
inline std::string RecordLikeText(std::size_t n, unsigned seed) {
  // Each round appends a word, a number below 1000 and, about one round in sixteen, a CR LF. The
  // final resize cuts the last round so the result is exactly n bytes, which can split a
  // multi-byte UTF-8 word.
  std::mt19937 gen(seed);
  static const char* words[] = {"ﾄﾘｹｼ", "  12.3", "   4.5", "東京", "中山", "0001", "  ", "1999102305"};
  std::string s;
  while (s.size() < n) {
    s += words[gen() % 8];
    s += std::to_string(gen() % 1000);
    if (gen() % 16 == 0) s += "\r\n";
  }
  s.resize(n);
  return s;
}

// Returns the raw status from std::system, not the command's own exit code.
inline int RunCommand(const std::string& command) { return std::system(command.c_str()); }

}  // namespace tw::lzhtest
