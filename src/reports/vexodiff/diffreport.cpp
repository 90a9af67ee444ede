/*
 * Builds the report that sets a panel read from the hardware beside its expected counterpart and
 * prints the fields that differ. The constructor has Builder lay out the bands once, still without
 * data; the conditions and texts attached to them are lambdas that run while printing and read the
 * rows current at that moment. A band walks the actual rows, and peer() moves the expected rows to
 * the same position. FieldDiffers compares the two texts and passes the outcome to MarkDifference,
 * while bands read or clear fDiff to decide on headings and closing lines, so the order of the
 * bands matters.
 */
#include "reports/vexodiff/diffreport.h"

#include <algorithm>

#include <exception>
#include <utility>

#include "foundation/translation/resstrings.h"
#include "model/panels/vexo/vexomodels.h"
#include "model/panels/vexo/vexopanel.h"
#include "reports/frame/reportheader.h"
#include "reports/vexodiff/difflog.h"
#include "reports/vexodiff/difftexts.h"
#include "reports/vexodiff/diffuserkeys.h"
#include "reports/vexodiff/diffwalk.h"

namespace {

// How a value prints: as stored (Plain), translated (T), as IP accounts (IP), as the first
// or second line of a correlation list (L1, L2), as zones 1-16 or 17-32 (Z1, Z2), or as the
// first 30 or the further characters of a translated device type (D1, D2).
enum class Fmt { Plain, T, IP, L1, L2, Z1, Z2, D1, D2 };

// Characters in one printed line of a correlation list or device type. The D1/D2 split and the
// tests for a second line share it, so that they break at the same place.
constexpr int kLineWidth = 30;

// Turns a stored text into its printed form. A pair such as L1/L2 or D1/D2 is two rows over one
// field: a translated type of 42 characters gives its first 30 to D1 and the other 12 to D2, and
// one of 30 or fewer leaves D2 empty.
QString formatted(Fmt format, const QString& value) {
  switch (format) {
    case Fmt::Plain: return value;
    case Fmt::T: return TranslateReportText(value);
    case Fmt::IP: return IPAccountText(value);
    case Fmt::L1: return FirstLine(CorrelationListText(value), kLineWidth);
    case Fmt::L2: return SecondLine(CorrelationListText(value), kLineWidth);
    case Fmt::Z1: return ZoneListText(1, 16, value);
    case Fmt::Z2: return ZoneListText(17, 32, value);
    case Fmt::D1: return TranslateReportText(value).left(kLineWidth);
    case Fmt::D2: return TranslateReportText(value).mid(kLineWidth);
  }
  // Reached only with a value outside the enumeration, since each format returns from the switch.
  return value;
}

QString tr(const char* text) { return TranslateString(QLatin1String(text)); }

// One difference row: its caption, its field and format, and what it needs besides a
// difference in its field.
struct RowSpec {
  // Null for a row that continues the one above it; the caption column then stays blank.
  const char* caption;
  // Name of the field as the datasets know it, used for the comparison and for both printed
  // values.
  const char* field;
  Fmt format = Fmt::Plain;
  // Left empty, the row depends on its difference alone.
  std::function<bool()> when{};
};

// The panel settings whose differences the panel configuration section prints.
const char* const kPanelFields[] = {
    "BannerLine1",  "BannerLine2",  "Language",      "ACFailDelay",   "ZoneResound",
    "ResetInhibit", "AutoSignalSilence", "DayStart", "NightStart",    "Date",
    "EventNotification", "NumberOfLoop", "AnnunciatorClass", "MarketPlace", "Panel_IP",
    "Gateway",      "SubNetMask",   "AuxReset",      "DaylightSavings", "DSTAdjustment",
    "DSTStartMonth", "DSTEndMonth", "DSTStartWeek",  "DSTEndWeek",    "DSTStartDay",
    "DSTEndDay",    "DSTStartHour", "DSTEndHour",    "Voltage",       "StandAlone"};

// The same fields as the rows in telcoDialer(). This list decides between "No differences found"
// and the headings, so a field added to one place has to be added to the other.
const char* const kDialerFields[] = {
    "DialerMode", "DialerTransmissionTestTime", "DialerTransmissionTestFrequency",
    "DialerRingTypeToAnswer", "DialerAnswerOnRingNumber", "DialerPulseDialing1",
    "DialerPulseDialing2", "DialerGroundFault", "DialerBlindCallDial", "DialerLineCut1Duration",
    "DialerLineCut2Duration", "DialerCallingPartyDisconnect", "DialerDialToneTimeOut",
    "DialerDTML_Level", "DialerDTMT_Level"};

// The IP dialer and IP account sections both walk the IPSettings rows; this list and the next tell
// which section a differing row belongs to.
const char* const kIPDialerFields[] = {"ReceiverType", "ReceiverNumber", "LineNumber",
                                       "HelloTime", "TimeOut"};
const char* const kIPAccountFields[] = {"Number", "IP", "TCPIPPort", "AccountRestoration",
                                        "AccountReporting"};
// Matches the rows of telcoAccounts() and decides whether an account gets its closing line.
const char* const kAccountFields[] = {"Format", "AccountCode", "PrimaryPhone",
                                      "SecondaryPhone", "RetryCount", "RetryTime",
                                      "AccountRestoration", "AccountReporting"};
// Compared one by one but printed together in a single row, see coderRow().
const char* const kCoderFields[] = {"Coder1", "Coder2", "Coder3", "Coder4"};

// Column positions: caption, actual value, expected value.
constexpr double kCaptionLeft = 20, kCaptionWidth = 220;
// The columns span 250 to 480 and 490 to 720, which leaves a gap of 10 between the two values.
constexpr double kActualLeft = 250, kExpectedLeft = 490, kValueWidth = 230;
constexpr double kRowHeight = 16;

}  // namespace

// Builds the bands of the report, section by section, in print order.
class TFormDiffReportVexoPanel::Builder {
 public:
  // Keeps references to the report and its engine, and the band lambdas capture this builder, so
  // it has to live as long as the bands can still print.
  explicit Builder(TFormDiffReportVexoPanel& report)
      : r_(report), engine_(report.engine()), width_(engine_.contentWidth()) {}

  // The panel read from the hardware; nullptr once it went.
  TVexoPanel* read() const { return r_.data_.ActualPanel(); }

  // Runs once, from the report's constructor. The calls fix the print order, and some conditions
  // depend on it: the panel configuration title sets fNumLoop and clears fDiff before later bands
  // use them.
  void build() {
    AddPageFooter(engine_);
    titleBand();
    panelConfiguration();
    nacZones();
    zones();
    telcoDialer();
    // Accounts and off-premises defaults hang under one band over the panel row. The printer
    // section gets a second such band because the system events print in between.
    ReportBand& panelRow = panelBand();
    telcoAccounts(panelRow);
    offPremises(panelRow);
    systemEvents();
    printer(panelBand());
    annunciators();
    loops();
    correlations();
    userKeys();
    ipDialers();
    ipAccounts();
  }

