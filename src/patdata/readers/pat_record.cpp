#include "patdata/readers/pat_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "base/text/numbers.h"
#include "patdata/readers/field_text.h"
#include "patdata/readers/find_file.h"
#include "patdata/readers/memory_folder.h"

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

constexpr long kNoFile = -1;      // nothing there, or not a regular file
constexpr long kUnreadable = -2;  // a regular file that could not be read

// Reads the start of the regular file at path into buffer: the count read, kNoFile or
// kUnreadable. The open never waits (O_NONBLOCK: a pipe or device gives what it has at once).
// A file that fills the buffer needs nothing more; only a short read or a failed one asks what
// was opened, so a folder, a pipe or a device counts as no file, as before.
long ReadRegular(const std::string& path, std::string& buffer) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return kNoFile;
  long got = ReadStart(fd, buffer);
  if (got < static_cast<long>(buffer.size())) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
      got = kNoFile;
    else if (got < 0)
      got = kUnreadable;
  }
  ::close(fd);
  return got;
}

// The buffer records are read into, kept for the next read of the thread.
std::string& ReadBuffer(std::size_t length) {
  thread_local std::string buffer;
  buffer.resize(length);
  return buffer;
}

}  // namespace

RecordLoad PatRecord::LoadFile(const std::string& path, ShortFile shortFile, const MemoryFolder* files) {
  lastLoad_ = RecordLoad::Missing;
  if (path.empty()) return lastLoad_;
  if (files) {
    const std::string* held = files->Find(path);
    if (!held) return lastLoad_;
    lastLoad_ = held->size() < bytes_.size() ? RecordLoad::Short : RecordLoad::Read;
    if (lastLoad_ == RecordLoad::Read || shortFile == ShortFile::PadWithBlanks) SetBytes(*held);
    return lastLoad_;
  }
  std::string& buffer = ReadBuffer(bytes_.size());
  // The exact name first (one open, as files normally are named); otherwise the name in another
  // case, from the folder's listing. A file found there but gone when opened (renamed since the
  // listing) sends the search to a fresh listing once.
  long got = ReadRegular(path, buffer);
  for (int attempt = 0; got == kNoFile && attempt < 2; ++attempt) {
    if (attempt > 0) ForgetFolderListing(path);
    const std::optional<std::string> found = FindFileIgnoringCase(path);
    if (!found) return lastLoad_;
    got = ReadRegular(*found, buffer);
  }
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
