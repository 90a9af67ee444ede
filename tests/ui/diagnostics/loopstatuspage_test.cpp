// The Loop Status page and the loop-status history window: which loop panels and mapping
// indicators show, the conditions list with its onset times, and the history rows.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "common/recordingprompt.h"
#include "diagnostics/dispatch/diagnosticdispatcher.h"
#include "foundation/common/textroutines.h"
#include "ui/diagnostics/diagnosticswindowfixture.h"
#include "ui/diagnostics/history/loopstatushistoryform.h"
#include "ui/diagnostics/pages/diagnosticspage.h"
#include "ui/diagnostics/pages/loopstatuspage.h"
#include "ui/diagnostics/pages/statusimages.h"
#include "ui/widgets/aled.h"

namespace {

using Row = TLoopStatusPage::TProgressRow;

class LoopStatusPage : public DiagnosticsWindowFixture {
 protected:
  TLoopStatusPage& page() { return *form->LoopStatusPage(); }
  // The IDs of the conditions list, top to bottom.
  std::vector<int> ids() {
    std::vector<int> result;
    QTreeWidget* list = page().LoopStatusList();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      result.push_back(list->topLevelItem(i)->data(0, Qt::UserRole).toInt());
    return result;
  }
  QTreeWidgetItem* row(int id) {
    QTreeWidget* list = page().LoopStatusList();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      if (list->topLevelItem(i)->data(0, Qt::UserRole).toInt() == id) return list->topLevelItem(i);
    return nullptr;
  }
  bool mappingErrorsTabShown() {
    QTabWidget* tabs = form->PageControl();
    return tabs->isTabVisible(tabs->indexOf(form->Page("tbsMappingErrors")));
  }
  bool panelShown(int loop) { return !page().LoopPanel(loop)->isHidden(); }
  // A loop-status reply as the session hands it on while the window is open.
  void receive(const QByteArray& reply) {
    dispatcher.SetView(form.data());
    dispatcher.DispatchDiagnosticStream(DiagnosticKind::PanelStatus, reply);
  }
  // A history file, newest first: each status a DateTime and its status bytes {n, value}.
  struct Status {
    double when;
    std::vector<std::pair<int, int>> bytes;
  };
  void writeHistory(const std::vector<Status>& statuses) {
    QByteArray text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><LoopStatus LastUpdate=\"46000\">";
    for (const Status& s : statuses) {
      text += "<LoopStatusItem DateTime=\"" + FloatToStrUS(s.when).toLatin1() + '"';
      for (int n = 1; n <= 21; ++n) {
        int value = 0;
        for (const auto& [at, v] : s.bytes)
          if (at == n) value = v;
        text += " B" + QByteArray::number(n) + "=\"" + QByteArray::number(value) + '"';
      }
      text += "/>";
    }
    text += "</LoopStatus>";
    QFile out(dls());
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
    out.close();
    restart(18);
  }