 private:
  using Set = DiffSet;

  // Hands out a lookup instead of a dataset, so the set is fetched when the band asks for it and
  // not while the layout is built, when no data is prepared yet.
  DatasetSource rows(Set which) {
    return [this, which] { return r_.actualRows(which); };
  }
  ReportBand& top(double height) { return engine_.addBand(BandType::Detail, height); }
  // Adds the band to the engine and then links it to its parent by address. The order of the calls
  // is the order of the parent's subDetails, and the link relies on the band staying at that
  // address while more bands are added.
  ReportBand& sub(ReportBand& parent, double height, DatasetSource source = {}) {
    ReportBand& band = engine_.addBand(BandType::Detail, height);
    band.dataSet = std::move(source);
    parent.subDetails.push_back(&band);
    return band;
  }
  // A band printed once: at the top level, or once per row of its parent.
  ReportBand& once(ReportBand* parent, double height) {
    // Without a parent the band stands at the top level and gets no dataset.
    return parent ? sub(*parent, height) : top(height);
  }
  // A detail band over the actual rows of a set.
  ReportBand& each(ReportBand* parent, Set which, double height) {
    // With a parent, the rows are walked again for each parent row; without one, the band walks
    // the set at the top level.
    if (parent) return sub(*parent, height, rows(which));
    ReportBand& band = top(height);
    band.dataSet = rows(which);
    return band;
  }

  // The condition is also used as a hook: some sections pass one that resets state and then
  // returns true, which makes the title the first step of its section.
  ReportBand& sectionTitle(ReportBand* parent, const char* caption,
                           std::function<bool()> when = {}) {
    ReportBand& band = once(parent, 26);
    band.beforePrint = std::move(when);
    band.keepWithNext = true;
    band.addLabel(QRectF(0, 6, width_, 18), tr(caption), ReportFont(11, true));
    return band;
  }
  // Stands between the section title and the headings. Its condition has to be the opposite of
  // what lets the rows print, and where it calls FieldDiffers it also leaves the mark that the
  // headings band after it takes.
  ReportBand& noDifferences(ReportBand* parent, std::function<bool()> when) {
    ReportBand& band = once(parent, 18);
    band.beforePrint = std::move(when);
    band.addLabel(QRectF(kCaptionLeft, 0, width_ - kCaptionLeft, 16),
                  tr("No differences found"), ReportFont(9));
    return band;
  }
  void headings(ReportBand& band) {
    AddColumnHeadings(band, width_,
                      {{kCaptionLeft, kCaptionWidth, tr("Attribute")},
                       {kActualLeft, kValueWidth, tr("Panel Data")},
                       {kExpectedLeft, kValueWidth, tr("Vexo CU Data")}});
  }
  // Headings for sections without a record header. They carry their own condition, so that no
  // headings stand above an empty list.
  ReportBand& headingsBand(ReportBand* parent, std::function<bool()> when) {
    ReportBand& band = once(parent, 2);
    band.beforePrint = std::move(when);
    band.keepWithNext = true;
    headings(band);
    return band;
  }
  // The header of one record: its caption and the row's number or name, then the headings.
  void recordHeader(ReportBand& band, const char* caption, const char* field, Fmt format,
                    double valueLeft = 120) {
    // Leaves beforePrint alone; a caller that needs a condition on the record sets it on the same
    // band.
    band.height = 20;
    band.keepWithNext = true;
    band.addLabel(QRectF(0, 2, valueLeft, 16), tr(caption), ReportFont(10, true));
    // The format is captured by value because the lambda runs long after this call has returned.
    band.addField(QRectF(valueLeft, 2, 400, 16), QLatin1String(field), ReportFont(10, true))
        .onPrint = [format](PrintText& print) { print.text = formatted(format, print.text); };
    headings(band);
  }
  // Goes in as a sub-band of the record, so it has to be added after the rows it closes.
  ReportBand& separator(ReportBand& parent, std::function<bool()> when = {}) {
    ReportBand& band = sub(parent, 8);
    band.beforePrint = std::move(when);
    band.addShape(QRectF(0, 3, width_, 1), Qt::black);
    return band;
  }

