// The text functions over any text: the results are valid UTF-8 and MidBytes never returns more
// bytes than asked for.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/text/cp932.h"
#include "base/text/utf8.h"
#include "patdata/readers/text_functions.h"

namespace {
// A decode and encode round trip that changes the bytes means s was not valid UTF-8.
void MustBeUtf8(const std::string& s) {
  if (tw::EncodeUtf8(tw::DecodeUtf8(s)) != s) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  // Start and length are read as signed bytes (-128..127), so negative and oversized arguments are
  // reached too; for example, 0xFF gives -1.
  const int start = static_cast<std::int8_t>(data[0]);
  const int length = static_cast<std::int8_t>(data[1]);
  const int mode = data[2] % 3;
  // The input after the first three bytes is read as CP932, so every function is given converted
  // text.
  const std::string text = tw::FromCp932(std::string(reinterpret_cast<const char*>(data) + 3, size - 3));
  const std::string mid = tw::MidBytes(text, start, length);
  MustBeUtf8(mid);
  // This is checked only for a non-negative length: the result's CP932 length must not exceed it.
  if (length >= 0 && tw::Cp932Length(mid) > static_cast<std::size_t>(length)) __builtin_trap();
  MustBeUtf8(tw::MidPairs(text, start, length));
  MustBeUtf8(tw::PadNumber(text, mode, length));
  MustBeUtf8(tw::PairText(text, mid));
  MustBeUtf8(tw::PairTextPadded(text, mid));
  MustBeUtf8(tw::VenueName(text));
  MustBeUtf8(tw::VenueCode(text));
  MustBeUtf8(tw::HexToDecimal2(text));
  return 0;
}
