#pragma once

// What the tests of an addressable operation's end share: a Tarn1000 of two loops behind the panel
// simulator on the shown main window, and every operation the window starts with a panel, from
// the program's own list of report uploads, with the request that meets what a test makes happen.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <vector>

#include "comm/session/sessionfakes.h"
#include "comm/session/vexosessionmanager.h"
#include "foundation/settings/reginiobj.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propvexodialer.h"
#include "model/properties/vexo/propvexopanel.h"
#include "projectfixture.h"
#include "reports/filters/basefilter.h"
#include "sessionwindows.h"
#include "sim/modemsimulator.h"
#include "sim/vexosimulator.h"
#include "ui/commwindows/commstatusform.h"
#include "ui/diagnostics/frame/formdiagnostics.h"
#include "ui/diagnostics/pages/devicefaultspage.h"
#include "ui/diagnostics/pages/diagnosticspage.h"
#include "wire/linkfakes.h"
#include "wire/modem/modemline.h"
#include "wire/port/seriallinkport.h"
#include "wire/port/tcplinkport.h"
#include "wire/vexo/vexobasecommunication.h"
#include "wire/vexo/vexodialercommunication.h"
#include "wire/vexo/vexoserialcommunication.h"
#include "wire/vexo/vexotcpipcommunication.h"

// A lost or refused reply is asked again after this long.
inline constexpr int kReplyTimeOutMs = 1500;

// What the window does with a complete operation of each kind.
enum class Ends { Read, Write, Report, DifferenceRead, Diagnostics };

struct Operation {
  QString name;
  QString trigger;  // a button of the Communication tab or a menu item
  Ends ends;
  quint8 command;   // the operation's own request
  int nth;          // the one of those requests that meets the happening
};

// The requests the report uploads page through, by their menu item.
inline quint8 reportCommand(const QString& item) {
  if (item == "mnuReportPanelHistory") return VexoCmd::EventHistory;
  if (item == "mnuReportPanelWalkTest") return VexoCmd::WalkTestReport;
  if (item == "mnuReportDeviceSensitivity") return VexoCmd::DeviceSensitivityReport;
  if (item == "mnuReportPanelDeviceStatus") return VexoCmd::DeviceStatusReport;
  return 0;  // a report upload this table does not know yet: its rows fail
}

inline std::vector<Operation> operations() {
  // A write and a read are well under way at their third record.
  // The diagnostics refresh is well under way at its third request for message counters, after
  // every loop's mapping errors and before the devices.
  std::vector<Operation> list = {
      {"Read", "btnReadFromPanel", Ends::Read, VexoCmd::ConfigurationUpload, 3},
      {"Write", "btnWriteToPanel", Ends::Write, VexoCmd::ConfigurationDownload, 3},
      {"DifferenceRead", "mnuReportDifference", Ends::DifferenceRead, VexoCmd::ConfigurationUpload,
       3},
      {"DiagnosticsRefresh", "mnuStatusDiagnostic", Ends::Diagnostics,
       VexoCmd::MessageCountersReport, 3},
  };
  for (const QString& item : TFormZorvik::SessionReportItems())
    list.push_back({item.mid(3), item, Ends::Report, reportCommand(item), 1});
  return list;
}

inline const QString kPartial =
    "The write to the panel ended before it was complete: the panel holds a partial "
    "configuration. Write to the panel again.";
inline const QString kRetryFailed = "Retry Failed and Communications Were Aborted";

// A Tarn1000 of two loops behind the simulator, shown on the main window, connected as `type`
// says; every question answered Yes unless a test says otherwise.
class OperationRoad : public ::testing::Test {
 protected:
  OperationRoad() : shell(TChannel::Vexo_Tarn) {}