  // A difference row: printed when its condition holds and its field differs.
  void row(ReportBand* parent, Set which, const RowSpec& spec) {
    ReportBand& band = once(parent, kRowHeight);
    const QString field = QLatin1String(spec.field);
    // The condition is asked first. A row that is ruled out is never compared, and so leaves no
    // mark for headings or closing lines to react to.
    band.beforePrint = [this, which, field, when = spec.when] {
      return (!when || when()) && r_.FieldDiffers(which, field);
    };
    values(band, which, {field}, spec.caption, spec.format);
  }
  void rows(ReportBand* parent, Set which, const std::vector<RowSpec>& specs) {
    for (const RowSpec& spec : specs) row(parent, which, spec);
  }
  // The caption and both values; several fields print side by side.
  void values(ReportBand& band, Set which, const QStringList& fields, const char* caption,
              Fmt format) {
    // Lays out one caption and two empty labels whose texts are worked out at print time, when the
    // datasets stand on the row being printed.
    const QFont font = ReportFont(9);
    band.addLabel(QRectF(kCaptionLeft, 0, kCaptionWidth, kRowHeight), caption ? tr(caption) : QString(),
                  font);
    for (DiffSide side : {DiffSide::Actual, DiffSide::Expected}) {
      const double left = side == DiffSide::Actual ? kActualLeft : kExpectedLeft;
      band.addLabel(QRectF(left, 0, kValueWidth, kRowHeight), {}, font).onPrint =
          [this, which, fields, format, side](PrintText& print) {
            // Each field is formatted before joining, so coder values 1, 0, 2 and 3 print as "1 0
            // 2 3". An empty value still keeps its separating space.
            QStringList texts;
            for (const QString& field : fields)
              texts << formatted(format, side == DiffSide::Actual ? r_.actualText(which, field)
                                                                   : r_.expectedText(which, field));
            print.text = texts.join(u' ');
          };
    }
  }
  // The coder row: the four coder digits side by side, when any of them differs.
  void coderRow(ReportBand* parent, Set which, std::function<bool()> when = {}) {
    // One differing coder is enough to print the four of them, so that the digits can be read as a
    // group.
    ReportBand& band = once(parent, kRowHeight);
    band.beforePrint = [this, which, when] {
      return (!when || when()) && anyDiffers(which, kCoderFields);
    };
    QStringList fields;
    for (const char* field : kCoderFields) fields << QLatin1String(field);
    values(band, which, fields, "Coder", Fmt::Plain);
  }
  template <size_t N>
  bool anyDiffers(Set which, const char* const (&fields)[N]) {
    // Stops at the first difference, which is enough to mark the section; the later fields are
    // then not compared.
    for (const char* field : fields)
      if (r_.FieldDiffers(which, QLatin1String(field))) return true;
    return false;
  }
  // Whether any remaining row of the set differs in one of the fields.
  template <size_t N>
  bool anyRowDiffers(Set which, const char* const (&fields)[N]) {
    // Walks the live dataset and not a copy, so the cursor has to be put back afterwards or the
    // printing would go on from the wrong row. With three rows and the cursor on 1, it visits 0, 1
    // and 2 until one differs and then returns to 1. The expected side needs no such care, because
    // peer() positions it anew for each comparison.
    Dataset* rows = r_.actualRows(which);
    // An empty set has no row number worth keeping, so neither the reading nor the restoring
    // touches it.
    const int position = rows->isEmpty() ? 0 : rows->recNo();
    bool differs = false;
    for (int i = 0; i < rows->recordCount() && !differs; ++i) {
      rows->setRecNo(i);
      differs = anyDiffers(which, fields);
    }
    if (!rows->isEmpty()) rows->setRecNo(position);
    return differs;
  }
  // Looks at the actual side. A set that does not exist counts as empty, because actualRows() then
  // returns the empty dataset.
  bool isEmpty(Set which) { return r_.actualRows(which)->isEmpty(); }
  // Whether either side's correlation list of the field runs onto a second line.
  std::function<bool()> longList(Set which, const char* field) {
    // Measures the formatted list, not the stored text, and one long side is enough: 31 characters
    // on the expected side give a second line even when the actual list is short. The row still
    // needs a difference in the field, which may well lie in the first line.
    return [this, which, field = QLatin1String(field)] {
      return CorrelationListText(r_.actualText(which, field)).size() > kLineWidth ||
             CorrelationListText(r_.expectedText(which, field)).size() > kLineWidth;
    };
  }
  // The event rows shared by the zone, system-event and correlation events.
  std::vector<RowSpec> eventRows() {
    // Returned by value, so each section owns its list. Device and correlation group events build
    // their own lists with an LCD row added.
    return {{"Printer", "Printer", Fmt::T},
            {"Telco Account", "Account", Fmt::T},
            {"IP Account", "IPAccount", Fmt::IP},
            {"CID", "CID"}};
  }
  // A band over the panel row: what belongs to the panel row prints nothing without it.
  ReportBand& panelBand() { return each(nullptr, Set::Panel, 0); }

  void titleBand() {
    // The project and panel names are still empty at this point. The two label pointers kept here
    // let SetProjectName() and SetPanelName() fill in the texts later.
    ReportBand& band = engine_.addBand(BandType::Title, 90);
    const QFont bold = ReportFont(10, true), plain = ReportFont(10);
    band.addLabel(QRectF(0, 0, width_, 28), tr("Panel Difference Report"), ReportFont(14, true))
        .align = Qt::AlignCenter;
    band.addLabel(QRectF(0, 34, 70, 18), tr("Project :"), bold);
    r_.projectLabel_ = &band.addLabel(QRectF(70, 34, 400, 18), r_.fProjectName, plain);
    band.addLabel(QRectF(0, 52, 70, 18), tr("Panel :"), bold);
    r_.panelLabel_ = &band.addLabel(QRectF(70, 52, 400, 18), r_.fPanelName, plain);
    band.addLabel(QRectF(0, 70, 70, 18), tr("Date :"), bold);
    band.addDateTime(QRectF(70, 70, 300, 18), plain);
  }

  void panelConfiguration() {
    // This condition is the start hook of the whole body. It fires the start event that the
    // constructor held back, clears the difference mark and sets the loop count before any band
    // below needs them, so this title has to stay the first band of the body.
    sectionTitle(nullptr, "Panel Configuration", [this] {
      r_.StartReport();
      r_.fDiff = false;
      bool numeric = false;
      // The count comes from the compared data where that is a number: "4" gives 4. A text that is
      // no number falls back to the panel object, and to 0 once that panel is gone.
      const int loops = r_.actualText(Set::Panel, QStringLiteral("NumberOfLoop")).toInt(&numeric);
      r_.fNumLoop = numeric ? loops : (read() ? read()->GetNumOfLoop() : 0);
      return true;
    });
    // The timer is asked separately because its row exists for a new database only; in the field
    // list, a difference in it would suppress this line on other databases as well.
    noDifferences(nullptr, [this] {
      if (anyDiffers(Set::Panel, kPanelFields)) return false;
      return !(r_.newDatabase() &&
               r_.FieldDiffers(Set::Panel, QStringLiteral("InSuiteAutoSignalSilenceTimer")));
    });
    // Takes the mark left by the comparisons of the line before and clears it in the same step.
    // Placed ahead of that band, it would find nothing to take.
    headingsBand(nullptr, [this] { return std::exchange(r_.fDiff, false); });
    // The daylight saving details depend on the actual panel's setting alone, compared without
    // regard to case: "Yes" and "YES" both let the rows print.
    const auto dst = [this] {
      return r_.actualText(Set::Panel, QStringLiteral("DaylightSavings")).toUpper() ==
             QLatin1String("YES");
    };
    // Apart from the timer, these are the fields of kPanelFields. A row whose field is absent
    // there could print right below "No differences found", and without headings.
    rows(nullptr, Set::Panel,
         {{"Display Line 1", "BannerLine1"},
          {"Display Line 2", "BannerLine2"},
          {"Language", "Language"},
          {"AC Fail Delay", "ACFailDelay", Fmt::T},
          {"Zone Resound", "ZoneResound", Fmt::T},
          {"Reset Inhibit", "ResetInhibit", Fmt::T},
          {"Auto Signal Silence", "AutoSignalSilence", Fmt::T},
          {"Day Start", "DayStart", Fmt::T},
          {"Night Start", "NightStart", Fmt::T},
          {"Date", "Date"},
          {"Event Notification", "EventNotification", Fmt::T},
          {"Number of Loops", "NumberOfLoop", Fmt::T},
          {"Annunciator Class", "AnnunciatorClass", Fmt::T},
          {"Market Place", "MarketPlace", Fmt::T},
          {"IP", "Panel_IP"},
          {"Gateway", "Gateway"},
          {"Subnet Mask", "SubNetMask"},
          {"Aux Reset", "AuxReset", Fmt::T},
          {"Voltage", "Voltage", Fmt::T},
          {"Daylight Savings", "DaylightSavings", Fmt::T},
          {"DST Adjustment", "DSTAdjustment", Fmt::Plain, dst},
          {"DST Start Month", "DSTStartMonth", Fmt::T, dst},
          {"DST End Month", "DSTEndMonth", Fmt::T, dst},
          {"DST Start Week", "DSTStartWeek", Fmt::T, dst},
          {"DST End Week", "DSTEndWeek", Fmt::T, dst},
          {"DST Start Weekday", "DSTStartDay", Fmt::T, dst},
          {"DST End Weekday", "DSTEndDay", Fmt::T, dst},
          {"DST Start Hour", "DSTStartHour", Fmt::Plain, dst},
          {"DST End Hour", "DSTEndHour", Fmt::Plain, dst},
          {"In Suite Auto Signal Silence Timer", "InSuiteAutoSignalSilenceTimer", Fmt::Plain,
           [this] { return r_.newDatabase(); }},
          {"Standalone Mode", "StandAlone"}});
  }

