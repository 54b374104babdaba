#include "analysis/history/blob_codec.h"

#include <zlib.h>

namespace tw::history {
namespace {

const Bytef* BytesOf(std::string_view text) { return reinterpret_cast<const Bytef*>(text.data()); }
Bytef* BytesOf(std::string& text) { return reinterpret_cast<Bytef*>(text.data()); }

// A zlib stream of bytes, with dictionary as deflate's preset dictionary when not empty.
std::string Deflate(std::string_view bytes, std::string_view dictionary) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
    throw BlobError("deflate cannot start");
  std::string out(deflateBound(&stream, bytes.size()) + 64, '\0');
  int code = Z_OK;
  if (!dictionary.empty())
    code = deflateSetDictionary(&stream, BytesOf(dictionary), static_cast<uInt>(dictionary.size()));
  if (code == Z_OK) {
    stream.next_in = const_cast<Bytef*>(BytesOf(bytes));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = BytesOf(out);
    stream.avail_out = static_cast<uInt>(out.size());
    code = deflate(&stream, Z_FINISH);
  }
  const uLong written = stream.total_out;
  deflateEnd(&stream);
  if (code != Z_STREAM_END) throw BlobError("deflate failed");
  out.resize(written);
  return out;
}

std::string Inflate(std::string_view data, std::size_t size, std::string_view dictionary) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) throw BlobError("inflate cannot start");
  std::string out(size, '\0');
  char spare = 0;
  stream.next_in = const_cast<Bytef*>(BytesOf(data));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = size == 0 ? reinterpret_cast<Bytef*>(&spare) : BytesOf(out);
  stream.avail_out = size == 0 ? 1 : static_cast<uInt>(size);
  int code = inflate(&stream, Z_FINISH);
  if (code == Z_NEED_DICT && !dictionary.empty()) {
    code = inflateSetDictionary(&stream, BytesOf(dictionary), static_cast<uInt>(dictionary.size()));
    if (code == Z_OK) code = inflate(&stream, Z_FINISH);
  }
  const uLong written = stream.total_out;
  inflateEnd(&stream);
  if (code != Z_STREAM_END || written != size) throw BlobError("a stored file does not inflate to its size");
  return out;
}

std::string Xor(std::string_view bytes, std::string_view base) {
  std::string mixed(bytes);
  const std::size_t common = std::min(mixed.size(), base.size());
  for (std::size_t i = 0; i < common; ++i) mixed[i] = static_cast<char>(mixed[i] ^ base[i]);
  return mixed;
}

}  // namespace

std::int64_t ContentHash(std::string_view bytes) {
  const uLong crc = crc32_z(crc32_z(0L, Z_NULL, 0), BytesOf(bytes), bytes.size());
  const uLong adler = adler32_z(adler32_z(0L, Z_NULL, 0), BytesOf(bytes), bytes.size());
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(crc) << 32) | (adler & 0xffffffffUL));
}

EncodedBlob EncodeBlob(std::string_view bytes, std::string_view base) {
  EncodedBlob xored{BlobMethod::Xor, Deflate(Xor(bytes, base), {})};
  if (base.empty()) return xored;
  EncodedBlob dictionary{BlobMethod::Dictionary, Deflate(bytes, base)};
  return dictionary.data.size() < xored.data.size() ? dictionary : xored;
}

std::string DecodeBlob(std::string_view data, BlobMethod method, std::size_t size, std::string_view base) {
  if (method == BlobMethod::Dictionary) {
    if (base.empty()) throw BlobError("a stored delta has no base");
    return Inflate(data, size, base);
  }
  if (method != BlobMethod::Xor) throw BlobError("a stored file has an unknown encoding");
  return Xor(Inflate(data, size, {}), base);
}

}  // namespace tw::history
