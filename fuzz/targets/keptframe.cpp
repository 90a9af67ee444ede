// A frame's picture read as rectangles of one colour. Whatever the pixels, the reading stays
// within the picture's place; where it gives rectangles, filling them on an untouched picture
// gives back every pixel of the place, none overlaps another and there are no more than the
// most it keeps; where it gives none, the place holds a partly see-through pixel or more runs of
// one colour on its lines than the most it keeps.
//
// The bytes: where the place stands in the picture (two), its size (two), then the picture's
// pixels, four bytes each, the place's first and the rest untouched where the bytes end.

#include "ui/widgets/keptframe.h"

#include <QImage>
#include <cstring>

#include "fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const QRect place(data[0] % 16, data[1] % 16, 1 + data[2] % 48, 1 + data[3] % 48);
  data += 4;
  size -= 4;
  // As the frame's picture is drawn: as large as the device up to the place.
  QImage picture(place.right() + 1, place.bottom() + 1, QImage::Format_ARGB32_Premultiplied);
  picture.fill(0);
  std::size_t at = 0;
  for (int y = place.top(); y <= place.bottom() && at + 4 <= size; ++y)
    for (int x = place.left(); x <= place.right() && at + 4 <= size; ++x, at += 4) {
      QRgb pixel;
      std::memcpy(&pixel, data + at, sizeof pixel);
      reinterpret_cast<QRgb*>(picture.scanLine(y))[x] = pixel;
    }

  bool seeThrough = false;
  int runs = 0;
  for (int y = place.top(); y <= place.bottom(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    for (int x = place.left(); x <= place.right(); ++x) {
      if (line[x] == 0) continue;
      if (qAlpha(line[x]) != 255) seeThrough = true;
      if (x == place.left() || line[x - 1] != line[x]) ++runs;
    }
  }

  const KeptFrame::Pieces frame = KeptFrame::PiecesOf(picture, place);
  if (!frame.usable) {
    FUZZ_CHECK(frame.pieces.empty(), "a picture not taken gives no rectangles");
    FUZZ_CHECK(seeThrough || runs > int(KeptFrame::kMostPieces),
               "a picture of opaque runs within the most kept is taken");
    return 0;
  }
  FUZZ_CHECK(!seeThrough, "a partly see-through pixel is never taken");
  FUZZ_CHECK(frame.pieces.size() <= KeptFrame::kMostPieces, "no more rectangles than the most");
  // Filled on an untouched picture of the place, the rectangles give back every pixel of it.
  QImage filled(place.size(), QImage::Format_ARGB32_Premultiplied);
  filled.fill(0);
  const QRect within(QPoint(0, 0), place.size());
  for (const auto& [rect, color] : frame.pieces) {
    FUZZ_CHECK(within.contains(rect), "a rectangle lies within the place");
    FUZZ_CHECK(qAlpha(color) == 255, "a rectangle is of an opaque colour");
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      for (int x = rect.left(); x <= rect.right(); ++x) {
        QRgb& pixel = reinterpret_cast<QRgb*>(filled.scanLine(y))[x];
        FUZZ_CHECK(pixel == 0, "no two rectangles overlap");
        pixel = color;
      }
  }
  FUZZ_CHECK(filled == picture.copy(place), "the rectangles give back the place's pixels");
  return 0;
}
