#include "reports/frame/reportpage.h"

#include <QPageSize>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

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

std::vector<PageLine> PageLines(const ReportPage& page, bool exportedOnly) {
  std::vector<const ReportItem*> texts;
  for (const ReportItem& item : page.items)
    if (item.kind == ReportItem::Kind::Text && !item.text.trimmed().isEmpty() &&
        (item.exported || !exportedOnly))
      texts.push_back(&item);
  // Of texts that start together, the shortest makes the line: a text grown to several lines
  // beside it reaches into the lines below, which hold the texts that start there.
  std::stable_sort(texts.begin(), texts.end(), [](const ReportItem* a, const ReportItem* b) {
    if (a->rect.top() != b->rect.top()) return a->rect.top() < b->rect.top();
    return a->rect.height() < b->rect.height();
  });
  std::vector<PageLine> lines;
  // A text joins the line when its middle lies within the line's height, or when it starts
  // in the line's upper half: a text wrapped onto three lines or more has its middle below the
  // line it starts on, and still belongs to it.
  const auto joins = [](const PageLine& line, const ReportItem* text) {
    return text->rect.center().y() < line.bottom ||
           text->rect.top() < (line.top + line.bottom) / 2;
  };
  for (const ReportItem* text : texts) {
    if (lines.empty() || !joins(lines.back(), text))
      lines.push_back({text->rect.top(), text->rect.bottom(), {}});
    lines.back().texts.push_back(text);
  }
  for (PageLine& line : lines)
    std::stable_sort(line.texts.begin(), line.texts.end(),
                     [](const ReportItem* a, const ReportItem* b) {
                       return a->rect.left() < b->rect.left();
                     });
  return lines;
}
