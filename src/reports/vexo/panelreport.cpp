/*
 * Builds the panel configuration report as a set of bands and feeds them from the panel's rows
 * while it prints. The constructor lets Layout create the bands once, with sources and handlers
 * that look up the current rows through the form's panelRows, nested, loopSet and correlations_.
 * SetPanelFileName then loads a document, arranges its loops and derives the correlation groups,
 * for which fPanel must be set beforehand. BeforePrint rewinds the rows and clears the state of an
 * earlier run. While printing, the beforePrint handlers share flags in Layout that tell the page
 * headers which section is still open.
 */
#include "reports/vexo/panelreport.h"

#include <QRegularExpression>
#include <functional>
#include <vector>

#include "documents/transforms/dataset.h"
#include "foundation/common/globals.h"
#include "foundation/files/vexofiles.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propdevice.h"
#include "reports/frame/reportheader.h"
#include "reports/vexo/correlationbits.h"
#include "reports/vexo/correlationsdocument.h"
#include "reports/vexo/devicetypetext.h"
#include "reports/vexo/multisensors.h"
#include "reports/vexo/reportloops.h"

namespace {

constexpr double kRow = 15;         // one line of the report's tables
constexpr double kCaptionBar = 18;  // the column captions' bar
constexpr int kCommentWidth = 90;   // characters per line of the panel comment
// membership gives no text for this group number, so no user key lists it.
constexpr int kLatchedOutputsGroup = 200;

QFont plainFont() { return ReportFont(8); }
QFont boldFont() { return ReportFont(8, true); }
QFont headingFont() { return ReportFont(11, true); }

QString tr(const char* text) { return TranslateString(QLatin1String(text)); }

// ---- The computed texts ----

// A number of minutes ("Off" stays as it is), translated.
QString minutesText(const QString& value) {
  // Stored documents write the option either way ("Off", "off").
  QString text = value.trimmed();
  // Compared after trimming and without regard to case, so " off " becomes off and is translated
  // alone, while 5 becomes "5 minutes" and is looked up as one text.
  if (text.compare(QLatin1String("Off"), Qt::CaseInsensitive) != 0) text += QStringLiteral(" minutes");
  return TranslateString(text);
}

// The stored option with blanks for "_" and without the word that every value repeats.
QString optionText(const QString& value, const QString& word) {
  // The blanks go in before the word is taken out, and the trim comes last: Follow_Zone with the
  // word Follow turns into "Follow Zone", then " Zone", then "Zone". The removal is case-sensitive
  // and takes out every occurrence.
  QString text = value;
  text.replace(u'_', u' ');
  text.remove(word);
  return TranslateString(text.trimmed());
}

QString removeFirst(QString text, const QString& part) {
  const qsizetype at = text.indexOf(part, 0, Qt::CaseInsensitive);
  if (at >= 0) text.remove(at, part.size());
  return text;
}

QString withoutSeries(const QString& model) {
  // Drosk2_ needs its own pass because the 2 before the underscore keeps Drosk_ from matching it.
  // Drosk2_PHS loses nothing in the first two passes and ends as PHS.
  return removeFirst(removeFirst(removeFirst(model, QStringLiteral("Drosk_")),
                                 QStringLiteral("Tarn_")),
                     QStringLiteral("Drosk2_"));
}

// The model as the loop tables and the correlation members show it: without its series, the
// CO/fire module under the name the Yorl edition gives it, and the device-type names of the
// channel.
QString modelNameText(const QString& model) {
  QString text = withoutSeries(model);
  if (CurrentChannel == TChannel::Vexo_Yorl) {
    // The swap precedes the channel's naming below, which then receives T3T4 instead of TCDR. Just
    // the first occurrence is replaced, whatever its letter case.
    const qsizetype at = text.indexOf(QStringLiteral("TCDR"), 0, Qt::CaseInsensitive);
    if (at >= 0) text.replace(at, 4, QStringLiteral("T3T4"));
  }
  return DeviceTypeNameForChannel(text);
}

bool oneOf(const QString& text, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (text == QLatin1String(name)) return true;
  return false;
}

// The model of a detector line of a zone: a multi-sensor detector names the sensor that puts
// it in the zone, its first input ("Primary") or its second ("Secondary").
QString zoneModelText(const QString& model, const QString& deviceType, bool secondary) {
  if (!model.contains(QLatin1String("Drosk")) && !model.contains(QLatin1String("Tarn")))
    return model;
  // Everything after the first underscore is the name: Drosk_PHD gives PHD. Without an underscore
  // indexOf returns -1, the start becomes 0 and the whole model is kept.
  const QString name = DeviceTypeNameForChannel(model.mid(model.indexOf(u'_') + 1));
  const MultiSensorModel* sensor = FindMultiSensor(name);
  if (!sensor) return withoutSeries(name);
  // The primary line of a photo detector of a heat device type names its heat element.
  QString text = name;
  // Traced for the primary line, if the channel leaves the name as it is: PHD with
  // Heat_Smoke_Alarm becomes PHD-HEAT; with a device type outside the heat list its first input is
  // null and the name stays PHD, while PCD then gets -SMOKE. The heat test stands before the
  // table's suffix, as PCOS and PCD have one that would win otherwise. The secondary line of PHD
  // reads PHD-SMOKE whatever the device type.
  if (secondary)
    text += QLatin1String(sensor->secondInput);
  else if (oneOf(name, {"PHD", "PHS", "PCOS", "PCD"}) && IsHeatDeviceType(deviceType))
    text += QStringLiteral("-HEAT");
  else if (sensor->firstInput)
    text += QLatin1String(sensor->firstInput);
  return withoutSeries(text);
}

bool hidesSerialNumbers(const QString& panelModel) {
  // The names are compared in upper case against the whole model, so a longer name that merely
  // begins with one of these does not count.
  const QString model = panelModel.toUpper();
  return oneOf(model, {"TARN64", "TARN254", "QUARN64", "QUARN250"});
}

qint64 zoneBit(int zone) {
  // Zone 1 gives bit 0, value 1; zone 32 gives bit 31, value 2147483648, which the 64-bit one
  // keeps positive. Numbers wrap after 32, so zone 33 yields the value of zone 1, and adding 32
  // before the second modulo keeps zero and negative numbers in the range 0 to 31.
  const int bit = (((zone - 1) % 32) + 32) % 32;
  return qint64(1) << bit;
}

bool fieldIs(const Record& record, const QString& field, qint64 value) {
  // Compares the whole stored number, not single bits: a field holding 3 matches neither 1 nor 2.
  // An empty or non-numeric field leaves ok false and matches nothing, not even the value 0.
  bool ok = false;
  const qint64 stored = record.text(field).trimmed().toLongLong(&ok);
  return ok && stored == value;
}

// ---- Building bands ----

using TextRule = std::function<QString(const QString&)>;

struct Pair {
  const char* caption;
  const char* field;
  TextRule rule{};
};

PrintHandler ruleHandler(TextRule rule) {
  return [rule = std::move(rule)](PrintText& print) { print.text = rule(print.text); };
}

const TextRule kTranslated = [](const QString& text) { return TranslateReportText(text); };

// Caption and value lines from `top`, one under the other; returns the bottom.
double addPairs(ReportBand& band, double left, double top, double captionWidth, double valueWidth,
                const std::vector<Pair>& pairs, const DatasetSource& source) {
  // Each pair takes 15 units, so eight pairs starting at 39 return 159 as the place where the
  // caller goes on. The source is handed over without being called; the row is looked up at print
  // time.
  double y = top;
  for (const Pair& pair : pairs) {
    band.addLabel(QRectF(left, y, captionWidth, kRow), tr(pair.caption), boldFont());
    ReportControl& value =
        band.addField(QRectF(left + captionWidth, y, valueWidth, kRow), pair.field, plainFont());
    value.dataSet = source;
    if (pair.rule) value.onPrint = ruleHandler(pair.rule);
    y += kRow;
  }
  return y;
}

ReportControl& addHeading(ReportBand& band, double left, double top, const QString& text) {
  return band.addLabel(QRectF(left, top, 300, 20), text, headingFont());
}

// The captions' bar across the band, from `top`, with one line of captions per list; returns
// the bottom.
double addCaptionBar(ReportBand& band, double width, double top,
                     const std::vector<std::vector<ReportColumn>>& lines,
                     std::vector<ReportControl*>* made = nullptr) {
  // Two lines of captions make a bar of 33, three one of 48. The black rule takes 2 units below it
  // and 2 more stay free before the returned bottom, so one line from top 28 ends at 28 + 18 + 4 =
  // 50, the height of a header band in addTable.
  const double height = kRow * double(lines.size()) + 3;
  band.addShape(QRectF(0, top, width, height), ButtonFaceColor());
  double y = top + 1;
  for (const auto& line : lines) {
    for (const ReportColumn& column : line) {
      ReportControl& caption = band.addLabel(QRectF(column.left, y, column.width, kRow),
                                             tr(column.caption.toLatin1().constData()),
                                             boldFont());
      // The pointers are collected line by line, left to right. buildLoops picks captions out of
      // the result by index, so the order of the lists counts.
      if (made) made->push_back(&caption);
    }
    y += kRow;
  }
  band.addShape(QRectF(0, top + height, width, 2), Qt::black);
  return top + height + 4;
}

void addClosingLine(ReportBand& band, double width) {
  band.addShape(QRectF(0, band.height / 2, width, 1), Qt::black);
}

}  // namespace

