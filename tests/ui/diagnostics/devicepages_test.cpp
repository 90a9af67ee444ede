// The Device Faults and Device History pages: the rows of the devices of the chosen loops, the
// samples each rebuild records, a device's history as lists and charts, its comment and the
// clearing of the history.

#include <gtest/gtest.h>

#include <QDateTimeAxis>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "common/recordingprompt.h"
#include "diagnostics/devicestatus/devicestatusrows.h"
#include "model/properties/vexo/devicecatalogue.h"
#include "model/properties/vexo/propdevice.h"
#include "ui/diagnostics/charts/trendchart.h"
#include "ui/diagnostics/diagnosticswindowfixture.h"
#include "ui/diagnostics/pages/devicefaultspage.h"
#include "ui/diagnostics/pages/devicehistorypage.h"
#include "ui/diagnostics/pages/diagnosticspage.h"
#include "ui/diagnostics/pages/statusimages.h"

namespace {

using Kind = TFormDiagnostics::TLoopSelectionKind;

// Supplies the two pages from two sources: device() adds devices to the panel for the faults page,
// and writeHistory() writes the file behind the history page. Both have to run before open(). The
// faults page also records samples into that history, so a device added to the panel turns up on
// the history page too.
class DevicePages : public DiagnosticsWindowFixture {
 protected:
  void SetUp() override {
    DiagnosticsWindowFixture::SetUp();
    catalogue = std::make_unique<ProcessCatalogue>();
    // Four loops, so that tests can put devices on loops 2 and 3.
    panel->PropPanel()->setNumber_of_Loops(TNumLoop::nl4);
  }
  void TearDown() override {
    DiagnosticsWindowFixture::TearDown();
    // Reset only after the base has torn down, so the catalogue outlives whatever the base
    // destroys there.
    catalogue.reset();
  }
  TPropDevice* device(int loop, int address, TDeviceModel model, quint32 stateBits = 0) {
    TPropDevice* d = panel->AddDevice(loop, address, model, true, 1);
    // Thrown rather than asserted, because the fatal gtest assertions work only in functions that
    // return void.
    if (!d) throw std::runtime_error("the device could not be added");
    // The serial number is the loop followed by the address in three digits: loop 1, address 10
    // gives "1010". Tests find rows and history entries by it.
    d->setSerial_Number(QStringLiteral("%1%2").arg(loop).arg(address, 3, 10, QChar('0')));
    d->setState_Bits(stateBits);
    return d;
  }
  QString dsh() const { return home.file("Panel1.DSH"); }
  void writeHistory(const QByteArray& entries) {
    // The file is closed when the function returns, so open() finds it complete.
    QFile out(dsh());
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><DeviceStatusHistory>" + entries +
              "</DeviceStatusHistory>");
  }
  static QStringList column(QTreeWidget* list, int c) {
    // Texts are taken in display order, so a comparison checks the sorting as well as the content.
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i) texts << list->topLevelItem(i)->text(c);
    return texts;
  }
  TDeviceHistoryPage& showHistory() {
    form->PageControl()->setCurrentWidget(form->Page("tbsDeviceHistory"));
    return *form->DeviceHistoryPage();
  }
  void select(QTreeWidget* list, int row) {
    list->setCurrentItem(list->topLevelItem(row));
  }
  PromptRecorder messages;
  std::unique_ptr<ProcessCatalogue> catalogue;
};

