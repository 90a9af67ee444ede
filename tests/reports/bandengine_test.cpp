#include "reports/frame/reportengine.h"

#include <gtest/gtest.h>
#include <QFontMetricsF>
#include <map>

#include "documents/transforms/dataset.h"
#include "reports/exportreaders.h"
#include "reports/frame/reportrtf.h"
#include "reports/frame/reportxlsx.h"
#include "common/temphome.h"

namespace {

// Zones (Name) with their nested Devices (Address): two zones of 3 and 40 devices.
std::unique_ptr<Dataset> zonesWithDevices() {
  auto deviceDefs = std::make_shared<FieldDefs>();
  deviceDefs->fields = {{"Address", FieldType::String, 3, nullptr}};
  auto zoneDefs = std::make_shared<FieldDefs>();
  zoneDefs->fields = {{"Name", FieldType::String, 10, nullptr},
                      {"Devices", FieldType::Nested, 0, deviceDefs}};
  auto zones = std::make_unique<Dataset>(zoneDefs);
  for (const auto& [name, count] : {std::pair{"North", 3}, std::pair{"South", 40}}) {
    auto devices = std::make_shared<Dataset>(deviceDefs);
    for (int i = 1; i <= count; ++i) devices->appendRow({QStringLiteral("%1-%2").arg(name).arg(i)});
    zones->appendRow({QString::fromLatin1(name), devices});
  }
  return zones;
}

// Where each text landed: its page (from 1) and whether it is red.
struct Placed {
  int page;
  QString text;
  bool red;
};
std::vector<Placed> placed(const PreparedReport& report) {
  std::vector<Placed> out;
  for (size_t page = 0; page < report.pages.size(); ++page)
    for (const ReportItem& item : report.pages[page].items)
      if (item.kind == ReportItem::Kind::Text)
        out.push_back({int(page) + 1, item.text, item.color == Qt::red});
  return out;
}

int pageOf(const std::vector<Placed>& texts, const QString& text, int occurrence = 0) {
  for (const Placed& each : texts)
    if (each.text == text && occurrence-- == 0) return each.page;
  return 0;
}

TEST(BandEngine, SubDetailsDecisionsNewPagesAndContinuationHeaders) {
  auto zones = zonesWithDevices();
  ReportEngine engine("Zones");
  const QFont font = ReportFont(9);
  ReportBand& pageHeader = engine.addBand(BandType::PageHeader, 20);
  pageHeader.addLabel({0, 0, 200, 20}, "Zones", font);
  // A continuation header, chained to the page header, printed while a zone's devices go on.
  bool devicesGoOn = false;
  ReportBand& continued = engine.addBand(BandType::Child, 20);
  continued.beforePrint = [&] { return devicesGoOn; };
  continued.addLabel({0, 0, 200, 20}, "Devices (continued)", font);
  pageHeader.child = &continued;

  ReportBand& zone = engine.addBand(BandType::Detail, 30);
  zone.dataSet = [&] { return zones.get(); };
  zone.newPage = true;  // every zone on a page of its own
  zone.addField({0, 0, 200, 30}, "Name", font);

  ReportBand& device = engine.addBand(BandType::Detail, 40);
  device.dataSet = [&]() -> Dataset* { return &zones->nested("Devices"); };
  ReportBand& deviceHeader = engine.addBand(BandType::Detail, 20);
  deviceHeader.addLabel({0, 0, 200, 20}, "Devices", font);
  deviceHeader.beforePrint = [&] { return devicesGoOn = true; };
  ReportBand& deviceFooter = engine.addBand(BandType::Detail, 20);
  deviceFooter.beforePrint = [&] {
    devicesGoOn = false;
    return false;  // closes the continuation, prints nothing
  };
  device.header = &deviceHeader;
  device.footer = &deviceFooter;
  ReportControl& address = device.addField({0, 0, 200, 40}, "Address", font);
  // The handler may change the text and its colour: every tenth device in red.
  address.onPrint = [](PrintText& print) {
    if (print.text.endsWith("0")) print.color = Qt::red;
  };
  // The print decision: the second device of each zone is left out.
  device.beforePrint = [&] { return zones->nested("Devices").recNo() != 1; };
  zone.subDetails = {&device};

  const PreparedReport report = engine.prepare();
  const std::vector<Placed> texts = placed(report);

  EXPECT_EQ(pageOf(texts, "North"), 1);
  EXPECT_EQ(pageOf(texts, "North-3"), 1);
  EXPECT_EQ(pageOf(texts, "North-2"), 0);  // not printed
  EXPECT_EQ(pageOf(texts, "South-2"), 0);
  EXPECT_EQ(pageOf(texts, "South"), 2);    // a new page for the next zone
  ASSERT_GE(report.pages.size(), 3u);      // 40 devices of 40 units overflow a page
  // Every device of South once, in order, over several pages; each page after the zone's
  // first carries the continuation header with the device header again.
  int lastPage = 2, lastNumber = 0;
  for (const Placed& each : texts) {
    if (!each.text.startsWith("South-")) continue;
    const int number = each.text.mid(6).toInt();
    EXPECT_GT(number, lastNumber);
    EXPECT_GE(each.page, lastPage);
    EXPECT_EQ(each.red, number % 10 == 0) << qPrintable(each.text);
    lastNumber = number;
    lastPage = each.page;
  }
  EXPECT_EQ(lastNumber, 40);
  EXPECT_EQ(pageOf(texts, "Devices (continued)"), 3);
  for (int page = 3; page <= int(report.pages.size()); ++page) {
    int headers = 0;
    for (const Placed& each : texts)
      if (each.page == page && (each.text == "Devices" || each.text == "Devices (continued)"))
        ++headers;
    EXPECT_EQ(headers, 2) << "page " << page;
  }
  EXPECT_EQ(pageOf(texts, "Devices (continued)", report.pages.size() - 2), 0);
}

TEST(BandEngine, AHeadingGoesToTheNextPageWithItsFirstRow) {
  auto zones = zonesWithDevices();
  const QFont font = ReportFont(9);
  // The room left under a filler on a Letter page (11 inches of 96 units): a heading of 20
  // and a first row of 40 either both fit, or the heading alone would.
  const struct {
    double room;
    int page;
  } cases[] = {{70, 1}, {30, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.room);
    ReportEngine engine("Zones");
    const double body = 11 * 96 - engine.margins.top() - engine.margins.bottom();
    engine.addBand(BandType::Detail, body - c.room).addLabel({0, 0, 200, 20}, "Filler", font);
    ReportBand& zone = engine.addBand(BandType::Detail, 40);
    zone.dataSet = [&] { return zones.get(); };
    zone.addField({0, 0, 200, 40}, "Name", font);
    ReportBand& heading = engine.addBand(BandType::Detail, 20);
    heading.addLabel({0, 0, 200, 20}, "Zone list", font);
    zone.header = &heading;

    const std::vector<Placed> texts = placed(engine.prepare());
    EXPECT_EQ(pageOf(texts, "Filler"), 1);
    EXPECT_EQ(pageOf(texts, "Zone list"), c.page);
    EXPECT_EQ(pageOf(texts, "North"), c.page);
  }
}

// A heading printed as a band of its own (a section's title, the column headings over its
// lines) never ends a page: when the line after it goes to the next page, the heading goes
// with it and stands right above it; one that already heads its page stays there.
TEST(BandEngine, AHeadingBandGoesToTheNextPageWithWhatFollowsIt) {
  const QFont font = ReportFont(9);
  const struct {
    double room;  // under the filler on the first page
    double line;  // the height of what follows the headings
    int page;     // where the headings and the line print
  } cases[] = {{70, 16, 1}, {40, 16, 2}, {20, 16, 2}, {0, 11 * 96, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.room);
    ReportEngine engine("Sections");
    engine.addBand(BandType::PageFooter, 20).addLabel({0, 0, 100, 20}, "Footer", font);
    const double body = 11 * 96 - engine.margins.top() - engine.margins.bottom() - 20;
    engine.addBand(BandType::Detail, body - c.room).addLabel({0, 0, 200, 20}, "Filler", font);
    ReportBand& title = engine.addBand(BandType::Detail, 26);
    title.keepWithNext = true;
    title.addLabel({0, 6, 300, 18}, "Off Premises Defaults", font);
    // A band that prints nothing between them changes nothing.
    engine.addBand(BandType::Detail, 4).beforePrint = [] { return false; };
    ReportBand& headings = engine.addBand(BandType::Detail, 14);
    headings.keepWithNext = true;
    headings.addLabel({20, 0, 200, 14}, "Attribute", font);
    engine.addBand(BandType::Detail, std::min(c.line, body - 40))
        .addLabel({20, 0, 200, 16}, "No differences found", font);

    const PreparedReport report = engine.prepare();
    const std::vector<Placed> texts = placed(report);
    EXPECT_EQ(pageOf(texts, "Filler"), 1);
    EXPECT_EQ(pageOf(texts, "Off Premises Defaults"), c.page);
    EXPECT_EQ(pageOf(texts, "Attribute"), c.page);
    EXPECT_EQ(pageOf(texts, "No differences found"), c.page);
    // In their order, one under the other, on the page they print on.
    std::map<QString, QRectF> at;
    for (const ReportItem& item : report.pages.at(size_t(c.page - 1)).items)
      if (item.kind == ReportItem::Kind::Text) at[item.text] = item.rect;
    EXPECT_NEAR(at["Attribute"].top(), at["Off Premises Defaults"].top() - 6 + 26, 0.01);
    EXPECT_NEAR(at["No differences found"].top(), at["Attribute"].top() + 14, 0.01);
    if (c.page == 2) {
      EXPECT_NEAR(at["Off Premises Defaults"].top(), engine.margins.top() + 6, 0.01);
    }
  }
  // Headings that already head their page stay when what follows does not fit under them.
  ReportEngine engine("Sections");
  const double body = 11 * 96 - engine.margins.top() - engine.margins.bottom();
  ReportBand& title = engine.addBand(BandType::Detail, 26);
  title.keepWithNext = true;
  title.addLabel({0, 6, 300, 18}, "Loop", font);
  engine.addBand(BandType::Detail, body).addLabel({0, 0, 200, 16}, "Tall", font);
  const std::vector<Placed> texts = placed(engine.prepare());
  EXPECT_EQ(pageOf(texts, "Loop"), 1);
  EXPECT_EQ(pageOf(texts, "Tall"), 2);
}

// A caption given the room of its own text (measured to the unit, as a caption that a value
// follows right after) prints whole on one line, however little is left to spare.
TEST(BandEngine, ACaptionGivenRoomForItsTextPrintsWhole) {
  for (const QFont& font : {ReportFont(10, true), ReportFont(9, true), ReportFont(9)}) {
    for (const char* caption : {"Page:", "Account ID:", "User Name", "Telco Account", "W"}) {
      SCOPED_TRACE(caption);
      const QString text = QString::fromLatin1(caption);
      ReportEngine engine("Captions");
      ReportBand& band = engine.addBand(BandType::Detail, 40);
      band.addLabel({0, 0, ReportTextWidth(font, text), 16}, text, font);
      band.addCaption({0, 20}, 16, text, font);
      const PreparedReport report = engine.prepare();
      int whole = 0;
      for (const ReportItem& item : report.pages.at(0).items) {
        EXPECT_EQ(item.text, text);
        EXPECT_FALSE(item.flags & Qt::TextWordWrap);
        EXPECT_NEAR(item.rect.height(), 16, 0.01);
        whole += item.text == text;
      }
      EXPECT_EQ(whole, 2);
    }
  }
}

TEST(BandEngine, WithoutPrintIfEmptyNoRowsMeanNoPages) {
  auto zones = zonesWithDevices();
  while (!zones->isEmpty()) zones->deleteCurrent();
  ReportEngine engine("Zones");
  engine.addBand(BandType::PageHeader, 20).addLabel({0, 0, 100, 20}, "Zones", ReportFont(9));
  engine.addBand(BandType::Detail, 20).dataSet = [&] { return zones.get(); };
  EXPECT_EQ(engine.prepare().pages.size(), 1u);
  engine.printIfEmpty = false;
  EXPECT_EQ(engine.prepare().pages.size(), 0u);
}

}  // namespace