// The bands of the report and the print state they share.
class TFormReportVexoPanel::Layout {
 public:
  // Stores the reference and nothing else: the form is still being constructed when this runs, so
  // the bands wait for build.
  explicit Layout(TFormReportVexoPanel& report) : r_(report) {}

  // Continuation flags: a section whose lines go on on a new page repeats its heading there.
  bool detectorsContinued = false;
  bool modulesContinued = false;
  bool zonesContinued = false;
  bool ipContinued = false;
  bool userKeysContinued = false;
  bool correlationsContinued = false;
  bool annunciatorsContinued = false;
  // The zone being printed and whether anything of it prints.
  qint64 zoneBit = 0;
  // Set by the zone band and read again by its closing band, which must not draw a line under a
  // zone that printed nothing.
  bool zonePrints = false;
  // The classes of NAC circuits 1 and 2.
  QString nacClass1, nacClass2;

  // Called for a new data file and before a print, so that a section left open by an earlier run
  // raises no continuation header on the first page.
  void clearFlags() {
    detectorsContinued = modulesContinued = zonesContinued = ipContinued = false;
    userKeysContinued = correlationsContinued = annunciatorsContinued = false;
  }

  void build() {
    ReportEngine& engine = r_.engine();
    // The width and the panel source come first because the builders below read them. The loop
    // section has to print ahead of the zones: filterZone narrows the same detector and module
    // sets the loops are listed from, and the filters of the last zone stay on until BeforePrint
    // clears them.
    width_ = engine.contentWidth();
    panel_ = [this] { return r_.panelRows(); };
    buildPageHeader(engine);
    buildPanelData(engine);
    buildTelcoDialer(engine);
    buildAccounts(engine);
    buildIPSettings(engine);
    buildLoops(engine);
    buildZones(engine);
    buildUserKeys(engine);
    buildCorrelations(engine);
    buildAnnunciators(engine);
    buildPrinter(engine);
    buildNAC(engine);
  }

 private:
  DatasetSource nestedSource(const char* name) {
    // Looks the set up anew on each call, so the bands built once in the constructor follow later
    // data files. The lambda keeps the bare pointer, so name must be a string literal or live as
    // long.
    return [this, name] { return r_.nested(name); };
  }
  DatasetSource loopSetSource(const char* name) {
    // Like nestedSource, but within the current loop: the same source leads to other devices once
    // the loop rows move on.
    return [this, name] { return r_.loopSet(name); };
  }

  ReportControl& field(ReportBand& band, const QRectF& rect, const char* name,
                       const DatasetSource& source = {}, PrintHandler handler = {}) {
    ReportControl& control = band.addField(rect, QLatin1String(name), plainFont());
    // An empty source leaves the control on its band's own dataset; callers name one where the
    // value comes from elsewhere.
    control.dataSet = source;
    control.onPrint = std::move(handler);
    return control;
  }

  ReportControl& label(ReportBand& band, const QRectF& rect, const QString& text,
                       bool bold = true) {
    return band.addLabel(rect, text, bold ? boldFont() : plainFont());
  }

  // "(continued)" beside a heading, shown while `flag` is set.
  void addContinued(ReportBand& band, double left, double top, const bool& flag) {
    // flag is captured by reference and read at print time, so callers must pass a member of
    // Layout and not a temporary; a copy taken now would stay false.
    label(band, QRectF(left, top, 120, 20), tr("(continued)")).onPrint =
        [&flag](PrintText& print) { print.visible = flag; };
  }

  void buildPageHeader(ReportEngine& engine) {
    ReportBand& header = engine.addBand(BandType::PageHeader, 70);
    // The constructor switches the start on prepare off, so the report's start hangs on this band,
    // the first one added.
    header.beforePrint = [this] {
      r_.StartReport();
      return true;
    };
    header.addLabel(QRectF(0, 0, width_, 26), tr("Vexo Panel Configuration Report"),
                    ReportFont(14, true))
        .align = Qt::AlignCenter;
    label(header, QRectF(width_ - 110, 30, 50, kRow), tr("Page:"));
    header.addPageNumber(QRectF(width_ - 60, 30, 60, kRow), plainFont());
    label(header, QRectF(0, 30, 70, kRow), tr("Project :"));
    projectLabel = &label(header, QRectF(70, 30, 500, kRow), {}, false);
    label(header, QRectF(0, 46, 70, kRow), tr("Panel :"));
    field(header, QRectF(70, 46, 500, kRow), "PanelName", panel_);
    label(header, QRectF(width_ - 260, 46, 50, kRow), tr("Date :"));
    header.addDateTime(QRectF(width_ - 210, 46, 210, kRow), plainFont());
    header.addShape(QRectF(0, 64, width_, 2), Qt::black);

    // The continuation headers, at the top of a page while their section goes on.
    auto chain = [&](double height, const bool& flag) -> ReportBand& {
      // The handler reads the flag afresh whenever the band is due. The reference parameter is
      // bound to the member itself, so the capture stays valid after chain returns.
      ReportBand& band = engine.addBand(BandType::PageHeader, height);
      band.beforePrint = [&flag] { return flag; };
      return band;
    };
    {
      ReportBand& zones = chain(56, zonesContinued);
      // The zone source still stands on the row being printed when the page turns, so number, type
      // and messages repeat those of the open zone.
      const DatasetSource source = nestedSource("Zone");
      label(zones, QRectF(0, 2, 40, 20), tr("Zone")).font = headingFont();
      field(zones, QRectF(45, 2, 40, 20), "Number", source).font = headingFont();
      label(zones, QRectF(90, 4, 40, kRow), tr("Type:"));
      field(zones, QRectF(130, 4, 200, kRow), "ZoneType", source, OnTranslate());
      field(zones, QRectF(340, 4, 200, kRow), "MessageLine1", source);
      field(zones, QRectF(550, 4, 200, kRow), "MessageLine2", source);
      label(zones, QRectF(760, 4, 120, kRow), tr("(continued)"));
      addCaptionBar(zones, width_, 24, {zoneCaptions()});
    }
    {
      ReportBand& ip = chain(24, ipContinued);
      addHeading(ip, 0, 2, tr("IP Settings"));
      label(ip, QRectF(160, 4, 120, kRow), tr("(continued)"));
    }
    {
      ReportBand& keys = chain(46, userKeysContinued);
      const DatasetSource source = nestedSource("UserKey");
      label(keys, QRectF(0, 2, 70, 20), tr("User Key")).font = headingFont();
      field(keys, QRectF(85, 2, 40, 20), "Id", source).font = headingFont();
      label(keys, QRectF(140, 4, 60, kRow), tr("Function"));
      field(keys, QRectF(200, 4, 250, kRow), "UserKeyFunction", source, OnTranslate());
      label(keys, QRectF(460, 4, 120, kRow), tr("(continued)"));
      addCaptionBar(keys, width_, 24, {userKeyCaptions()});
    }
    {
      ReportBand& groups = chain(64, correlationsContinued);
      label(groups, QRectF(0, 2, 400, 20), {}).onPrint = [this](PrintText& print) {
        // The page header has no dataset of its own, so the group's row is checked by hand;
        // without a document or past the last group the text stays empty.
        Dataset* rows = r_.correlations_.get();
        print.text = rows && !rows->eof() ? rows->text(QStringLiteral("Description")) : QString();
      };
      label(groups, QRectF(0, 22, 120, kRow), {}).onPrint = [this](PrintText& print) {
        Dataset* lists = memberLists();
        print.text = lists && !lists->eof()
                         ? TranslateReportText(lists->text(QStringLiteral("MemberType")))
                         : QString();
      };
      label(groups, QRectF(130, 22, 120, kRow), tr("(continued)"));
      addCaptionBar(groups, width_, 40, {memberCaptions()});
    }
  }

