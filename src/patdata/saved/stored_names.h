#pragma once
// Names under which PAT files are stored in archives, and the names of the archives.
#include <optional>
#include <string>
#include <string_view>

namespace tw {

// The PAT prefixes in packing order and the extension each kind takes when stored:
// De .den, Zo .wak, Uo .uma, So .tan, Yo .fk3, Ut .tkg, Ks .sei.
inline constexpr const char* kSavedPrefixes = "DeZoUoSoYoUtKs";
std::string StoredExtension(std::string_view prefix);  // empty for an unknown prefix

// The stored name of a PAT file such as 'Zo-52B.jra' -> '東京２日11.wak' or 'Ks-5942B.jra' ->
// '東京２日11.sei': venue name (小倉 for "A") of the fourth character, the day (fifth character,
// seventh for "Ks") as a full-width digit, "日", the race (sixth character, eighth for "Ks") in
// two decimal digits, and the extension of the prefix. Prefixes ignore case. Nothing for a name
// that is not such a file or whose venue is not one of the ten.
std::optional<std::string> StoredFileName(std::string_view patFileName);

// The archive name for the record of the last file packed: the venue (two characters of the field
// at byte 28 of odds files .wak .uma .tan .fk3, at byte 8 of .den .sei .tkg) and the date (the
// first eight bytes), then ".lzh": '東京19991023.lzh'. Characters that could make it a path
// ("/", "\", ":", control characters) become "_".
std::string ArchiveNameFromRecord(std::string_view recordBytes, std::string_view storedExtension);

// The first four characters of a stored name: venue, full-width day digit and "日".
std::string SavedDayPrefix(std::string_view storedName);

}  // namespace tw
