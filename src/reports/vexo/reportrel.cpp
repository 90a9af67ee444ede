/*
 * Prints the releasing modules of a panel document by walking nested rows: loops, then module
 * rows, then correlation groups. Setting the file loads and arranges the rows and notes whether a
 * releasing module exists; the bands, built once in the constructor, print from the same feed.
 * They share its cursors, so modules() gives those of the current loop, and onRelModule(),
 * printsGroup() and resetOption() answer for the rows the cursors stand on. The bands walk more
 * rows than they show, and their beforePrint tests pick out what prints.
 */
#include "reports/vexo/reportrel.h"

#include "documents/transforms/dataset.h"
#include "foundation/files/vexofiles.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/vexo/vexopanel.h"
#include "reports/frame/reportheader.h"
#include "reports/vexo/correlationbits.h"
#include "reports/vexo/reportloops.h"

namespace {

const QString kReleasingModel = QStringLiteral("Drosk_REL");
constexpr int kModuleAddresses = 6;
constexpr int kLatchedOutputsGroup = 200;

// The role of each address of a releasing module, by its offset from the module's first
// address; it applies only to an address of the device type the role needs.
struct RelRole {
  const char* deviceType;
  const char* caption;
};
// Indexed by address minus StartAddress: in a module starting at 20, address 22 has offset 2 and
// reads "Release1", provided its device type is Supervised_Output.
constexpr RelRole kRelRoles[kModuleAddresses] = {
    {"Monitor", "Abort"},
    {"Pull_Station", "Manual"},
    {"Supervised_Output", "Release1"},
    {"None", "Release2"},
    {"Supervised_Output", "Prerelease1"},
    {"None", "Prerelease2"},
};

// Blank or unreadable text gives 0, which callers cannot tell from a stored zero.
int numberOf(const Dataset& rows, const QString& field) {
  return rows.text(field).trimmed().toInt();
}

QString captionText(const char* text) { return TranslateString(QLatin1String(text)); }

}  // namespace

const TPanelBase* TFormReportREL::PanelRead() const { return fPanel; }

TFormReportREL::TFormReportREL()
    : ReportForm(QStringLiteral("Releasing Report"), QPageLayout::Portrait),
      feed_(VexoFiles().VexoPanelTransformFile()) {
  // The start event comes with the page header, as the report starts to print.
  startReportOnPrepare = false;
  // Also sets projectLabel_, which SetProjectName writes through, so the bands have to exist
  // before any setter runs.
  buildBands();
}

void TFormReportREL::SetProjectName(const QString& name) {
  fProjectName = name;
  projectLabel_->text = name;
}

void TFormReportREL::SetPanelFileName(const QString& fileName) {
  // Cleared before the read, so a file that fails to load does not keep the previous file's
  // answer.
  fHasRelDevices = false;
  fPanelFileName = fileName;
  feed_.SetDataFile(fileName);
  // Comes before the scan below, so a releasing module on a loop beyond the panel's loop count
  // does not set the flag.
  if (Dataset* panel = panelRows()) ArrangeLoopRows(*panel);
  Dataset* rows = loops();
  if (!rows) return;
  for (rows->first(); !rows->eof() && !fHasRelDevices; rows->next())
    fHasRelDevices = HasRelModule(rows->nested(QStringLiteral("Module")));
  // The scan moved the cursor that the bands share, so it goes back to the first loop.
  rows->first();
}

// Treats a document without a panel row like no document, so the helpers built on this one need
// only a null test.
Dataset* TFormReportREL::panelRows() {
  Dataset* rows = feed_.rowsOrNull();
  return rows && !rows->isEmpty() ? rows : nullptr;
}

Dataset* TFormReportREL::loops() {
  Dataset* rows = panelRows();
  return rows ? &rows->nested(QStringLiteral("Loop")) : nullptr;
}

// Null once the loop cursor is past the end, where there is no current loop to take module rows
// from.
Dataset* TFormReportREL::modules() {
  Dataset* rows = loops();
  return rows && !rows->eof() ? &rows->nested(QStringLiteral("Module")) : nullptr;
}

Dataset* TFormReportREL::correlations() {
  Dataset* rows = panelRows();
  return rows ? &rows->nested(QStringLiteral("Correlation")) : nullptr;
}

// Reads the rows by index and leaves the cursor alone, because the bands call this while the same
// rows are being walked.
bool TFormReportREL::HasRelModule(Dataset& loopModules) {
  for (int row = 0; row < loopModules.recordCount(); ++row)
    if (loopModules.record(row).text(QStringLiteral("Model")) == kReleasingModel) return true;
  return false;
}

bool TFormReportREL::onRelModule() {
  Dataset* rows = modules();
  return rows && !rows->eof() && rows->text(QStringLiteral("Model")) == kReleasingModel;
}

