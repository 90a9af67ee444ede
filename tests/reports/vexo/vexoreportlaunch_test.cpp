// The history, walk-test, device status and sensitivity reports asked of an addressable panel
// as its report commands do, through the report launcher: the dialogs answered as a user
// answers them, the preview saved as PDF.

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLocale>
#include <QRadioButton>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <deque>

#include "common/modalscript.h"
#include "common/recordingprompt.h"
#include "reports/filters/devicestatusfilter.h"
#include "reports/filters/historyfilter.h"
#include "reports/filters/sensitivityfilter.h"
#include "reports/frame/reportpreview.h"
#include "reports/launch/reportlauncher.h"
#include "vexoreportfixture.h"

namespace {

// A test builds a ModalScript before it calls a Show method of the panel; the script answers the
// dialogs as they open, and saveAs leaves the text of the PDF in `printed` for the checks that
// follow.
class LaunchedReports : public VexoReportTest {
 protected:
  // The default locale belongs to the whole process, so the destructor resets it. The expected
  // dates are written month first, as in US English.
  LaunchedReports() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    setVexoReportLauncher(&launcher);
  }
  // This body runs before the members are destroyed, so the launcher is taken out of use while it
  // still exists and no pointer to it stays behind.
  ~LaunchedReports() override {
    setVexoReportLauncher(nullptr);
    QLocale::setDefault(QLocale::c());
  }

  // The records are an alarm and a pre-alarm of Hall smoke and two Riser troubles, one on either
  // side of December 1, 2019, so that a filter by type and a filter by date drop different rows.
  // The walk-test file is written with the same records.
  QString writeHistory(const char* name) {
    return folder.write(
        name,
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<History>\n"
        "<Record Date=\"12/3/19\" Time=\"2:05:07 PM\" Message=\"Hall smoke\" Status=\"Active\" "
        "State=\"Alarm\" Loop=\"1\" Address=\"5\"/>\n"
        "<Record Date=\"12/3/19\" Time=\"2:06:00 PM\" Message=\"Hall smoke\" Status=\"Active\" "
        "State=\"Pre Alarm\" Loop=\"1\" Address=\"5\"/>\n"
        "<Record Date=\"11/2/19\" Time=\"9:00:00 AM\" Message=\"Riser\" Status=\"Active Open\" "
        "State=\"Trouble\" Loop=\"2\" Address=\"17\"/>\n"
        "<Record Date=\"12/5/19\" Time=\"9:00:00 AM\" Message=\"Riser\" Status=\"Active Short\" "
        "State=\"Trouble\" Loop=\"2\" Address=\"18\"/>\n"
        "</History>\n");
  }

  // Saves the preview as a PDF, prints its path, and closes it.
  ModalScript::Answer saveAs(const QString& name) {
    // The name is captured by value because the lambda runs after this method has returned. A
    // failed ASSERT in it leaves the lambda, not the test.
    return [this, name](QDialog* window) {
      auto* preview = dynamic_cast<ReportPreview*>(window);
      ASSERT_TRUE(preview) << window->metaObject()->className();
      const QString pdf = home.file(name);
      preview->saveAs(pdf);
      std::printf("report PDF: %s\n", qPrintable(pdf));
      QString text = RunPoppler(QStringLiteral("pdftotext"), {"-layout", pdf, "-"});
      // `printed` holds the last saved report alone, so a test with several reports must check one
      // before the next is saved.
      printed.clear();
      for (QString line : text.split('\n')) {
        // The layout mode of pdftotext pads columns with runs of blanks; made one, they let a test
        // compare a whole row as a single string.
        line = line.simplified();
        if (!line.isEmpty()) printed << line;
      }
      preview->reject();
    };
  }
  // Notes the state a dialog opened with, then answers it.
  template <class Dialog>
  ModalScript::Answer answer(std::function<void(Dialog*)> act, bool ok = true) {
    // `act` is copied, but what it captured by reference is not: the locals a test fills this way
    // must outlive the script, so they are declared before it.
    return [act, ok](QDialog* window) {
      auto* dialog = dynamic_cast<Dialog*>(window);
      ASSERT_TRUE(dialog) << window->objectName().toStdString();
      act(dialog);
      // The click ends the dialog, so `act` has to read and change the controls before it.
      QTest::mouseClick(ok ? dialog->OkButton() : dialog->CancelButton(), Qt::LeftButton);
    };
  }

