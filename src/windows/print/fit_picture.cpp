/*
 * Compares width-to-height ratios to decide which side of the printable area the picture fills;
 * the other side follows from the ratio.
 */
#include "windows/print/fit_picture.h"

namespace tw {

PrintRect FitPicture(PrintSize picture, PrintSize printable) {
  if (picture.width <= 0 || picture.height <= 0 || printable.width <= 0 || printable.height <= 0) return {};
  const double ratio = picture.width / picture.height;
  // Example: a 400 by 200 picture (ratio 2) on an 800 by 600 area (ratio 1.33) fills the width,
  // giving 800 by 400.
  if (ratio >= printable.width / printable.height) return {0, 0, printable.width, printable.width / ratio};
  return {0, 0, printable.height * ratio, printable.height};
}

}  // namespace tw