  void nacZones() {
    sectionTitle(nullptr, "NAC Zone Configuration");
    // For sets of records it is enough to ask whether rows are left; the fields are compared only
    // when the rows print.
    noDifferences(nullptr, [this] { return isEmpty(Set::NACZones); });
    ReportBand& zone = each(nullptr, Set::NACZones, 20);
    recordHeader(zone, "NAC Number", "Number", Fmt::Plain);
    // The second line of Correlation IN1 needs a panel with more than 16 correlations. It is
    // dropped once the panel object is gone, since read() is then null.
    rows(&zone, Set::NACZones,
         {{"Message Line 1", "MessageLine1"},
          {"Message Line 2", "MessageLine2"},
          {"NAC Type", "NACType", Fmt::T},
          {"NAC Class", "NACClass", Fmt::T},
          {"Correlation IN1", "CorrelationIN1", Fmt::L1},
          {nullptr, "CorrelationIN1", Fmt::L2,
           [this] { return read() && read()->NumCorrelation() > 16; }},
          {"Correlation OUT", "CorrelationOUT", Fmt::L1},
          {nullptr, "CorrelationOUT", Fmt::L2}});
    separator(zone);
  }

  void zones() {
    sectionTitle(nullptr, "Zone Configuration");
    noDifferences(nullptr, [this] { return isEmpty(Set::Zones); });
    ReportBand& zone = each(nullptr, Set::Zones, 20);
    recordHeader(zone, "Zone Number", "Number", Fmt::Plain);
    rows(&zone, Set::Zones,
         {{"Message Line 1", "MessageLine1"},
          {"Message Line 2", "MessageLine2"},
          {"Zone Type", "ZoneType", Fmt::T}});
    // Called between two lists of rows because the print order follows the order in which the
    // bands are added.
    coderRow(&zone, Set::Zones);
    rows(&zone, Set::Zones,
         {{"Correlation IN1", "CorrelationIN1", Fmt::L1},
          {nullptr, "CorrelationIN1", Fmt::L2, longList(Set::Zones, "CorrelationIN1")}});
    // Nested under the zone band, so the events are walked anew for each zone.
    eventSection(zone, Set::ZoneEvents, eventRows());
    separator(zone);
  }

  // The remaining events of a record: each with its name and headings, its rows and a line.
  ReportBand& eventSection(ReportBand& parent, Set which, const std::vector<RowSpec>& specs,
                           std::function<bool()> headerWhen = {},
                           std::function<bool()> separatorWhen = {}) {
    // The caller gets the event band back, which lets correlations() replace the text of the name
    // field.
    ReportBand& event = sub(parent, 20, rows(which));
    event.beforePrint = std::move(headerWhen);
    event.keepWithNext = true;
    event.addLabel(QRectF(kCaptionLeft, 2, 50, 16), tr("Event:"), ReportFont(9, true));
    // Has to stay the second control of this band: correlations() reaches it as controls[1].
    event.addField(QRectF(kCaptionLeft + 60, 2, 400, 16), QStringLiteral("Name"), ReportFont(9))
        .onPrint = OnTranslate();
    headings(event);
    rows(&event, which, specs);
    // Added after the rows so that it closes them. It is a sub-band of the event and so is asked
    // once for each event, also where the header above had its own condition.
    separator(event, std::move(separatorWhen));
    return event;
  }

  void telcoDialer() {
    // Marks from the sections above may still be set, so they are cleared first. The mark then
    // goes round twice: the comparison in the next band sets it, the headings take it, the
    // differing rows set it again and the closing line takes it.
    sectionTitle(nullptr, "Telco Dialer", [this] {
      r_.fDiff = false;
      return true;
    });
    noDifferences(nullptr, [this] { return !anyDiffers(Set::Panel, kDialerFields); });
    headingsBand(nullptr, [this] { return std::exchange(r_.fDiff, false); });
    rows(nullptr, Set::Panel,
         {{"Dialer Mode", "DialerMode", Fmt::T},
          {"Transmission Test Time", "DialerTransmissionTestTime"},
          {"Transmission Test Frequency", "DialerTransmissionTestFrequency"},
          {"Ring Type", "DialerRingTypeToAnswer"},
          {"Rings to Answer", "DialerAnswerOnRingNumber"},
          {"Line 1 Dialing", "DialerPulseDialing1", Fmt::T},
          {"Line 2 Dialing", "DialerPulseDialing2", Fmt::T},
          {"Ground Fault", "DialerGroundFault", Fmt::T},
          {"Blind Call Dial", "DialerBlindCallDial", Fmt::T},
          {"Line 1 Cut Duration", "DialerLineCut1Duration"},
          {"Line 2 Cut Duration", "DialerLineCut2Duration"},
          {"CallingPartyDisconnect", "DialerCallingPartyDisconnect", Fmt::T},
          {"Dial Tone Time Out", "DialerDialToneTimeOut"},
          {"DTMF High Tone Level", "DialerDTML_Level"},
          {"DTMF Twist Ratio", "DialerDTMT_Level"}});
    // Prints when at least one row above compared as different. Taking the mark also leaves it
    // cleared for the sections that follow.
    ReportBand& line = top(8);
    line.beforePrint = [this] { return std::exchange(r_.fDiff, false); };
    line.addShape(QRectF(0, 3, width_, 1), Qt::black);
  }

  // The title and the "No differences found" line belong to the panel row too, so without a panel
  // row the section prints nothing at all.
  void telcoAccounts(ReportBand& panel) {
    sectionTitle(&panel, "Telco Accounts");
    noDifferences(&panel, [this] { return isEmpty(Set::Accounts); });
    ReportBand& account = each(&panel, Set::Accounts, 20);
    recordHeader(account, "Account Number", "Number", Fmt::Plain);
    rows(&account, Set::Accounts,
         {{"Format", "Format"},
          {"Account ID", "AccountCode"},
          {"Primary Phone", "PrimaryPhone"},
          {"Secondary Phone", "SecondaryPhone"},
          {"Retry Count", "RetryCount"},
          {"Retry Time", "RetryTime"},
          {"Account Restoration", "AccountRestoration", Fmt::T},
          {"Account Reporting", "AccountReporting", Fmt::T}});
    // Closes the pair when any of its rows printed.
    separator(account, [this] { return anyDiffers(Set::Accounts, kAccountFields); });
  }

