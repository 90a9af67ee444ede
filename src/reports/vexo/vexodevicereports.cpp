/*
 * Builds the device status and sensitivity reports on the shared list report: a constructor passes
 * its title, transform file and page number placement to the base and its column table to
 * addColumns, and SetFilter turns an expression into a row filter. The sensitivity report also
 * keeps pointers to its CO life and message controls. BeforePrint rearranges these for the current
 * channel, and the CO life print handler looks up the current row's device in the panel object.
 */
#include "reports/vexo/vexodevicereports.h"

#include "documents/transforms/dataset.h"
#include "foundation/common/globals.h"
#include "foundation/files/vexofiles.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propdetector.h"

namespace {

// Portrait Letter: 720 page units between the margins.
const std::vector<VexoListColumn> kDeviceStatusColumns = {
    {"Loop", "Loop", 4, 40, true},
    {"Address", "Address", 50, 60, true},
    {"State", "State", 115, 200, false, true},
    {"Message", "Message", 320, 396, false, true}};

const std::vector<VexoListColumn> kSensitivityColumns = {
    {"Loop", "Loop", 4, 40, true},
    {"Address", "Address", 48, 56, true},
    {"% Dirty", "Dirty", 108, 56, true},
    {"Sensitivity", "Sensitivity", 168, 76, true, true},
    {"CO Life Left Months", "COLifeTime", 248, 130, true},
    {"Message", "Message", 382, 334, false, true}};
// Positions in kSensitivityColumns, and so in the vector addColumns returns; moving a column there
// means changing these too.
enum SensitivityColumn { kCOLife = 4, kMessage = 5 };

RowFilter rowFilter(const QString& expression) {
  // A blank expression gives an empty filter without reaching the parser.
  return expression.trimmed().isEmpty() ? RowFilter{} : ParseRowFilter(expression);
}

// addColumns hands back the detail fields but not the headings, so a heading is found by its
// translated caption; nullptr when no label has that text.
ReportControl* headingOf(ReportBand& band, const char* caption) {
  const QString text = TranslateString(QLatin1String(caption));
  for (ReportControl& control : band.controls)
    if (control.kind == ReportControl::Kind::Label && control.text == text) return &control;
  return nullptr;
}

}  // namespace

TFormReportVexoDeviceStatus::TFormReportVexoDeviceStatus()
    : TFormVexoListReport(QStringLiteral("Panel Device Status Report"), QPageLayout::Portrait,
                          VexoFiles().VexoDeviceStatusTransformFile(), false) {
  addColumns(kDeviceStatusColumns);
}

void TFormReportVexoDeviceStatus::SetFilter(const QString& expression) {
  SetRowFilter(rowFilter(expression));
}

TFormReportVexoSensitivity::TFormReportVexoSensitivity()
    : TFormVexoListReport(QStringLiteral("Panel Device Maintenance/Sensitivity Report"),
                          QPageLayout::Portrait, VexoFiles().VexoSensitivityTransformFile(),
                          true) {
  const std::vector<ReportControl*> fields = addColumns(kSensitivityColumns);
  coLifeField_ = fields[kCOLife];
  messageField_ = fields[kMessage];
  coLifeHeading_ = headingOf(*header_.band, kSensitivityColumns[kCOLife].caption);
  messageHeading_ = headingOf(*header_.band, kSensitivityColumns[kMessage].caption);
  // BeforePrint overwrites the rectangle, so the original place is kept here to restore it when
  // the channel is no longer Fennic.
  messageLeft_ = messageField_->rect.left();
  messageWidth_ = messageField_->rect.width();
  coLifeField_->onPrint = [this](PrintText& print) { print.text = COLifeText(print.text); };
}

void TFormReportVexoSensitivity::SetFilter(const QString& expression) {
  SetRowFilter(rowFilter(expression));
}

// The channel is taken anew at every preparation; on the Fennic channel the messages move
// into the place of the CO life column.
void TFormReportVexoSensitivity::BeforePrint() {
  fennic_ = CurrentChannel == TChannel::Vexo_Fennic;
  const double left = fennic_ ? coLifeField_->rect.left() : messageLeft_;
  // The right edge stays put: 382 + 334 = 716, so the width is 334 normally and 716 - 248 = 468
  // when the messages start at the CO life column.
  const double width = messageLeft_ + messageWidth_ - left;
  coLifeField_->visible = !fennic_;
  if (coLifeHeading_) coLifeHeading_->visible = !fennic_;
  for (ReportControl* message : {messageField_, messageHeading_}) {
    if (!message) continue;
    // QRectF::setLeft keeps the right edge and so alters the width; the width therefore has to be
    // set after it.
    message->rect.setLeft(left);
    message->rect.setWidth(width);
  }
}

const TPanelBase* TFormReportVexoSensitivity::PanelRead() const { return fPanel; }

QString TFormReportVexoSensitivity::COLifeText(const QString& stored) {
  if (fennic_) return {};
  Dataset* shown = rows();
  if (!fPanel || !shown || shown->eof()) return stored;
  const int loop = shown->text(QStringLiteral("Loop")).trimmed().toInt();
  const int address = shown->text(QStringLiteral("Address")).trimmed().toInt();
  TPropDevice* device = fPanel->GetDeviceByAddr(loop, address);
  // "N/A" needs a device found at the row's address that is a detector of a model without CO; an
  // unknown address or another kind of device prints the stored text.
  if (device && dynamic_cast<TPropDetector*>(device) && !IsCOCapableModel(device->Model()))
    return TranslateString(QStringLiteral("N/A"));
  return stored;
}