// A group prints under an address that is a member of it, as an input or an output; the
// hidden group of all latched outputs never does.
bool TFormReportREL::printsGroup() {
  Dataset* groups = correlations();
  if (!onRelModule() || !groups || groups->eof()) return false;
  const int group = numberOf(*groups, QStringLiteral("Number"));
  if (group == kLatchedOutputsGroup) return false;
  // With a panel object, groups numbered above its group count are left out; without one there is
  // no upper limit.
  if (fPanel && group > fPanel->NumCorrelation()) return false;
  Dataset& module = *modules();
  // Both fields are merged before the test, so a group that has the address as input and as output
  // still prints one line.
  const CorrelationSet member = CorrelationGroups(module.text(QStringLiteral("CorrelationIN1"))) |
                                CorrelationGroups(module.text(QStringLiteral("CorrelationOUT")));
  return InCorrelationGroup(member, group);
}

// What the panel's reset does to the group: activates it, restores it, or nothing.
QString TFormReportREL::resetOption() {
  Dataset* rows = panelRows();
  Dataset* groups = correlations();
  if (!rows || !groups || groups->eof()) return QStringLiteral("None");
  // The option is not stored with the group: it is derived from the panel's system events for that
  // group number, and an empty answer prints as "None".
  const QString option = ResetOptionOfGroup(rows->nested(QStringLiteral("SystemEvent")),
                                            numberOf(*groups, QStringLiteral("Number")));
  return option.isEmpty() ? QStringLiteral("None") : option;
}