  void offPremises(ReportBand& panel) {
    const QString swinger = QStringLiteral("SwingerShutDown");
    sectionTitle(&panel, "Off Premises Defaults");
    noDifferences(&panel, [this, swinger] { return !r_.FieldDiffers(Set::Panel, swinger); });
    // Compares first and clears afterwards, because the comparison itself reports to
    // MarkDifference. The other way round, the mark would survive the headings.
    headingsBand(&panel, [this, swinger] {
      const bool differs = r_.FieldDiffers(Set::Panel, swinger);
      r_.fDiff = false;
      return differs;
    });
    row(&panel, Set::Panel, {"Swinger Shutdown", "SwingerShutDown"});
    ReportBand& closing = once(&panel, 10);
    // An empty band that only adds space. It also prints when off-premises events remain, even if
    // the swinger setting is equal on both sides.
    closing.beforePrint = [this, swinger] {
      return r_.FieldDiffers(Set::Panel, swinger) || !isEmpty(Set::OffPremisesEvents);
    };
  }

  void systemEvents() {
    sectionTitle(nullptr, "System Events");
    noDifferences(nullptr, [this] { return isEmpty(Set::SystemEvents); });
    ReportBand& event = each(nullptr, Set::SystemEvents, 20);
    event.keepWithNext = true;
    // The header is written by hand instead of through recordHeader(), because the column headings
    // belong here only when one of the two correlation lists differs.
    event.addLabel(QRectF(0, 2, 110, 16), tr("System Event:"), ReportFont(10, true));
    event.addField(QRectF(120, 2, 400, 16), QStringLiteral("Name"), ReportFont(10, true))
        .onPrint = OnTranslate();
    // The correlation sets are compared without marking the section.
    const auto differs = [this](const char* field) {
      // Compares the same way as FieldDiffers but skips MarkDifference. The returned lambda keeps
      // the bare pointer, so field has to be a string literal or something else that outlives the
      // report.
      return [this, field] {
        return !SameDiffValue(QLatin1String(field), r_.actualText(Set::SystemEvents, QLatin1String(field)),
                             r_.expectedText(Set::SystemEvents, QLatin1String(field)));
      };
    };
    headingsBand(&event, [differs] { return differs("CorrelationIN1")() || differs("CorrelationIN2")(); });
    for (const RowSpec& spec : {RowSpec{"Correlation IN1", "CorrelationIN1"},
                                RowSpec{"Correlation IN2", "CorrelationIN2"}}) {
      // Built without row(), whose condition would go through FieldDiffers and leave a mark.
      ReportBand& band = once(&event, kRowHeight);
      band.beforePrint = differs(spec.field);
      values(band, Set::SystemEvents, {QLatin1String(spec.field)}, spec.caption, Fmt::L1);
    }
    eventSection(event, Set::SystemEventEvents, eventRows());
    separator(event);
  }

  void printer(ReportBand& panel) {
    const QString type = QStringLiteral("PrinterType");
    sectionTitle(&panel, "Printer");
    noDifferences(&panel, [this, type] { return !r_.FieldDiffers(Set::Panel, type); });
    // Asks the comparison directly instead of using fDiff, so this section does not depend on
    // marks left by earlier ones. The closing line does the same.
    headingsBand(&panel, [this, type] { return r_.FieldDiffers(Set::Panel, type); });
    row(&panel, Set::Panel, {"Printer Type", "PrinterType", Fmt::T});
    separator(panel, [this, type] { return r_.FieldDiffers(Set::Panel, type); });
  }

  void annunciators() {
    sectionTitle(nullptr, "Annunciators");
    noDifferences(nullptr, [this] { return isEmpty(Set::Annunciators); });
    ReportBand& annunciator = each(nullptr, Set::Annunciators, 20);
    recordHeader(annunciator, "Annunciator", "Number", Fmt::Plain);
    rows(&annunciator, Set::Annunciators,
         {{"Annunciator Type", "AnnunciatorType", Fmt::T},
          {"Expanders", "Expanders"},
          {"Message Line 1", "LabelLine1"},
          {"Message Line 2", "LabelLine2"}});
    separator(annunciator);
  }

