#include "patdata/readers/pat_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "base/text/numbers.h"
#include "patdata/readers/field_text.h"
#include "patdata/readers/find_file.h"

namespace tw {

PatRecord::PatRecord(std::size_t length) : bytes_(length, ' ') {}

void PatRecord::SetBytes(std::string_view bytes) {
  const std::size_t n = bytes.size() < bytes_.size() ? bytes.size() : bytes_.size();
  bytes_.replace(0, n, bytes.data(), n);
  bytes_.replace(n, bytes_.size() - n, bytes_.size() - n, ' ');
}

namespace {

// Reads up to buffer.size() bytes from the start of an open file; the count read, or -1.
long ReadStart(int fd, std::string& buffer) {
  std::size_t got = 0;
  while (got < buffer.size()) {
    const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<long>(got);
}

// Opens path for reading when it is a regular file (never waiting on a pipe or device); -1 if not.
int OpenRegular(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

RecordLoad PatRecord::LoadFile(const std::string& path, ShortFile shortFile) {
  lastLoad_ = RecordLoad::Missing;
  // The exact name first (one open, as files normally are named); otherwise the folder is searched
  // for the name in another case.
  int fd = path.empty() ? -1 : OpenRegular(path);
  if (fd < 0) {
    const std::optional<std::string> found = FindFileIgnoringCase(path);
    if (!found) return lastLoad_;
    fd = OpenRegular(*found);
    if (fd < 0) return lastLoad_;
  }
  std::string buffer(bytes_.size(), ' ');
  const long got = ReadStart(fd, buffer);
  ::close(fd);
  if (got < 0) return lastLoad_;
  const std::size_t size = static_cast<std::size_t>(got);
  lastLoad_ = size < bytes_.size() ? RecordLoad::Short : RecordLoad::Read;
  if (lastLoad_ == RecordLoad::Read || shortFile == ShortFile::PadWithBlanks)
    SetBytes(std::string_view(buffer.data(), size));
  return lastLoad_;
}

std::string_view PatRecord::Field(std::size_t offset, std::size_t width) const {
  if (offset >= bytes_.size()) return {};
  return std::string_view(bytes_).substr(offset, width);
}

std::string PatRecord::Text(std::size_t offset, std::size_t width) const { return DecodeField(Field(offset, width)); }

std::string PatRecord::Trimmed(std::size_t offset, std::size_t width) const {
  return std::string(Trim(Text(offset, width)));
}

}  // namespace tw