TEST_F(DevicePages, DeviceFaultsListsTheChosenLoopsAndRecordsTheirSamples) {
  // Two state bits on one device, which must give it two rows.
  device(1, 1, TDeviceModel::Drosk_PHS, (1u << 1) | (1u << 9))->setResponse_Current(19);
  device(1, 2, TDeviceModel::Drosk_PS);
  device(2, 1, TDeviceModel::Drosk_PS, 1u << 1);
  device(3, 1, TDeviceModel::Drosk_MM1, 1u << 0);
  open();
  TDeviceFaultsPage& page = *form->DeviceFaultsPage();
  QTreeWidget* list = page.List();
  // Only loop 1 is available at the start.
  EXPECT_EQ(column(list, 7), (QStringList{"1", "1", "1"}));
  // Loop 1 has three rows for two devices: two faults of the first, and one row for the second,
  // which has none.
  EXPECT_EQ(column(list, 1).mid(2), QStringList{"No Faults"});
  EXPECT_EQ(list->topLevelItem(0)->text(8), "050");
  EXPECT_EQ(RowImage(list->topLevelItem(0)), DeviceStateBitRow(1).image);
  // The same serial number in both rows shows that they belong to one device.
  EXPECT_EQ(list->topLevelItem(0)->text(4), list->topLevelItem(1)->text(4));
  EXPECT_EQ(page.Counters()->text().section('/', 0, 0), "2");

  // Adding a loop rebuilds the whole list, and the rebuild records the devices of loop 1 a second
  // time.
  form->LoopSelectionChanged(Kind::DeviceFaults, 3, true);
  EXPECT_EQ(column(list, 7), (QStringList{"1", "1", "1", "3"}));
  EXPECT_EQ(page.Counters()->text().section('/', 0, 0), "3");
  const auto history = DeviceStatusHistoryFile().Bound();
  // This device has a fault too, but its loop was never chosen, so nothing is recorded for it.
  EXPECT_TRUE(FindDeviceStatusEntry(history, "2001").isNull());
  // One sample for each rebuild, not for each row: the device has two rows, and opening and adding
  // loop 3 make two samples. The device on loop 3 took part in the second rebuild only.
  EXPECT_EQ(FindDeviceStatusEntry(history, "1001").Count(), 2);
  EXPECT_EQ(FindDeviceStatusEntry(history, "3001").Count(), 1);

  const QString tip = page.RowTooltip(list->topLevelItem(3));
  EXPECT_TRUE(tip.contains("\nLoop: 3\n")) << tip.toStdString();
  EXPECT_TRUE(tip.endsWith("Double Click for more detail"));
}

TEST_F(DevicePages, ADoubleClickShowsTheDeviceOnTheHistoryPage) {
  device(1, 1, TDeviceModel::Drosk_PS);
  device(1, 2, TDeviceModel::Drosk_PHS, 1u << 1);
  open();
  QTreeWidget* list = form->DeviceFaultsPage()->List();
  ASSERT_EQ(list->topLevelItemCount(), 2);
  // Each device has one row here, so row 1 is the device with serial number 1002.
  QTreeWidgetItem* row = list->topLevelItem(1);
  list->setCurrentItem(row);
  emit list->itemDoubleClicked(row, 0);
  EXPECT_EQ(form->PageControl()->currentWidget(), form->Page("tbsDeviceHistory"));
  TDeviceHistoryPage& page = *form->DeviceHistoryPage();
  ASSERT_FALSE(page.Devices()->selectedItems().isEmpty());
  EXPECT_EQ(page.Devices()->selectedItems().first()->text(3), "1002");
  EXPECT_EQ(page.Value("lblSNValue")->text(), "1002");
  // A history entry without samples brings up a message. None appears here because the faults page
  // recorded a sample when it listed the device.
  EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join('\n').toStdString();
}