  // Declared before the launcher, which takes its address, and therefore destroyed after it.
  QWidget mainWindow;
  ReportLauncher launcher{&mainWindow};
  PromptRecorder messages;
  QStringList printed;
};

// The index counts from 0, so 1 is the second button. An index past the end gives a null pointer,
// as QList::value returns a default value there.
QRadioButton* item(QGroupBox* group, int index) {
  return group->findChildren<QRadioButton*>().value(index);
}

// The pre-alarm row is the hard case: its state contains the word "Alarm" and must still be
// dropped.
TEST_F(LaunchedReports, AlarmEventsOfTheHistoryPrintTheAlarmRowsOnly) {
  const QString file = writeHistory("Panel1.HST");
  ModalScript script({answer<TFormHistoryFilter>([](TFormHistoryFilter* d) {
                        QTest::mouseClick(item(d->FilterType(), 1), Qt::LeftButton);
                      }),
                      saveAs("history-alarms.pdf")});
  panel.ShowHistoryReport(file);
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(script.unexpected(), 0);
  EXPECT_TRUE(printed.contains("Report Filter: All Alarm Events")) << printed.join("\n").toStdString();
  // The stored 2:05:07 PM prints on the 24-hour clock as 14:05:07, and address 5 prints with three
  // digits as 005.
  EXPECT_TRUE(printed.contains("12/3/19 14:05:07 Hall smoke Active Alarm 1 005"));
  EXPECT_TRUE(printed.filter("Pre Alarm").isEmpty());
  EXPECT_TRUE(printed.filter("Riser").isEmpty());
}

// Each condition has a row to drop: the 11/2/19 trouble is too early, the Hall smoke rows of
// 12/3/19 are late enough but no troubles. The trouble of 12/5/19 alone meets both.
TEST_F(LaunchedReports, TroubleEventsFromADayKeepRowsMeetingBoth) {
  const QString file = writeHistory("Panel1.HST");
  ModalScript script({answer<TFormHistoryFilter>([](TFormHistoryFilter* d) {
                        QTest::mouseClick(item(d->FilterType(), 2), Qt::LeftButton);
                        d->DateCB()->setChecked(true);
                        d->DateEdit()->setDate(QDate(2019, 12, 1));
                      }),
                      saveAs("history-troubles.pdf")});
  panel.ShowHistoryReport(file);
  EXPECT_TRUE(script.finished());
  EXPECT_TRUE(printed.contains("Report Filter: All Trouble Events from 12/1/19"))
      << printed.join("\n").toStdString();
  EXPECT_TRUE(printed.contains("12/5/19 09:00:00 Riser Active Short Trouble 2 018"));
  EXPECT_TRUE(printed.filter("Active Open").isEmpty());
  EXPECT_TRUE(printed.filter("Hall smoke").isEmpty());
}

TEST_F(LaunchedReports, TheWalkTestDialogKeepsItsChoicesTheHistoryDialogStartsAfresh) {
  const QString history = writeHistory("Panel1.HST");
  const QString walkTest = writeHistory("Panel1.WAT");
  THistoryFilterChoice seen;
  // The answers are used in the order the dialogs open: the first walk-test call takes the filter
  // and the preview, the second a cancelled filter, and the two history calls a cancelled filter
  // each. A cancelled filter is followed by no preview.
  ModalScript script(
      {answer<TFormWalkTestFilter>([](TFormWalkTestFilter* d) {
         EXPECT_FALSE(d->FilterType()->isVisible());
         EXPECT_EQ(d->DateEdit()->date(), QDate(2007, 4, 17));
         d->DateCB()->setChecked(true);
         // From December 4 on, the 12/5/19 record is the one left of the four.
         d->DateEdit()->setDate(QDate(2019, 12, 4));
       }),
       saveAs("walktest.pdf"),
       answer<TFormWalkTestFilter>([&](TFormWalkTestFilter* d) { seen = d->Choice(); }, false),
       answer<TFormHistoryFilter>([](TFormHistoryFilter* d) {
         // These settings are made and then cancelled; the next history dialog must open without
         // them.
         QTest::mouseClick(item(d->FilterType(), 2), Qt::LeftButton);
         d->DateCB()->setChecked(true);
       }, false),
       answer<TFormHistoryFilter>([&](TFormHistoryFilter* d) { seen = d->Choice(); }, false)});
  panel.ShowWalkTestReport(walkTest);
  EXPECT_TRUE(printed.contains("Walk Test Report"));
  // The walk test prints address 18 as it is, where the history report pads it to 018.
  EXPECT_TRUE(printed.contains("12/5/19 09:00:00 Riser Active Short Trouble 2 18"))
      << printed.join("\n").toStdString();
  EXPECT_EQ(printed.filter("12/3/19").size(), 0);
  panel.ShowWalkTestReport(walkTest);
  // `seen` now holds what the second walk-test dialog opened with. The last history dialog
  // overwrites it, so these checks must come before the history calls.
  EXPECT_TRUE(seen.FromDate);
  EXPECT_EQ(seen.Date, QDate(2019, 12, 4));
  panel.ShowHistoryReport(history);
  panel.ShowHistoryReport(history);
  EXPECT_EQ(seen.FilterType, 0);
  EXPECT_FALSE(seen.FromDate);
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(script.unexpected(), 0);
}

