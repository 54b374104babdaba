#pragma once
// Turning a stored entry name into a safe relative path below the unpack folder.
#include <optional>
#include <string>
#include <string_view>

namespace tw::lzh {

// Stored names are code page 932 bytes. liblhasa splits names of level-0/1 headers at every "\"
// byte, including the second byte of a double-byte character such as "ソ" (0x83 0x5C); this puts
// those bytes back together. Separators in the result are "/".
std::string RejoinCp932Separators(std::string_view joined);

// The stored name exactly as the header of level 0, 1 or 2 holds it (code page 932 bytes), with
// the folder of a level-1/2 folder header in front ("dir/name"; its 0xFF separators become "/").
// raw is the whole header as read. False when the header is of another level or malformed.
bool StoredNameFromHeader(std::string_view raw, int level, std::string& name);

// The UTF-8 relative path ("a/b.txt") for a stored name, or nothing when the name is unsafe: empty,
// absolute ("/x", "\x"), with a drive letter or any ":", with a "." or ".." component, an empty
// component, a control character, or a component longer than 255 bytes. Both "/" and "\" count as
// separators, as they do on Windows.
std::optional<std::string> SafeRelativeName(std::string_view utf8Name);

}  // namespace tw::lzh
