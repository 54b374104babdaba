#pragma once
// How the odds history keeps a file's bytes: deflated whole (a key frame), or against an earlier
// version of the same file (a delta) in whichever of two forms is smaller for it:
//   Xor         the XOR of the file with the earlier version, deflated: mostly zeros when a few
//               odds moved;
//   Dictionary  the file deflated with the earlier version as deflate's preset dictionary: long
//               matches into it when whole stretches stayed while most odds moved a little.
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

// Stored in the blob's row; a key frame is Xor against nothing.
enum class BlobMethod : int { Xor = 0, Dictionary = 1 };

struct EncodedBlob {
  BlobMethod method = BlobMethod::Xor;
  std::string data;
};

// A content hash for finding equal files (CRC-32 and Adler-32 side by side); equal hashes are
// confirmed by comparing the bytes.
std::int64_t ContentHash(std::string_view bytes);

// The smaller encoding of bytes against base; base empty gives a key frame.
EncodedBlob EncodeBlob(std::string_view bytes, std::string_view base);
// The inverse: size is the length of the file that was encoded. Throws BlobError.
std::string DecodeBlob(std::string_view data, BlobMethod method, std::size_t size, std::string_view base);

}  // namespace tw::history