TEST_F(LaunchedReports, DeviceStatusWithNoBoxCheckedSaysSoAndTheDialogKeepsItsBoxes) {
  const QString file = folder.write(
      "Panel1.ADS",
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Status>\n"
      "<Record Loop=\"1\" Address=\"3\" Message=\"Pump room\" State=\"Alarm Verify\"/>\n"
      "<Record Loop=\"1\" Address=\"4\" Message=\"Lobby\" State=\"Pre Alarm\"/>\n"
      "</Status>\n");
  // Both start false, so the expectations below fail as well if a dialog never opens.
  bool allChecked = false, noneChecked = false;
  ModalScript script(
      {answer<TFormDeviceStatusFilter>([&](TFormDeviceStatusFilter* d) {
         allChecked = d->Choice().Boxes == std::array<bool, 8>{1, 1, 1, 1, 1, 1, 1, 1};
         // OK with no box checked gives the message and no preview, which is why the script goes
         // straight on to the next filter dialog.
         QTest::mouseClick(d->SelectNoneButton(), Qt::LeftButton);
       }),
       answer<TFormDeviceStatusFilter>([&](TFormDeviceStatusFilter* d) {
         noneChecked = d->Choice().Boxes == std::array<bool, 8>{};
         // The box at index 2 is the Alarm filter. It keeps the state "Alarm Verify" and drops
         // "Pre Alarm".
         d->CheckBox(2)->setChecked(true);
       }),
       saveAs("devicestatus.pdf")});
  panel.ShowDeviceStatusReport(file);
  EXPECT_TRUE(messages.shown.contains("None of the option is selected"));
  panel.ShowDeviceStatusReport(file);
  EXPECT_TRUE(allChecked);
  EXPECT_TRUE(noneChecked);
  EXPECT_TRUE(script.finished());
  EXPECT_TRUE(printed.contains("Report Filter: Alarm")) << printed.join("\n").toStdString();
  EXPECT_TRUE(printed.contains("1 3 Alarm Verify Pump room"));
  EXPECT_TRUE(printed.filter("Lobby").isEmpty());
}

// The two records stand on either side of the limit: 80 meets "at least 80", 79 is the nearest
// whole number that does not.
TEST_F(LaunchedReports, SensitivityEightyPercentDirtyKeepsEightyDropsSeventyNine) {
  const QString file = folder.write(
      "Panel1.SEN",
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Sensitivity>\n"
      "<Record Loop=\"1\" Address=\"1\" Dirty=\"80\" Sensitivity=\"Normal\" Message=\"Eighty\" "
      "COLifeTime=\"N/A\"/>\n"
      "<Record Loop=\"1\" Address=\"2\" Dirty=\"79\" Sensitivity=\"Normal\" Message=\"Seventy-nine\" "
      "COLifeTime=\"N/A\"/>\n"
      "</Sensitivity>\n");
  ModalScript script({answer<TFormSensitivityFilter>([](TFormSensitivityFilter* d) {
                        QTest::mouseClick(item(d->SensitivityFilter(), 2), Qt::LeftButton);
                      }),
                      saveAs("sensitivity.pdf")});
  panel.ShowDeviceSensitivityReport(file);
  EXPECT_TRUE(script.finished());
  EXPECT_TRUE(printed.contains("Report Filter: Devices >= 80% Dirty"))
      << printed.join("\n").toStdString();
  EXPECT_FALSE(printed.filter("Eighty").isEmpty());
  EXPECT_TRUE(printed.filter("Seventy-nine").isEmpty());
}

}  // namespace
