#include "reports/frame/reportpage.h"

#include <QPageSize>
#include <QPaintDevice>
#include <QPainter>

QSizeF PreparedReport::pageSize() const {
  const QSizeF letter(8.5 * kReportDpi, 11 * kReportDpi);
  return orientation == QPageLayout::Landscape ? letter.transposed() : letter;
}

QPageLayout PreparedReport::pageLayout() const {
  return QPageLayout(QPageSize(QPageSize::Letter), orientation, QMarginsF(0, 0, 0, 0));
}

void RenderReportPage(QPainter& painter, const ReportPage& page) {
  QPaintDevice* device = painter.device();
  const double dpiX = device->logicalDpiX(), dpiY = device->logicalDpiY();
  painter.save();
  painter.scale(dpiX / kReportDpi, dpiY / kReportDpi);
  for (const ReportItem& item : page.items) {
    switch (item.kind) {
      case ReportItem::Kind::Fill:
        painter.fillRect(item.rect, item.color);
        break;
      case ReportItem::Kind::Frame:
        painter.setPen(QPen(item.color, item.lineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(item.rect);
        break;
      case ReportItem::Kind::Text: {
        if (item.background.isValid()) painter.fillRect(item.rect, item.background);
        // The device resolves point sizes at its own resolution, and the scale above
        // enlarges them again: give the font the size that lands on the page's size.
        QFont font = item.font;
        font.setPointSizeF(font.pointSizeF() * kReportDpi / dpiY);
        painter.setFont(font);
        painter.setPen(item.color);
        painter.drawText(item.rect, item.flags, item.text);
        break;
      }
    }
  }
  painter.restore();
}