  void loops() {
    sectionTitle(nullptr, "Loop");
    noDifferences(nullptr, [this] { return isEmpty(Set::Loops); });
    ReportBand& loop = each(nullptr, Set::Loops, 20);
    recordHeader(loop, "Loop Number", "Num", Fmt::Plain);
    // Stores the loop number before asking LoopInRange(); the rows, the device lines and the
    // closing line of this loop ask it again later. A text that is no number gives 0.
    loop.beforePrint = [this] {
      r_.fLoopNum = r_.actualText(Set::Loops, QStringLiteral("Num")).trimmed().toInt();
      return r_.LoopInRange();
    };
    const auto inRange = [this] { return r_.LoopInRange(); };
    rows(&loop, Set::Loops,
         {{"Mapping", "Mapping", Fmt::T, inRange},
          {"Loop Class", "LoopClass", Fmt::Plain, inRange},
          {"Fast Group Range", "FastGroupRange", Fmt::Plain, inRange}});

    // A sub-band of the loop, added after the loop's own rows, so the devices print below them.
    ReportBand& device = sub(loop, 20, rows(Set::Devices));
    recordHeader(device, "Address", "Address", Fmt::Plain);
    // Three levels of condition: either lets a device through that exists on one side only, both
    // is for values that mean something only as a comparison of two devices, and detector adds
    // that one of the sides is a detector.
    const auto either = [this] { return r_.EitherHasDevice(); };
    const auto both = [this] { return r_.BothHaveDevice(); };
    const auto detector = [this] { return r_.EitherHasDevice() && r_.EitherIsDetector(); };
    // A dynamic_cast of a null pointer gives null, so a panel that is gone simply answers no.
    const auto serialPanel = [this] {
      return r_.EitherHasDevice() && (dynamic_cast<TPanelMavro*>(read()) ||
                                      dynamic_cast<TPanelYorl*>(read()));
    };
    // One long side is enough to open the second line; the shorter side then prints an empty text
    // there.
    const auto longType = [this] {
      return r_.EitherHasDevice() &&
             (r_.actualText(Set::Devices, QStringLiteral("DeviceType")).size() > kLineWidth ||
              r_.expectedText(Set::Devices, QStringLiteral("DeviceType")).size() > kLineWidth);
    };
    // Captures copies of the condition and the field pointer, since the result outlives this
    // function. The test for both devices comes first and spares the formatting of the lists for a
    // vacant address.
    const auto bothLong = [this, both](const char* field) {
      return [this, both, field] { return both() && longList(Set::Devices, field)(); };
    };
    // Follows the split of Z1 and Z2: zones 17 to 32 can exist only on a panel with more than 16.
    const auto manyZones = [this, both] {
      return both() && read() && read()->NumZones() > 16;
    };
    // A matching model on one side is enough, and the answer is then that of the detector
    // condition. If neither side matches, the operation rows are left out.
    const auto multiSensor = [this, detector] {
      for (DiffSide side : {DiffSide::Actual, DiffSide::Expected}) {
        const QString model = side == DiffSide::Actual
                                  ? r_.actualText(Set::Devices, QStringLiteral("Model"))
                                  : r_.expectedText(Set::Devices, QStringLiteral("Model"));
        if (model == QLatin1String("PHS") || model == QLatin1String("PHD")) return detector();
      }
      return false;
    };
    // The device rows are kept in two lists because the coder row prints between them. Both lists
    // are used twice: to add the bands, and by the device header to find out whether any of them
    // would print.
    const std::vector<RowSpec> firstRows = {
        {"Model", "Model", Fmt::T, either},
        {"Device Type", "DeviceType", Fmt::D1, either},
        {nullptr, "DeviceType", Fmt::D2, longType},
        {"Serial Number", "SerialNumber", Fmt::Plain, serialPanel},
        {"Message Line 1", "MessageLine1", Fmt::Plain, either},
        {"Message Line 2", "MessageLine2", Fmt::Plain, either}};
    // Continuation rows follow directly after the row they continue, as the blank caption makes
    // sense only there.
    const std::vector<RowSpec> laterRows = {
         {"Verification", "Verification", Fmt::T, either},
          {"Alt Verification", "AltVerification", Fmt::T, either},
          {"Sensitivity", "Sensitivity", Fmt::T, detector},
          {"Alt Sensitivity", "AltSensitivity", Fmt::T, detector},
          {"Pre Alarm", "PreAlarm", Fmt::T, detector},
          {"Alt Pre Alarm", "AltPreAlarm", Fmt::T, detector},
          {"Base Type", "BaseType", Fmt::T, detector},
          {"Follow Option", "FollowOption", Fmt::T, detector},
          {"Latched", "Latched", Fmt::T, detector},
          {"Correlation IN1", "CorrelationIN1", Fmt::L1, both},
          {nullptr, "CorrelationIN1", Fmt::L2, bothLong("CorrelationIN1")},
          {"Correlation IN2", "CorrelationIN2", Fmt::L1, both},
          {nullptr, "CorrelationIN2", Fmt::L2, bothLong("CorrelationIN2")},
          {"Correlation OUT", "CorrelationOUT", Fmt::L1, both},
          {nullptr, "CorrelationOUT", Fmt::L2, bothLong("CorrelationOUT")},
          {"Zone", "Zone", Fmt::Z1, both},
          {nullptr, "Zone", Fmt::Z2, manyZones},
          {"SecZone", "SecZone", Fmt::Z1, both},
          {nullptr, "SecZone", Fmt::Z2, manyZones},
          {"Operation", "Operation", Fmt::T, multiSensor},
          {"Alt Operation", "AltOperation", Fmt::T, multiSensor},
          {"Follow CO", "Follow_CO", Fmt::T, detector}};
    rows(&device, Set::Devices, firstRows);
    coderRow(&device, Set::Devices, either);
    rows(&device, Set::Devices, laterRows);
    std::vector<RowSpec> events = {{"LCD", "LCD", Fmt::T},
                                   {"Printer", "Printer", Fmt::T},
                                   {"Telco Account", "Account", Fmt::T},
                                   {"IP Account", "IPAccount", Fmt::T},
                                   {"CID", "CID"}};
    // Set in one place for the whole list, so that a row added to it cannot miss the condition.
    for (RowSpec& spec : events) spec.when = both;
    // Compares the event records as a whole before any event prints. Without an expected
    // counterpart the empty dataset takes its place, so the actual events are compared with none.
    const auto eventsDiffer = [this, both] {
      Dataset* peer = r_.peer(Set::DeviceEvents);
      return both() && RecordsDiffer(*r_.actualRows(Set::DeviceEvents), peer ? *peer : r_.empty_);
    };
    // A device whose differences are all in values this report does not print (a serial
    // number where serial numbers are not compared) gets no header standing empty.
    device.beforePrint = [this, either, firstRows, laterRows, eventsDiffer] {
      // Applies the same test as row(), condition first and then the difference, so that the
      // header agrees with the rows below it. It stops at the first hit. A new device row has to
      // go into one of the two lists to be seen here.
      const auto printed = [this](const std::vector<RowSpec>& specs) {
        return std::any_of(specs.begin(), specs.end(), [this](const RowSpec& spec) {
          return (!spec.when || spec.when()) &&
                 r_.FieldDiffers(Set::Devices, QLatin1String(spec.field));
        });
      };
      // An address that is vacant on both sides is turned away at once, before any field is
      // compared. The event comparison comes last and runs only if no value row would print.
      return either() && (printed(firstRows) || anyDiffers(Set::Devices, kCoderFields) ||
                          printed(laterRows) || eventsDiffer());
    };
    // The event's closing line takes the mark, so the next event starts without it.
    eventSection(device, Set::DeviceEvents, events, eventsDiffer,
                 [this] { return r_.LoopInRange() && std::exchange(r_.fDiff, false); });
    // Reads the mark without clearing it, unlike the line after an event, so the line that closes
    // the loop can still see it.
    separator(device, [this] { return r_.LoopInRange() && r_.fDiff; });
    // Added to the loop after the device band, so it prints once below the loop's devices and not
    // after each of them.
    ReportBand& loopLine = engine_.addBand(BandType::Detail, 8);
    loopLine.beforePrint = [this] { return r_.LoopInRange() && r_.fDiff; };
    loopLine.addShape(QRectF(0, 3, width_, 1), Qt::black);
    loop.subDetails.push_back(&loopLine);
  }