  void buildPanelData(ReportEngine& engine) {
    ReportBand& band = engine.addBand(BandType::Detail, 0);
    band.beforePrint = [this] { return r_.panelRows() != nullptr; };
    band.newPage = true;
    addHeading(band, 0, 0, tr("Panel Data"));
    const double top = 24;
    label(band, QRectF(0, top, 300, kRow), tr("Info"));
    double infoEnd = addPairs(band, 0, top + kRow, 130, 170,
                              {{"Market", "MarketPlace"},
                               {"Model", "Model"},
                               {"Number of Loops", "NumberOfLoop"},
                               {"Version", "PanelVersion"},
                               {"Panel Firmware", "PanelFirmwareVersion"},
                               {"Database Version", "DatabaseVersion"},
                               {"Start Date", "StartDate", dateText},
                               {"Last Modified", "LastModified", dateText}},
                              panel_);
    band.addShape(QRectF(0, top, 305, infoEnd - top + 2), QColor());
    // A whole line below the Info box: the Contact box's lines stay on the lines of the
    // Operation box beside them, so that a document of table rows holds both at their height.
    const double contactTop = infoEnd + kRow;
    // Worked through: top 24 and eight Info lines give infoEnd 159, so contactTop is 174 and the
    // first contact line stands at 189. The Operation lines start at 39 in steps of 15, and the
    // eleventh also falls on 189.
    label(band, QRectF(0, contactTop, 300, kRow), tr("Contact"));
    const double contactEnd =
        addPairs(band, 0, contactTop + kRow, 130, 170,
                 {{"Contact Name", "ContactName"},
                  {"Address Line 1", "ContactAddress1"},
                  {"Address Line 2", "ContactAddress2"},
                  {"City", "ContactCity"},
                  {"State", "ContactState"},
                  {"Postal Code", "ContactPostalCode"},
                  {"Country", "ContactCountry"},
                  {"Phone", "ContactPhone"},
                  {"Fax", "ContactFAX"},
                  {"E-Mail Address", "ContactEmail"}},
                 panel_);
    band.addShape(QRectF(0, contactTop, 305, contactEnd - contactTop + 2), QColor());
    label(band, QRectF(320, top, 300, kRow), tr("Operation"));
    const double operationEnd =
        addPairs(band, 320, top + kRow, 190, 130,
                 {{"Printer Type", "PrinterType", kTranslated},
                  {"Banner Line 1", "BannerLine1"},
                  {"Banner Line 2", "BannerLine2"},
                  {"Reset Inhibit", "ResetInhibit", kTranslated},
                  {"Auto Signal Silence", "AutoSignalSilence", minutesText},
                  {"Zone Resound", "ZoneResound", kTranslated},
                  {"AC Fail Delay", "ACFailDelay", kTranslated},
                  {"In Suite Auto Signal Silence Timer", "InSuiteAutoSignalSilenceTimer",
                   minutesText},
                  {"Language", "Language"},
                  {"Annunciator Class", "AnnunciatorClass"},
                  {"Day Time", "DayStart"},
                  {"Event Notification", "EventNotification", kTranslated},
                  {"IP", "Panel_IP"},
                  {"Gateway", "Gateway"},
                  {"Port", "TCPIP_Port"},
                  {"Subnet Mask", "SubNetMask"},
                  {"Voltage", "Voltage"},
                  {"Daylight Saving", "DaylightSavings", kTranslated},
                  {"Standalone Mode", "StandAlone", kTranslated}},
                 panel_);
    band.addShape(QRectF(320, top, 325, operationEnd - top + 2), QColor());
    label(band, QRectF(660, top, 300, kRow), tr("Daylight Saving"));
    double y = addPairs(band, 660, top + kRow, 90, 200, {{"Adjustment", "DSTAdjustment"}}, panel_);
    label(band, QRectF(750, y, 100, kRow), tr("Start"));
    label(band, QRectF(850, y, 100, kRow), tr("End"));
    y += kRow;
    const std::pair<const char*, std::pair<const char*, const char*>> dst[] = {
        {"Month", {"DSTStartMonth", "DSTEndMonth"}},
        {"Week", {"DSTStartWeek", "DSTEndWeek"}},
        {"Day", {"DSTStartDay", "DSTEndDay"}},
        {"Hour", {"DSTStartHour", "DSTEndHour"}}};
    // The start and end fields of a unit share one line under the two captions set above. y
    // carries on from addPairs, so the box drawn afterwards encloses the adjustment line and these
    // four.
    for (const auto& [caption, fields] : dst) {
      label(band, QRectF(660, y, 90, kRow), tr(caption));
      field(band, QRectF(750, y, 100, kRow), fields.first, panel_, OnTranslate());
      field(band, QRectF(850, y, 100, kRow), fields.second, panel_, OnTranslate());
      y += kRow;
    }
    band.addShape(QRectF(660, top, width_ - 660, y - top + 2), QColor());
    // The comment starts below the taller of the two boxes: Contact ends at 339 and Operation at
    // 324, which gives 351. Either list may grow without running into it.
    const double commentTop = std::max(contactEnd, operationEnd) + 12;
    label(band, QRectF(0, commentTop, 80, kRow), tr("Comment"));
    ReportControl& comment = field(band, QRectF(80, commentTop, width_ - 80, kRow), "Comment",
                                   panel_, CommentBreaks(kCommentWidth));
    comment.wordWrap = true;
    // A fixed-width font keeps the character count given to CommentBreaks in step with the printed
    // width.
    comment.font = QFont(QStringLiteral("Liberation Mono"), 8);
    band.height = commentTop + kRow + 6;
  }

  void buildTelcoDialer(ReportEngine& engine) {
    ReportBand& band = engine.addBand(BandType::Detail, 0);
    band.beforePrint = [this] { return r_.panelRows() != nullptr; };
    band.newPage = true;
    addHeading(band, 0, 0, tr("Telco Dialer"));
    label(band, QRectF(0, 24, 300, kRow), tr("Operation"));
    const std::vector<Pair> left = {
        {"Mode", "DialerMode", kTranslated},
        {"Line 1 Dialing", "DialerPulseDialing1", kTranslated},
        {"Line 2 Dialing", "DialerPulseDialing2", kTranslated},
        {"Transmission Test Time", "DialerTransmissionTestTime", kTranslated},
        {"Transmission Test Frequency", "DialerTransmissionTestFrequency", kTranslated},
        {"Callback Enable", "CallBackEnable", kTranslated},
        {"Callback Number", "CallBackNumber", kTranslated},
        {"Ring Type", "DialerRingTypeToAnswer", kTranslated}};
    const std::vector<Pair> right = {
        {"Rings To Answer", "DialerAnswerOnRingNumber", kTranslated},
        {"Dialer Line 1 Cut Duration", "DialerLineCut1Duration", kTranslated},
        {"Dialer Line 2 Cut Duration", "DialerLineCut2Duration", kTranslated},
        {"Calling Party Disconnect", "DialerCallingPartyDisconnect", kTranslated},
        {"Dial Tone TimeOut", "DialerDialToneTimeOut", kTranslated},
        {"DTMF High Tone Level", "DialerDTML_Level", kTranslated},
        {"DTMF Twist Ratio", "DialerDTMT_Level", kTranslated}};
    // Eight pairs on the left end at 160 and seven on the right at 145, so the band is 170 high;
    // the longer side decides.
    const double end = std::max(addPairs(band, 0, 40, 190, 250, left, panel_),
                                addPairs(band, 480, 40, 190, 250, right, panel_));
    band.height = end + 10;
  }

  // A column of a table section: its place, caption and field, translated or not.
  struct TableColumn {
    double left, width;
    const char* caption;
    const char* field;
    bool translated = false;
  };

  static std::vector<ReportColumn> captionsOf(const std::vector<TableColumn>& columns) {
    std::vector<ReportColumn> captions;
    for (const TableColumn& column : columns)
      captions.push_back({column.left, column.width, column.caption});
    return captions;
  }