TEST_F(DevicePages, TheDeviceListComesBackInTheChosenOrderUntilARefresh) {
  // 1, 2 and 10 tell a numeric order from a text order, which would put 10 before 2.
  for (int address : {1, 2, 10}) device(1, address, TDeviceModel::Drosk_PS);
  open();
  TDeviceHistoryPage& page = showHistory();
  ASSERT_EQ(column(page.Devices(), 0), (QStringList{"1", "2", "10"}));
  // Two clicks on the same header end in descending order.
  emit page.Devices()->header()->sectionClicked(0);
  emit page.Devices()->header()->sectionClicked(0);
  ASSERT_EQ(column(page.Devices(), 0), (QStringList{"10", "2", "1"}));

  // Leaving the page and coming back by a double click on a device fault rebuilds the list,
  // sorted again as it was, with the device selected.
  form->PageControl()->setCurrentWidget(form->Page("tbsDeviceTroubles"));
  QTreeWidget* faults = form->DeviceFaultsPage()->List();
  // Column 4 of the faults list holds the serial number; on the history page it is column 3.
  QTreeWidgetItem* row = faults->findItems("1002", Qt::MatchExactly, 4).value(0);
  ASSERT_NE(row, nullptr);
  faults->setCurrentItem(row);
  emit faults->itemDoubleClicked(row, 0);
  ASSERT_EQ(form->PageControl()->currentWidget(), form->Page("tbsDeviceHistory"));
  EXPECT_EQ(column(page.Devices(), 0), (QStringList{"10", "2", "1"}));
  ASSERT_FALSE(page.Devices()->selectedItems().isEmpty());
  EXPECT_EQ(page.Devices()->selectedItems().first()->text(3), "1002");

  // A text column is sorted again as text.
  emit page.Devices()->header()->sectionClicked(3);
  emit page.Devices()->header()->sectionClicked(3);
  // Going to another page and back is what rebuilds the list.
  form->PageControl()->setCurrentWidget(form->Page("tbsLoopStatus"));
  form->PageControl()->setCurrentWidget(form->Page("tbsDeviceHistory"));
  EXPECT_EQ(column(page.Devices(), 3), (QStringList{"1010", "1002", "1001"}));

  // A refresh forgets the order: the list keeps the history's order from then on.
  form->Refresh_DeviceHistory();
  EXPECT_EQ(column(page.Devices(), 0), (QStringList{"1", "2", "10"}));
  // Leaving and returning must not bring back the order that the refresh dropped.
  form->PageControl()->setCurrentWidget(form->Page("tbsLoopStatus"));
  form->PageControl()->setCurrentWidget(form->Page("tbsDeviceHistory"));
  EXPECT_EQ(column(page.Devices(), 0), (QStringList{"1", "2", "10"}));
}

TEST_F(DevicePages, TheWindowTranslatesTheCaptionsOfItsDeviceLists) {
  open();
  EXPECT_EQ(host.translatedLists,
            (QStringList{"lvDeviceStatus", "lvLoopStatus", "lvDevices", "lvDeviceHistory"}));
}