namespace {

// The text items of the first page, by text.
std::map<QString, const ReportItem*> textsByName(const PreparedReport& report) {
  std::map<QString, const ReportItem*> out;
  for (const ReportItem& item : report.pages.at(0).items)
    if (item.kind == ReportItem::Kind::Text) out[item.text] = &item;
  return out;
}

// A text wider than its place never runs into the text beside it: with blanks it wraps inside
// its place and its line grows (what lies below moves down by as much, the shading across the
// line grows with it); a word wider than the place is shortened with an ellipsis; a text that
// fits stays as it is, on one line.
TEST(BandEngine, ATextWiderThanItsPlaceWrapsOrIsShortenedNeverRunsOn) {
  const struct {
    const char* text;
    const char* printed;  // the text as placed
    bool wraps;
  } cases[] = {
      {"Smoke", "Smoke", false},
      {"Smoke/Heat + CO Supv Latching", "Smoke/Heat + CO Supv Latching", true},
      {"Smoke/Heat+CO_Supv_Latching_Device", nullptr, false},
  };
  const QFont font = ReportFont(9);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ReportEngine engine("Columns");
    ReportBand& band = engine.addBand(BandType::Detail, 32);
    band.addShape({0, 0, 300, 16}, Qt::lightGray);  // the first line's shading
    band.addLabel({0, 0, 80, 16}, QString::fromLatin1(c.text), font);
    band.addLabel({80, 0, 100, 16}, "0100000016", font);
    band.addLabel({0, 16, 80, 16}, "Below", font);
    // The second line of the column beside it: nothing grew above it.
    band.addLabel({180, 16, 100, 16}, "Latched", font);
    const PreparedReport report = engine.prepare();
    const auto texts = textsByName(report);
    const ReportItem* serial = texts.at("0100000016");
    const ReportItem* below = texts.at("Below");
    const ReportItem* beside = texts.at("Latched");
    const ReportItem* text = nullptr;
    for (const auto& [name, item] : texts)
      if (item != serial && item != below && item != beside) text = item;
    ASSERT_NE(text, nullptr);
    if (c.printed) {
      EXPECT_EQ(text->text, c.printed);
    } else {
      EXPECT_TRUE(text->text.endsWith(QChar(0x2026))) << text->text.toStdString();
      EXPECT_TRUE(QString::fromLatin1(c.text).startsWith(text->text.chopped(1)));
    }
    EXPECT_EQ(bool(text->flags & Qt::TextWordWrap), c.wraps);
    // Whatever prints fits its place.
    const QFontMetricsF metrics(font);
    const QRectF drawn = metrics.boundingRect(text->rect, text->flags, text->text);
    EXPECT_LE(drawn.width(), text->rect.width() + 0.5);
    EXPECT_LE(drawn.height(), text->rect.height() + 0.5);
    const double grown = text->rect.height() - 16;
    EXPECT_EQ(grown > 1, c.wraps);
    EXPECT_NEAR(below->rect.top(), text->rect.top() + 16 + grown, 0.01);
    EXPECT_NEAR(serial->rect.top(), text->rect.top(), 0.01);
    EXPECT_NEAR(beside->rect.top(), text->rect.top() + 16, 0.01);
    EXPECT_NEAR(beside->rect.height(), 16, 0.01);
    for (const ReportItem& item : report.pages[0].items)
      if (item.kind == ReportItem::Kind::Fill) {
        EXPECT_NEAR(item.rect.height(), 16 + grown, 0.01);
      }
  }
}