  // A section of one line per row of a nested set, under its heading and column captions
  // (repeated, "(continued)" beside the heading, on every page the rows go on to) and over a
  // closing line. Returns the rows' band.
  ReportBand& addTable(ReportEngine& engine, const char* heading, const char* set,
                       const std::vector<TableColumn>& columns, bool& continued) {
    const DatasetSource rows = nestedSource(set);
    ReportBand& header = engine.addBand(BandType::Detail, 0);
    header.beforePrint = [this, rows, &continued] {
      // The order counts: continuedNow_ takes the flag's old value before it is raised. On the
      // first heading it is false and "(continued)" stays hidden; when the heading is printed
      // again on the next page it is true. One continuedNow_ can serve several sections because a
      // heading sets it right before its own labels print.
      continuedNow_ = continued;
      continued = true;
      Dataset* set = rows();
      return set && !set->isEmpty();
    };
    addHeading(header, 0, 6, tr(heading));
    addContinued(header, 160, 6, continuedNow_);
    header.height = addCaptionBar(header, width_, 28, {captionsOf(columns)});
    ReportBand& band = engine.addBand(BandType::Detail, kRow);
    band.dataSet = rows;
    for (const TableColumn& column : columns)
      field(band, QRectF(column.left, 0, column.width, kRow), column.field, {},
            column.translated ? OnTranslate() : PrintHandler());
    ReportBand& footer = engine.addBand(BandType::Detail, 8);
    // Once the rows are done the flag falls, so the next run of this section starts with a plain
    // heading.
    footer.beforePrint = [rows, &continued] {
      continued = false;
      Dataset* set = rows();
      return set && !set->isEmpty();
    };
    addClosingLine(footer, width_);
    // The band keeps plain addresses of its header and footer, so the engine must leave bands
    // where they are once added.
    band.header = &header;
    band.footer = &footer;
    return band;
  }

  void buildAccounts(ReportEngine& engine) {
    // An entry gives left, width, caption and field; the trailing true asks for translation. The
    // lefts are running sums of the widths, and the last column ends at 960.
    addTable(engine, "Accounts", "Account",
             {{0, 30, "#", "Number", true},
              {30, 90, "Format", "Format", true},
              {120, 80, "Account ID", "AccountCode", true},
              {200, 150, "Primary Phone Number", "PrimaryPhone", true},
              {350, 150, "Secondary Phone Number", "SecondaryPhone", true},
              {500, 80, "Retry Count", "RetryCount", true},
              {580, 80, "Retry Time", "RetryTime", true},
              {660, 140, "Acct Restore", "AccountRestoration", true},
              {800, 160, "Acct Report", "AccountReporting", true}},
             accountsContinued_);
  }

  void buildIPSettings(ReportEngine& engine) {
    const DatasetSource settings = nestedSource("IPSetting");
    ReportBand& title = engine.addBand(BandType::Detail, 26);
    title.beforePrint = [this, settings] {
      Dataset* rows = settings();
      return rows && !rows->isEmpty();
    };
    addHeading(title, 0, 4, tr("IP Settings"));
    ReportBand& band = engine.addBand(BandType::Detail, 0);
    band.dataSet = settings;
    band.beforePrint = [this] {
      ipContinued = true;
      return true;
    };
    // The settings are numbered 1, 2, ... in the order they stand.
    auto numbered = [settings](const char* caption) {
      // settings is copied into the inner lambda, as the handler outlives this function. recNo
      // counts from 0, so the first setting reads "IP Dialer 1" in an untranslated report; the
      // blank at the caption's end keeps the number apart.
      return [settings, caption](PrintText& print) {
        Dataset* rows = settings();
        print.text = tr(caption) + QString::number(rows ? rows->recNo() + 1 : 0);
      };
    };
    label(band, QRectF(0, 2, 200, kRow), {}).onPrint = numbered("IP Dialer ");
    // The empty source at the end leaves the values to the band's own dataset. Five pairs from 17
    // end at 92, the account title follows at 96, its bar starts at 111 and the value line below
    // stands at 133, which makes the band 154 high.
    double y = addPairs(band, 20, 2 + kRow, 120, 200,
                        {{"Receiver Type", "ReceiverType", kTranslated},
                         {"Receiver Number", "ReceiverNumber", kTranslated},
                         {"Line Number", "LineNumber", kTranslated},
                         {"Hello Time", "HelloTime", kTranslated},
                         {"Time Out", "TimeOut", kTranslated}},
                        {});
    label(band, QRectF(0, y + 4, 200, kRow), {}).onPrint = numbered("IP Account ");
    y = addCaptionBar(band, width_, y + 4 + kRow,
                      {{{0, 120, "Account ID"},
                        {120, 200, "IP Address"},
                        {320, 100, "TCP/IP Port"},
                        {420, 200, "Account Restoration"},
                        {620, 200, "Account Reporting"}}});
    field(band, QRectF(0, y, 120, kRow), "Number");
    field(band, QRectF(120, y, 200, kRow), "IP");
    field(band, QRectF(320, y, 100, kRow), "TCPIPPort");
    field(band, QRectF(420, y, 200, kRow), "AccountRestoration", {}, OnTranslate());
    field(band, QRectF(620, y, 200, kRow), "AccountReporting", {}, OnTranslate());
    band.height = y + kRow + 6;
    ReportBand& footer = engine.addBand(BandType::Detail, 8);
    footer.beforePrint = [this, settings] {
      ipContinued = false;
      Dataset* rows = settings();
      return rows && !rows->isEmpty();
    };
    addClosingLine(footer, width_);
    band.footer = &footer;
  }

  // ---- Loops ----

  struct DetectorColumn {
    double left, width;
  };
  // Each column starts where the one before it ends, from 0 to 960, so changing a width means
  // moving the columns to its right. Captions and detector lines both take their places from here.
  static constexpr DetectorColumn kLoopCol{0, 35}, kAddressCol{35, 50}, kModelCol{85, 140},
      kBaseCol{225, 95}, kMessagesCol{320, 200}, kSensCol{520, 80}, kVerifyCol{600, 70},
      kPreAlarmCol{670, 80}, kFollowCol{750, 80}, kOperationCol{830, 130};

  static QRectF at(const DetectorColumn& column, double line) {
    return QRectF(column.left, line * kRow, column.width, kRow);
  }

  bool currentPanelHidesSerials() const {
    Dataset* rows = r_.panelRows();
    return rows && hidesSerialNumbers(rows->text(QStringLiteral("Model")));
  }

  QString currentLoop() const {
    Dataset* rows = r_.loops();
    return rows && !rows->eof() ? rows->text(QStringLiteral("Num")) : QString();
  }

