#include "platform/lzh/lzh_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

extern "C" {
#include <lhasa.h>
}

#include "base/text/cp932.h"
#include "platform/lzh/entry_name.h"

namespace tw::lzh {

struct ArchiveReader::Stream {
  std::string_view data;
  std::size_t pos = 0;
  bool shortRead = false;  // a read that ended inside the data asked for

  static int Read(void* handle, void* buf, std::size_t len) {
    auto* s = static_cast<Stream*>(handle);
    const std::size_t got = std::min(len, s->data.size() - s->pos);
    if (got < len) s->shortRead = true;
    std::memcpy(buf, s->data.data() + s->pos, got);
    s->pos += got;
    return static_cast<int>(got);
  }
  static int Skip(void* handle, std::size_t bytes) {
    auto* s = static_cast<Stream*>(handle);
    if (bytes > s->data.size() - s->pos) {
      s->pos = s->data.size();
      s->shortRead = true;
      return 0;
    }
    s->pos += bytes;
    return 1;
  }
  static void Close(void*) {}
};

namespace {

const LHAInputStreamType kStreamType = {&ArchiveReader::Stream::Read, &ArchiveReader::Stream::Skip,
                                        &ArchiveReader::Stream::Close};

}  // namespace

ArchiveReader::ArchiveReader(std::string archiveBytes) : bytes_(std::move(archiveBytes)), stream_(new Stream) {
  stream_->data = bytes_;
  input_ = lha_input_stream_new(&kStreamType, stream_.get());
  if (input_) reader_ = lha_reader_new(static_cast<LHAInputStream*>(input_));
  if (reader_) lha_reader_set_dir_policy(static_cast<LHAReader*>(reader_), LHA_READER_DIR_PLAIN);
  if (!reader_) error_ = "LZH reader could not be created";
}

ArchiveReader::~ArchiveReader() {
  if (reader_) lha_reader_free(static_cast<LHAReader*>(reader_));
  if (input_) lha_input_stream_free(static_cast<LHAInputStream*>(input_));
}

std::unique_ptr<ArchiveReader> ArchiveReader::Open(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    error = "cannot open archive: " + path;
    return nullptr;
  }
  const auto size = static_cast<std::uint64_t>(in.tellg());
  if (size > kMaxArchiveSize) {
    error = "archive too large: " + path;
    return nullptr;
  }
  std::string bytes(size, '\0');
  in.seekg(0);
  if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) {
    error = "cannot read archive: " + path;
    return nullptr;
  }
  auto reader = std::make_unique<ArchiveReader>(std::move(bytes));
  if (!reader->Error().empty()) {
    error = reader->Error();
    return nullptr;
  }
  return reader;
}

bool ArchiveReader::Next(EntryInfo& info) {
  header_ = nullptr;
  if (!reader_ || !error_.empty()) return false;
  auto* h = lha_reader_next_file(static_cast<LHAReader*>(reader_));
  if (!h) {
    // A proper end is the end of the file or an end mark (a zero byte) where the next header
    // would start; anything else is a header liblhasa could not read.
    // An archive without entries is the end mark alone: an empty file, or one whose first byte is
    // the end mark followed by more bytes, is not an archive at all.
    if (entries_ == 0) {
      if (bytes_.empty())
        error_ = "not an LZH archive (empty file)";
      else if (bytes_.size() != 1 || bytes_[0] != 0)
        error_ = "not an LZH archive";
      return false;
    }
    const bool atEnd = nextHeader_ >= bytes_.size() || bytes_[nextHeader_] == 0;
    if (!atEnd) error_ = "archive is truncated or damaged";
    return false;
  }
  if (++entries_ > kMaxEntries) {
    error_ = "archive holds too many entries";
    return false;
  }
  header_ = h;
  nextHeader_ = stream_->pos + h->compressed_length;
  info = EntryInfo{};
  // The name as stored, not liblhasa's cleaned-up form: a name that tries to leave the unpack
  // folder must be seen as such and refused.
  std::string stored;
  if (!h->raw_data ||
      !StoredNameFromHeader(std::string_view(reinterpret_cast<const char*>(h->raw_data), h->raw_data_len),
                            h->header_level, stored)) {
    if (h->path) stored += h->path;
    if (h->filename) stored += h->filename;
    stored = RejoinCp932Separators(stored);
  }
  info.name = FromCp932(stored);
  info.size = h->length;
  info.packedSize = h->compressed_length;
  info.method.assign(h->compress_method, strnlen(h->compress_method, sizeof h->compress_method));
  info.headerLevel = h->header_level;
  info.crc = h->crc;
  info.modified = h->timestamp;
  const bool dirMethod = info.method == LHA_COMPRESS_TYPE_DIR;
  info.isLink = h->symlink_target != nullptr;
  info.isDirectory = dirMethod && !info.isLink;
  if (LHA_FILE_HAVE_EXTRA(h, LHA_FILE_UNIX_PERMS)) {
    const unsigned type = h->unix_perms & S_IFMT;
    if (type == S_IFLNK)
      info.isLink = true;
    else if (type == S_IFDIR)
      info.isDirectory = true;
    else if (type != 0 && type != S_IFREG)
      info.isSpecial = true;
  }
  return true;
}

