#pragma once
// How the odds history keeps a file's bytes: deflated whole (a key frame), or against an earlier
// version of the same file (a delta) as the bytes that differ: the XOR of the two versions, its
// runs of zeros left out (skip, length, bytes), deflated. Reading a delta inflates only the bytes
// that changed and patches a copy of the earlier version, so a race's whole morning reads fast.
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

// Stored in the blob's row: Whole for a key frame, Sparse for a delta.
enum class BlobMethod : int { Whole = 0, Sparse = 2 };

struct EncodedBlob {
  BlobMethod method = BlobMethod::Whole;
  std::string data;
};

// A content hash for finding equal files (CRC-32 and Adler-32 side by side); equal hashes are
// confirmed by comparing the bytes.
std::int64_t ContentHash(std::string_view bytes);

// bytes as a delta against base; base empty gives a key frame.
EncodedBlob EncodeBlob(std::string_view bytes, std::string_view base);
// The inverse: size is the length of the file that was encoded. Throws BlobError.
std::string DecodeBlob(std::string_view data, BlobMethod method, std::size_t size, std::string_view base);

}  // namespace tw::history
