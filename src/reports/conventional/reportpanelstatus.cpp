/*
 * Lays out a status report and fills it from a status document held in feed_. The constructor
 * builds a title and a main band with the versions, then hangs the system grid and the two zone
 * lists below the main band as sub-details. SetStatusFileName() loads the document and sets the
 * panel name; the bands fetch their rows from feed_ through callbacks, so they can be built before
 * a document is chosen. The zone counts must be set before the report is prepared, because they
 * limit the zone rows, and BeforePrint() restarts the counters behind that limit.
 */
#include "reports/conventional/reportpanelstatus.h"

#include <algorithm>

#include "foundation/files/vexofiles.h"
#include "foundation/translation/resstrings.h"
#include "reports/conventional/convreportlayout.h"
#include "reports/frame/printhandlers.h"
#include "reports/frame/reportengine.h"
#include "reports/frame/reportheader.h"

namespace {

// The height of one text row in the main band, the system grid and the zone lists.
constexpr double kLine = 16;

// The system conditions, three caption and value pairs a row.
const std::pair<const char*, const char*> kSystemValues[] = {
    {"XFRMR 2 Trouble", "XFRMR2Trouble"},
    {"Ground Fault", "GroundFault"},
    {"Battery Bad", "BatteryBad"},
    {"A/C Failure", "ACFailure"},
    {"Battery Missing", "BatteryMissing"},
    {"Annunciator Disabled", "AnnunciatorDisabled"},
    {"Annunciator Supervision Trouble", "AnnunciatorSupervisionTrouble"},
    {"Annunciator Communication Trouble", "AnnunciatorCommunicationTrouble"},
    {"Walk Test", "WalkTest"},
    {"Internal Communication Fault", "InternalCommFailure"},
    {"Aux Power Trouble", "AuxPowerTrouble"},
    {"Signal Silenced", "SignalSilenced"},
    {"Alarm ON / Drill", "Drill"},
    {"Reset", "Reset"},
    {"Remote Disconnect", "RemoteDisconnect"},
    {"Panel Silenced", "PanelSilenced"},
    {"Charger Trouble", "ChargerTrouble"},
};

}  // namespace

TFormReportPanelStatus::TFormReportPanelStatus(const TResStrings* strings)
    : ReportForm(QStringLiteral("Conventional Panel Status Report"), QPageLayout::Portrait),
      strings_(strings),
      feed_(VexoFiles().StatusTransformFile()) {
  const double width = engine().contentWidth();
  ReportBand& title = engine().addBand(BandType::Title, 0);
  title.addLabel(QRectF(0, 0, width, 28), engine().title, ReportFont(14, true)).align =
      Qt::AlignHCenter | Qt::AlignVCenter;
  projectLabel_ = &title.addLabel(QRectF(0, 28, width, 18), {}, ReportFont(10));
  projectLabel_->align = Qt::AlignHCenter | Qt::AlignVCenter;
  title.addLabel(QRectF(0, 50, 60, 18), translate(QStringLiteral("Date:")), ReportFont(10, true));
  title.addDateTime(QRectF(60, 50, width - 60, 18), ReportFont(10));
  // The date line ends at 50 + 18 = 68, which leaves 8 units below it.
  title.height = 76;
  // Needs projectLabel_, so it comes after the label is made; the empty name prints as empty
  // parentheses content after "Project :".
  SetProjectName({});

  addMainBand();
  AddPageFooter(engine());
}

QString TFormReportPanelStatus::translate(const QString& text) const {
  // strings_ is kept as a plain pointer and used again by the print handlers, so the object given
  // to the constructor must outlive the report.
  return strings_ ? strings_->Translate(text) : TranslateString(text);
}