  void setUpRoad(TConnectionType type, bool diagnostics) {
    ASSERT_TRUE(simulator.panel.setModel("Tarn1000"));
    simulator.panel.setLoops(2);
    simulator.panel.setPassword("0000");
    const quint16 port = simulator.listenTcp();
    ASSERT_NE(port, 0);
    if (type == TConnectionType::ctComPort) {
      const QString line = simulator.openPty();
      ASSERT_FALSE(line.isEmpty());
      RegIniObj().SetSerialDevice(TSerialPortUse::VexoComPort, line);
    }
    if (type == TConnectionType::ctModem) {
      modem.guardTimeMs = 20;
      const QString line = modem.openPty();
      ASSERT_FALSE(line.isEmpty());
      modem.connectPanel(simulator);
      RegIniObj().SetSerialDevice(TSerialPortUse::VexoModem, line);
    }
    // The panel's loops hold two devices, neither of which the diagnostics know yet.
    if (diagnostics) {
      simulator.panel.foundDevices[{1, 4}] = actualDeviceReply(1, 5, TDeviceModel::Tarn_PHD, 1);
      simulator.panel.foundDevices[{2, 6}] = actualDeviceReply(2, 7, TDeviceModel::Tarn_PHD, 1);
    }
    shell.showPanel("TARN", TPanelType::Tarn1000, "Road");
    ASSERT_TRUE(panel());
    // What the last refresh found: a device the panel no longer has.
    if (diagnostics) {
      ASSERT_TRUE(form().DiagnosticPanel());
      ASSERT_TRUE(form().DiagnosticPanel()->AddDevice(1, 9, TDeviceModel::Tarn_PHD, true, 1));
      form().DiagnosticPanel()->SavePanel();
    }
    showCommunicationTab(form());
    configure(port, type);
    shortenLinks();
    shell.messages.answer = Prompt::Yes;
  }
  void TearDown() override { closeOpenSession(shell); }

  // Two loops, the simulator's address, and the panel's own address and level 2 password those
  // the program calls and logs on with, so that a write leaves them as they are.
  void configure(quint16 port, TConnectionType type) {
    panel()->PropPanel()->SetPropValue("Number_of_Loops", QStringLiteral("nl2"));
    CallSimulatorOverTcp(*panel(), port);
    TPropVexoPanel& own = *panel()->PropPanel();
    own.setIP1(127), own.setIP2(0), own.setIP3(0), own.setIP4(1);
    own.setLevel_2_Password("0000");
    own.setPassword("0000");
    panel()->PropCUDialer()->setPhone_Number("5550101");
    own.setConnection_Type(type);
  }

  // Links that wait for a lost reply, a dial and a guard time only as long as a test can.
  void shortenLinks(int timeOut = kReplyTimeOutMs) {
    manager()->SetLinkFactory(TConnectionType::ctTcpIp, [timeOut] {
      TVexoSessionManager::LinkParts parts;
      parts.port = std::make_unique<TcpLinkPort>();
      parts.link = std::make_unique<TVexoTcpIpCommunication>(parts.port.get());
      parts.link->SetReplyTimeOut(timeOut);
      return parts;
    });
    manager()->SetLinkFactory(TConnectionType::ctComPort, [timeOut] {
      TVexoSessionManager::LinkParts parts;
      parts.port = std::make_unique<SerialLinkPort>();
      parts.link = std::make_unique<TVexoSerialCommunication>(parts.port.get());
      parts.link->SetReplyTimeOut(timeOut);
      return parts;
    });
    manager()->SetLinkFactory(TConnectionType::ctModem, [timeOut] {
      TVexoSessionManager::LinkParts parts;
      parts.port = std::make_unique<SerialLinkPort>();
      auto link = std::make_unique<TVexoDialerCommunication>(parts.port.get());
      link->ConnectPauseMs = link->CallBackPauseBeforeMs = link->CallBackPauseAfterMs =
          link->ClosePortPauseMs = 0;
      ModemLine& line = *link->TapiDevice();
      line.RetryWaitMs = 100;
      line.GuardTimeMs = 20;
      line.CommandWaitMs = 5000;
      line.ConnectWaitMs = 5000;
      link->SetReplyTimeOut(timeOut);
      parts.link = std::move(link);
      return parts;
    });
  }