void TFormReportREL::buildBands() {
  ReportEngine& report = engine();
  const double width = report.contentWidth();
  const QFont bold = ReportFont(10, true), plain = ReportFont(10);
  // The sources are functions, so each one finds the rows of the file and cursor position current
  // at print time. While the bands are being built there is no file.
  const DatasetSource panelSource = [this] { return panelRows(); };
  const DatasetSource loopSource = [this] { return loops(); };
  const DatasetSource moduleSource = [this] { return modules(); };

  ReportBand& header = report.addBand(BandType::PageHeader, 82);
  // Makes the start call itself, since the constructor turned off the one made on prepare;
  // returning true lets the header print.
  header.beforePrint = [this] {
    StartReport();
    return true;
  };
  header.addLabel(QRectF(0, 0, width, 28), title(), ReportFont(14, true)).align = Qt::AlignCenter;
  header.addLabel(QRectF(width - 110, 34, 50, 18), captionText("Page:"), bold);
  header.addPageNumber(QRectF(width - 60, 34, 60, 18), plain);
  header.addLabel(QRectF(0, 34, 80, 18), captionText("Project:"), bold);
  projectLabel_ = &header.addLabel(QRectF(80, 34, 400, 18), {}, plain);
  header.addLabel(QRectF(0, 52, 80, 18), captionText("Panel:"), bold);
  header.addField(QRectF(80, 52, 400, 18), QStringLiteral("PanelName"), plain).dataSet =
      panelSource;
  header.addLabel(QRectF(width - 260, 52, 50, 18), captionText("Date:"), bold);
  header.addDateTime(QRectF(width - 210, 52, 210, 18), plain);
  header.addShape(QRectF(0, 76, width, 2), Qt::black);

  // A loop with releasing modules starts a page; nothing of it prints itself.
  ReportBand& loopBand = report.addBand(BandType::Detail, 0);
  // This band moves the loop cursor, which modules() follows; the module rows under it are
  // therefore those of the loop being printed.
  loopBand.dataSet = loopSource;
  loopBand.newPage = true;
  loopBand.beforePrint = [this] {
    Dataset* rows = modules();
    return rows && HasRelModule(*rows);
  };

  // The module's heading, at its first address.
  // The module's and each address's headings own the rows below them: neither ends a page.
  ReportBand& moduleBand = report.addBand(BandType::Detail, 28);
  moduleBand.keepWithNext = true;
  moduleBand.dataSet = moduleSource;
  // The band walks every module row of the loop, but its heading shows only where Address equals
  // StartAddress. For a module at 20 to 25 that is the row of 20; the bands below make their own
  // test and print for the other five as well.
  moduleBand.beforePrint = [this] {
    if (!onRelModule()) return false;
    const Dataset& rows = *modules();
    return numberOf(rows, QStringLiteral("Address")) == numberOf(rows, QStringLiteral("StartAddress"));
  };
  moduleBand.addLabel(QRectF(0, 6, 50, 18), captionText("REL"), bold);
  moduleBand.addLabel(QRectF(60, 6, 40, 18), captionText("Loop"), bold);
  moduleBand.addField(QRectF(100, 6, 40, 18), QStringLiteral("Num"), plain).dataSet = loopSource;
  moduleBand.addLabel(QRectF(160, 6, 110, 18), captionText("Address Range:"), bold);
  moduleBand.addLabel(QRectF(270, 6, 120, 18), {}, plain).onPrint = [this](PrintText& print) {
    // The heading prints only on the module's first row, so Address is the start of the range: 20
    // gives "20 - 25".
    const int start = numberOf(*modules(), QStringLiteral("Address"));
    print.text = QStringLiteral("%1 - %2").arg(start).arg(start + kModuleAddresses - 1);
  };
  loopBand.subDetails.push_back(&moduleBand);

  // Each address of the module: its role, address and device type, and the group captions.
  ReportBand& addressBand = report.addBand(BandType::Detail, 24);
  addressBand.keepWithNext = true;
  // Without rows of its own, the band follows the module cursor and has to skip the devices that
  // are not releasing modules.
  addressBand.beforePrint = [this] { return onRelModule(); };
  addressBand.addLabel(QRectF(0, 4, 110, 18), {}, bold).onPrint = [this](PrintText& print) {
    // An address whose device type is not its offset's shows no role.
    const Dataset& rows = *modules();
    const int offset = numberOf(rows, QStringLiteral("Address")) -
                       numberOf(rows, QStringLiteral("StartAddress"));
    // Emptied first, so an address without a role prints blank.
    print.text.clear();
    // The range test comes before the table is indexed, as an odd or unreadable address can give
    // an offset below 0 or above 5. A Monitor at offset 2 passes it but fails the type test, and
    // stays without a role.
    if (offset >= 0 && offset < kModuleAddresses &&
        rows.text(QStringLiteral("DeviceType")) == QLatin1String(kRelRoles[offset].deviceType))
      print.text = captionText(kRelRoles[offset].caption);
  };
  addressBand.addLabel(QRectF(120, 4, 70, 18), captionText("Address:"), bold);
  addressBand.addField(QRectF(190, 4, 50, 18), QStringLiteral("Address"), plain);
  addressBand.addLabel(QRectF(250, 4, 100, 18), captionText("Device Type:"), bold);
  addressBand.addField(QRectF(350, 4, width - 350, 18), QStringLiteral("DeviceType"), plain)
      .onPrint = OnTranslate();
  // The left edges match the fields of the group band below (4, 90, 145, 200 and 290); move a
  // column in both places.
  AddColumnHeadings(addressBand, width,
                    {{4, 80, "Corr. Group"}, {90, 50, "Count"}, {145, 50, "Delay"},
                     {200, 80, "Reset"}, {290, width - 290, "Messages"}});
  moduleBand.subDetails.push_back(&addressBand);

  // The groups the address is a member of.
  ReportBand& groupBand = report.addBand(BandType::Detail, 18);
  // Goes through all the panel's groups again for each module row, leaving it to printsGroup() to
  // pick the ones that address belongs to.
  groupBand.dataSet = [this] { return correlations(); };
  groupBand.beforePrint = [this] { return printsGroup(); };
  groupBand.addField(QRectF(4, 0, 80, 18), QStringLiteral("Number"), plain);
  groupBand.addField(QRectF(90, 0, 50, 18), QStringLiteral("ActivationCount"), plain);
  groupBand.addField(QRectF(145, 0, 50, 18), QStringLiteral("Delay"), plain);
  groupBand.addLabel(QRectF(200, 0, 85, 18), {}, plain).onPrint = [this](PrintText& print) {
    print.text = TranslateReportText(resetOption());
  };
  // The messages belong to the module address, not to the group, so both lines read the module
  // rows and repeat the same text beside each group.
  ReportControl& line1 =
      groupBand.addField(QRectF(290, 0, 210, 18), QStringLiteral("MessageLine1"), plain);
  line1.dataSet = moduleSource;
  line1.onPrint = OnTranslate();
  ReportControl& line2 =
      groupBand.addField(QRectF(505, 0, width - 505, 18), QStringLiteral("MessageLine2"), plain);
  line2.dataSet = moduleSource;
  line2.onPrint = OnTranslate();
  moduleBand.subDetails.push_back(&groupBand);

  ReportBand& addressFooter = report.addBand(BandType::Detail, 8);
  addressFooter.beforePrint = [this] { return onRelModule(); };
  addressFooter.addShape(QRectF(0, 3, width, 1), Qt::black);
  moduleBand.subDetails.push_back(&addressFooter);

  // A closing line under the releasing modules of a loop.
  ReportBand& moduleFooter = report.addBand(BandType::Detail, 10);
  // As a footer it comes after the module rows, when their cursor may be past the end and
  // onRelModule() would say no; it therefore tests the loop's rows as a whole.
  moduleFooter.beforePrint = [this] {
    Dataset* rows = modules();
    return rows && HasRelModule(*rows);
  };
  moduleFooter.addShape(QRectF(0, 4, width, 2), Qt::black);
  moduleBand.footer = &moduleFooter;
}
