#include "platform/lzh/lzh_writer.h"

#include "base/text/cp932.h"
#include "platform/lzh/crc16.h"

namespace tw::lzh {
namespace {

void Put16(std::string& s, unsigned v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& s, std::uint64_t v) {
  Put16(s, static_cast<unsigned>(v & 0xFFFF));
  Put16(s, static_cast<unsigned>((v >> 16) & 0xFFFF));
}
void Set16(std::string& s, std::size_t at, unsigned v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

}  // namespace

void AppendEntry(std::string& archive, const NewEntry& entry, const Lh5Options& options) {
  std::string packed;
  std::string method = "-lh0-";
  if (!entry.data.empty()) {
    packed = Lh5Encode(entry.data, options);
    if (packed.size() < entry.data.size())
      method = "-lh5-";
    else
      packed.clear();
  }
  const std::string& body = method == "-lh5-" ? packed : entry.data;
  const std::string name = ToCp932(entry.name);

  std::string h;
  Put16(h, 0);  // total header size, set below
  h += method;
  Put32(h, body.size());
  Put32(h, entry.data.size());
  Put32(h, static_cast<std::uint64_t>(entry.modified < 0 ? 0 : entry.modified));
  h.push_back(0x20);  // attribute: archive
  h.push_back(2);     // header level
  Put16(h, Crc16(entry.data));
  h.push_back('w');  // written for Windows readers
  // Extended headers, each announced by the size field before it: common (header CRC), file name.
  Put16(h, 5);
  const std::size_t crcAt = h.size() + 1;
  h.push_back(0x00);
  Put16(h, 0);
  Put16(h, static_cast<unsigned>(3 + name.size()));
  h.push_back(0x01);
  h += name;
  Put16(h, 0);
  // A header whose size ends in a zero byte would read as the end mark: pad it by one byte.
  if ((h.size() & 0xFF) == 0) h.push_back(0);
  Set16(h, 0, static_cast<unsigned>(h.size()));
  Set16(h, crcAt, Crc16(h));
  archive += h;
  archive += body;
}

std::string BuildArchive(const std::vector<NewEntry>& entries, const Lh5Options& options) {
  std::string archive;
  for (const auto& e : entries) AppendEntry(archive, e, options);
  archive.push_back(0);
  return archive;
}

}  // namespace tw::lzh
