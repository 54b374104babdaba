// tarnwick-cli report, run as a program: the text of the voting reports reaches the terminal
// with nothing in it that the terminal would act on.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tw {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(CliReport, ControlsFromTheReportFilesAreShownEscaped) {
  std::string pattern = (fs::temp_directory_path() / "tw-cli-report-XXXXXX").string();
  const fs::path dir = mkdtemp(pattern.data());
  // The demo day's first report with its year field replaced by a terminal command.
  std::string record = ReadAll(fs::path(TW_SOURCE_DIR) / "data" / "demo" / "Uy-a.jra");
  ASSERT_GT(record.size(), 8u);
  record.replace(0, 4, "\x1b[2J");
  std::ofstream(dir / "Uy-a.jra", std::ios::binary) << record;

  const std::string command =
      std::string(TW_BINARY_DIR) + "/src/app/tarnwick-cli report --pat-dir '" + dir.string() + "'";
  std::string out;
  int status = -1;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    const int raw = pclose(pipe);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  fs::remove_all(dir);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out.rfind("\\x1B[2J年10月24日  東京７日\r\n\r\n銀行口座高", 0), 0u) << out;
  for (char c : out) EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\r' || c == '\n') << int(c);
}

}  // namespace
}  // namespace tw
