/*
 * Takes the captions and the round letter icons of user types and projects from one table, whose
 * row number is both the user type and the image index, so the rows must keep the order of
 * TAuthority with the project image last.
 */
#include "ui/shell/users/usertypes.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>
#include <array>

#include "foundation/translation/resstrings.h"

namespace {

struct ImageRow {
  const char* caption;
  const char* letter;
  QRgb colour;
};

// Indexed by TAuthority, then the project image.
constexpr std::array<ImageRow, kUserTypeCount + 1> kImages{{
    {"Administrator", "A", qRgb(0xC0, 0x30, 0x30)},
    {"Owner", "O", qRgb(0x30, 0x60, 0xC0)},
    {"Editor", "E", qRgb(0x30, 0x90, 0x40)},
    {"Operator", "P", qRgb(0xC0, 0x80, 0x20)},
    {"Visitor", "V", qRgb(0x70, 0x70, 0x70)},
    {"", "\xE2\x96\xA4", qRgb(0x50, 0x40, 0x90)},
}};

}  // namespace

QString UserTypeCaption(int type) {
  // Stops one short of UserManagerIcon's limit: index 5 is the project row, which has an icon but
  // no caption.
  if (type < 0 || type >= kUserTypeCount) return {};
  return TranslateString(QString::fromLatin1(kImages[size_t(type)].caption));
}

QIcon UserManagerIcon(int image) {
  if (image < 0 || image > kUserTypeCount) return {};
  const ImageRow& row = kImages[size_t(image)];
  QIcon icon;
  for (int size : {16, 32}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(row.colour));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
    painter.setPen(Qt::white);
    QFont font = painter.font();
    // Integer arithmetic: the letter's pixel size is 10 in the 16 pixel icon and 21 in the 32
    // pixel one.
    font.setPixelSize(size * 2 / 3);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString::fromUtf8(row.letter));
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}
