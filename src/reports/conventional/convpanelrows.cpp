/*
 * Answers small questions about the panel's row; the dialer checks read through PanelText, so they
 * too use the first row once the cursor is past the end.
 */
#include "reports/conventional/convpanelrows.h"

#include "documents/transforms/dataset.h"

namespace {

bool hasDialerModel(const Dataset* panel, const QString& model) {
  if (!panel || panel->isEmpty()) return false;
  return PanelText(panel, QStringLiteral("Dialer_Model")).toUpper() == model.toUpper();
}

}  // namespace

bool IsBrellDACT(const Dataset* panel) { return hasDialerModel(panel, QStringLiteral("BrellDACT")); }

bool IsKorrDACT(const Dataset* panel) { return hasDialerModel(panel, QStringLiteral("KorrDACT")); }

QString FormatText(const QString& format) {
  // The match is on the whole text, so "42 " or "042" stays as it is.
  return format == QLatin1String("42") ? QStringLiteral("4/2") : format;
}

PrintHandler OnFormatText() {
  return [](PrintText& print) { print.text = FormatText(print.text); };
}

QString PanelText(const Dataset* panel, const QString& field) {
  if (!panel || panel->isEmpty()) return {};
  return panel->eof() ? panel->record(0).text(field) : panel->text(field);
}
