/*
 * Compares an icon from LazyStandardIcon with the one the widget's style returns for the same
 * standard pixmap, through pixmaps, sizes and direct painting, and then asks for a pixmap once the
 * widget is destroyed.
 */
#include "ui/widgets/lazystandardicon.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

// The 32 pixel square leaves a transparent margin of 4 pixels on each side (4 + 32 + 4 = 40), so
// paint that strays outside it shows in the comparison too.
QImage painted(const QIcon& icon, QIcon::Mode mode) {
  QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  icon.paint(&painter, QRect(4, 4, 32, 32), Qt::AlignCenter, mode);
  return image;
}

}  // namespace

// Whatever is asked of it, the icon answers as the style's own icon does.
TEST(LazyStandardIcon, AnswersAsTheStylesOwnIcon) {
  QWidget widget;
  for (const QStyle::StandardPixmap which :
       {QStyle::SP_ArrowDown, QStyle::SP_DialogHelpButton, QStyle::SP_TitleBarMinButton}) {
    SCOPED_TRACE(int(which));
    const QIcon lazy = LazyStandardIcon(&widget, which);
    const QIcon own = widget.style()->standardIcon(which);
    // Two null icons would also compare equal below, so this must hold first.
    EXPECT_FALSE(lazy.isNull());
    for (const int extent : {16, 24, 48}) {
      const QSize size(extent, extent);
      for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
        EXPECT_EQ(lazy.pixmap(size, mode).toImage(), own.pixmap(size, mode).toImage()) << extent;
        EXPECT_EQ(lazy.pixmap(size, 2.0, mode).toImage(), own.pixmap(size, 2.0, mode).toImage());
        EXPECT_EQ(lazy.actualSize(size, mode), own.actualSize(size, mode));
      }
    }
    EXPECT_EQ(lazy.availableSizes(), own.availableSizes());
    EXPECT_EQ(painted(lazy, QIcon::Normal), painted(own, QIcon::Normal));
    EXPECT_EQ(painted(lazy, QIcon::Disabled), painted(own, QIcon::Disabled));
  }

  // A copy outlives the widget it was made for.
  QIcon kept;
  {
    QWidget gone;
    kept = LazyStandardIcon(&gone, QStyle::SP_ArrowUp);
  }
  // Nothing was asked of the icon while its widget lived, so this is its first pixmap request.
  EXPECT_EQ(kept.pixmap(16, 16).toImage(),
            QApplication::style()->standardIcon(QStyle::SP_ArrowUp).pixmap(16, 16).toImage());
}