  void buildLoops(ReportEngine& engine) {
    // The detectors and modules below depend on the row the loop band stands on, so they list the
    // devices of one loop at a time.
    const DatasetSource loops = [this] { return r_.loops(); };
    const DatasetSource detectors = loopSetSource("Detector");
    const DatasetSource modules = loopSetSource("Module");

    ReportBand& loop = engine.addBand(BandType::Detail, 26);
    loop.dataSet = loops;
    // A loop's title owns the detectors and modules below it: it never ends a page alone.
    loop.keepWithNext = true;
    // Only the configured loops are in the rows (ArrangeLoopRows); a loop without
    // detectors prints no heading.
    loop.beforePrint = [detectors] {
      Dataset* rows = detectors();
      return rows && !rows->isEmpty();
    };
    label(loop, QRectF(0, 6, 40, 18), tr("Loop")).font = headingFont();
    field(loop, QRectF(55, 6, 40, 18), "Num").font = headingFont();
    label(loop, QRectF(110, 8, 90, kRow), tr("Wiring Class"));
    field(loop, QRectF(200, 8, 80, kRow), "LoopClass");
    std::vector<ReportControl*> mapping;
    mapping.push_back(&label(loop, QRectF(300, 8, 110, kRow), tr("Mapping Enabled")));
    mapping.push_back(&field(loop, QRectF(410, 8, 80, kRow), "Mapping", {}, OnTranslate()));
    mapping.push_back(&loop.addShape(QRectF(296, 6, 200, 19), QColor()));
    for (ReportControl* control : mapping)
      control->onPrint = [this, handler = control->onPrint](PrintText& print) {
        // The field's translating handler was copied into handler before being replaced, so it
        // still runs here; the caption and the frame had none, hence the test.
        if (handler) handler(print);
        print.visible = !currentPanelHidesSerials();
      };
    label(loop, QRectF(520, 8, 110, kRow), tr("Fast Group Range"));
    field(loop, QRectF(630, 8, 100, kRow), "FastGroupRange", {}, OnTranslate());

    // Detectors.
    ReportBand& detectorHeader = engine.addBand(BandType::Detail, 0);
    detectorHeader.beforePrint = [this, detectors] {
      // The emptiness test comes first, so a loop without detectors does not raise the flag for
      // the loop after it.
      Dataset* rows = detectors();
      if (!rows || rows->isEmpty()) return false;
      continuedNow_ = detectorsContinued;
      detectorsContinued = true;
      return true;
    };
    addHeading(detectorHeader, 0, 4, tr("Detectors"));
    addContinued(detectorHeader, 120, 4, continuedNow_);
    std::vector<ReportControl*> captions;
    detectorHeader.height = addCaptionBar(
        detectorHeader, width_, 26,
        {{{kLoopCol.left, kLoopCol.width, "Loop"},
          {kAddressCol.left, kAddressCol.width, "Address"},
          {kModelCol.left, kModelCol.width, "Model"},
          {kBaseCol.left, kBaseCol.width, "Base Type"},
          {kMessagesCol.left, kMessagesCol.width, "Messages"},
          {kSensCol.left, kSensCol.width, "Sensitivity"},
          {kVerifyCol.left, kVerifyCol.width, "Verification"},
          {kPreAlarmCol.left, kPreAlarmCol.width, "Pre Alarm"},
          {kFollowCol.left, kFollowCol.width, "Follows"},
          {kOperationCol.left, kOperationCol.width, "Operation"}},
         {{kModelCol.left, kModelCol.width, "Device Type"},
          {kBaseCol.left, kBaseCol.width, "Serial Number"},
          {kSensCol.left, kSensCol.width, "Alt. Sens."},
          {kVerifyCol.left, kVerifyCol.width, "Alt. Verify"},
          {kPreAlarmCol.left, kPreAlarmCol.width, "Alt. Pre Alarm"},
          {kFollowCol.left, kFollowCol.width, "Latched"},
          {kOperationCol.left, kOperationCol.width, "AltOperation"}},
         {{kFollowCol.left, kFollowCol.width, "Follow CO"}}},
        &captions);
    // Panels that keep no serial numbers show the base type where the serial number stood;
    // the continued heading keeps both captions.
    ReportControl* baseCaption = captions[3];
    // The first line holds ten captions, indexes 0 to 9, so "Serial Number", the second on the
    // next line, is 11. Inserting a caption ahead of it shifts this index.
    ReportControl* serialCaption = captions[11];
    baseCaption->onPrint = [this](PrintText& print) {
      print.visible = continuedNow_ || !currentPanelHidesSerials();
    };
    serialCaption->onPrint = [this](PrintText& print) {
      if (!continuedNow_ && currentPanelHidesSerials()) print.text = tr("Base Type");
    };

    ReportBand& detector = engine.addBand(BandType::Detail, 3 * kRow + 4);
    detector.dataSet = detectors;
    // Num belongs to the loop's row, not the detector's, so this field names its source.
    field(detector, at(kLoopCol, 0), "Num", loops);
    field(detector, at(kAddressCol, 0), "Address");
    field(detector, at(kModelCol, 0), "Model", {}, ruleHandler(modelNameText));
    label(detector, at(kModelCol, 1), {}, false).onPrint = deviceTypeHandler(detectors);
    field(detector, at(kBaseCol, 0), "BaseType", {}, OnTranslate());
    field(detector, at(kBaseCol, 1), "SerialNumber").onPrint = [this](PrintText& print) {
      print.visible = !currentPanelHidesSerials();
    };
    field(detector, at(kMessagesCol, 0), "MessageLine1");
    field(detector, at(kMessagesCol, 1), "MessageLine2");
    // The first name is the stored field and the last the device's property; the two differ for
    // the alternate settings, as in AltSensitivity and Alt_Sensitivity. The prefix between them
    // goes in front of the stored value.
    settingLabel(detector, at(kSensCol, 0), detectors, "Sensitivity", "sg", "Sensitivity");
    settingLabel(detector, at(kSensCol, 1), detectors, "AltSensitivity", "sg", "Alt_Sensitivity");
    settingLabel(detector, at(kVerifyCol, 0), detectors, "Verification", "", "Verification");
    settingLabel(detector, at(kVerifyCol, 1), detectors, "AltVerification", "",
                 "Alt_Verification");
    settingLabel(detector, at(kPreAlarmCol, 0), detectors, "PreAlarm", "pa", "Pre_Alarm");
    settingLabel(detector, at(kPreAlarmCol, 1), detectors, "AltPreAlarm", "pa", "Alt_Pre_Alarm");
    field(detector, at(kFollowCol, 0), "FollowOption", {}, ruleHandler([](const QString& text) {
            return optionText(text, QStringLiteral("Follow"));
          }));
    settingLabel(detector, at(kFollowCol, 1), detectors, "Latched", "", "Latched");
    field(detector, at(kFollowCol, 2), "Follow_CO");
    label(detector, at(kOperationCol, 0), {}, false).onPrint = [this, detectors](PrintText& print) {
      Dataset& rows = *detectors();
      print.text = showsOperation(rows) ? deviceTypeText(rows) : tr("N/A");
    };
    label(detector, at(kOperationCol, 1), {}, false).onPrint = [this, detectors](PrintText& print) {
      Dataset& rows = *detectors();
      print.text = showsOperation(rows)
                       ? optionText(rows.text(QStringLiteral("AltOperation")),
                                    QStringLiteral("altoperation"))
                       : tr("N/A");
    };
    ReportBand& detectorFooter = engine.addBand(BandType::Detail, 8);
    detectorFooter.beforePrint = [this, detectors] {
      detectorsContinued = false;
      Dataset* rows = detectors();
      return rows && !rows->isEmpty();
    };
    addClosingLine(detectorFooter, width_);
    detector.header = &detectorHeader;
    detector.footer = &detectorFooter;
    loop.subDetails.push_back(&detector);

    // Modules.
    ReportBand& moduleHeader = engine.addBand(BandType::Detail, 0);
    moduleHeader.beforePrint = [this, modules] {
      Dataset* rows = modules();
      if (!rows || rows->isEmpty()) return false;
      continuedNow_ = modulesContinued;
      modulesContinued = true;
      return true;
    };
    addHeading(moduleHeader, 0, 4, tr("Modules"));
    addContinued(moduleHeader, 120, 4, continuedNow_);
    moduleHeader.height = addCaptionBar(moduleHeader, width_, 26, {moduleCaptions()});
    ReportBand& module = engine.addBand(BandType::Detail, kRow);
    module.dataSet = modules;
    const std::vector<ReportColumn> columns = moduleCaptions();
    auto col = [&](int i) { return QRectF(columns[i].left, 0, columns[i].width, kRow); };
    field(module, col(0), "Num", loops);
    field(module, col(1), "Address");
    field(module, col(2), "Model", {}, ruleHandler(modelNameText));
    label(module, col(3), {}, false).onPrint = deviceTypeHandler(modules);
    field(module, col(4), "SerialNumber");
    // The message column is split in two: it is 360 wide from 430, so the first line takes 430 to
    // 610 and the second 610 to 790.
    field(module, QRectF(columns[5].left, 0, columns[5].width / 2, kRow), "MessageLine1");
    field(module, QRectF(columns[5].left + columns[5].width / 2, 0, columns[5].width / 2, kRow),
          "MessageLine2");
    // Indexes 6 and 7 are the places of "Verify" and "Alt. Vfy" in moduleCaptions; the list there
    // and the indexes here must change together.
    for (const auto& [index, fieldName, property] :
         {std::tuple{6, "Verification", "Verification"},
          {7, "AltVerification", "Alt_Verification"}}) {
      // Copies, not the bindings themselves: clang before 16 (the fuzz build's compiler on
      // Debian 12) refuses a lambda that captures a structured binding.
      label(module, col(index), {}, false).onPrint =
          [this, modules, field = QLatin1String(fieldName),
           prop = QLatin1String(property)](PrintText& print) {
            print.text = r_.DeviceSettingText(*modules(), field, {}, prop);
          };
    }
    ReportBand& moduleFooter = engine.addBand(BandType::Detail, 8);
    moduleFooter.beforePrint = [this, modules] {
      modulesContinued = false;
      Dataset* rows = modules();
      return rows && !rows->isEmpty();
    };
    addClosingLine(moduleFooter, width_);
    module.header = &moduleHeader;
    module.footer = &moduleFooter;
    loop.subDetails.push_back(&module);
  }

  std::vector<ReportColumn> moduleCaptions() const {
    return {{0, 35, "Loop"},           {35, 50, "Address"},         {85, 100, "Model"},
            {185, 150, "Device Type"}, {335, 95, "Serial Number"},  {430, 360, "Messages"},
            {800, 70, "Verify"},       {870, 90, "Alt. Vfy"}};
  }

  // The device's operation prints only for the photo-heat detectors of the heat device types.
  static bool showsOperation(const Dataset& detector) {
    // The whole stored model must match, series included; the name PHD or PHS alone is not enough.
    // The type list is narrower than IsHeatDeviceType, which also accepts Heat_Smoke_Alarm.
    const QString model = detector.text(QStringLiteral("Model"));
    const QString type = detector.text(QStringLiteral("DeviceType"));
    return (model == QLatin1String("Drosk_PHS") || model == QLatin1String("Tarn_PHD")) &&
           (type == QLatin1String("Heat_Supv_Smoke_Latching") ||
            type == QLatin1String("Heat_Supv_Smoke_Non_Latching"));
  }

