// The serial port choice through the real main window: Communication > Setting lists the
// ports present (pseudo-terminals named like a USB serial adapter and a USB modem, with their
// descriptions and serial numbers, beside the system's own such as /dev/ttyS0); the adapter
// picked there is the user's own setting and the next conventional operation reaches the
// panel simulator through it. The addressable panel's Communication tab offers the same
// choice for its cable and its modem.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QPushButton>
#include <QTabWidget>
#include <QLabel>
#include <QLineEdit>
#include <QSerialPortInfo>
#include <QTemporaryDir>

#include "comm/conventional/communication.h"
#include "comm/convfakes.h"
#include "comm/session/vexosessionmanager.h"
#include "model/panels/conventional/korrpanel.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propvexopanel.h"
#include "foundation/settings/reginiobj.h"
#include "model/properties/conv/propcomport.h"
#include "projectfixture.h"
#include "reports/frame/reportpreview.h"
#include "sessionwindows.h"
#include "sim/convsimulator.h"
#include "sim/socatpty.h"
#include "sim/vexosimulator.h"
#include "ui/shell/comportform.h"
#include "ui/shell/serialportchooser.h"
#include "wire/linkfakes.h"
#include "wire/port/serialports.h"
#include "wire/vexo/vexobasecommunication.h"

namespace {

// The rows of a chooser's list: device, description, serial number.
QList<QStringList> rowsOf(const QComboBox& chooser) {
  QList<QStringList> rows;
  for (int row = 0; row < chooser.count(); ++row) {
    QStringList texts;
    for (int column = 0; column < TSerialPortChooser::ColumnCount; ++column)
      texts << chooser.model()->index(row, column).data().toString();
    rows << texts;
  }
  return rows;
}

class SerialPortChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString panelLine = simulator.openPty();
    ASSERT_FALSE(panelLine.isEmpty());
    adapter = std::make_unique<SocatPty>(folder.filePath("ttyUSB0"),
                                         "OPEN:" + panelLine + ",rawer,echo=0");
    modem = std::make_unique<SocatPty>(folder.filePath("ttyACM0"), "PTY,rawer,echo=0");
    ASSERT_TRUE(adapter->started());
    ASSERT_TRUE(modem->started());
    SetExtraSerialPorts({{adapter->link(), "FT232R USB UART", "A600XK2B"},
                         {modem->link(), "Pelm USB Modem", "0042"}});
  }
  void TearDown() override { SetExtraSerialPorts({}); }

  void pick(const char* name) {
    QAction* item = shell.window().Item(QLatin1String(name));
    ASSERT_TRUE(item && item->isEnabled()) << name;
    item->trigger();
  }

  QTemporaryDir folder;
  ConvSimulator simulator;
  std::unique_ptr<SocatPty> adapter;
  std::unique_ptr<SocatPty> modem;
  ShellProject shell{TChannel::Vexo_Mavro};
};

TEST_F(SerialPortChoice, TheAdapterPickedInTheSettingReachesTheConventionalPanel) {
  shell.newProject("Road");
  shell.addPanel("KORR", TPanelType::Korr502);
  simulator.panel.modelCode = 6;
  simulator.panel.setPasscode("2468");
  shell.window().Communication()->SetUpPauseMs = 0;

  QList<QStringList> listed;
  QString placeholder;
  ModalScript settings({[&](QDialog* dialog) {
    auto* form = dynamic_cast<TFormComport*>(dialog);
    if (!form) return dialog->reject();
    listed = rowsOf(*form->cbDevice);
    placeholder = form->cbDevice->lineEdit()->placeholderText();
    if (!form->cbUseComPort->isChecked()) form->cbUseComPort->click();
    form->rbPorts[0]->click();
    form->cbDevice->setCurrentIndex(form->cbDevice->findText(adapter->link()));
    form->btnOK->click();
  }});
  pick("mnuComPort");
  ASSERT_TRUE(settings.finished());
  EXPECT_TRUE(listed.contains(QStringList{adapter->link(), "FT232R USB UART", "A600XK2B"}));
  EXPECT_TRUE(listed.contains(QStringList{modem->link(), "Pelm USB Modem", "0042"}));
  // The system's ports are there too, a built-in one without description.
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
    EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [&](const QStringList& row) {
      return row.first() == info.systemLocation();
    })) << info.systemLocation().toStdString();
  // Without a device picked the line opens the COM number's port, which the field names.
  EXPECT_EQ(placeholder, "COM 1 (/dev/ttyS0)");
  EXPECT_EQ(RegIniObj().SerialDevice(TSerialPortUse::Conventional), adapter->link());
  EXPECT_EQ(shell.window().PropComPort()->ComPort(), TComPort::COM1);

  // The next operation goes out through the adapter and the panel answers.
  shell.root()->setExpanded(true);
  shell.tree().setCurrentItem(shell.node("KORR"));
  drainEvents();
  auto* korr = dynamic_cast<TKorrPanel*>(shell.window().Panel());
  ASSERT_TRUE(korr);
  korr->PropPanel()->SetPropValue("Old_Passcode", "2468");
  int previews = 0;
  ModalScript report({[&](QDialog* dialog) {
    previews += dynamic_cast<ReportPreview*>(dialog) != nullptr;
    dialog->reject();
  }});
  pick("mnuReadPanelStatus");
  ASSERT_TRUE(waitUntil([&] { return previews == 1; }, 30000))
      << shell.messages.shown.join('|').toStdString();
  EXPECT_FALSE(simulator.requests().empty());
  EXPECT_EQ(shell.window().Communication()->Port()->settings().device, adapter->link());
}

}  // namespace

