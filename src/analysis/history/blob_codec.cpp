#include "analysis/history/blob_codec.h"

#include <zlib.h>

#include <algorithm>

namespace tw::history {
namespace {

const Bytef* BytesOf(std::string_view text) { return reinterpret_cast<const Bytef*>(text.data()); }
Bytef* BytesOf(std::string& text) { return reinterpret_cast<Bytef*>(text.data()); }

// A raw deflate stream (no zlib header or checksum: the blob's size and the store's pages check
// it, and a delta is only a few hundred bytes, where six more are felt).
std::string Deflate(std::string_view bytes) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
    throw BlobError("deflate cannot start");
  std::string out(deflateBound(&stream, bytes.size()) + 16, '\0');
  stream.next_in = const_cast<Bytef*>(BytesOf(bytes));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = BytesOf(out);
  stream.avail_out = static_cast<uInt>(out.size());
  const int code = deflate(&stream, Z_FINISH);
  const uLong written = stream.total_out;
  deflateEnd(&stream);
  if (code != Z_STREAM_END) throw BlobError("deflate failed");
  out.resize(written);
  return out;
}

// Inflates data: exactly size bytes, or (exact false) at most size bytes.
std::string Inflate(std::string_view data, std::size_t size, bool exact) {
  z_stream stream{};
  if (inflateInit2(&stream, -15) != Z_OK) throw BlobError("inflate cannot start");
  std::string out(size, '\0');
  char spare = 0;
  stream.next_in = const_cast<Bytef*>(BytesOf(data));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = size == 0 ? reinterpret_cast<Bytef*>(&spare) : BytesOf(out);
  stream.avail_out = size == 0 ? 1 : static_cast<uInt>(size);
  const int code = inflate(&stream, Z_FINISH);
  const uLong written = stream.total_out;
  inflateEnd(&stream);
  if (code != Z_STREAM_END || written > size || (exact && written != size))
    throw BlobError("a stored file does not inflate to its size");
  out.resize(written);
  return out;
}

void PutNumber(std::string& out, std::size_t value) {
  while (value >= 0x80) {
    out += static_cast<char>((value & 0x7f) | 0x80);
    value >>= 7;
  }
  out += static_cast<char>(value);
}

std::size_t TakeNumber(std::string_view in, std::size_t& at) {
  std::size_t value = 0;
  for (int shift = 0; shift < 35; shift += 7) {
    if (at >= in.size()) throw BlobError("a stored delta ends inside a number");
    const auto byte = static_cast<unsigned char>(in[at++]);
    value |= static_cast<std::size_t>(byte & 0x7f) << shift;
    if (!(byte & 0x80)) return value;
  }
  throw BlobError("a stored delta holds a number too large");
}

// The differing bytes of bytes against base (base read as zeros past its end): runs of XOR bytes,
// each after the number of equal bytes before it. Runs of fewer than four equal bytes stay inside
// a run, where they cost less than a new one.
std::string SparseXor(std::string_view bytes, std::string_view base) {
  auto x = [&](std::size_t i) { return static_cast<char>(bytes[i] ^ (i < base.size() ? base[i] : '\0')); };
  std::string out;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t start = at;
    while (start < bytes.size() && x(start) == 0) ++start;
    if (start == bytes.size()) break;
    std::size_t end = start, zeros = 0;
    while (end < bytes.size() && zeros < 4) {
      zeros = x(end) == 0 ? zeros + 1 : 0;
      ++end;
    }
    end -= zeros;
    PutNumber(out, start - at);
    PutNumber(out, end - start);
    for (std::size_t i = start; i < end; ++i) out += x(i);
    at = end;
  }
  return out;
}

std::string ApplySparseXor(std::string_view runs, std::size_t size, std::string_view base) {
  std::string out(size, '\0');
  std::copy_n(base.begin(), std::min(size, base.size()), out.begin());
  std::size_t at = 0, in = 0;
  while (in < runs.size()) {
    at += TakeNumber(runs, in);
    const std::size_t length = TakeNumber(runs, in);
    if (at > size || length > size - at || length > runs.size() - in)
      throw BlobError("a stored delta reaches past its file");
    for (std::size_t i = 0; i < length; ++i) out[at + i] = static_cast<char>(out[at + i] ^ runs[in + i]);
    at += length;
    in += length;
  }
  return out;
}

// An upper bound of what a delta of size bytes can inflate to (each byte a run of its own).
std::size_t SparseBound(std::size_t size) { return 3 * size + 16; }

}  // namespace

std::int64_t ContentHash(std::string_view bytes) {
  const uLong crc = crc32_z(crc32_z(0L, Z_NULL, 0), BytesOf(bytes), bytes.size());
  const uLong adler = adler32_z(adler32_z(0L, Z_NULL, 0), BytesOf(bytes), bytes.size());
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(crc) << 32) | (adler & 0xffffffffUL));
}

EncodedBlob EncodeBlob(std::string_view bytes, std::string_view base) {
  if (base.empty()) return {BlobMethod::Whole, Deflate(bytes)};
  return {BlobMethod::Sparse, Deflate(SparseXor(bytes, base))};
}

std::string DecodeBlob(std::string_view data, BlobMethod method, std::size_t size, std::string_view base) {
  switch (method) {
    case BlobMethod::Whole:
      return Inflate(data, size, /*exact=*/true);
    case BlobMethod::Sparse:
      return ApplySparseXor(Inflate(data, SparseBound(size), /*exact=*/false), size, base);
  }
  throw BlobError("a stored file has an unknown encoding");
}

}  // namespace tw::history
