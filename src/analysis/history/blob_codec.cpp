#include "analysis/history/blob_codec.h"

#include <zlib.h>

namespace tw::history {
namespace {

const Bytef* BytesOf(std::string_view text) { return reinterpret_cast<const Bytef*>(text.data()); }

}  // namespace

std::int64_t ContentHash(std::string_view bytes) {
  const uLong crc = crc32_z(crc32_z(0L, Z_NULL, 0), BytesOf(bytes), bytes.size());
  const uLong adler = adler32_z(adler32_z(0L, Z_NULL, 0), BytesOf(bytes), bytes.size());
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(crc) << 32) | (adler & 0xffffffffUL));
}

std::string EncodeBlob(std::string_view bytes, std::string_view base) {
  std::string mixed(bytes);
  const std::size_t common = std::min(mixed.size(), base.size());
  for (std::size_t i = 0; i < common; ++i) mixed[i] = static_cast<char>(mixed[i] ^ base[i]);
  uLongf length = compressBound(mixed.size());
  std::string out(length, '\0');
  const int code = compress2(reinterpret_cast<Bytef*>(out.data()), &length, BytesOf(mixed), mixed.size(), 6);
  if (code != Z_OK) throw BlobError("deflate failed");
  out.resize(length);
  return out;
}

std::string DecodeBlob(std::string_view data, std::size_t size, std::string_view base) {
  std::string out(size, '\0');
  uLongf length = size;
  // A zero-length file deflates to a stream that still needs a buffer to inflate into.
  char spare = 0;
  Bytef* target = size == 0 ? reinterpret_cast<Bytef*>(&spare) : reinterpret_cast<Bytef*>(out.data());
  if (size == 0) length = 1;
  const int code = uncompress(target, &length, BytesOf(data), data.size());
  if (code != Z_OK || length != size) throw BlobError("a stored file does not inflate to its size");
  const std::size_t common = std::min(out.size(), base.size());
  for (std::size_t i = 0; i < common; ++i) out[i] = static_cast<char>(out[i] ^ base[i]);
  return out;
}

}  // namespace tw::history