namespace {

using enum TConnectionStatusType;

// A project of one Pelm500 panel on the main window, its Communication tab in front.
class VexoSerialDevice : public VexoPanelWindow {
 protected:
  VexoSerialDevice() : VexoPanelWindow("Comm", {"PANEL1"}, false) {}

  template <typename T>
  T* child(const char* name) {
    return form().findChild<T*>(QLatin1String(name));
  }
  void method(int item) {
    auto* button =
        child<QAbstractButton>(qPrintable(QStringLiteral("rgVexoConnectionMethodItem%1").arg(item)));
    ASSERT_TRUE(button);
    // On the item's own circle and caption, not the empty space right of them.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    drainEvents();
  }
};

TEST_F(VexoSerialDevice, EachSerialMethodOffersItsOwnDeviceAndTheLinkOpensTheOneTyped) {
  const QString line = simulator.openPty();
  ASSERT_FALSE(line.isEmpty());
  auto* row = child<QWidget>("pnlVexoSerialDevice");
  auto* label = child<QLabel>("lblVexoSerialDevice");
  auto* chooser = child<TSerialPortChooser>("cbVexoSerialDevice");
  ASSERT_TRUE(row && label && chooser);

  method(2);  // TCP/IP: no serial port to choose
  EXPECT_TRUE(row->isHidden());
  method(1);  // COM Port
  ASSERT_FALSE(row->isHidden());
  EXPECT_EQ(label->text(), "Serial port");
  EXPECT_EQ(chooser->lineEdit()->placeholderText(), "COM 1 (/dev/ttyS0)");
  // A path typed in is the user's choice for the panel's cable, not for its modem.
  chooser->lineEdit()->clear();
  QTest::keyClicks(chooser->lineEdit(), line);
  QTest::keyClick(chooser->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(RegIniObj().SerialDevice(TSerialPortUse::VexoComPort), line);
  EXPECT_EQ(RegIniObj().SerialDevice(TSerialPortUse::VexoModem), "");

  QTest::mouseClick(child<QPushButton>("btnConnect"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return manager()->SMConnectionStatus() == ctConnected; }, 20000));
  EXPECT_EQ(CurrentVexoLink()->Port()->settings().device, line);
  EXPECT_FALSE(row->isEnabled()) << "no other device while the session is open";
  EXPECT_FALSE(simulator.requests().empty());
  form().Connect_Disconnect();
  ASSERT_TRUE(waitUntil([&] { return manager()->SMConnectionStatus() == ctDisconnected; }));
  drainEvents();
  EXPECT_TRUE(row->isEnabled());

  method(0);  // Modem: its own device, none picked, so its COM number's port
  EXPECT_FALSE(row->isHidden());
  EXPECT_EQ(label->text(), "Modem port");
  EXPECT_EQ(chooser->Device(), "");
  EXPECT_EQ(chooser->lineEdit()->placeholderText(), "COM 2 (/dev/ttyS1)");
  method(1);
  EXPECT_EQ(chooser->Device(), line);
}

}  // namespace