  void correlations() {
    const auto isNew = [this] { return r_.newDatabase(); };
    sectionTitle(nullptr, "Correlation Configuration");
    // For a database that is not new, the section has nothing to compare, so it does not claim
    // that no differences were found.
    noDifferences(nullptr, [this, isNew] { return isEmpty(Set::Correlations) && isNew(); });
    ReportBand& group = each(nullptr, Set::Correlations, 20);
    recordHeader(group, "Number", "Number", Fmt::Plain);
    // Set after recordHeader(), which leaves the condition of the band to its caller.
    group.beforePrint = isNew;
    rows(&group, Set::Correlations,
         {{"Activation Count", "ActivationCount", Fmt::Plain, isNew},
          {"Delay", "Delay", Fmt::Plain, isNew},
          {"In Suite Signal Silence", "InSuiteSignalSilence", Fmt::T}});
    std::vector<RowSpec> events = {{"LCD", "LCD", Fmt::T},
                                   {"Printer", "Printer", Fmt::T},
                                   {"Telco Account", "Account", Fmt::T},
                                   {"IP Account", "IPAccount", Fmt::IP},
                                   {"CID", "CID"}};
    for (RowSpec& spec : events) spec.when = isNew;
    // The closing line asks isNew first; when that fails, the mark stays as it is, because the
    // exchange is never reached.
    ReportBand& event = eventSection(group, Set::CorrelationEvents, events, isNew,
                                     [this, isNew] { return isNew() && std::exchange(r_.fDiff, false); });
    // The event's name as the expected side has it.
    event.controls[1].onPrint = [this](PrintText& print) {
      // Replaces the translation handler that eventSection() had set. Without an expected event at
      // this position, an empty name goes into the translation.
      print.text = TranslateReportText(r_.expectedText(Set::CorrelationEvents, QStringLiteral("Name")));
    };
    separator(group, isNew);
  }

  // Works on two levels: the keys, and below each key its entries, one for each correlation group.
  // The whole section depends on a new database.
  void userKeys() {
    const auto isNew = [this] { return r_.newDatabase(); };
    sectionTitle(nullptr, "User Key Configuration", isNew);
    noDifferences(nullptr, [this, isNew] { return isNew() && isEmpty(Set::KeyDocuments); });
    ReportBand& key = each(nullptr, Set::KeyDocuments, 20);
    recordHeader(key, "Number", "Id", Fmt::Plain);
    key.beforePrint = isNew;
    row(&key, Set::KeyDocuments, {"Function", "UserKeyFunction", Fmt::Plain, isNew});

    ReportBand& entryHeadings = once(&key, 2);
    // The headings are for the entries and not for the key's function, so a key without entries
    // prints none.
    entryHeadings.beforePrint = [this, isNew] { return isNew() && !isEmpty(Set::KeyEntries); };
    AddColumnHeadings(entryHeadings, width_,
                      {{0, 90, tr("Correlations")},
                       {100, kActualLeft - 110, tr("Attribute")},
                       {kActualLeft, kValueWidth, tr("Panel Data")},
                       {kExpectedLeft, kValueWidth, tr("Vexo CU Data")}});

    ReportBand& entry = sub(key, kRowHeight, rows(Set::KeyEntries));
    // Plain inequality of the two texts, without the tolerance SameDiffValue may grant. A missing
    // expected entry counts as an empty text.
    const auto exact = [this](const char* field) {
      return r_.actualText(Set::KeyEntries, QLatin1String(field)) !=
             r_.expectedText(Set::KeyEntries, QLatin1String(field));
    };
    // The exact comparison bypasses FieldDiffers, so the outcome has to be passed to
    // MarkDifference by hand.
    entry.beforePrint = [this, isNew, exact] {
      const bool prints = isNew() && (exact("exist") || exact("option"));
      r_.MarkDifference(prints);
      return prints;
    };
    // An option shows when the options differ on a key that disables its groups; otherwise
    // an "X" marks each side whose own key names the group.
    const auto showsOption = [this, exact] {
      // The match is exact, including case. One side with this function is enough to switch both
      // columns to options.
      const auto disables = [](const QString& function) { return function == QLatin1String("Disable"); };
      return exact("option") &&
             (disables(r_.actualText(Set::KeyDocuments, QStringLiteral("UserKeyFunction"))) ||
              disables(r_.expectedText(Set::KeyDocuments, QStringLiteral("UserKeyFunction"))));
    };
    const QFont font = ReportFont(9);
    entry.addField(QRectF(0, 0, 90, kRowHeight), QStringLiteral("number"), font).onPrint =
        OnTranslate();
    entry.addLabel(QRectF(100, 0, kActualLeft - 110, kRowHeight), {}, font).onPrint =
        [showsOption](PrintText& print) { print.text = showsOption() ? tr("Option") : QString(); };
    for (DiffSide side : {DiffSide::Actual, DiffSide::Expected}) {
      const double left = side == DiffSide::Actual ? kActualLeft : kExpectedLeft;
      entry.addLabel(QRectF(left, 0, kValueWidth, kRowHeight), {}, font).onPrint =
          [this, side, showsOption](PrintText& print) {
            const auto text = [&](const char* field) {
              return side == DiffSide::Actual ? r_.actualText(Set::KeyEntries, QLatin1String(field))
                                              : r_.expectedText(Set::KeyEntries, QLatin1String(field));
            };
            // Both columns show the same kind of value. With options 1 and 2 on a key set to
            // "Disable", each side prints its option text; with equal options and exist "1" on the
            // actual side alone, only that column gets an "X". An option that is no number is read
            // as 0.
            if (showsOption())
              print.text = UserKeyOptionText(text("option").toInt());
            else
              print.text = text("exist") == QLatin1String("1") ? QStringLiteral("X") : QString();
          };
    }
    // Depends on the key's function alone; differences in the entries do not bring this line.
    separator(key, [this, isNew] {
      return isNew() && r_.FieldDiffers(Set::KeyDocuments, QStringLiteral("UserKeyFunction"));
    });
  }

  void ipDialers() {
    sectionTitle(nullptr, "IP Dialer Configuration");
    // Remaining rows do not settle the matter here, because a row may be present for its account
    // fields only. So the rows are searched for a difference in a dialer field.
    noDifferences(nullptr, [this] { return !anyRowDiffers(Set::IPSettings, kIPDialerFields); });
    ReportBand& setting = each(nullptr, Set::IPSettings, 20);
    recordHeader(setting, "Dialer Number", "ID", Fmt::Plain);
    // Leaves out the header of a record that differs only in its account half.
    setting.beforePrint = [this] { return anyDiffers(Set::IPSettings, kIPDialerFields); };
    rows(&setting, Set::IPSettings,
         {{"Receiver Type", "ReceiverType", Fmt::T},
          {"Receiver Number", "ReceiverNumber"},
          {"Line Number", "LineNumber"},
          {"Hello Time", "HelloTime"},
          {"Time Out", "TimeOut"}});
    separator(setting, [this] { return anyDiffers(Set::IPSettings, kIPDialerFields); });
  }