  TDiagnosticDispatcher dispatcher;
};

TEST_F(LoopStatusPage, AConditionIsDatedByTheStatusThatFirstReportedIt) {
  // B8 bit 0 (ID 64, loop 4) set in the three newest statuses and in the oldest; B1 bit 0 (ID 8)
  // set in every status; loops 2 and 4 available throughout.
  writeHistory({{45004, {{8, 0x01}, {1, 0x01}, {16, 0x50}}},
                {45003, {{8, 0x01}, {1, 0x01}, {16, 0x50}}},
                {45002, {{8, 0x01}, {1, 0x01}, {16, 0x50}}},
                {45001, {{1, 0x01}, {16, 0x50}}},
                {45000, {{8, 0x01}, {1, 0x01}, {16, 0x50}}}});
  host.session.status = TConnectionStatusType::ctDisconnected;
  open();
  ASSERT_TRUE(row(64));
  EXPECT_EQ(row(64)->text(3), FloatStrToDateTimeStr("45002", QString()));
  EXPECT_EQ(row(64)->text(1), "Loop4");
  EXPECT_EQ(RowImage(row(64)), 4);
  ASSERT_TRUE(row(8));
  EXPECT_EQ(row(8)->text(3), FloatStrToDateTimeStr("45000", QString()));
  EXPECT_EQ(page().LastUpdateLS()->text(), FloatStrToDateTimeStr("46000", QString()));
  EXPECT_TRUE(panelShown(2));
  EXPECT_FALSE(panelShown(3));
}

// A condition of loop 2, 3 or 4 is listed only while the panel has that loop; the loop card's
// and loop 1's always. Without a connection the loops are those of the newest stored status;
// while connected, those of the last reply decoded.
TEST_F(LoopStatusPage, ALoopsConditionIsListedOnlyWhileThePanelHasThatLoop) {
  struct Case {
    TConnectionStatusType state;
    int stored;   // B16 of the stored newest status
    int decoded;  // B16 of a reply decoded since the start; -1 for none
    std::vector<int> ids;  // bit 0 of a byte first
  };
  const TConnectionStatusType offline = TConnectionStatusType::ctDisconnected;
  const TConnectionStatusType online = TConnectionStatusType::ctConnected;
  // IDs 64 and 63 are loop 4's and loop 3's cards not communicating, 122 to 124 the loops
  // available.
  const Case cases[] = {
      {offline, 0x00, -1, {8}},  // a panel of one loop: neither listed
      {offline, 0x40, -1, {8, 122}},
      {offline, 0x10, -1, {8, 64, 124}},
      {online, 0x40, -1, {8}},  // no reply yet: no loop beyond the first
      {online, 0x00, 0x10, {8, 64, 124}},
      {TConnectionStatusType::ctTryingToConnect, 0x00, 0x20, {8, 63, 123}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    SCOPED_TRACE(int(c.state));
    writeHistory({{45001, {{1, 0x01}, {8, 0x03}, {16, c.stored}}}, {45000, {}}});
    if (c.decoded >= 0)
      TPanelStatus::Instance().FromStream(reply(18, {{1, 0x01}, {8, 0x03}, {16, quint8(c.decoded)}}));
    host.session.status = c.state;
    open();
    EXPECT_EQ(ids(), c.ids);
    delete form.data();
  }
}

TEST_F(LoopStatusPage, TheEightByteLayoutShowsLoop2ByByte7Bit3AndMappingEnabledByIds10And11) {
  atVersion(17);
  TPanelStatus::Instance().FromStream(reply(17, {{8, 0x08}}));
  open();
  EXPECT_TRUE(panelShown(1));
  EXPECT_TRUE(panelShown(2));
  EXPECT_FALSE(panelShown(3));
  EXPECT_FALSE(mappingErrorsTabShown());
  EXPECT_FALSE(page().RowShown(1, Row::Mapping));
  EXPECT_TRUE(page().RowShown(1, Row::Communicating));

  // Mapping enabled on loop 1 (ID 10): its row, loop 1's indicators and the tab.
  receive(reply(17, {{8, 0x08}, {2, 0x40}}));
  EXPECT_NE(row(10), nullptr);
  EXPECT_TRUE(page().RowShown(1, Row::Mapping));
  EXPECT_TRUE(page().RowShown(1, Row::CheckingEOL));
  EXPECT_FALSE(page().RowShown(2, Row::Mapping));
  EXPECT_TRUE(mappingErrorsTabShown());
  EXPECT_TRUE(panelShown(2));

  // A change elsewhere keeps them.
  receive(reply(17, {{8, 0x08}, {2, 0x40}, {1, 0x01}}));
  EXPECT_TRUE(page().RowShown(1, Row::Mapping));
  EXPECT_TRUE(mappingErrorsTabShown());

  receive(reply(17, {{8, 0x08}, {1, 0x01}}));
  EXPECT_EQ(row(10), nullptr);
  EXPECT_FALSE(page().RowShown(1, Row::Mapping));
  EXPECT_FALSE(page().RowShown(1, Row::CheckingEOL));
  EXPECT_FALSE(mappingErrorsTabShown());

  // Loop 2 gone.
  receive(reply(17, {{1, 0x01}}));
  EXPECT_FALSE(panelShown(2));
}

TEST_F(LoopStatusPage, ChannelsThatDiscoverNeverShowMappingIndicators) {
  CurrentChannel = TChannel::Vexo_Tarn;
  atVersion(17);
  TPanelStatus::Instance().FromStream(reply(17, {{2, 0x40}, {1, 0x01}}));
  open();
  EXPECT_EQ(ids(), std::vector<int>{8});  // ID 10 left out
  EXPECT_FALSE(page().RowShown(1, Row::Mapping));
  EXPECT_FALSE(mappingErrorsTabShown());
  receive(reply(17, {{2, 0x60}, {1, 0x01}}));
  EXPECT_FALSE(page().RowShown(2, Row::Mapping));
  EXPECT_FALSE(mappingErrorsTabShown());
}

TEST_F(LoopStatusPage, LoopProgressFillsItsLoopEvenWhileHidden) {
  open();
  ASSERT_FALSE(panelShown(3));
  QByteArray progress(28, '\0');
  progress[0] = 3;
  const char counts[] = {5, 4, 3, 2, 10, 9, 8};  // actual devices, serial, mapping, EOL; expected
  for (int i = 0; i < 7; ++i) progress[5 + i] = counts[i];
  dispatcher.SetView(form.data());
  dispatcher.DispatchDiagnosticStream(DiagnosticKind::LoopProgress, progress);
  struct Case {
    Row row;
    const char* text;
    int value;
    int maximum;
  };
  const Case cases[] = {{Row::Communicating, "5/10", 5, 10},
                        {Row::DeviceInformation, "4/10", 4, 10},
                        {Row::Mapping, "3/9", 3, 9},
                        {Row::CheckingEOL, "2/8", 2, 8}};
  for (const Case& c : cases) {
    EXPECT_EQ(page().GaugeText(3, c.row)->text(), c.text);
    EXPECT_EQ(page().Gauge(3, c.row)->value(), c.value);
    EXPECT_EQ(page().Gauge(3, c.row)->maximum(), c.maximum);
  }
  EXPECT_EQ(page().GaugeText(1, Row::Communicating)->text(), "0/0");
  EXPECT_EQ(page().Gauge(1, Row::Communicating)->maximum(), 1);  // no busy bar
  EXPECT_NE(page().LastUpdateLP()->text(), " N/A");
  EXPECT_TRUE(form->Page("tbsLoopStatus")->Led("ledLoop3Progress")->Value());
}

TEST_F(LoopStatusPage, AConditionTheLookupLacksIsListedAsNotFound) {
  atVersion(17);
  removeLookupRow("LoopStatus_Lookup", "ID=\"8\"");
  TPanelStatus::Create().FromStream(reply(17, {{1, 0x01}}));
  open();
  ASSERT_EQ(ids(), std::vector<int>{8});
  EXPECT_EQ(row(8)->text(0), "Lookup not found");
  EXPECT_EQ(row(8)->text(2), "");
  EXPECT_EQ(RowImage(row(8)), -1);
}

// ---- The history window ----

class LoopStatusHistory : public LoopStatusPage {
 protected:
  // Opens the history from the page's button and runs `look` on it while it is shown.
  void onHistory(const std::function<void(TFormLoopStatus_History&)>& look) {
    bool looked = false;
    QTimer::singleShot(0, [&] {
      auto* history = dynamic_cast<TFormLoopStatus_History*>(QApplication::activeModalWidget());
      if (!history) history = form->findChild<TFormLoopStatus_History*>();
      ASSERT_NE(history, nullptr);
      look(*history);
      looked = true;
      history->close();
    });
    QTest::mouseClick(page().ShowHistoryButton(), Qt::LeftButton);
    EXPECT_TRUE(looked);
  }
  static QStringList column(QTreeWidget* list, int c) {
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i) texts << list->topLevelItem(i)->text(c);
    return texts;
  }
  static void clickHeader(QTreeWidget* list, int section) {
    QHeaderView* header = list->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
  }
};

TEST_F(LoopStatusHistory, OnlyTheBaselineGivesAnEmptyList) {
  open();
  onHistory([](TFormLoopStatus_History& history) {
    EXPECT_EQ(history.windowTitle(), "LoopStatus History for Panel1");
    EXPECT_EQ(history.List()->topLevelItemCount(), 0);
    EXPECT_EQ(history.List()->columnCount(), 5);
  });
}

TEST_F(LoopStatusHistory, StatusSortsActiveFirstThenRestoreFirstAndClearEmptiesTheList) {
  TPanelStatus& status = TPanelStatus::Instance();
  status.FromStream(reply(18, {{1, 0x01}}));
  status.FromStream(reply(18, {{1, 0x01}, {2, 0x80}}));
  status.FromStream(reply(18, {{2, 0x80}, {3, 0x01}}));  // ID 8 restored
  open();
  onHistory([](TFormLoopStatus_History& history) {
    QTreeWidget* list = history.List();
    ASSERT_EQ(list->topLevelItemCount(), 4);
    clickHeader(list, 4);
    EXPECT_EQ(column(list, 4), QStringList({"Active", "Active", "Active", "Restore"}));
    clickHeader(list, 4);
    EXPECT_EQ(column(list, 4).first(), "Restore");
    EXPECT_EQ(RowImage(list->topLevelItem(0)), 4);  // ID 8, "Fault"

    // Widening the window widens only the description.
    const int type = list->columnWidth(0);
    const int description = list->columnWidth(2);
    history.resize(history.width() + 200, history.height());
    QCoreApplication::processEvents();
    EXPECT_EQ(list->columnWidth(0), type);
    EXPECT_GT(list->columnWidth(2), description);

    QTest::mouseClick(history.ClearButton(), Qt::LeftButton);
    EXPECT_EQ(list->topLevelItemCount(), 0);
  });
  EXPECT_EQ(status.XMLLoopStatus().Count(), 2);
  // Reopened: one "Active" row per bit set in the newest status.
  onHistory([](TFormLoopStatus_History& history) {
    EXPECT_EQ(column(history.List(), 4), QStringList({"Active", "Active"}));
  });
}

TEST_F(LoopStatusHistory, AClearThatCannotBeSavedKeepsTheListAndSaysWhy) {
  TPanelStatus& status = TPanelStatus::Instance();
  status.FromStream(reply(18, {{1, 0x01}}));
  status.FromStream(reply(18, {{1, 0x01}, {2, 0x80}}));
  open();
  PromptRecorder messages;
  onHistory([&](TFormLoopStatus_History& history) {
    const int rows = history.List()->topLevelItemCount();
    ASSERT_GT(rows, 0);
    // A folder where the history file was: the cleared history cannot be written.
    ASSERT_TRUE(QFile::remove(dls()));
    ASSERT_TRUE(QDir().mkdir(dls()));
    QTest::mouseClick(history.ClearButton(), Qt::LeftButton);
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(history.List()->topLevelItemCount(), rows);
  });
}

}  // namespace
