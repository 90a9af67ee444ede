/*
 * Lays out a two-row header band across the content width and returns it, so that callers can add
 * more to it.
 */
#include "reports/project/adminheader.h"

#include "foundation/translation/resstrings.h"
#include "reports/frame/reportengine.h"

ReportBand& AddAdminHeader(ReportEngine& engine, BandType type, const QString& title) {
  const double width = engine.contentWidth();
  ReportBand& band = engine.addBand(type, 0);
  band.addLabel(QRectF(0, 0, width, 28), title, ReportFont(14, true)).align =
      Qt::AlignHCenter | Qt::AlignVCenter;
  band.addLabel(QRectF(0, 34, 60, 18), TranslateString(QStringLiteral("Date:")),
                ReportFont(10, true));
  band.addDateTime(QRectF(60, 34, 300, 18), ReportFont(10));
  // The lower row ends at 34 + 18 = 52, which leaves 6 below it.
  band.height = 58;
  return band;
}