void TFormReportPanelStatus::addMainBand() {
  ReportBand& main = engine().addBand(BandType::Detail, 0);
  main.dataSet = [this] { return feed_.rowsOrNull(); };
  const QFont bold = ReportFont(10, true), font = ReportFont(10);
  // The two programming values print as their translation, underscores kept.
  const PrintHandler translated = [this](PrintText& print) { print.text = translate(print.text); };
  const struct {
    const char* caption;
    const char* field;
    bool translated;
  } rows[] = {{"Panel Name:", nullptr, false},
              {"Panel Firmware Version:", "Version", false},
              {"Dialer Version:", "DialerVersion", false},
              {"Revision Level:", "RevisionLevel", false},
              {"Programming Jumper:", "Jumper", true},
              {"Unattended download:", "UnattendedDownload", true}};
  // The values line up 10 units right of the widest translated caption.
  std::vector<QString> captions;
  double widest = 0;
  for (const auto& row : rows) {
    captions.push_back(translate(QLatin1String(row.caption)));
    widest = std::max(widest, ReportTextWidth(bold, captions.back()));
  }
  // With a widest caption of 150, every value starts at 160 and takes the rest of the page width.
  const double valueLeft = widest + 10;
  double top = 0;
  for (size_t i = 0; i < std::size(rows); ++i) {
    main.addLabel(QRectF(0, top, valueLeft, kLine), captions[i], bold);
    const QRectF value(valueLeft, top, engine().contentWidth() - valueLeft, kLine);
    // The row without a field is the panel name: it is a label, because its text is set by
    // SetStatusFileName() and not read from a column.
    if (!rows[i].field) {
      panelName_ = &main.addLabel(value, {}, font);
    } else {
      ReportControl& field = main.addField(value, QLatin1String(rows[i].field), font);
      if (rows[i].translated) field.onPrint = translated;
    }
    top += kLine;
  }
  // Six rows of 16 make 96, and the gap below brings the band to 104.
  main.height = top + 8;

  addSystemBand(main);
  addZones(main, "Notification Appliance Circuits", "StatusNAC", "NACName",
           {{"Disabled", "Disabled"},
            {"Over Current", "OverCurrent"},
            {"Shorted", "Shorted"},
            {"Trouble", "Trouble"}},
           NACCnt, fNumNAC);
  addZones(main, "Initiating Device Circuits", "StatusIDC", "IDCName",
           {{"Disabled", "Disabled"},
            {"Trouble", "Trouble"},
            {"Waterflow", "WaterFlow"},
            {"Supervisory", "Supervisory"},
            {"Monitor", "Monitor"},
            {"Alarm", "Alarm"},
            {"Service Detector", "ServiceDetector"}},
           IDCCnt, fNumIDC);
}

namespace {

// A status value: "Yes" in any letter case on red, anything else on white; then translated.
PrintHandler statusValue(std::function<QString(const QString&)> translate) {
  return [translate = std::move(translate)](PrintText& print) {
    // The colour is chosen before the text is translated, since a translated "Yes" would no longer
    // match. Both colours are set, so the result does not depend on the earlier background.
    print.background =
        print.text.toUpper() == QLatin1String("YES") ? QColor(Qt::red) : QColor(Qt::white);
    print.text = translate(print.text);
  };
}

// A heading on a button-face bar.
void addHeading(ReportBand& band, double width, const QString& caption) {
  // The bar goes below whatever the band already holds; 26 is a gap of 2, the bar's 20 and 4 below
  // it.
  band.addShape(QRectF(0, band.height + 2, width, 20), ButtonFaceColor());
  band.addLabel(QRectF(4, band.height + 2, width - 8, 20), caption, ReportFont(11, true));
  band.height += 26;
}

}  // namespace

ReportBand& TFormReportPanelStatus::addSystemBand(ReportBand& main) {
  const double width = engine().contentWidth();
  ReportBand& band = engine().addBand(BandType::Detail, 0);
  main.subDetails.push_back(&band);
  addHeading(band, width, translate(QStringLiteral("System")));
  const QFont bold = ReportFont(9, true), font = ReportFont(9);
  constexpr double kPad = 8;  // the space from a grid line to a text, and after it
  // The status column holds its caption and the words "Yes" and "No"; each caption column
  // is as wide as its widest caption, and what is left of the page is shared out among the
  // three pairs.
  double statusWidth = ReportTextWidth(bold, translate(QStringLiteral("Status")));
  for (const char* word : {"Yes", "No"})
    statusWidth = std::max(statusWidth, ReportTextWidth(font, translate(QLatin1String(word))));
  statusWidth += 2 * kPad;
  double captionWidths[3] = {0, 0, 0};
  for (int column = 0; column < 3; ++column)
    captionWidths[column] = ReportTextWidth(bold, translate(QStringLiteral("Component")));
  for (size_t i = 0; i < std::size(kSystemValues); ++i) {
    double& widest = captionWidths[i % 3];
    widest = std::max(widest, ReportTextWidth(font, translate(QLatin1String(kSystemValues[i].first))));
  }
  double used = 0;
  // Pads each caption column in place while adding up the three pairs. Captions of 100, 120 and
  // 140 become 116, 136 and 156; with a status column of 46 they use 546. On a page of 720 the
  // spare is 174 / 3 = 58, so the pairs are 220, 240 and 260 wide and start at 0, 220 and 460.
  // Captions that need more than the page give a spare of 0, not a negative one.
  for (double& each : captionWidths) used += (each += 2 * kPad) + statusWidth;
  const double spare = std::max(0.0, width - used) / 3;
  double lefts[3], pairWidths[3];
  for (int column = 0; column < 3; ++column) {
    lefts[column] = column == 0 ? 0 : lefts[column - 1] + pairWidths[column - 1];
    pairWidths[column] = captionWidths[column] + spare + statusWidth;
  }
  const auto translateText = [this](const QString& text) { return translate(text); };
  double top = band.height;
  for (int column = 0; column < 3; ++column) {
    const double left = lefts[column], pairWidth = pairWidths[column];
    band.addLabel(QRectF(left + 4, top, pairWidth - statusWidth - kPad, kLine),
                  translate(QStringLiteral("Component")), bold);
    band.addLabel(QRectF(left + pairWidth - statusWidth + 4, top, statusWidth - kPad, kLine),
                  translate(QStringLiteral("Status")), bold);
  }
  top += kLine;
  // The conditions fill the grid row by row: index 4 goes to column 4 % 3 = 1 of row 4 / 3 = 1.
  // This must match the i % 3 used for measuring the captions above.
  for (size_t i = 0; i < std::size(kSystemValues); ++i) {
    const double left = lefts[i % 3], pairWidth = pairWidths[i % 3];
    const double rowTop = top + double(i / 3) * kLine;
    band.addShape(QRectF(left, rowTop, pairWidth, kLine), {}).color = Qt::gray;
    band.addLabel(QRectF(left + 4, rowTop, pairWidth - statusWidth - kPad, kLine),
                  translate(QLatin1String(kSystemValues[i].first)), font);
    // The field covers the whole status column without an inset, so the red or white background
    // fills the cell.
    band.addField(QRectF(left + pairWidth - statusWidth, rowTop, statusWidth, kLine),
                  QLatin1String(kSystemValues[i].second), font)
        .onPrint = statusValue(translateText);
  }
  // Rounds up to whole rows: 17 conditions need (17 + 2) / 3 = 6, the last with two pairs.
  band.height = top + double((std::size(kSystemValues) + 2) / 3) * kLine + 10;
  return band;
}

