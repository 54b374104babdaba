/*
 * Converts text between CP932 bytes and UTF-8 through iconv, keeping one thread-local converter
 * for each direction. FromCp932 and ToCp932 call Run in a loop. Each call converts up to the first
 * sequence that fails. The caller then writes a replacement (U+FFFD or "?"), skips the bad input
 * and runs again on the rest. Input that is pure ASCII never reaches iconv. FitsCp932 and
 * Cp932Length are both built on ToCp932.
 */
#include "base/text/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace tw {
namespace {

class Converter {
 public:
  // iconv_open reports failure as (iconv_t)-1, so the constructor throws instead of keeping a
  // descriptor that cannot be used.
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv: CP932 is not available");
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much as possible; returns bytes consumed. Output appended to out.
  std::size_t Run(std::string_view in, std::string& out, int& error) {
    // Resets the descriptor's shift state so that nothing left over from an earlier call affects
    // this input.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char buffer[1024];
    error = 0;
    while (srcLeft > 0) {
      char* dst = buffer;
      std::size_t dstLeft = sizeof buffer;
      std::size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buffer, static_cast<std::size_t>(dst - buffer));
      if (r == static_cast<std::size_t>(-1)) {
        // E2BIG only means the 1024-byte buffer filled up; its contents were already appended, so
        // the loop continues with an empty buffer. Any other error (an invalid or incomplete
        // sequence) stops at the offending byte, and the return value gives that byte's offset.
        if (errno == E2BIG) continue;
        error = errno;
        break;
      }
    }
    return in.size() - srcLeft;
  }

 private:
  iconv_t cd_;
};

Converter& Decoder() {
  // thread_local gives each thread its own descriptor, because an iconv descriptor carries
  // conversion state from one call to the next.
  thread_local Converter c("UTF-8", "CP932");
  return c;
}
Converter& Encoder() {
  thread_local Converter c("CP932", "UTF-8");
  return c;
}

bool IsPlainAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

}  // namespace

std::string FromCp932(std::string_view bytes) {
  if (IsPlainAscii(bytes)) return std::string(bytes);
  std::string out;
  // A double-byte CP932 character becomes three UTF-8 bytes, which gives the 3/2 estimate.
  out.reserve(bytes.size() * 3 / 2);
  while (!bytes.empty()) {
    int error = 0;
    std::size_t used = Decoder().Run(bytes, out, error);
    bytes.remove_prefix(used);
    if (bytes.empty()) break;
    // Run stopped at a byte it could not decode; only that one byte is replaced, and decoding
    // resumes right after it.
    out += "\xEF\xBF\xBD";  // U+FFFD for the byte that does not decode
    bytes.remove_prefix(1);
  }
  return out;
}

std::string ToCp932(std::string_view utf8) {
  if (IsPlainAscii(utf8)) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    int error = 0;
    std::size_t used = Encoder().Run(utf8, out, error);
    utf8.remove_prefix(used);
    if (utf8.empty()) break;
    // A single "?" stands for the whole character: a three-byte character with no CP932 form gives
    // one "?", and all three of its bytes are skipped below.
    out.push_back('?');
    // skip one whole UTF-8 character
    std::size_t skip = 1;
    while (skip < utf8.size() && (static_cast<unsigned char>(utf8[skip]) & 0xC0) == 0x80) ++skip;
    utf8.remove_prefix(skip);
  }
  return out;
}

// Malformed UTF-8 fails here too, because ToCp932 writes "?" for it and the round trip then
// differs.
bool FitsCp932(std::string_view utf8) { return FromCp932(ToCp932(utf8)) == utf8; }

std::size_t Cp932Length(std::string_view utf8) { return ToCp932(utf8).size(); }

}  // namespace tw
