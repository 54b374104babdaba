#pragma once
// Where a printed picture goes on a page: at the page origin, as large as the printable area
// allows, its proportions kept. Sizes are in any one unit (the caller's page unit).
namespace tw {

struct PrintSize {
  double width = 0;
  double height = 0;
};

struct PrintRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  bool operator==(const PrintRect&) const = default;
};

// FitPicture: a picture whose proportions are wider than (or equal to) the printable area's fills
// the area's width; a narrower one fills its height. The rectangle starts at (0, 0). A picture or
// an area without extent (a width or height of zero or less) gives an empty rectangle.
PrintRect FitPicture(PrintSize picture, PrintSize printable);

}  // namespace tw
