#pragma once
// How the odds history keeps a file's bytes: deflated whole (a key frame), or as the deflated XOR
// of the file with an earlier version of the same file (a delta), which is mostly zeros when only
// a few odds moved.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tw::history {

// A stored blob that does not decode: the database was changed behind the store's back.
class BlobError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A content hash for finding equal files (CRC-32 and Adler-32 side by side); equal hashes are
// confirmed by comparing the bytes.
std::int64_t ContentHash(std::string_view bytes);

// bytes XOR base (base taken as zeros past its end), deflated; base empty gives a key frame.
std::string EncodeBlob(std::string_view bytes, std::string_view base);
// The inverse: size is the length of the file that was encoded. Throws BlobError.
std::string DecodeBlob(std::string_view data, std::size_t size, std::string_view base);

}  // namespace tw::history
