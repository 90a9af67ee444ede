// The loop map window on a project panel and the panel it was mapped into.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QLabel>
#include <QSet>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>

#include "diagnostics/mapping/map.h"
#include "diagnostics/mapping/mapcolors.h"
#include "model/properties/vexo/propdetector.h"
#include "ui/diagnostics/map/actualexpectedform.h"
#include "ui/diagnostics/map/mappingsession.h"
#include "ui/diagnostics/map/mapwindowfixture.h"

namespace {

// A session that records what the map window asks of it and finishes the upload when the
// test says so.
class FakeMappingSession : public MappingSession {
 public:
  void SetExpectedPanel(TVexoPanel* Panel) override { expected = Panel; }
  void SetMappingPanel(TVexoPanel* Panel) override { mapping = Panel; }
  void Mapping_Upload(const TExecuteEvent& ExecuteEvent) override {
    ++uploads;
    completion = ExecuteEvent;
  }
  void AddCommStatusMessage(const QString& text) override { log << text; }
  std::function<void()> OnCloseCommunication() override { return onClose; }
  void SetOnCloseCommunication(std::function<void()> handler) override {
    onClose = std::move(handler);
  }

  TVexoPanel* expected = nullptr;
  TVexoPanel* mapping = nullptr;
  int uploads = 0;
  TExecuteEvent completion;
  QStringList log;
  std::function<void()> onClose;
};

QByteArray fileText(const QString& name) {
  QFile in(name);
  return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

class FormMap : public MapWindowFixture {};

TEST_F(FormMap, TheLoopBoxOffersTheProjectsLoops) {
  const struct {
    TNumLoop loops;
    QStringList items;
  } cases[] = {
      {TNumLoop::nl2, {"Loop 1", "Loop 2"}},
      {TNumLoop::nl4, {"Loop 1", "Loop 2", "Loop 3", "Loop 4"}},
  };
  for (const auto& c : cases) {
    panel.PropPanel()->setNumber_of_Loops(c.loops);
    TFormMap form(TAuthority::Editor, true);
    form.setExpectedPanel(&panel);
    QStringList items;
    for (int i = 0; i < form.LoopSelection()->count(); ++i)
      items << form.LoopSelection()->itemText(i);
    EXPECT_EQ(items, c.items);
  }
}

TEST_F(FormMap, AnIncompleteMappingWarnsAndShowsThePlainGrid) {
  found(3, TDeviceModel::Drosk_PS, "2100000018");
  found(1, TDeviceModel::Drosk_PS, "2100000026", false);
  found(2, TDeviceModel::Drosk_MM1, "2100000034");
  const struct {
    TNoYes mapping;
    int warnings;
  } cases[] = {{TNoYes::Yes, 1}, {TNoYes::No, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(enumToStr(c.mapping).toStdString());
    messages.shown.clear();
    mapping(c.mapping);
    auto form = open();
    EXPECT_EQ(messages.shown.size(), c.warnings);
    if (c.warnings) {
      EXPECT_TRUE(messages.shown[0].startsWith(
          "Although Mapping is enabled for this loop, the mapping information retrieved"));
    }
    EXPECT_FALSE(form->ShowDevicesAsMapped());
    // Device rows and columns are the odd ones, in address order.
    TMavroColorStringGrid* grid = form->GridMap();
    EXPECT_TRUE(grid->Cells(1, 1).startsWith("1\r\n"));
    EXPECT_TRUE(grid->Cells(3, 1).startsWith("2\r\n"));
    EXPECT_TRUE(grid->Cells(5, 1).startsWith("3\r\n"));
    EXPECT_TRUE(grid->Cells(5, 1).endsWith("\r\n0018")) << grid->Cells(5, 1).toStdString();
    EXPECT_GE(grid->RowCount(), 16);
    EXPECT_EQ(grid->RowCount() % 2, 0);
    EXPECT_EQ(grid->Cells(0, 1), "0");
    EXPECT_EQ(grid->Cells(1, 0), "     0");
    EXPECT_EQ(form->StatusPanel(0)->text(), "Actual: 3");
    EXPECT_EQ(form->StatusPanel(2)->text(), "Actual Module: 1");
    EXPECT_EQ(form->StatusPanel(3)->text(), "Expected: 0");
    // Nothing in the project: every device is without counterpart.
    EXPECT_EQ(form->CellColor(1, 1), mapcolor::Unconfigured);
  }
}

TEST_F(FormMap, WithoutSerialNumbersMatchByIsHiddenAtAddress) {
  found(5, TDeviceModel::Drosk_PS, "2100000018");
  detector(1, 5, 5)->setSerial_Number(QStringLiteral("2100000099"));
  mapping(TNoYes::No);
  auto form = open(TAuthority::Editor, false);
  EXPECT_FALSE(form->MatchBy()->isVisible());
  EXPECT_EQ(form->MatchMode(), TMatchMode::mmByAddress);
  EXPECT_EQ(form->GridMap()->Cells(1, 1).count("\r\n"), 1);
  EXPECT_EQ(form->CellColor(1, 1), mapcolor::Matched);
}

TEST_F(FormMap, AnOperatorsClickOpensNothingAndDisablesTheLegend) {
  found(1, TDeviceModel::Drosk_PS, "2100000018");
  found(2, TDeviceModel::Drosk_PS, "2100000026");
  mapping(TNoYes::No);
  const struct {
    TAuthority user;
    bool selects;
  } cases[] = {{TAuthority::auOperator, false}, {TAuthority::Editor, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(enumToStr(c.user).toStdString());
    auto form = open(c.user);
    TMavroColorStringGrid* grid = form->GridMap();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(3, 1).center());
    EXPECT_EQ(grid->Col() == 3, c.selects);
    EXPECT_EQ(form->Legend()->isEnabled(), c.selects);
    EXPECT_TRUE(form->LoopSelection()->isEnabled());
    form->LoopSelection()->setCurrentIndex(1);
    EXPECT_EQ(form->LoopNumber(), 2);
  }
}

TEST_F(FormMap, TheWheelMovesByOneDeviceRowAndNotAboveTheFirst) {
  mapping(TNoYes::No);
  auto form = open();
  TMavroColorStringGrid* grid = form->GridMap();
  grid->setCurrentCellAt(1, 2);
  form->GridWheel(false);
  EXPECT_EQ(grid->Row(), 2);
  form->GridWheel(true);
  EXPECT_EQ(grid->Row(), 4);
}

// Every device cell of the map shown: its text and its colour.
QStringList shownCells(const TFormMap& form) {
  QStringList cells;
  const TMavroColorStringGrid* grid = form.GridMap();
  for (int row = 1; row < grid->RowCount(); row += 2)
    for (int col = 1; col < grid->ColCount(); col += 2)
      if (!grid->Cells(col, row).isEmpty())
        cells << QStringLiteral("%1,%2 %3 %4")
                     .arg(col)
                     .arg(row)
                     .arg(grid->Cells(col, row), QString::number(form.CellColor(col, row), 16));
  return cells;
}

// The map looks its devices up afresh for each pass: after changes to either panel, the map
// recoloured or its loop shown again shows what a map opened anew shows.
TEST_F(FormMap, TheMapShownAgainFollowsItsDevices) {
  found(1, TDeviceModel::Drosk_PS, "2100000018");
  found(2, TDeviceModel::Drosk_PS, "2100000026");
  TPropDevice* expected = detector(1, 1, 1);
  expected->setSerial_Number(QStringLiteral("2100000018"));
  mapping(TNoYes::No);
  auto form = open();
  EXPECT_EQ(form->CellColor(1, 1), mapcolor::Matched);
  EXPECT_EQ(form->CellColor(3, 1), mapcolor::Unconfigured);

  // The project device now carries the serial number of the device found at address 2.
  expected->setSerial_Number(QStringLiteral("2100000026"));
  form->MatchByClick(0);
  EXPECT_EQ(form->CellColor(1, 1), mapcolor::Unconfigured);
  EXPECT_EQ(form->CellColor(3, 1), mapcolor::Error);  // paired, at another address

  // The device found at address 1 is now a module, and the one at 2 answers at short
  // address 1 as well; the first in address order holds it.
  const QString before = form->GridMap()->Cells(1, 1);
  found(1, TDeviceModel::Drosk_MM1, "2100000018");
  mapped.GetDeviceByAddr(1, 2)->setShort_Address(1);
  form->LoopSelectionChange(0);
  EXPECT_NE(form->GridMap()->Cells(1, 1), before);
  EXPECT_EQ(form->StatusPanel(2)->text(), "Actual Module: 1");
  const QStringList shown = shownCells(*form);
  auto fresh = open();
  EXPECT_EQ(shown, shownCells(*fresh));
  EXPECT_FALSE(shown.isEmpty());
}

// A found detector whose element holds texts its values do not (written straight into the
// document): the map reads them as it makes, fills and colours the map, plainly and mapped,
// and colours the device as its comparison with the project's twin does. A read of the address
// leaves the address replaced in OrigAddr: after the map it holds the address shown. A text
// that is no value leaves the value as it was and is noted at each read: the base and the type
// are read for the picture and again for the comparison.
TEST_F(FormMap, StoredTextsTheValuesDoNotHoldAreReadAndColouredAsTheComparisonReadsThem) {
  const struct {
    const char* what;
    const char* attribute;  // nullptr: nothing written straight
    const char* text;       // "+40": the device's address and 40
    int color;
    int failures;  // noted by the found device during the map
  } cases[] = {
      {"nothing otherwise", nullptr, nullptr, mapcolor::Matched, 0},
      {"a sounder base", "BaseType", "Sounder", mapcolor::Warning, 0},
      {"a base that is no base", "BaseType", "Loud", mapcolor::Matched, 2},
      {"another type", "DeviceType", "Heat", mapcolor::Error, 0},
      {"a type that is no type", "DeviceType", "Loudest", mapcolor::Matched, 2},
      {"another address", "Address", "+40", mapcolor::Error, 0},
  };
  int address = 0;
  for (TNoYes mapped : {TNoYes::No, TNoYes::Yes}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(QStringLiteral("%1, mapping %2").arg(c.what, enumToStr(mapped)).toStdString());
      // Twins of their own for each case, the earlier cases' staying on the loop.
      ++address;
      const QString serial = QString::number(2100000000 + address);
      TPropDevice* f = found(address, TDeviceModel::Drosk_PS, serial.toLatin1().constData());
      detector(1, address, address)->setSerial_Number(serial);
      QString shown = QString::number(address);
      if (c.attribute) {
        const QByteArray text =
            c.text == QLatin1String("+40") ? QByteArray::number(address + 40) : QByteArray(c.text);
        if (c.text == QLatin1String("+40")) shown = QString::fromLatin1(text);
        auto* d = static_cast<TPropDetector*>(f);
        d->XMLDetector.OwnerDocument().dom();
        d->XMLDetector.startSearchAt(pugi::xml_attribute());
        pugi::xml_node element = d->XMLDetector.readNode();
        pugi::xml_attribute stored = element.attribute(c.attribute);
        if (!stored) stored = element.append_attribute(c.attribute);
        stored.set_value(text.constData());
      }
      mapping(mapped);
      const int failures = f->RelayFailures();
      auto form = open();
      EXPECT_EQ(form->ShowDevicesAsMapped(), mapped == TNoYes::Yes);
      int col = -1, row = -1;
      ASSERT_TRUE(form->Map()->FindDeviceOnMap(address, col, row));
      EXPECT_EQ(form->CellColor(col, row), c.color);
      EXPECT_EQ(form->GridMap()->Cells(col, row).section(QStringLiteral("\r\n"), 0, 0), shown);
      EXPECT_EQ(QString::number(f->OrigAddr), shown);
      EXPECT_EQ(f->RelayFailures() - failures, c.failures);
    }
  }
}

// Two devices answering at one short address: the cell of that address shows the first in
// address order, plainly and mapped, whichever was placed first.
TEST_F(FormMap, ACellOfTwoDevicesAtOneShortAddressShowsTheFirstInAddressOrder) {
  found(3, TDeviceModel::Drosk_MM1, "2100000034")->setShort_Address(129);
  found(2, TDeviceModel::Drosk_PS, "2100000026")->setShort_Address(129);
  for (TNoYes on : {TNoYes::No, TNoYes::Yes}) {
    SCOPED_TRACE(enumToStr(on).toStdString());
    mapping(on);
    auto form = open();
    EXPECT_EQ(form->ShowDevicesAsMapped(), on == TNoYes::Yes);
    int col = -1, row = -1;
    ASSERT_TRUE(form->Map()->FindDeviceOnMap(129, col, row));
    EXPECT_TRUE(form->GridMap()->Cells(col, row).startsWith("2\r\n"))
        << form->GridMap()->Cells(col, row).toStdString();
  }
}

// On a mapped loop the objects, in key order ("0", "1", "10", "2"), do not stand in row order:
// each cell still shows the colour of the object standing in it, and a cell of none the default.
TEST_F(FormMap, EachCellOfAMappedLoopShowsItsOwnObjectsColour) {
  struct Placed {
    int address, next, level;
    bool inProject;
  };
  const Placed placed[] = {{1, 0, 1, true}, {2, 0, 1, false}, {10, 1, 2, true}};
  for (const Placed& p : placed) {
    const QByteArray serial = QByteArray::number(2100000000 + p.address);
    TPropDevice* d = found(p.address, TDeviceModel::Drosk_PS, serial.constData());
    d->setNext_Address(p.next);
    d->setLevel(p.level);
    if (p.inProject)
      place(panel, 1, p.address, TDeviceModel::Drosk_PS, p.address)
          ->setSerial_Number(QLatin1String(serial));
  }
  mapping(TNoYes::Yes);
  auto form = open();
  ASSERT_TRUE(form->ShowDevicesAsMapped());
  QSet<int> colours;
  for (const Placed& p : placed) {
    SCOPED_TRACE(p.address);
    int col = -1, row = -1;
    ASSERT_TRUE(form->Map()->FindDeviceOnMap(p.address, col, row));
    TMapObj* object = nullptr;
    ASSERT_TRUE(form->Map()->FindColRow(col, row, object));
    EXPECT_EQ(object->Addr, p.address);
    EXPECT_EQ(form->CellColor(col, row), object->Color);
    colours << object->Color;
  }
  // The devices differ in colour, so that a cell showing another's would show.
  EXPECT_GE(colours.size(), 2);
  EXPECT_EQ(form->CellColor(2, 2), mapcolor::Matched);
}

TEST_F(FormMap, AcceptAllTakesTheLoopAndRecolours) {
  found(4, TDeviceModel::Drosk_PS, "2100000018");
  mapping(TNoYes::No);
  auto form = open();
  ASSERT_EQ(form->CellColor(1, 1), mapcolor::Unconfigured);
  messages.answer = Prompt::No;
  form->AcceptAllClick();
  EXPECT_EQ(panel.GetDeviceByAddr(1, 4), nullptr);
  messages.answer = Prompt::Yes;
  form->AcceptAllClick();
  EXPECT_NE(panel.GetDeviceByAddr(1, 4), nullptr);
  EXPECT_EQ(form->CellColor(1, 1), mapcolor::Reconciled);
  EXPECT_EQ(form->StatusPanel(3)->text(), "Expected: 1");
}

TEST_F(FormMap, EditsOfTheSelectedExpectedDeviceRecolourItsCell) {
  found(1, TDeviceModel::Drosk_PS, "2100000018");
  found(2, TDeviceModel::Drosk_PS, "2100000026");
  detector(1, 1, 1)->setSerial_Number(QStringLiteral("2100000018"));
  mapping(TNoYes::No);
  auto form = open();
  TMavroColorStringGrid* grid = form->GridMap();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(3, 1).center());
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(1, 1).center());
  TPropDevice* expected = form->SelectedExpected();
  ASSERT_EQ(expected, panel.GetDeviceByAddr(1, 1));
  EXPECT_EQ(form->CellColor(1, 1), mapcolor::Matched);
  const QString original = expected->Message_Line_1();
  expected->setMessage_Line_1(QStringLiteral("LOBBY"));
  EXPECT_EQ(form->CellColor(1, 1), mapcolor::Warning);
  // The second edit reaches the window too.
  expected->setMessage_Line_1(original);
  EXPECT_EQ(form->CellColor(1, 1), mapcolor::Matched);
  form.reset();
  EXPECT_FALSE(expected->OnUpdate);
}