TEST_F(DevicePages, HistoryShowsTheNewestValuesStatesAndCharts) {
  // Four entries: A1 with two samples, C1 with a value for L, L1 on loop 1 without samples, and X,
  // whose loop is not a number and which is listed under neither loop 1 nor loop 2.
  writeHistory(
      "<DeviceStatus Model=\"PHS\" Serial=\"A1\" S=\"Normal\" M1=\"Hall\" M2=\"\" Loop=\"2\" "
      "Device=\"5\" IsSensor=\"True\" IsModule=\"False\" PD=\"1/2/2020\" Comments=\"old\">"
      "<Value DT=\"46000.5\" D=\"20\" L=\"0\" SB=\"514\" TB=\"4096\" Q=\"40\"/>"
      "<Value DT=\"46001.5\" D=\"30\" L=\"0\" SB=\"0\" TB=\"0\" Q=\"60\"/></DeviceStatus>"
      "<DeviceStatus Model=\"PCOS\" Serial=\"C1\" Loop=\"2\" Device=\"6\" IsSensor=\"True\">"
      "<Value DT=\"46000.5\" D=\"1\" L=\"70\" SB=\"0\" TB=\"0\" Q=\"50\"/></DeviceStatus>"
      "<DeviceStatus Model=\"PS\" Serial=\"L1\" Loop=\"1\"/>"
      "<DeviceStatus Model=\"PS\" Serial=\"X\" Loop=\"x\"/>");
  open();
  TDeviceHistoryPage& page = showHistory();
  // Only loop 1 is chosen at the start, so the entries of loop 2 are left out.
  EXPECT_EQ(column(page.Devices(), 3), QStringList{"L1"});
  form->LoopSelectionChanged(Kind::DeviceHistory, 1, false);
  form->LoopSelectionChanged(Kind::DeviceHistory, 2, true);
  ASSERT_EQ(column(page.Devices(), 3), (QStringList{"A1", "C1"}));

  select(page.Devices(), 0);
  // The values come from the sample with the latest DT, 46001.5, which is the second in the file.
  EXPECT_EQ(page.Value("lblDirtyValue")->text(), "30");
  EXPECT_EQ(page.Value("lblQualityValue")->text(), "60");
  // A1 has an L of 0 in both samples, yet the label says that the value does not apply and the
  // chart for it stays hidden; C1 below shows both.
  EXPECT_EQ(page.Value("lblCoLifeValue")->text(), "N/A");
  EXPECT_EQ(page.Comments()->toPlainText(), "old");
  // The newest sample comes first. Its SB is 0, which gives one row without faults; the older one
  // has 514 = 512 + 2, bits 9 and 1, which gives two rows.
  EXPECT_EQ(column(page.History(), 1),
            (QStringList{"No Faults", DeviceStateBitRow(1).condition, DeviceStateBitRow(9).condition}));
  EXPECT_FALSE(page.Chart(TDeviceHistoryPage::chDirty)->isHidden());
  EXPECT_FALSE(page.Chart(TDeviceHistoryPage::chQuality)->isHidden());
  EXPECT_TRUE(page.Chart(TDeviceHistoryPage::ChCoLife)->isHidden());
  // The bottom axis is a date-time axis over the samples' local moments, labels turned to 355
  // degrees.
  TrendChart* quality = page.Chart(TDeviceHistoryPage::chQuality);
  // DT counts days from 30 December 1899, so 46000 is 9 December 2025 and the .5 is noon.
  const QDateTime first(QDate(2025, 12, 9), QTime(12, 0));
  const QDateTime second(QDate(2025, 12, 10), QTime(12, 0));
  EXPECT_EQ(quality->Series()->points(),
            (QList<QPointF>{{qreal(first.toMSecsSinceEpoch()), 40},
                            {qreal(second.toMSecsSinceEpoch()), 60}}));
  ASSERT_NE(quality->DateTimeAxis(), nullptr);
  // The axis has to be attached to the series for the points to be placed by it, and attached once
  // only.
  EXPECT_EQ(quality->Series()->attachedAxes().count(quality->DateTimeAxis()), 1);
  EXPECT_EQ(quality->DateTimeAxis()->min(), first);
  EXPECT_EQ(quality->DateTimeAxis()->max(), second);
  // 355 degrees and -5 are the same angle.
  EXPECT_EQ(quality->DateTimeAxis()->labelsAngle(), -5);

  // The chosen history row decides which sample's TB is listed. The newest has 0, so a single line
  // says that there are no troubles.
  select(page.History(), 0);
  EXPECT_EQ(column(page.InternalTroubles(), 0), QStringList{"No Internal device troubles found"});
  // This row comes from the older sample, whose TB of 4096 has only bit 12 set.
  select(page.History(), 1);
  EXPECT_EQ(column(page.InternalTroubles(), 0), QStringList{"RED LED"});
  select(page.InternalTroubles(), 0);
  EXPECT_EQ(page.TroubleDescription()->toPlainText(), "RED LED supervision Fault");

  select(page.Devices(), 1);
  EXPECT_EQ(page.Value("lblCoLifeValue")->text(), "70");
  for (auto chart : {TDeviceHistoryPage::chDirty, TDeviceHistoryPage::chQuality,
                     TDeviceHistoryPage::ChCoLife})
    EXPECT_FALSE(page.Chart(chart)->isHidden()) << chart;
  EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join('\n').toStdString();

  page.Comments()->setPlainText("checked");
  QTest::mouseClick(page.UpdateButton(), Qt::LeftButton);
  // Read back from disk, because the button has to store the comment and not just keep it in the
  // window.
  QFile saved(dsh());
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(saved.readAll().contains("Comments=\"checked\""));
}

