// The conventional front pages lit from a status read on the real main window: window message
// WM_CONV_STATUS lights the page of the panel shown from the status model's parts.
#include <QApplication>
#include <QLabel>
#include <QTest>

#include "diagnostics/common/diagnosticsmainwindow.h"
#include "diagnostics/loopstatus/panelstatus.h"
#include "foundation/common/tcolor.h"
#include "model/panels/conventional/status.h"
#include "model/properties/conv/propstatus.h"
#include "projectfixture.h"
#include "ui/shell/messagetable.h"
#include "ui/widgets/aled.h"

namespace {

struct StatusPage {
  explicit StatusPage(TPanelType type) : shell(TChannel::Harnel) {
    shell.newProject("Status");
    shell.addPanel("PANEL", type);
    shell.tree().setCurrentItem(shell.node("PANEL"));
    page = enumToStr(type);
    // A status document of the panel, every condition "No", as a status read leaves it.
    EXPECT_TRUE(shell.window().Panel()->NewStatus(
        VexoFiles().PropProject()->Folder() + QStringLiteral("PANEL.STA")));
  }
  TStatus& status() { return *shell.window().Status(); }
  void set(TPropBase* part, const char* name, const char* value) {
    part->SetPropValue(QLatin1String(name), QLatin1String(value));
  }
  // The status message handled as the message loop hands it on.
  void statusRead() {
    shell.window().MessageTable()->Post(WM_CONV_STATUS);
    QCoreApplication::processEvents();
  }
  // The colour an LED shows: its own while lit, silver while not.
  QColor shown(const QString& led) {
    auto* light = dynamic_cast<TALed*>(shell.window().findChild<QWidget*>("LED" + page + led));
    EXPECT_TRUE(light) << led.toStdString();
    if (!light) return {};
    return light->Value() ? light->TrueColor() : light->FalseColor();
  }
  ShellProject shell;
  QString page;
};

const QColor kRed = QColor::fromRgb(TColorToRgb(clRed));
const QColor kYellow = QColor::fromRgb(TColorToRgb(clYellow));
const QColor kLime = QColor::fromRgb(TColorToRgb(clLime));
const QColor kSilver = QColor::fromRgb(TColorToRgb(clSilver));

TEST(ConvStatus, AStatusReadLightsThePageShown) {
  StatusPage brell(TPanelType::Brell302);
  brell.statusRead();
  EXPECT_EQ(brell.shown("Power"), kLime);
  EXPECT_EQ(brell.shown("Trouble"), kSilver);

  // AC lost: power out, trouble on.
  brell.set(brell.status().System(), "AC_Failure", "YES");
  brell.statusRead();
  EXPECT_EQ(brell.shown("Power"), kSilver);
  EXPECT_EQ(brell.shown("Trouble"), kYellow);

  // A zone in alarm and in trouble lights only its alarm lamp.
  brell.set(brell.status().System(), "AC_Failure", "No");
  brell.set(brell.status().GetStatusIDC(2), "Alarm", "Yes");
  brell.set(brell.status().GetStatusIDC(2), "Trouble", "Yes");
  brell.set(brell.status().GetStatusIDC(3), "Disabled", "Yes");
  brell.statusRead();
  EXPECT_EQ(brell.shown("Alarm"), kRed);
  EXPECT_EQ(brell.shown("IDC2Alarm"), kRed);
  EXPECT_EQ(brell.shown("IDC2Trouble"), kSilver);
  EXPECT_EQ(brell.shown("IDC3Trouble"), kYellow);
  EXPECT_EQ(brell.shown("Disable"), kYellow);
  auto* disable = brell.shell.window().findChild<QLabel*>("btnBrell302IDC3Disable");
  EXPECT_EQ(disable->palette().color(QPalette::WindowText), QColor(Qt::red));

  // Cleared, the lamps go out; an unknown text lights nothing.
  brell.set(brell.status().GetStatusIDC(2), "Alarm", "maybe");
  brell.set(brell.status().GetStatusIDC(2), "Trouble", "");
  brell.set(brell.status().GetStatusIDC(3), "Disabled", "No");
  brell.set(brell.status().System(), "AC_Failure", "");
  brell.statusRead();
  for (const char* led : {"Alarm", "Trouble", "Disable", "Power", "IDC2Alarm", "IDC3Trouble"})
    EXPECT_EQ(brell.shown(led), kSilver) << led;
  EXPECT_NE(disable->palette().color(QPalette::WindowText), QColor(Qt::red));
}

TEST(ConvStatus, TheServiceDetectorLightsOnlyOnTheKorrPages) {
  {
    StatusPage brell(TPanelType::Brell502);
    brell.set(brell.status().GetStatusIDC(1), "Service_Detector", "YES");
    brell.statusRead();
    EXPECT_EQ(brell.shown("IDC1Supervisory"), kSilver);
    EXPECT_FALSE(brell.shell.window().findChild<QWidget*>("LEDBrell502ServiceDetector"));
  }
  StatusPage korr(TPanelType::Korr502);
  korr.set(korr.status().GetStatusIDC(4), "Service_Detector", "YES");
  korr.set(korr.status().GetStatusIDC(5), "WaterFlow", "YES");
  korr.statusRead();
  EXPECT_EQ(korr.shown("ServiceDetector"), kYellow);
  EXPECT_EQ(korr.shown("IDC4Supervisory"), kYellow);
  EXPECT_EQ(korr.shown("WaterFlow"), kRed);
  EXPECT_EQ(korr.shown("IDC5Alarm"), kRed);
  // The water flow over, its LED goes out with the next read.
  korr.set(korr.status().GetStatusIDC(5), "WaterFlow", "No");
  korr.statusRead();
  EXPECT_EQ(korr.shown("WaterFlow"), kSilver);
}

TEST(ConvStatus, OnAnAddressablePanelTheMessageLightsItsPageFromTheLedWord) {
  ShellProject shell(TChannel::Vexo_Mavro);
  shell.newProject("Status");
  shell.addPanel("P", TPanelType::Pelm500);
  shell.tree().setCurrentItem(shell.node("P"));
  // Trouble and fire alarm in the LED word of the panel's loop status.
  QByteArray reply(65, '\0');
  const int at = CurrentPanelHasFourLoops() ? 60 : 47;
  reply[at] = char(0x80);
  reply[at + 1] = char(0x80);
  TPanelStatus::Instance().FromStream(reply);
  shell.window().MessageTable()->Post(WM_CONV_STATUS);
  QCoreApplication::processEvents();
  auto* fire = dynamic_cast<TALed*>(shell.window().findChild<QWidget*>("LEDMavroFireAlarm"));
  ASSERT_TRUE(fire);
  EXPECT_TRUE(fire->Value());
  EXPECT_EQ(fire->TrueColor(), kRed);
}

}  // namespace
