#include "analysis/history/blob_codec.h"

#include <zlib.h>

#include <algorithm>

namespace tw::history {
namespace {

const Bytef* BytesOf(std::string_view text) { return reinterpret_cast<const Bytef*>(text.data()); }
Bytef* BytesOf(std::string& text) { return reinterpret_cast<Bytef*>(text.data()); }

// A raw deflate stream (no zlib header or checksum: the blob's size and the store's pages check
// it).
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

void PutNumber(std::string& out, std::size_t value) {
  while (value >= 0x80) {
    out += static_cast<char>((value & 0x7f) | 0x80);
    value >>= 7;
  }
  out += static_cast<char>(value);
}

std::size_t TakeLongNumber(std::string_view in, std::size_t& at) {
  std::size_t value = 0;
  for (int shift = 0; shift < 35; shift += 7) {
    if (at >= in.size()) throw BlobError("a stored snapshot ends inside a number");
    const auto byte = static_cast<unsigned char>(in[at++]);
    value |= static_cast<std::size_t>(byte & 0x7f) << shift;
    if (!(byte & 0x80)) return value;
  }
  throw BlobError("a stored snapshot holds a number too large");
}

// Most numbers of a delta are under 128: one byte.
inline std::size_t TakeNumber(std::string_view in, std::size_t& at) {
  if (at < in.size()) {
    const auto byte = static_cast<unsigned char>(in[at]);
    if (!(byte & 0x80)) {
      ++at;
      return byte;
    }
  }
  return TakeLongNumber(in, at);
}

// The differing bytes of bytes against base (base read as zeros past its end): runs of XOR bytes,
// each after the number of equal bytes before it; the run count and positions go to numbers, the
// XOR bytes to data. Runs of fewer than four equal bytes stay inside a run, where they cost less
// than a new one.
void SparseXor(std::string_view bytes, std::string_view base, std::string& numbers, std::string& data) {
  auto x = [&](std::size_t i) { return static_cast<char>(bytes[i] ^ (i < base.size() ? base[i] : '\0')); };
  std::string runs;
  std::size_t count = 0, at = 0;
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
    PutNumber(runs, start - at);
    PutNumber(runs, end - start);
    for (std::size_t i = start; i < end; ++i) data += x(i);
    ++count;
    at = end;
  }
  PutNumber(numbers, count);
  numbers += runs;
}

}  // namespace

// The inflated blob: the length of its numbers, the numbers, then the bytes. The numbers: the file
// count, then per file 1 + the index of its base file (0: no base file, its name follows as
// length and bytes), its size, and for a base file its runs (count, then skip and length each);
// the bytes: each file whole without a base file, else the XOR bytes of its runs.
EncodedSnapshot EncodeSnapshot(const std::vector<SnapshotFile>& files, const std::vector<SnapshotFile>& base) {
  std::string numbers, data;
  PutNumber(numbers, files.size());
  for (const SnapshotFile& file : files) {
    const auto found = std::lower_bound(base.begin(), base.end(), file.name,
                                        [](const SnapshotFile& f, const std::string& name) { return f.name < name; });
    if (found != base.end() && found->name == file.name) {
      PutNumber(numbers, static_cast<std::size_t>(found - base.begin()) + 1);
      PutNumber(numbers, file.bytes.size());
      SparseXor(file.bytes, found->bytes, numbers, data);
    } else {
      PutNumber(numbers, 0);
      PutNumber(numbers, file.name.size());
      numbers += file.name;
      PutNumber(numbers, file.bytes.size());
      data += file.bytes;
    }
  }
  std::string whole;
  whole.reserve(numbers.size() + data.size() + 8);
  PutNumber(whole, numbers.size());
  whole += numbers;
  whole += data;
  return {whole.size(), Deflate(whole)};
}

struct SnapshotDecoder::State {
  z_stream stream{};
};

SnapshotDecoder::SnapshotDecoder() : state_(new State) {
  if (inflateInit2(&state_->stream, -15) != Z_OK) {
    delete state_;
    throw BlobError("inflate cannot start");
  }
}

SnapshotDecoder::~SnapshotDecoder() {
  inflateEnd(&state_->stream);
  delete state_;
}

void SnapshotDecoder::Decode(std::string_view data, std::size_t size, const std::vector<SnapshotFile>& base,
                             std::vector<SnapshotFile>& files) {
  z_stream& stream = state_->stream;
  if (inflateReset(&stream) != Z_OK) throw BlobError("inflate cannot start");
  inflated_.resize(size);
  char spare = 0;
  stream.next_in = const_cast<Bytef*>(BytesOf(data));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = size == 0 ? reinterpret_cast<Bytef*>(&spare) : BytesOf(inflated_);
  stream.avail_out = size == 0 ? 1 : static_cast<uInt>(size);
  const int code = inflate(&stream, Z_FINISH);
  if (code != Z_STREAM_END || stream.total_out != size)
    throw BlobError("a stored snapshot does not inflate to its size");

  const std::string_view whole(inflated_);
  std::size_t at = 0;
  const std::size_t numbersSize = TakeNumber(whole, at);
  if (numbersSize > whole.size() - at) throw BlobError("a stored snapshot is cut short");
  const std::string_view numbers = whole.substr(at, numbersSize);
  const std::string_view bytes = whole.substr(at + numbersSize);
  std::size_t in = 0, next = 0;
  auto take = [&](std::size_t length) {
    if (length > bytes.size() - next) throw BlobError("a stored snapshot's bytes are cut short");
    const std::string_view part = bytes.substr(next, length);
    next += length;
    return part;
  };
  const std::size_t count = TakeNumber(numbers, in);
  if (count > numbers.size()) throw BlobError("a stored snapshot names too many files");
  files.resize(count);
  for (SnapshotFile& file : files) {
    const std::size_t baseIndex = TakeNumber(numbers, in);
    if (baseIndex == 0) {
      const std::size_t nameSize = TakeNumber(numbers, in);
      if (nameSize > numbers.size() - in) throw BlobError("a stored snapshot's name is cut short");
      file.name.assign(numbers.substr(in, nameSize));
      in += nameSize;
      const std::size_t fileSize = TakeNumber(numbers, in);
      file.bytes.assign(take(fileSize));
      continue;
    }
    if (baseIndex > base.size()) throw BlobError("a stored snapshot refers to a file its base does not have");
    const SnapshotFile& from = base[baseIndex - 1];
    file.name = from.name;
    const std::size_t fileSize = TakeNumber(numbers, in);
    file.bytes.assign(from.bytes, 0, std::min(fileSize, from.bytes.size()));
    file.bytes.resize(fileSize);
    const std::size_t runs = TakeNumber(numbers, in);
    std::size_t pos = 0;
    for (std::size_t r = 0; r < runs; ++r) {
      pos += TakeNumber(numbers, in);
      const std::size_t length = TakeNumber(numbers, in);
      if (pos > fileSize || length > fileSize - pos) throw BlobError("a stored delta reaches past its file");
      const std::string_view x = take(length);
      char* out = file.bytes.data() + pos;
      for (std::size_t i = 0; i < length; ++i) out[i] = static_cast<char>(out[i] ^ x[i]);
      pos += length;
    }
  }
  if (in != numbers.size() || next != bytes.size()) throw BlobError("a stored snapshot holds more than its files");
}

}  // namespace tw::history