TEST_F(DevicePages, AnEntryThatCannotBeShownSaysSoAndKeepsWhatWasFilled) {
  // E1 has no sample at all; E2 has one whose D is not a number.
  writeHistory(
      "<DeviceStatus Model=\"PHS\" Serial=\"E1\" Loop=\"1\" Device=\"3\"/>"
      "<DeviceStatus Model=\"PHS\" Serial=\"E2\" Loop=\"1\" Device=\"4\">"
      "<Value DT=\"46000.5\" D=\"x\" L=\"0\" SB=\"0\" TB=\"0\" Q=\"60\"/></DeviceStatus>");
  open();
  TDeviceHistoryPage& page = showHistory();
  ASSERT_EQ(page.Devices()->topLevelItemCount(), 2);
  select(page.Devices(), 0);
  EXPECT_EQ(messages.shown, QStringList{"Could not find any data"});
  // The fields of the entry itself are filled before its samples are looked for, so they show
  // despite the message.
  EXPECT_EQ(page.Value("lblDeviceValue")->text(), "3");
  select(page.Devices(), 1);
  // One more message for the second entry. By then its labels and history row are filled, with the
  // unreadable "x" shown as it stands, but the chart is not shown.
  EXPECT_EQ(messages.shown.size(), 2);
  EXPECT_EQ(page.Value("lblDeviceValue")->text(), "4");
  EXPECT_EQ(page.Value("lblDirtyValue")->text(), "x");
  EXPECT_EQ(page.History()->topLevelItemCount(), 1);
  EXPECT_TRUE(page.Chart(TDeviceHistoryPage::chDirty)->isHidden());
}

TEST_F(DevicePages, ClearAsksThenEmptiesTheHistoryAndAVisitorCannotClear) {
  writeHistory("<DeviceStatus Model=\"PHS\" Serial=\"A1\" Loop=\"1\"/>");
  host.authority = TAuthority::Visitor;
  open();
  TDeviceHistoryPage& page = showHistory();
  EXPECT_FALSE(page.ClearButton()->isEnabled());

  host.authority = TAuthority::Administrator;
  // The page looks at the user's authority in this handler, so a changed authority takes effect
  // when it runs again.
  page.tbsDeviceHistoryShow();
  ASSERT_TRUE(page.ClearButton()->isEnabled());
  messages.answer = Prompt::No;
  QTest::mouseClick(page.ClearButton(), Qt::LeftButton);
  EXPECT_EQ(messages.shown,
            QStringList{"Are you sure you want to delete the entire device history for this panel?"});
  // Answering No leaves the list as it was.
  EXPECT_EQ(page.Devices()->topLevelItemCount(), 1);
  messages.answer = Prompt::Yes;
  QTest::mouseClick(page.ClearButton(), Qt::LeftButton);
  EXPECT_EQ(page.Devices()->topLevelItemCount(), 0);
  QFile saved(dsh());
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QByteArray text = saved.readAll();
  EXPECT_TRUE(text.contains("DeviceStatusHistory"));
  // The blank after the name matters: it matches an entry but not the root element,
  // DeviceStatusHistory, which stays in the file.
  EXPECT_FALSE(text.contains("<DeviceStatus ")) << text.toStdString();
}

TEST_F(DevicePages, RefreshRemembersTheSelectedDeviceAcrossTheUpload) {
  writeHistory("<DeviceStatus Model=\"PHS\" Serial=\"A1\" Loop=\"1\"><Value DT=\"46000.5\" D=\"1\" "
               "L=\"0\" SB=\"0\" TB=\"0\" Q=\"1\"/></DeviceStatus>"
               "<DeviceStatus Model=\"PHS\" Serial=\"A2\" Loop=\"1\"><Value DT=\"46000.5\" D=\"2\" "
               "L=\"0\" SB=\"0\" TB=\"0\" Q=\"1\"/></DeviceStatus>");
  host.session.status = TConnectionStatusType::ctConnected;
  open();
  TDeviceHistoryPage& page = showHistory();
  // The second device is chosen, so a rebuild that merely picked the first row would fail the
  // test.
  select(page.Devices(), 1);
  // Counted from here, so uploads made while the window opened do not matter.
  const int uploads = host.session.uploads;
  QTest::mouseClick(form->Page("tbsDeviceHistory")->RefreshButton(), Qt::LeftButton);
  EXPECT_EQ(host.session.uploads, uploads + 1);
  host.session.complete();  // the upload ends: the list is rebuilt
  ASSERT_FALSE(page.Devices()->selectedItems().isEmpty());
  EXPECT_EQ(page.Devices()->selectedItems().first()->text(3), "A2");
  EXPECT_EQ(page.Value("lblDirtyValue")->text(), "2");
}

}  // namespace