  QString deviceTypeText(const Dataset& devices) const {
    // Asks for the type by loop and address through GetDevicetype rather than reading the row's
    // DeviceType field. The loop number comes from the current loop row, so the text is right only
    // while the loops stand on the one that holds the device.
    return TranslateString(
        r_.GetDevicetype(currentLoop(), devices.text(QStringLiteral("Address"))));
  }

  PrintHandler deviceTypeHandler(DatasetSource devices) {
    return [this, devices](PrintText& print) {
      Dataset* rows = devices();
      print.text = rows && !rows->eof() ? deviceTypeText(*rows) : QString();
    };
  }

  void settingLabel(ReportBand& band, const QRectF& rect, DatasetSource devices,
                    const char* fieldName, const char* prefix, const char* property) {
    // Keeps the three names as bare pointers until the label prints, so they must be literals. The
    // set is read without a null test: the label belongs on a band that runs over the same source.
    label(band, rect, {}, false).onPrint = [this, devices, fieldName, prefix,
                                            property](PrintText& print) {
      print.text = TranslateReportText(r_.DeviceSettingText(
          *devices(), QLatin1String(fieldName), QLatin1String(prefix), QLatin1String(property)));
    };
  }

  // ---- Zones ----

  std::vector<ReportColumn> zoneCaptions() const {
    return {{0, 80, "Group"},  {80, 150, "Description"}, {230, 40, "Loop"},
            {270, 60, "Address"}, {330, 200, "Type"},    {530, 430, "Messages"}};
  }

  // The devices of every loop that are in the zone: its bit in their Zone (or, for a
  // detector, its SecZone).
  bool filterZone(qint64 bit) {
    Dataset* rows = r_.loops();
    bool any = false;
    if (!rows) return false;
    // The count goes through all loops even after a hit, because each needs the filter of this
    // zone in place of the last one's. The filters sit on the nested sets themselves, so the bands
    // that read them through loopSet later see just these devices.
    for (int i = 0; i < rows->recordCount(); ++i) {
      const Record loop = rows->record(i);
      Dataset& detectors = loop.nested(QStringLiteral("Detector"));
      detectors.setFilter([bit](const Record& device) {
        return fieldIs(device, QStringLiteral("Zone"), bit) ||
               fieldIs(device, QStringLiteral("SecZone"), bit);
      });
      Dataset& modules = loop.nested(QStringLiteral("Module"));
      modules.setFilter(
          [bit](const Record& device) { return fieldIs(device, QStringLiteral("Zone"), bit); });
      any = any || !detectors.isEmpty() || !modules.isEmpty();
    }
    return any;
  }

  void zoneDeviceLine(ReportBand& band, const char* group, DatasetSource devices,
                      std::function<QString(const Dataset&)> model, const char* side) {
    // Model and side share the description column, 90 and 60 of its 150 units. model runs at print
    // time on the current row. The device fields name their source explicitly, since the child
    // band of the secondary line has no dataset of its own.
    const std::vector<ReportColumn> columns = zoneCaptions();
    auto col = [&](int i) { return QRectF(columns[i].left, 0, columns[i].width, kRow); };
    label(band, col(0), tr(group), false);
    label(band, QRectF(columns[1].left, 0, 90, kRow), {}, false).onPrint =
        [devices, model](PrintText& print) { print.text = model(*devices()); };
    // Modules have no side; their empty label keeps the columns of the spreadsheet export
    // those of the detectors.
    label(band, QRectF(columns[1].left + 90, 0, 60, kRow), side ? tr(side) : QString(), false);
    field(band, col(2), "Num", [this] { return r_.loops(); });
    field(band, col(3), "Address", devices);
    label(band, col(4), {}, false).onPrint = deviceTypeHandler(devices);
    field(band, QRectF(columns[5].left, 0, 210, kRow), "MessageLine1", devices);
    field(band, QRectF(columns[5].left + 215, 0, 210, kRow), "MessageLine2", devices);
  }

  void buildZones(ReportEngine& engine) {
    const DatasetSource zones = nestedSource("Zone");
    const DatasetSource detectors = loopSetSource("Detector");
    const DatasetSource modules = loopSetSource("Module");

    ReportBand& zone = engine.addBand(BandType::Detail, 0);
    zone.dataSet = zones;
    zone.beforePrint = [this, zones] {
      Dataset& rows = *zones();
      // The leading :: picks the free function, which the member of the same name hides.
      // filterZone has to run before the device bands of this zone, which count on its filters and
      // on zoneBit.
      zoneBit = ::zoneBit(rows.text(QStringLiteral("Number")).trimmed().toInt());
      zonePrints = filterZone(zoneBit);
      return zonePrints;
    };
    label(zone, QRectF(0, 6, 40, 20), tr("Zone")).font = headingFont();
    field(zone, QRectF(45, 6, 40, 20), "Number").font = headingFont();
    label(zone, QRectF(90, 8, 40, kRow), tr("Type:"));
    field(zone, QRectF(130, 8, 200, kRow), "ZoneType", {}, OnTranslate());
    field(zone, QRectF(340, 8, 200, kRow), "MessageLine1");
    field(zone, QRectF(550, 8, 200, kRow), "MessageLine2");
    label(zone, QRectF(760, 8, 50, kRow), tr("Coder:"));
    label(zone, QRectF(810, 8, 150, kRow), {}, false).onPrint = [zones](PrintText& print) {
      Dataset& rows = *zones();
      QStringList coders;
      for (const char* coder : {"Coder1", "Coder2", "Coder3", "Coder4"})
        coders << rows.text(QLatin1String(coder));
      print.text = coders.join(u' ');
    };
    zone.height = addCaptionBar(zone, width_, 28, {zoneCaptions()});

    // Per loop, the detectors and modules in the zone.
    ReportBand& loop = engine.addBand(BandType::Detail, 0);
    loop.dataSet = [this] { return r_.loops(); };
    // The band prints nothing itself: it is there to step through the loops, so that loopSet leads
    // to the devices of one loop after another for the bands below.
    loop.beforePrint = [] { return false; };
    zone.subDetails.push_back(&loop);

    ReportBand& primary = engine.addBand(BandType::Detail, kRow);
    primary.dataSet = detectors;
    std::vector<ReportControl*> primaryControls;
    zoneDeviceLine(primary, "Detector", detectors, [](const Dataset& rows) {
      return zoneModelText(rows.text(QStringLiteral("Model")),
                           rows.text(QStringLiteral("DeviceType")), false);
    }, "Primary");
    // Collected after zoneDeviceLine has filled the band; a control added later would not be
    // hidden with the others. The handler keeps these addresses, so the controls must stay where
    // they are.
    for (ReportControl& control : primary.controls) primaryControls.push_back(&control);
    // A detector in the zone by its secondary zone only prints its secondary line.
    primary.beforePrint = [this, detectors, primaryControls, &primary] {
      // A detector whose SecZone alone matches passes the filter too. The line then shrinks to
      // height 0 with its controls hidden while the handler still returns true, as the secondary
      // line hangs on this band as its child. Visibility and height are set both ways, since the
      // next row uses the same band.
      const bool shows = fieldIs(detectors()->current(), QStringLiteral("Zone"), zoneBit);
      for (ReportControl* control : primaryControls) control->visible = shows;
      primary.height = shows ? kRow : 0;
      if (shows) zonesContinued = true;
      return true;
    };
    ReportBand& secondary = engine.addBand(BandType::Child, kRow);
    zoneDeviceLine(secondary, "Detector", detectors, [](const Dataset& rows) {
      return zoneModelText(rows.text(QStringLiteral("Model")),
                           rows.text(QStringLiteral("DeviceType")), true);
    }, "Secondary");
    secondary.beforePrint = [this, detectors] {
      // The child reads the same detector row as its parent. A detector with this zone in both
      // fields therefore prints two lines, Primary and Secondary.
      const bool shows = fieldIs(detectors()->current(), QStringLiteral("SecZone"), zoneBit);
      if (shows) zonesContinued = true;
      return shows;
    };
    primary.child = &secondary;
    loop.subDetails.push_back(&primary);

    ReportBand& module = engine.addBand(BandType::Detail, kRow);
    module.dataSet = modules;
    module.beforePrint = [this] {
      zonesContinued = true;
      return true;
    };
    zoneDeviceLine(module, "Module", modules, [](const Dataset& rows) {
      return withoutSeries(rows.text(QStringLiteral("Model")));
    }, nullptr);
    loop.subDetails.push_back(&module);

    ReportBand& closing = engine.addBand(BandType::Detail, 10);
    closing.beforePrint = [this] {
      // Runs after the last loop of the zone, so a page turned between two zones gets no
      // continuation header for the finished one.
      zonesContinued = false;
      return zonePrints;
    };
    addClosingLine(closing, width_);
    zone.subDetails.push_back(&closing);
  }