  // Second pass over the IPSettings rows, now for the account fields; a record that differs in
  // both halves appears in both sections.
  void ipAccounts() {
    sectionTitle(nullptr, "IP Account Configuration");
    noDifferences(nullptr, [this] { return !anyRowDiffers(Set::IPSettings, kIPAccountFields); });
    ReportBand& setting = each(nullptr, Set::IPSettings, 20);
    recordHeader(setting, "Account Number", "ID", Fmt::Plain);
    setting.beforePrint = [this] { return anyDiffers(Set::IPSettings, kIPAccountFields); };
    // The account ID is compared exactly and marks nothing.
    ReportBand& number = once(&setting, kRowHeight);
    // Reads the two texts directly, so unlike the rows below it this band never calls
    // MarkDifference.
    number.beforePrint = [this] {
      return r_.actualText(Set::IPSettings, QStringLiteral("Number")) !=
             r_.expectedText(Set::IPSettings, QStringLiteral("Number"));
    };
    values(number, Set::IPSettings, {QStringLiteral("Number")}, "Account ID", Fmt::Plain);
    rows(&setting, Set::IPSettings,
         {{"IP Address", "IP"},
          {"TCP IP Port", "TCPIPPort"},
          {"Account Restoration", "AccountRestoration"},
          {"Account Reporting", "AccountReporting"}});
    // Repeats the condition of the header, so header and closing line appear together.
    separator(setting, [this] { return anyDiffers(Set::IPSettings, kIPAccountFields); });
  }

  TFormDiffReportVexoPanel& r_;
  ReportEngine& engine_;
  double width_;
};

TFormDiffReportVexoPanel::TFormDiffReportVexoPanel(TVexoPanel* owner)
    : ReportForm(QStringLiteral("Difference Report"), QPageLayout::Portrait),
      data_(owner),
      empty_(std::make_shared<FieldDefs>()) {
  // The start event comes with the panel configuration, as the body starts to print.
  startReportOnPrepare = false;
  // Kept as a member because the band lambdas go on using the builder while the report prints; a
  // local one would leave them with a dangling pointer.
  builder_ = std::make_unique<Builder>(*this);
  // Creates the title labels, which the two name setters write to without a null test.
  builder_->build();
}

// Defined here, where Builder is a complete type; the unique_ptr member could not delete it from a
// place that sees only its declaration.
TFormDiffReportVexoPanel::~TFormDiffReportVexoPanel() = default;

// The label was laid out with the name known at construction, so the stored name and the label
// have to be updated together.
void TFormDiffReportVexoPanel::SetProjectName(const QString& name) {
  fProjectName = name;
  projectLabel_->text = name;
}

void TFormDiffReportVexoPanel::SetActualPanel(TVexoPanel* panel) { data_.SetActualPanel(panel); }

// Compares by identity with the two panels the data works on. A null pointer stands for no
// particular panel and is answered with true, the cautious reply for a caller that is about to
// change or drop objects.
bool TFormDiffReportVexoPanel::ReadsObjectsOf(const TPanelBase* panel) const {
  if (!panel) return true;
  return panel == data_.Owner() || panel == data_.ActualPanel();
}

// More than a setter: it also drops an old difference mark and has the data prepared for the named
// panel, which gives the bands their rows.
void TFormDiffReportVexoPanel::SetPanelName(const QString& name) {
  fDiff = false;
  panelLabel_->text = name;
  fPanelName = name;
  data_.Prepare(name);
}

// Never returns null, so bands and conditions can ask for the row count without a test. The shared
// empty dataset has no rows.
Dataset* TFormDiffReportVexoPanel::actualRows(DiffSet which) {
  Dataset* rows = data_.actual(which);
  return rows ? rows : &empty_;
}

// Finds the expected row that belongs to the current actual row, by position and not by key, so
// both sides must hold their rows in the same order. It moves the cursor of the expected set and
// returns null when there is no counterpart.
Dataset* TFormDiffReportVexoPanel::peer(DiffSet which) {
  const DiffSet master = MasterOf(which);
  // A detail row means something only under the right master row, so the masters are positioned
  // first, from the outside in. A set that is its own master ends the recursion, and a missing
  // master leaves its details without a counterpart.
  if (master != which && !peer(master)) return nullptr;
  Dataset* actual = data_.actual(which);
  Dataset* expected = data_.expected(which);
  if (!actual || !expected || actual->isEmpty()) return nullptr;
  const int position = actual->recNo();
  // Positions count from 0: with five expected rows, position 4 is the last that has a counterpart
  // and position 5 gives null.
  if (position >= expected->recordCount()) return nullptr;
  expected->setRecNo(position);
  return expected;
}

QString TFormDiffReportVexoPanel::actualText(DiffSet which, const QString& field) {
  Dataset* rows = data_.actual(which);
  return rows && !rows->isEmpty() ? rows->text(field) : QString();
}

// A missing counterpart reads as an empty text, so an actual value without an expected row is
// compared with nothing and not skipped.
QString TFormDiffReportVexoPanel::expectedText(DiffSet which, const QString& field) {
  Dataset* rows = peer(which);
  return rows ? rows->text(field) : QString();
}

// The central comparison, with a side effect: each completed comparison goes to MarkDifference.
// Conditions that must not touch the mark compare the texts themselves.
bool TFormDiffReportVexoPanel::FieldDiffers(DiffSet which, const QString& field) {
  try {
    Dataset* rows = data_.actual(which);
    // Without an actual row nothing is compared and nothing is passed on as a mark.
    if (!rows || rows->isEmpty()) return false;
    const bool differs = !SameDiffValue(field, actualText(which, field), expectedText(which, field));
    MarkDifference(differs);
    return differs;
  } catch (const std::exception& error) {
    // A value that cannot be compared is logged and treated as equal, so one bad field costs its
    // row and not the whole report.
    qCWarning(lcVexoDiff) << "cannot compare" << field << ":" << error.what();
    return false;
  }
}

// A missing row gives an empty text, which matches neither "None" nor "Detector".
bool TFormDiffReportVexoPanel::deviceKindIs(DiffSide side, const QString& kind) {
  const QString text = side == DiffSide::Actual ? actualText(DiffSet::Devices, QStringLiteral("Kind"))
                                                : expectedText(DiffSet::Devices, QStringLiteral("Kind"));
  return text == kind;
}

// Asks for the absence of "None", so a side without any row counts as having a device here; vacant
// addresses need their own record with that kind.
bool TFormDiffReportVexoPanel::EitherHasDevice() {
  const QString none = QStringLiteral("None");
  return !deviceKindIs(DiffSide::Actual, none) || !deviceKindIs(DiffSide::Expected, none);
}

bool TFormDiffReportVexoPanel::BothHaveDevice() {
  const QString none = QStringLiteral("None");
  return !deviceKindIs(DiffSide::Actual, none) && !deviceKindIs(DiffSide::Expected, none);
}

// A detector on one side is enough, so the detector rows also print where a detector faces a
// module or a vacant address.
bool TFormDiffReportVexoPanel::EitherIsDetector() {
  const QString detector = QStringLiteral("Detector");
  return deviceKindIs(DiffSide::Actual, detector) || deviceKindIs(DiffSide::Expected, detector);
}

// Gates the in-suite silence timer, most of the correlation section and the user keys.
bool TFormDiffReportVexoPanel::newDatabase() { return data_.NewDatabase(); }