void TFormReportPanelStatus::addZones(
    ReportBand& main, const char* heading, const char* nested, const char* nameField,
    const std::vector<std::pair<const char*, const char*>>& columns, int& counter,
    const int& limit) {
  const double width = engine().contentWidth();
  const double zoneWidth = 45, nameWidth = 175;
  // Every condition column is as wide as its caption; the columns share what the zone name
  // leaves of the page.
  const QFont captionFont = ReportFont(9, true);
  std::vector<double> valueWidths;
  double used = zoneWidth + nameWidth;
  for (const auto& column : columns) {
    valueWidths.push_back(ReportTextWidth(captionFont, translate(QLatin1String(column.first))) + 12);
    used += valueWidths.back();
  }
  // Shares the free width equally. If the zone columns and four captions use 500 of 720, each
  // caption column grows by 220 / 4 = 55.
  for (double& each : valueWidths) each += std::max(0.0, width - used) / double(columns.size());

  ReportBand& header = engine().addBand(BandType::Detail, 0);
  addHeading(header, width, translate(QLatin1String(heading)));
  std::vector<ReportColumn> captions = {{4, zoneWidth - 4, QStringLiteral("Zone")},
                                        {zoneWidth + 4, nameWidth - 4, QStringLiteral("Zone Name")}};
  ReportBand& rows = engine().addBand(BandType::Detail, kLine);
  const QFont font = ReportFont(9);
  rows.addField(QRectF(4, 0, zoneWidth - 4, kLine), QStringLiteral("Number"), font);
  rows.addField(QRectF(zoneWidth + 4, 0, nameWidth - 4, kLine), QLatin1String(nameField), font);
  const auto translateText = [this](const QString& text) { return translate(text); };
  double left = zoneWidth + nameWidth;
  for (size_t i = 0; i < columns.size(); ++i) {
    const auto& [caption, field] = columns[i];
    captions.push_back({left + 4, valueWidths[i] - 4, QLatin1String(caption)});
    rows.addField(QRectF(left + 4, 0, valueWidths[i] - 8, kLine), QLatin1String(field), font)
        .onPrint = statusValue(translateText);
    left += valueWidths[i];
  }
  AddColumnHeadings(header, width, captions);

  // Only the pointer `nested` is captured, so callers must pass a string that lives as long as the
  // report, such as a literal.
  rows.dataSet = [this, nested] { return NestedRows(feed_.rowsOrNull(), nested); };
  // Every row counts; those past the panel's zone count print nothing.
  rows.beforePrint = [&counter, &limit] { return ++counter <= limit; };
  rows.header = &header;
  header.height += 2;
  main.subDetails.push_back(&rows);
}

void TFormReportPanelStatus::SetProjectName(const QString& name) {
  fProjectName = name;
  // The name is put in after translation, so the lookup text stays constant; a translation must
  // keep "%s" for the name to appear.
  projectLabel_->text = translate(QStringLiteral("(Project : %s)")).replace("%s", name);
}

void TFormReportPanelStatus::SetStatusFileName(const QString& fileName) {
  // Loading comes first: the label is taken from the loaded document, and if loading throws, the
  // old file name and label remain.
  feed_.SetDataFile(fileName);
  fStatusFileName = fileName;
  panelName_->text = feed_.PanelNameLabel();
}

void TFormReportPanelStatus::BeforePrint() {
  // Without this reset a second preparation would count on: with four zones its first row would be
  // number 5 and nothing would print.
  NACCnt = 0;
  IDCCnt = 0;
}