  // ---- User keys ----

  std::vector<ReportColumn> userKeyCaptions() const {
    return {{0, 100, "Correlation"}, {100, 400, "Description"}, {500, 200, "Type"}};
  }

  void buildUserKeys(ReportEngine& engine) {
    const DatasetSource keys = nestedSource("UserKey");
    const DatasetSource groups = nestedSource("Correlation");
    ReportBand& key = engine.addBand(BandType::Detail, 0);
    key.dataSet = keys;
    key.beforePrint = [this] {
      // Lowers the zone flag once more before raising its own, so that a page header cannot
      // announce zones among the user keys.
      zonesContinued = false;
      userKeysContinued = true;
      return true;
    };
    label(key, QRectF(0, 6, 70, 20), tr("User Key")).font = headingFont();
    field(key, QRectF(85, 6, 40, 20), "Id").font = headingFont();
    label(key, QRectF(140, 8, 70, kRow), tr("Operation"));
    label(key, QRectF(220, 8, 60, kRow), tr("Function"));
    field(key, QRectF(280, 8, 300, kRow), "UserKeyFunction", {}, OnTranslate());
    key.height = addCaptionBar(key, width_, 28, {userKeyCaptions()});

    ReportBand& line = engine.addBand(BandType::Detail, kRow);
    line.dataSet = groups;
    // Goes through the groups again for each key and drops those the key does not drive; the type
    // label below calls membership a second time on the same two rows.
    line.beforePrint = [this, keys, groups] { return !membership(*keys(), *groups()).isEmpty(); };
    field(line, QRectF(0, 0, 100, kRow), "Number");
    field(line, QRectF(100, 0, 400, kRow), "Description", {}, OnTranslate());
    label(line, QRectF(500, 0, 200, kRow), {}, false).onPrint = [this, keys,
                                                                  groups](PrintText& print) {
      print.text = tr(membership(*keys(), *groups()).toLatin1().constData());
    };
    key.subDetails.push_back(&line);
    ReportBand& closing = engine.addBand(BandType::Detail, 8);
    closing.beforePrint = [this] {
      userKeysContinued = false;
      return true;
    };
    addClosingLine(closing, width_);
    key.subDetails.push_back(&closing);
  }

  // How the key drives the group: as a group, through its members, or both; empty when not.
  QString membership(const Dataset& key, const Dataset& group) const {
    const int number = group.text(QStringLiteral("Number")).trimmed().toInt();
    if (number == kLatchedOutputsGroup) return {};
    // The upper limit applies only with a panel set; without one the groups are taken from the
    // rows as they stand.
    if (r_.fPanel && number > r_.fPanel->NumCorrelation()) return {};
    const bool asGroup = InCorrelationGroup(
        CorrelationGroups(key.text(QStringLiteral("CorrelationGroups"))), number);
    const bool members = InCorrelationGroup(
        CorrelationGroups(key.text(QStringLiteral("CorrelationDevices"))), number);
    // The double case has to be asked first: a group found in both lists reads "Members + Group",
    // while the tests below would stop at "Group".
    if (asGroup && members) return QStringLiteral("Members + Group");
    if (asGroup) return QStringLiteral("Group");
    if (members) return QStringLiteral("Members");
    return {};
  }

  // ---- Correlation groups ----

  std::vector<ReportColumn> memberCaptions() const { return zoneCaptions(); }

  Dataset* memberLists() const {
    // The levels nest: correlations_ holds the groups, a group's Members the lists, and a list the
    // sets by kind that memberSet opens. Both getters give null when the level above has no
    // current row.
    Dataset* groups = r_.correlations_.get();
    return groups && !groups->eof() ? &groups->nested(QStringLiteral("Members")) : nullptr;
  }

  DatasetSource memberSet(const char* name) {
    return [this, name]() -> Dataset* {
      Dataset* lists = memberLists();
      return lists && !lists->eof() ? &lists->nested(QLatin1String(name)) : nullptr;
    };
  }

  // What the panel's reset does to the group; empty when nothing.
  QString resetOption(int group) const {
    Dataset* rows = r_.panelRows();
    return rows ? ResetOptionOfGroup(rows->nested(QStringLiteral("SystemEvent")), group) : QString();
  }

  void memberLine(ReportEngine& engine, ReportBand& list, const char* set, const char* group,
                  const char* description, const char* loop, const char* address,
                  const char* type, PrintHandler descriptionRule) {
    // Null for loop, address or type leaves that column empty, which is how zones, circuits and
    // events share the detectors' columns. set and group are separate because the first names the
    // nested set and the second is the printed caption, as with NACZone and "NAC Zone".
    const DatasetSource rows = memberSet(set);
    ReportBand& band = engine.addBand(BandType::Detail, kRow);
    band.dataSet = rows;
    band.beforePrint = [this] {
      correlationsContinued = true;
      return true;
    };
    const std::vector<ReportColumn> columns = memberCaptions();
    auto col = [&](int i) { return QRectF(columns[i].left, 0, columns[i].width, kRow); };
    label(band, col(0), tr(group), false);
    if (description) field(band, col(1), description, {}, std::move(descriptionRule));
    if (loop) field(band, col(2), loop);
    if (address) field(band, col(3), address);
    if (type) field(band, col(4), type, {}, OnTranslate());
    if (QLatin1String(set) != QLatin1String("SystemEvent")) {
      field(band, QRectF(columns[5].left, 0, 210, kRow), "MessageLine1");
      field(band, QRectF(columns[5].left + 215, 0, 210, kRow), "MessageLine2");
    }
    list.subDetails.push_back(&band);
  }

  void buildCorrelations(ReportEngine& engine) {
    ReportBand& group = engine.addBand(BandType::Detail, 24);
    // Reads correlations_ at print time, so it follows every SetPanelFileName. With no panel set
    // there, the document is absent and the section has no rows.
    group.dataSet = [this] { return r_.correlations_.get(); };
    field(group, QRectF(0, 4, 300, 18), "Description").font = headingFont();
    label(group, QRectF(310, 6, 100, kRow), tr("Activation Count: "));
    field(group, QRectF(410, 6, 40, kRow), "ActivationCount");
    label(group, QRectF(460, 6, 50, kRow), tr("Delay: "));
    field(group, QRectF(510, 6, 40, kRow), "Delay");
    label(group, QRectF(560, 6, 140, kRow), tr("InSuiteSignalSilence: "));
    field(group, QRectF(700, 6, 50, kRow), "InSuiteSignalSilence");
    // The reset option, caption and all, only where the reset does something to the group.
    label(group, QRectF(760, 6, 90, kRow), tr("Reset Option:")).onPrint = [this](PrintText& print) {
      print.visible = !currentResetOption().isEmpty();
    };
    label(group, QRectF(850, 6, 110, kRow), {}, false).onPrint = [this](PrintText& print) {
      print.text = TranslateString(currentResetOption());
    };

    ReportBand& list = engine.addBand(BandType::Detail, 0);
    list.dataSet = [this] { return memberLists(); };
    list.beforePrint = [this] {
      // Raised already by the list's own heading, so that a page turned right below it repeats the
      // group and the member type.
      correlationsContinued = true;
      return true;
    };
    field(list, QRectF(10, 2, 200, kRow), "MemberType", {}, OnTranslate()).font = boldFont();
    list.height = addCaptionBar(list, width_, 2 + kRow, {memberCaptions()});
    group.subDetails.push_back(&list);

    const PrintHandler model = ruleHandler(modelNameText);
    // The five bands hang on the same list, each over its own nested set, so a kind without rows
    // in the list prints no lines.
    memberLine(engine, list, "Detector", "Detector", "Model", "Loop", "Address", "DeviceType",
               model);
    memberLine(engine, list, "Module", "Module", "Model", "Loop", "Address", "DeviceType", model);
    memberLine(engine, list, "Zone", "Zone", "Number", nullptr, nullptr, "ZoneType", {});
    memberLine(engine, list, "NACZone", "NAC Zone", "Number", nullptr, nullptr, "NacType", {});
    memberLine(engine, list, "SystemEvent", "Events", "Name", nullptr, nullptr, nullptr,
               OnTranslate());

    ReportBand& closing = engine.addBand(BandType::Detail, 8);
    closing.beforePrint = [this] {
      // Lowered after each list rather than each group, so the flag is down again before the next
      // member type prints its own heading.
      correlationsContinued = false;
      return true;
    };
    addClosingLine(closing, width_);
    list.subDetails.push_back(&closing);
  }

