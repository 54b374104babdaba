#pragma once
// Code page 932 (Microsoft Shift-JIS) at the file boundary. Inside the program every text is UTF-8.
#include <string>
#include <string_view>

namespace tw {

// Decodes CP932 bytes. A byte sequence that is not valid CP932 becomes U+FFFD, one per bad byte,
// so any input decodes and the output never depends on bytes outside the given view.
std::string FromCp932(std::string_view bytes);

// Encodes UTF-8 text as CP932. A character that CP932 cannot hold becomes "?".
std::string ToCp932(std::string_view utf8);

// True when the text survives a trip through CP932 unchanged: valid UTF-8 whose every character
// has a CP932 form (so it can be stored in a CP932 file and read back as it was).
bool FitsCp932(std::string_view utf8);

// Number of bytes the text takes in CP932.
std::size_t Cp932Length(std::string_view utf8);

}  // namespace tw
