/*
 * Turns LHA header bytes into entry names: StoredNameFromHeader reads the name of a level 0, 1 or
 * 2 header, RejoinCp932Separators turns back into 0x5C the '/' trail bytes of two-byte CP932
 * characters, and SafeRelativeName accepts only plain relative paths, joined with '/'.
 */
#include "platform/lzh/entry_name.h"

#include <vector>

namespace tw::lzh {
namespace {

// Lead bytes of CP932 two-byte characters; the byte after one is a trail byte, whatever its value.
bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

}  // namespace

std::string RejoinCp932Separators(std::string_view joined) {
  std::string out;
  out.reserve(joined.size());
  for (std::size_t i = 0; i < joined.size(); ++i) {
    const auto c = static_cast<unsigned char>(joined[i]);
    out.push_back(static_cast<char>(c));
    if (IsLeadByte(c) && i + 1 < joined.size()) {
      // "/" is never the second byte of a character: here it was a split 0x5C.
      char trail = joined[++i];
      out.push_back(trail == '/' ? '\\' : trail);
    }
  }
  return out;
}

bool StoredNameFromHeader(std::string_view raw, int level, std::string& name) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(raw[i]); };
  auto word = [&](std::size_t i) { return static_cast<std::size_t>(byte(i) | (byte(i + 1) << 8)); };
  std::string base, folder;
  std::size_t pos = 0;
  if (level == 0 || level == 1) {
    // Levels 0 and 1 keep the name length at offset 21 and the name from offset 22; a header
    // shorter than 22 plus that length is refused.
    if (raw.size() < 22 || raw.size() < 22u + byte(21)) return false;
    base.assign(raw.substr(22, byte(21)));
    if (level == 0) {
      name = base;
      return true;
    }
    pos = static_cast<std::size_t>(byte(0));  // the first extension size ends the base header
  } else if (level == 2) {
    pos = 24;
  } else {
    return false;
  }
  if (pos + 2 > raw.size()) return false;
  std::size_t size = word(pos);
  pos += 2;
  // Each extension holds a type byte, its data and the two-byte size of the next one, its size
  // counting all three, so a size of 5 carries 2 data bytes; a size of zero ends the chain, and
  // more than 1001 extensions fail.
  for (int guard = 0; size != 0; ++guard) {
    if (size < 3 || pos + size > raw.size() || guard > 1000) return false;
    const unsigned type = byte(pos);
    std::string_view data = raw.substr(pos + 1, size - 3);
    if (type == 0x01) base.assign(data);
    if (type == 0x02) {
      folder.assign(data);
      for (char& c : folder)
        if (static_cast<unsigned char>(c) == 0xFF) c = '/';
      if (!folder.empty() && folder.back() != '/') folder.push_back('/');
    }
    const std::size_t next = word(pos + size - 2);
    pos += size;
    size = next;
  }
  name = folder + base;
  return true;
}

std::optional<std::string> SafeRelativeName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return std::nullopt;
  std::vector<std::string> parts;
  std::string part;
  auto finishPart = [&]() -> bool {
    // Each part between separators must be non-empty, not "." or "..", and at most 255 bytes, so
    // "a//b" and "a/../b" are refused.
    if (part.empty() || part == "." || part == ".." || part.size() > 255) return false;
    parts.push_back(part);
    part.clear();
    return true;
  };
  for (char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    // Control bytes, DEL and ':' anywhere refuse the whole name; '/' and '\\' both count as
    // separators.
    if (c < 0x20 || c == 0x7F || c == ':') return std::nullopt;
    if (c == '/' || c == '\\') {
      if (!finishPart()) return std::nullopt;
    } else {
      part.push_back(ch);
    }
  }
  if (!finishPart()) return std::nullopt;
  std::string out;
  for (const auto& p : parts) {
    if (!out.empty()) out.push_back('/');
    out += p;
  }
  return out;
}

}  // namespace tw::lzh
