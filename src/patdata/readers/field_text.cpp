#include "patdata/readers/field_text.h"

#include "base/text/cp932.h"

namespace tw {

std::string DecodeField(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (IsCp932LeadByte(static_cast<unsigned char>(bytes[i]))) {
      if (i + 1 >= bytes.size()) {
        bytes.remove_suffix(1);  // half a character at the end of the field
        break;
      }
      i += 2;
    } else {
      ++i;
    }
  }
  return FromCp932(bytes);
}

}  // namespace tw