// A message wrapped onto one, two, three or four lines beside the short texts of its row
// belongs to that row: the spreadsheet holds it on its event's row, and the RTF holds it whole,
// as the pages print it.
TEST(BandEngine, AWrappedTextStaysOnItsRowInTheSheetAndTheRtf) {
  const QStringList messages = {"Trouble", "Net Receiver 1 Trouble",
                                "Net Receiver 1 Communication Trouble",
                                "Net Receiver 1 Communication Trouble Of The Second Line Card"};
  auto defs = std::make_shared<FieldDefs>();
  defs->fields = {{"Event", FieldType::String, 20, nullptr},
                  {"Message", FieldType::String, 80, nullptr},
                  {"Code", FieldType::String, 10, nullptr}};
  Dataset rows(defs);
  for (int i = 0; i < messages.size(); ++i)
    rows.appendRow({QStringLiteral("Event %1").arg(6001 + i), messages[i],
                    QStringLiteral("1%1").arg(6001 + i)});
  ReportEngine engine("Messages");
  ReportBand& line = engine.addBand(BandType::Detail, 16);
  line.dataSet = [&] { return &rows; };
  const QFont font = ReportFont(9);
  line.addField({0, 0, 70, 16}, "Event", font);
  line.addField({80, 0, 95, 16}, "Message", font);
  line.addField({185, 0, 80, 16}, "Code", font);
  const PreparedReport report = engine.prepare();

  // Every message wrapped as asked: its lines grow with its words.
  std::map<QString, double> heights;
  for (const ReportItem& item : report.pages.at(0).items)
    if (item.kind == ReportItem::Kind::Text) heights[item.text] = item.rect.height();
  EXPECT_LT(heights.at(messages[1]), heights.at(messages[2]));
  EXPECT_LT(heights.at(messages[2]), heights.at(messages[3]));

  const ReportSheet sheet = PreparedReportSheet(report);
  std::map<QString, int> rowOf;
  for (const ReportSheetCell& cell : sheet.cells) rowOf[cell.text] = cell.row;
  for (int i = 0; i < messages.size(); ++i) {
    SCOPED_TRACE(messages[i].toStdString());
    ASSERT_TRUE(rowOf.count(messages[i]));
    EXPECT_EQ(rowOf.at(messages[i]), rowOf.at(QStringLiteral("Event %1").arg(6001 + i)));
    EXPECT_EQ(rowOf.at(messages[i]), rowOf.at(QStringLiteral("1%1").arg(6001 + i)));
  }

  TempHome home;
  const QString rtf = home.file("messages.rtf");
  QFile file(rtf);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(PreparedReportRtf(report));
  file.close();
  const QString text = RtfPlainText(rtf);
  for (const QString& message : messages) {
    EXPECT_TRUE(text.contains(message)) << message.toStdString() << "\n" << text.toStdString();
  }
}

}  // namespace