namespace {

// The packed bytes of one entry as the decoder's input.
struct PackedData {
  const char* data = nullptr;
  std::size_t left = 0;
  static std::size_t Read(void* buf, std::size_t len, void* handle) {
    auto* p = static_cast<PackedData*>(handle);
    const std::size_t got = std::min(len, p->left);
    std::memcpy(buf, p->data, got);
    p->data += got;
    p->left -= got;
    return got;
  }
};

}  // namespace

std::string ArchiveReader::ReadData(const std::function<bool(std::string_view)>& sink) {
  auto* h = static_cast<LHAFileHeader*>(header_);
  if (!h) return "no current entry";
  if (h->length > kMaxEntrySize) return "entry larger than " + std::to_string(kMaxEntrySize >> 20) + " MiB";
  if (h->compressed_length > bytes_.size()) return "archive is truncated";
  char method[6] = {};
  std::memcpy(method, h->compress_method, 5);
  if (std::strcmp(method, LHA_COMPRESS_TYPE_DIR) == 0) return "entry holds no file data";
  LHADecoderType* type = lha_decoder_for_name(method);
  if (!type) return std::string("unsupported compression method ") + method;
  // The packed data lies between the end of the header, where the stream stands now, and the
  // next header. It is decoded straight from the archive bytes with liblhasa's decoder, which
  // computes the CRC as it decodes: the data is gone over once and its CRC computed once.
  const std::size_t start = std::min(stream_->pos, bytes_.size());
  const bool cut = h->compressed_length > bytes_.size() - start;
  PackedData packed{bytes_.data() + start,
                    cut ? bytes_.size() - start : static_cast<std::size_t>(h->compressed_length)};
  std::unique_ptr<LHADecoder, void (*)(LHADecoder*)> decoder(
      lha_decoder_new(type, &PackedData::Read, &packed, static_cast<std::size_t>(h->length)), &lha_decoder_free);
  if (!decoder) return "LZH decoder could not be created";
  std::uint64_t total = 0;
  // One piece buffer for the whole archive, left uninitialised: clearing 64 KiB for every small
  // entry cost more than unpacking it.
  if (!chunk_) chunk_ = std::make_unique_for_overwrite<char[]>(kChunkSize);
  for (;;) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kChunkSize, h->length - total + 1));
    if (want == 0) break;
    const std::size_t got = lha_decoder_read(decoder.get(), reinterpret_cast<std::uint8_t*>(chunk_.get()), want);
    if (got == 0) break;
    total += got;
    if (total > h->length) return "entry expands beyond its declared size";
    if (!sink(std::string_view(chunk_.get(), got))) return "stopped";
  }
  if (total != h->length) return cut ? "archive is truncated" : "entry data is shorter than its declared size";
  if (lha_decoder_get_crc(decoder.get()) != h->crc) return "CRC mismatch";
  return {};
}

}  // namespace tw::lzh