  QString currentResetOption() const {
    Dataset* groups = r_.correlations_.get();
    if (!groups || groups->eof()) return {};
    return resetOption(groups->text(QStringLiteral("Number")).trimmed().toInt());
  }

  // ---- Annunciators, printer, NAC ----

  std::vector<TableColumn> annunciatorColumns() const {
    return {{0, 50, "No", "Number"},
            {50, 200, "Type", "AnnunciatorType", true},
            {250, 100, "Expanders", "Expanders"},
            {350, 300, "Message Line 1", "LabelLine1", true},
            {650, 300, "Message Line 2", "LabelLine2"}};
  }

  void buildAnnunciators(ReportEngine& engine) {
    // This flag has no continuation band among the page headers; the heading that addTable prints
    // again is enough.
    addTable(engine, "Annunciators", "Annunciator", annunciatorColumns(), annunciatorsContinued);
  }

  void buildPrinter(ReportEngine& engine) {
    ReportBand& band = engine.addBand(BandType::Detail, 30);
    band.beforePrint = [this] { return r_.panelRows() != nullptr; };
    addHeading(band, 0, 6, tr("Printer"));
    label(band, QRectF(120, 8, 80, kRow), tr("Printer Type:"));
    field(band, QRectF(215, 8, 300, kRow), "PrinterType", panel_, OnTranslate());
  }

  void buildNAC(ReportEngine& engine) {
    const DatasetSource rows = nestedSource("NACZone");
    ReportBand& band = addTable(engine, "NAC", "NACZone",
                                {{0, 50, "No", "Number"},
                                 {50, 200, "Type", "NACType", true},
                                 {250, 100, "Class", "NACClass"},
                                 {350, 300, "Message Line 1", "MessageLine1"},
                                 {650, 300, "Message Line 2", "MessageLine2"}},
                                nacContinued_);
    // Circuits 3 and 4 are the other ends of circuits 1 and 2 when these are class A.
    band.beforePrint = [this, rows] {
      // Relies on the circuits coming in ascending order, as the classes are noted while their
      // rows pass. With circuit 1 of class A, nacClass1 is A and row 3 is dropped; with class B it
      // prints. BeforePrint clears both classes, so those of a former panel do not linger.
      Dataset& set = *rows();
      const int circuit = set.text(QStringLiteral("Number")).trimmed().toInt();
      const QString nacClass = set.text(QStringLiteral("NACClass")).trimmed();
      if (circuit == 1) nacClass1 = nacClass;
      if (circuit == 2) nacClass2 = nacClass;
      if (circuit == 3 && nacClass1 == QLatin1String("A")) return false;
      if (circuit == 4 && nacClass2 == QLatin1String("A")) return false;
      return true;
    };
  }

  static QString dateText(const QString& text) {
    // Lets the date handler serve as a text rule for addPairs: the text is wrapped in a visible
    // PrintText, run through OnDateFormat and taken out again.
    PrintText print{text, {}, {}, true};
    OnDateFormat()(print);
    return print.text;
  }

 public:
  // Points at a label of the page header band; null until build has run, which the form's
  // constructor sees to before SetProjectName can be called.
  ReportControl* projectLabel = nullptr;

 private:
  // The form owns this object through a unique_ptr and so outlives it. The print handlers capture
  // this object's address as well, so it must not be copied or moved after build.
  TFormReportVexoPanel& r_;
  double width_ = 0;
  DatasetSource panel_;
  // Whether the heading being printed is a continuation.
  bool continuedNow_ = false;
  // The accounts and the NAC circuits repeat their heading on the next page by themselves.
  bool accountsContinued_ = false;
  bool nacContinued_ = false;
};

TFormReportVexoPanel::TFormReportVexoPanel()
    : ReportForm(QStringLiteral("Panel Configuration Report"), QPageLayout::Landscape),
      feed_(VexoFiles().VexoPanelTransformFile()),
      layout_(std::make_unique<Layout>(*this)) {
  // The start event comes with the page header, as the report starts to print.
  startReportOnPrepare = false;
  // Runs in the body, when the base form, feed_ and layout_ are in place; the bands are created
  // here, and their rows are looked up later.
  layout_->build();
}

// Defined after Layout, as destroying the unique_ptr needs the complete type.
TFormReportVexoPanel::~TFormReportVexoPanel() = default;

const TPanelBase* TFormReportVexoPanel::PanelRead() const { return fPanel; }

void TFormReportVexoPanel::SetProjectName(const QString& name) {
  fProjectName = name;
  layout_->projectLabel->text = name;
}

void TFormReportVexoPanel::SetPanelFileName(const QString& fileName) {
  // The old correlations go first: if the new file has no rows or no panel is set, the section
  // stays without data instead of showing the former panel's groups.
  correlations_.reset();
  fPanelFileName = fileName;
  feed_.SetDataFile(fileName);
  layout_->clearFlags();
  Dataset* rows = panelRows();
  // The loop rows are arranged before the correlations are built, so both the bands and
  // BuildCorrelationsDocument work on the arranged rows. fPanel has to be set by now, or no groups
  // are built.
  if (rows) ArrangeLoopRows(*rows);
  if (rows && fPanel) correlations_ = BuildCorrelationsDocument(*rows, *fPanel);
}

QString TFormReportVexoPanel::GetDevicetype(const QString& loop, const QString& address) const {
  // Without the :: the method's own name would hide the three-argument function.
  return ::GetDevicetype(fPanel, loop, address);
}

void TFormReportVexoPanel::BeforePrint() {
  // Brings a second print to the same start as the first: the panel rows stand on their first row,
  // the sections with a continuation header are closed, and the device sets list all devices again
  // after the last zone's filter of the earlier run.
  if (Dataset* rows = panelRows()) rows->first();
  layout_->clearFlags();
  layout_->nacClass1.clear();
  layout_->nacClass2.clear();
  clearZoneFilters();
}

Dataset* TFormReportVexoPanel::panelRows() const {
  // An empty set is reported as null too, so callers have a single test to make, and nested can
  // open a set without checking for a row.
  Dataset* rows = const_cast<ReportDataFeed&>(feed_).rowsOrNull();
  return rows && !rows->isEmpty() ? rows : nullptr;
}

Dataset* TFormReportVexoPanel::nested(const char* name) const {
  Dataset* rows = panelRows();
  return rows ? &rows->nested(QLatin1String(name)) : nullptr;
}

Dataset* TFormReportVexoPanel::loopSet(const char* name) const {
  Dataset* rows = loops();
  // At the end of the loop rows there is no loop to open, hence null; callers outside the loop
  // bands must reckon with it.
  return rows && !rows->eof() ? &rows->nested(QLatin1String(name)) : nullptr;
}

QString TFormReportVexoPanel::DeviceSettingText(const Dataset& devices, const QString& field,
                                                const QString& prefix,
                                                const QString& propName) const {
  const QString stored = devices.text(field);
  Dataset* rows = loops();
  // The ways out return the stored text without the prefix: no panel, no current loop, an
  // unreadable number, a loop outside 1 to 8, or no device at the address. Only the device is
  // given the prefix: a stored 3 with prefix sg is asked for as sg3, and DisplayValue's answer
  // prints.
  if (!fPanel || !rows || rows->eof()) return stored;
  bool loopOk = false, addressOk = false;
  const int loop = rows->text(QStringLiteral("Num")).trimmed().toInt(&loopOk);
  const int address = devices.text(QStringLiteral("Address")).trimmed().toInt(&addressOk);
  if (!loopOk || !addressOk || loop < 1 || loop > 8) return stored;
  TPropDevice* device = fPanel->GetDeviceByAddr(loop, address);
  return device ? device->DisplayValue(propName, prefix + stored) : stored;
}

void TFormReportVexoPanel::clearZoneFilters() {
  Dataset* rows = loops();
  if (!rows) return;
  // Undoes filterZone with an empty filter on both device sets of every loop. The loop section
  // lists the same sets, and a filter left on would reduce it to the devices of one zone.
  for (int i = 0; i < rows->recordCount(); ++i) {
    const Record loop = rows->record(i);
    loop.nested(QStringLiteral("Detector")).setFilter({});
    loop.nested(QStringLiteral("Module")).setFilter({});
  }
}