  TFormZorvik& form() { return shell.window(); }
  TVexoPanel* panel() { return dynamic_cast<TVexoPanel*>(form().Panel()); }
  TVexoSessionManager* manager() { return form().SessionManager(); }
  bool enabled(const QString& name) {
    if (QAction* item = form().Item(name)) return item->isEnabled();
    return form().findChild<QWidget*>(name)->isEnabled();
  }
  QString log() const { return GetCommStatusForm()->LogLines().join('|'); }
  // The completion line, " with Retries!" after it when a request was sent again.
  bool logged(const QString& line) const {
    const QStringList lines = GetCommStatusForm()->LogLines();
    return lines.contains(line) || lines.contains(line + " with Retries!");
  }
  QString said() const { return shell.messages.shown.join('|'); }
  QString projectText() const {
    QFile file(VexoFiles().ProjFileName("Road", ShellProject::kVersion));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
  }
  static QByteArray fileText(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  QByteArray panelFile() const {
    return fileText(VexoFiles().ProjectVersionPath("Road", ShellProject::kVersion) + "TARN.XML");
  }
  QByteArray diagnosticFile() const { return fileText(VexoFiles().DiagnosticPanelFileName("TARN")); }
  // The diagnostics window, open and taking commands: its pages and every Refresh button.
  static bool diagnosticsTakeCommands() {
    TFormDiagnostics* window = FormDiagnostics();
    if (!window || !window->PageControl()->isEnabled()) return false;
    for (QPushButton* button : window->RefreshButtons())
      if (!button->isEnabled()) return false;
    return true;
  }
  static QStringList deviceFaultRows(TFormDiagnostics& window) {
    QStringList rows;
    QTreeWidget* list = window.DeviceFaultsPage()->List();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      QStringList columns;
      for (int c = 0; c < list->columnCount(); ++c) columns << list->topLevelItem(i)->text(c);
      rows << columns.join(',');
    }
    return rows;
  }

  void cutLine(TConnectionType type) {
    switch (type) {
      case TConnectionType::ctTcpIp: simulator.dropTcpClient(); break;
      case TConnectionType::ctComPort: simulator.closePty(); break;
      case TConnectionType::ctModem: modem.unplug(); break;
    }
  }

  void start(const QString& trigger) {
    if (QAction* item = form().Item(trigger)) {
      ASSERT_TRUE(item->isEnabled()) << trigger.toStdString();
      item->trigger();
      return;
    }
    auto* button = form().findChild<QPushButton*>(trigger);
    ASSERT_TRUE(button && button->isEnabled()) << trigger.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
  }

  // Nothing speaks of an operation after it ended: no line in the Communication Status
  // window's log, no box, no time-out. A timer its session left running would, once its
  // time is up: the link's reply time-out is shortened to the fixture's (which restarts one
  // still running) and the test waits past it.
  void expectSilenceAfterTheEnd() {
    TVexoBaseCommunication* link = CurrentVexoLink();
    ASSERT_TRUE(link);
    // A session closing as the operation ends closes its line once the panel answers.
    ASSERT_TRUE(waitUntil([&] { return !link->Connected(); }, 30000)) << log().toStdString();
    const QString logBefore = log();
    const QString saidBefore = said();
    link->SetReplyTimeOut(kReplyTimeOutMs);
    const bool spoke = waitUntil([&] { return log() != logBefore || said() != saidBefore; },
                                 kReplyTimeOutMs + kReplyTimeOutMs / 2);
    EXPECT_FALSE(spoke) << "after the end: " << log().mid(logBefore.size()).toStdString()
                        << " / " << said().mid(saidBefore.size()).toStdString();
    EXPECT_EQ(link->RunningTimers(), 0);
    EXPECT_FALSE(manager()->PanelStatusTimer().isActive());
  }

  // A report's filter is taken as it is offered.
  void takeFiltersAsOffered() {
    QObject::connect(&filters_, &QTimer::timeout, [] {
      if (auto* filter = dynamic_cast<TFormBaseFilter*>(QApplication::activeModalWidget()))
        filter->accept();
    });
    filters_.start(20);
  }

  VexoSimulator simulator;
  ModemSimulator modem;
  ShellProject shell;

 private:
  QTimer filters_;
};