TEST_F(FormMap, ADetectorFoundWhereAModuleIsExpectedIsPairedWithNothing) {
  found(1, TDeviceModel::Drosk_PS, "2100000018");
  found(2, TDeviceModel::Drosk_PS, "2100000026");
  detector(1, 1, 1)->setSerial_Number(QStringLiteral("2100000018"));
  module(1, 2, 2)->setSerial_Number(QStringLiteral("2100000026"));
  mapping(TNoYes::No);
  auto form = open();
  TMavroColorStringGrid* grid = form->GridMap();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(3, 1).center());
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(1, 1).center());
  ASSERT_NE(form->SelectedExpected(), nullptr);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(3, 1).center());
  EXPECT_EQ(form->SelectedExpected(), nullptr);
  EXPECT_TRUE(messages.shown.contains("A module cannot be compared to a detector!"));
  EXPECT_FALSE(panel.GetDeviceByAddr(1, 1)->OnUpdate);
}

}  // namespace

namespace {

TEST_F(FormMap, RetrieveDataFillsSavesAndRemapsTheMappedPanel) {
  found(1, TDeviceModel::Drosk_PS, "2100000018");
  mapping(TNoYes::No);
  FakeMappingSession session;
  int closings = 0;
  session.onClose = [&closings] { ++closings; };
  {
    auto form = open();
    EXPECT_FALSE(form->RetrieveData()->isEnabled());
    form->setSession(&session);
    ASSERT_TRUE(form->RetrieveData()->isEnabled());
    // Closing the communication while the map is open leaves the main window's handler out.
    EXPECT_FALSE(session.onClose);
    form->LoopSelection()->setCurrentIndex(1);
    QTest::mouseClick(form->RetrieveData(), Qt::LeftButton);
    ASSERT_EQ(session.uploads, 1);
    EXPECT_EQ(session.expected, &panel);
    EXPECT_EQ(session.mapping, &mapped);
    EXPECT_TRUE(session.log.isEmpty());

    // The panel reports a second device on loop 2 meanwhile; the map shows it once done.
    TPropDevice* added = place(mapped, 2, 4, TDeviceModel::Drosk_MM1, 4);
    added->setSerial_Number(QStringLiteral("2100000042"));
    added->setCommunicating(TNoYes::Yes);
    EXPECT_TRUE(form->GridMap()->Cells(1, 1).isEmpty());
    session.completion(nullptr);

    EXPECT_EQ(session.log, QStringList{"Mapping upload successful"});
    EXPECT_TRUE(fileText(mappedFile.file).contains("2100000042"));
    EXPECT_EQ(form->LoopNumber(), 2);
    EXPECT_TRUE(form->GridMap()->Cells(1, 1).startsWith("4\r\n"))
        << form->GridMap()->Cells(1, 1).toStdString();
    EXPECT_EQ(form->StatusPanel(2)->text(), "Actual Module: 1");
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join('|').toStdString();
  }
  // The window gave the handler back; an upload finishing after it closed touches nothing.
  ASSERT_TRUE(session.onClose);
  session.onClose();
  EXPECT_EQ(closings, 1);
  session.completion(nullptr);
  EXPECT_EQ(session.log.size(), 1);
}

TEST_F(FormMap, ClosingSavesTheMappedPanel) {
  found(1, TDeviceModel::Drosk_PS, "2100000018");
  mapping(TNoYes::No);
  auto form = open();
  // What the panel reported since the last save is only in memory until the window closes.
  place(mapped, 1, 2, TDeviceModel::Drosk_PS, 2)->setSerial_Number(QStringLiteral("2100000042"));
  ASSERT_FALSE(fileText(mappedFile.file).contains("2100000042"));
  auto* closeButton = form->findChild<QPushButton*>(QStringLiteral("btnClose"));
  ASSERT_NE(closeButton, nullptr);
  QTest::mouseClick(closeButton, Qt::LeftButton);
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(fileText(mappedFile.file).contains("2100000042"));
  EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join('|').toStdString();
}

TEST_F(FormMap, EachFillGivesALinkedAddressItsModulesListsAndKeepsItsType) {
  found(20, TDeviceModel::Drosk_UM, "2100000018");
  mapping(TNoYes::No);
  // A two-address module of the project and its further address.
  TPropDevice* parent = place(panel, 1, 20, TDeviceModel::Drosk_UM, 20);
  TPropDevice* linked = place(panel, 1, 21, TDeviceModel::Drosk_UM, 21);
  ASSERT_TRUE(parent && linked);
  parent->setNumberAddresses(2);
  parent->setStart_Address(20);
  parent->setChild_Address(21);
  parent->setDevice_Type(TDeviceTypes::dtSmoke);
  linked->setStart_Address(20);
  linked->setParent_Address(20);
  linked->setDevTypeListID(2041);
  linked->setDevice_Type(TDeviceTypes::dtNone);

  auto form = open();
  // The lists follow the module's type; the type the user chose stays.
  EXPECT_EQ(linked->DevTypeListID(), 1041);
  EXPECT_EQ(linked->Device_Type(), TDeviceTypes::dtNone);

  // Every later filling does it again, here after a loop change and back.
  parent->setDevice_Type(TDeviceTypes::dt2Wire_Alarm);
  linked->setDevTypeListID(1041);
  form->LoopSelection()->setCurrentIndex(1);
  form->LoopSelection()->setCurrentIndex(0);
  EXPECT_EQ(linked->DevTypeListID(), 2041);
  EXPECT_EQ(linked->Device_Type(), TDeviceTypes::dtNone);
}

// A device selected below the map's first row, then another loop chosen: no device is selected
// or compared afterwards, whether the map has the keyboard focus (it keeps its current cell)
// or not. (The rows removed for the new loop moved the current cell onto a cell of the map
// left, and the device at that cell's short address on the new loop was selected and compared.)
TEST_F(FormMap, AnotherLoopStartsWithNoDeviceSelected) {
  for (const int loop : {1, 2})
    for (int address = 1; address <= 40; ++address) {
      const QString serial = QString::number(2100000000 + loop * 100 + address);
      TPropDevice* device = place(mapped, loop, address, TDeviceModel::Drosk_PS, address);
      device->setSerial_Number(serial);
      device->setCommunicating(TNoYes::Yes);
      detector(loop, address, address)->setSerial_Number(serial);
    }
  mapping(TNoYes::No);
  mapped.GetPropLoop(2)->setMapping(TNoYes::No);
  for (const bool focused : {false, true}) {
    SCOPED_TRACE(focused ? "focused" : "not focused");
    auto form = open();
    TMavroColorStringGrid* grid = form->GridMap();
    if (focused) {
      QApplication::setActiveWindow(form.get());
      grid->setFocus();
      ASSERT_TRUE(grid->hasFocus());
    }
    click(*form, 3, 3);
    ASSERT_EQ(grid->Row(), 3);
    ASSERT_NE(form->SelectedExpected(), nullptr);
    ASSERT_NE(form->ActualExpected()->Actual(), nullptr);
    form->LoopSelection()->setCurrentIndex(1);
    EXPECT_EQ(form->SelectedExpected(), nullptr);
    EXPECT_EQ(form->ActualExpected()->Actual(), nullptr);
    EXPECT_EQ(form->ActualExpected()->Expected(), nullptr);
    EXPECT_EQ(grid->hasFocus(), focused);
  }
}

// Each build gives every column of the map its width as the caption row takes it (a width is
// held within the header's least and greatest section size, which follow the caption font):
// the narrow columns too, where the least size grew past their width since the last build.
TEST_F(FormMap, EachBuildGivesTheColumnsTheWidthsTheCaptionRowTakes) {
  for (int address = 1; address <= 30; ++address)
    found(address, TDeviceModel::Drosk_PS, qPrintable(QString::number(2100000000 + address)));
  mapping(TNoYes::No);
  auto form = open();
  TMavroColorStringGrid* grid = form->GridMap();
  const int device = QFontMetrics(grid->font()).horizontalAdvance(QStringLiteral("RZI16_2"));
  const int narrow = 15;
  struct Step {
    const char* what;
    int captionPixels;  // the caption font's pixel size
  };
  for (const Step& step : {Step{"small captions", 6}, Step{"captions wider than a narrow column", 40},
                           Step{"small captions again", 6}}) {
    SCOPED_TRACE(step.what);
    QFont captions = grid->TitleFont();
    captions.setPixelSize(step.captionPixels);
    grid->setTitleFont(captions);
    form->LoopSelectionChange(0);
    ASSERT_GT(grid->ColCount(), 3);
    const int least = grid->horizontalHeader()->minimumSectionSize();
    if (step.captionPixels == 40) {
      ASSERT_GT(least, narrow);
    }
    for (int col = 0; col < grid->ColCount(); ++col) {
      SCOPED_TRACE(col);
      const int width = col == 0 ? 22 : col % 2 == 1 ? device : narrow;
      const int shown = grid->columnWidth(col);
      // What the header makes of the width set now.
      grid->setColumnWidth(col, width);
      EXPECT_EQ(shown, grid->columnWidth(col));
      EXPECT_EQ(shown, std::max(least, width));
    }
  }
  // A device column is as wide as the widest device name in the grid's font as it stands at
  // the build: a font changed since the last build widens or narrows the columns again.
  for (const int pixels : {30, 10}) {
    SCOPED_TRACE(pixels);
    QFont font = grid->font();
    font.setPixelSize(pixels);
    grid->setFont(font);
    form->LoopSelectionChange(0);
    const int widest = QFontMetrics(font).horizontalAdvance(QStringLiteral("RZI16_2"));
    const int least = grid->horizontalHeader()->minimumSectionSize();
    for (int col = 1; col < grid->ColCount(); col += 2)
      EXPECT_EQ(grid->columnWidth(col), std::max(least, widest)) << col;
  }
}

// Each loop shown leaves the grid laid out for its rows and columns as they stand, without an
// event in between: its scroll bars, its view and its caption row stand where laying it out
// again puts them, whatever the loop shown before and wherever it was scrolled to.
TEST_F(FormMap, EachLoopShownLeavesTheGridLaidOutForItsRowsAndColumns) {
  for (const auto& [loop, devices] : {std::pair{1, 30}, std::pair{2, 120}})
    for (int address = 1; address <= devices; ++address) {
      TPropDevice* device = place(mapped, loop, address, TDeviceModel::Drosk_PS, address);
      device->setSerial_Number(QString::number(2100000000 + loop * 1000 + address));
      device->setCommunicating(TNoYes::Yes);
    }
  mapping(TNoYes::No);
  mapped.GetPropLoop(2)->setMapping(TNoYes::No);
  auto form = open();
  TMavroColorStringGrid* grid = form->GridMap();
  const auto state = [grid] {
    QStringList parts;
    for (const QScrollBar* bar : {grid->horizontalScrollBar(), grid->verticalScrollBar()})
      parts << QStringLiteral("bar %1..%2 at %3 %4")
                   .arg(bar->minimum())
                   .arg(bar->maximum())
                   .arg(bar->value())
                   .arg(bar->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"));
    const QRect view = grid->viewport()->geometry();
    const QRect header = grid->horizontalHeader()->geometry();
    parts << QStringLiteral("view %1,%2 %3x%4")
                 .arg(view.x())
                 .arg(view.y())
                 .arg(view.width())
                 .arg(view.height());
    parts << QStringLiteral("captions %1,%2 %3x%4 offset %5")
                 .arg(header.x())
                 .arg(header.y())
                 .arg(header.width())
                 .arg(header.height())
                 .arg(grid->horizontalHeader()->offset());
    return parts.join(QStringLiteral("; "));
  };
  ASSERT_GE(form->LoopSelection()->count(), 2);
  for (const int index : {1, 0, 1, 0}) {
    SCOPED_TRACE(index);
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    form->LoopSelection()->setCurrentIndex(index);
    const QString shown = state();
    grid->LayOut();
    EXPECT_EQ(shown, state());
  }
}

// The map hides the Coder1 row of every device while it is open; closing it leaves each
// device's row as the map found it, whatever kind of device it is, also on a device Accept All
// added and with a device Accept All deleted.
TEST_F(FormMap, ClosingLeavesEachCoder1RowAsTheMapFoundIt) {
  const QString coder1 = QStringLiteral("Coder1");
  TPropDevice* foundInput = found(2, TDeviceModel::Drosk_MM1, "2100000018");
  foundInput->setIsInput(true);
  found(4, TDeviceModel::Drosk_PS, "2100000026");  // no counterpart: Accept All adds one
  mapping(TNoYes::No);
  TPropDevice* input = module(1, 2, 2);  // the found input's counterpart
  input->setSerial_Number(QStringLiteral("2100000018"));
  input->setIsInput(true);
  TPropDevice* output = module(1, 3, 3);
  output->setIsInput(false);
  // Rows not as the device's kind would have them: the map must not change them either.
  TPropDevice* inputRowHidden = module(1, 5, 5);
  inputRowHidden->setIsInput(true);
  inputRowHidden->Show(coder1, false);
  TPropDevice* outputRowShown = module(1, 6, 6);
  outputRowShown->setIsInput(false);
  outputRowShown->Show(coder1, true);
  module(1, 4, 4);  // deleted by Accept All to make room for the device found there
  ASSERT_FALSE(input->IsHidden(coder1));
  ASSERT_TRUE(output->IsHidden(coder1));

  auto form = open();
  for (TPropDevice* device : {input, outputRowShown, foundInput})
    EXPECT_TRUE(device->IsHidden(coder1));
  messages.answer = Prompt::Yes;
  form->AcceptAllClick();
  TPropDevice* added = panel.GetDeviceByAddr(1, 4);
  ASSERT_TRUE(added);
  ASSERT_EQ(added->Model(), TDeviceModel::Drosk_PS);
  EXPECT_TRUE(added->IsHidden(coder1));
  form.reset();

  EXPECT_FALSE(input->IsHidden(coder1));
  EXPECT_FALSE(foundInput->IsHidden(coder1));
  EXPECT_TRUE(output->IsHidden(coder1));
  EXPECT_TRUE(inputRowHidden->IsHidden(coder1));
  EXPECT_FALSE(outputRowShown->IsHidden(coder1));
  // A new device's row as the device was made: shown.
  EXPECT_FALSE(added->IsHidden(coder1));
}

}  // namespace
