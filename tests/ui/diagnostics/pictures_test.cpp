// The pictures drawn for the program's windows.
#include "ui/diagnostics/pictures/pictures.h"

#include <gtest/gtest.h>

#include <QImage>

// A picture asked for again, in between others of the same name, is the one first drawn for
// its size and ground: none is handed out for another size or ground.
TEST(DrawnPictures, EachSizeAndGroundKeepsItsOwnPicture) {
  const struct {
    int size;
    QColor ground;
  } cases[] = {{32, Qt::white}, {32, Qt::transparent}, {16, Qt::white}, {32, Qt::yellow}};
  std::vector<QImage> first;
  for (const auto& c : cases)
    first.push_back(DrawnPicture("map-detector", c.size, c.size, c.ground).toImage());
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const QImage again =
        DrawnPicture("map-detector", cases[i].size, cases[i].size, cases[i].ground).toImage();
    EXPECT_EQ(again, first[i]);
    EXPECT_EQ(again.size(), QSize(cases[i].size, cases[i].size));
    EXPECT_EQ(again.pixelColor(0, 0), cases[i].ground);  // a corner the drawing leaves bare
    for (size_t j = 0; j < i; ++j) EXPECT_NE(again, first[j]) << j;
  }
  // Another name is another picture; a name without picture gives none, asked once or twice.
  EXPECT_NE(DrawnPicture("map-relay", 32, 32, Qt::white).toImage(), first[0]);
  EXPECT_TRUE(DrawnPicture("no-such-picture", 32, 32).isNull());
  EXPECT_TRUE(DrawnPicture("no-such-picture", 32, 32).isNull());
}
