// The maintenance commands of an addressable panel on the real main window: the dialer-events
// export from the tree's pop-up with its dialog's rules, the firmware window, and the
// migration of a panel to the four-loop model of its family, connected to the panel simulator
// or not, refused or failing.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>
#include <cstring>

#include "comm/session/vexosessionmanager.h"
#include "filetree.h"
#include "foundation/files/savefile.h"
#include "foundation/settings/reginiobj.h"
#include "model/panels/export/dmexport.h"
#include "model/panels/vexo/vexomodels.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/proptcpip.h"
#include "model/properties/vexo/propvexopanel.h"
#include "projectfixture.h"
#include "sim/vexosimulator.h"
#include "ui/commwindows/commstatusform.h"
#include "ui/commwindows/formtftpserver.h"
#include "ui/shell/csvexportform.h"
#include "ui/shell/projecttree.h"
#include "wire/linkfakes.h"

namespace {

// A panel document without the time of its last save.
QString unstamped(const QByteArray& document) {
  return QString::fromLatin1(document).remove(
      QRegularExpression(QStringLiteral(" LastModified=\"[^\"]*\"")));
}

// A project "P1" with one addressable panel of the type, selected and open.
struct OpenPanel {
  OpenPanel(TChannel channel, TPanelType type, const QString& name = QStringLiteral("A"))
      : shell(channel), panelName(name) {
    shell.show();
    shell.newProject("P1");
    shell.addPanel(name, type);
    node = shell.node(name);
    shell.tree().setCurrentItem(node);
  }
  TFormZorvik& form() { return shell.window(); }
  TVexoPanel* panel() { return dynamic_cast<TVexoPanel*>(form().Panel()); }
  QString panelFile() const {
    return VexoFiles().ProjectVersionPath("P1", ShellProject::kVersion) + panelName + ".XML";
  }
  QString projectType() {
    return shell.project().GetPanelInfo(0, 0, 0, QStringLiteral("PanelType"));
  }
  // Points the panel shown at the simulator, with a password both know, and presses Connect
  // on the Communication tab; returns the button.
  QPushButton* pressConnect(VexoSimulator& simulator, quint16 port) {
    CallSimulatorOverTcp(*panel(), port);
    panel()->PropPanel()->setPassword("1234");
    simulator.panel.password = QByteArray::fromHex("21430000");
    auto* page = form().findChild<QTabWidget*>("pcVexo");
    page->setCurrentWidget(page->findChild<QWidget*>("tsVexoCommunication"));
    auto* button = form().findChild<QPushButton*>("btnConnect");
    QTest::mouseClick(button, Qt::LeftButton);
    return button;
  }
  bool sessionIs(TConnectionStatusType state) {
    return waitUntil([&] { return form().SessionManager()->SMConnectionStatus() == state; },
                     20000);
  }

  ShellProject shell;
  QString panelName;
  QTreeWidgetItem* node = nullptr;
};

// ---- The dialer-events export ----

TEST(DialerEventsCommand, ThePopUpItemOpensTheDialogAndExportsTheChosenAccounts) {
  OpenPanel open(TChannel::Vexo_Mavro, TPanelType::Pelm500);
  TFormZorvik& form = open.form();
  ASSERT_TRUE(open.panel());
  form.ShowTreePopup(open.node);
  EXPECT_TRUE(form.Item("mnuExportSysEvents")->isVisible());
  EXPECT_TRUE(form.Item("mnuExportSysEvents")->isEnabled());
  form.findChild<QMenu*>("PopupMenuAdd")->close();
  // A device not saved yet reaches the file the export reads.
  TPropDevice* device = open.panel()->AddDevice(1, 5, TDeviceModel::Drosk_PS, true, 1);
  ASSERT_TRUE(device);
  device->setMessage_Line_1("LOBBY, EAST");

  QString screenshot;
  ModalScript script({[&](QDialog* window) {
    auto* dialog = dynamic_cast<TFormCSVExport*>(window);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), "Export Dialer Events (CSV file)");
    EXPECT_EQ(dialog->lblExportFileName->text(), "P1_A.CSV");
    EXPECT_EQ(dialog->edFilePath->text(), VexoFiles().AppPath());
    EXPECT_TRUE(dialog->edIPaccounts->text().isEmpty());
    QTest::keyClicks(dialog->edIPaccounts, "1,3");
    EXPECT_EQ(dialog->edIPaccounts->text(), "1,3");
    EXPECT_TRUE(dialog->tbtn[0]->isChecked());
    EXPECT_TRUE(dialog->tbtn[2]->isChecked());
    EXPECT_EQ(dialog->lblExportFileName->text(), "P1_A_13.CSV");
    screenshot = QDir::temp().filePath("quenby-dialer-events-export.png");
    EXPECT_TRUE(dialog->grab().save(screenshot));
    QTest::mouseClick(dialog->BitBtnExport, Qt::LeftButton);
  }});
  form.Item("mnuExportSysEvents")->trigger();
  std::printf("dialer events dialog: %s\n", qPrintable(screenshot));

  EXPECT_TRUE(script.finished());
  EXPECT_EQ(script.unexpected(), 0);
  EXPECT_EQ(open.shell.messages.shown, QStringList{"P1_A_13.CSV Dialer events exported!"});
  const QByteArray written = readFile(VexoFiles().AppPath() + "P1_A_13.CSV");
  EXPECT_TRUE(written.startsWith("Contact ID Event Code,Label,Description,")) << written.left(80).data();
  EXPECT_TRUE(written.contains(",\"Detector 005 LOBBY, EAST  Active\", ,Alarm,01,Group,005, ,en-US\r\n"))
      << written.data();
}

// The accounts edit: digits 1 to 8 press their buttons, a digit twice, letters and a leading
// comma are refused; the edit and the file name follow the buttons, in button order.
TEST(DialerEventsCommand, TheAccountsEditKeepsToItsKeys) {
  ShellProject shell(TChannel::Vexo_Mavro);
  TdmExport exporter;
  const struct {
    const char* typed;
    const char* edit;
    const char* file;
  } cases[] = {
      {"1,3", "1,3", "X_13.CSV"},
      {"31", "1,3", "X_13.CSV"},
      {"a1b", "1", "X_1.CSV"},
      {"33,3", "3", "X_3.CSV"},
      {",", "", "X_.CSV"},
      {"9082", "2,8", "X_28.CSV"},
      {"28", "2,8", "X_28.CSV"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    TFormCSVExport dialog(exporter);
    dialog.SetExpCSVFileName("X");
    dialog.show();
    QTest::keyClicks(dialog.edIPaccounts, c.typed);
    EXPECT_EQ(dialog.edIPaccounts->text(), c.edit);
    EXPECT_EQ(dialog.lblExportFileName->text(), c.file);
  }

  // Deleting a digit releases its button; the buttons write the edit.
  TFormCSVExport dialog(exporter);
  dialog.SetExpCSVFileName("X");
  dialog.show();
  QTest::keyClicks(dialog.edIPaccounts, "2,5,7");
  QTest::keyClick(dialog.edIPaccounts, Qt::Key_Backspace);
  EXPECT_EQ(dialog.edIPaccounts->text(), "2,5");
  EXPECT_FALSE(dialog.tbtn[6]->isChecked());
  QTest::keyClick(dialog.edIPaccounts, Qt::Key_Home);
  QTest::keyClick(dialog.edIPaccounts, Qt::Key_Delete);
  EXPECT_EQ(dialog.edIPaccounts->text(), "5");
  EXPECT_EQ(dialog.lblExportFileName->text(), "X_5.CSV");
  QTest::mouseClick(dialog.tbtn[0], Qt::LeftButton);
  EXPECT_EQ(dialog.edIPaccounts->text(), "1,5");
  EXPECT_EQ(dialog.lblExportFileName->text(), "X_15.CSV");
}

// The "..." button's save dialog chooses the folder and the file name the export writes.
TEST(DialerEventsCommand, TheSaveDialogChoosesFolderAndName) {
  ShellProject shell(TChannel::Vexo_Mavro);
  TdmExport exporter;
  TFormCSVExport dialog(exporter);
  dialog.SetExpCSVFileName("P1_A");
  dialog.show();
  const QString folder = shell.home.file("exports");
  ASSERT_TRUE(QDir().mkpath(folder));
  QString title, proposed;
  ModalScript script({[&](QDialog* window) {
    auto* files = qobject_cast<QFileDialog*>(window);
    ASSERT_TRUE(files);
    title = files->windowTitle();
    proposed = QFileInfo(files->selectedFiles().value(0)).fileName();
    files->setDirectory(folder);
    files->selectFile(folder + "/chosen.CSV");
    window->accept();
  }});
  QTest::mouseClick(dialog.SelectFileBtn, Qt::LeftButton);
  EXPECT_EQ(script.unexpected(), 0);
  EXPECT_EQ(title, "Select Path and Filename for Dialer Events Export");
  EXPECT_EQ(proposed, "P1_A.CSV");
  EXPECT_EQ(dialog.edFilePath->text(), folder + "/");
  EXPECT_EQ(dialog.lblExportFileName->text(), "chosen.CSV");
}

// Every refusal of Export says why and leaves the dialog open; nothing is written.
TEST(DialerEventsCommand, ExportRefusesWhatItCannotWrite) {
  OpenPanel open(TChannel::Vexo_Mavro, TPanelType::Pelm500);
  ASSERT_TRUE(open.panel());
  open.panel()->SavePanel();
  PromptRecorder& messages = open.shell.messages;
  TdmExport exporter;
  exporter.SetVexoPanel(open.panel());
  exporter.SetPanelFileName(open.panelFile());
  const QString home = VexoFiles().AppPath();

  TFormCSVExport dialog(exporter);
  dialog.SetExpCSVFileName("P1_A");
  dialog.show();
  const auto exportWith = [&](const QString& accounts, const QString& folder,
                              Prompt::Button answer) {
    messages.shown.clear();
    messages.answer = answer;
    dialog.edIPaccounts->setText(accounts);
    dialog.edFilePath->setText(folder);
    QTest::mouseClick(dialog.BitBtnExport, Qt::LeftButton);
    return messages.shown;
  };

  EXPECT_EQ(exportWith("", home, Prompt::Yes), QStringList{"Select Glimmaro IP account!"});
  EXPECT_EQ(exportWith("1", "  ", Prompt::Yes), QStringList{"Please enter valid file path."});
  EXPECT_EQ(exportWith("1", home + "new/", Prompt::No),
            QStringList{"Directory does not exists!  Create directory?"});
  EXPECT_FALSE(QFileInfo::exists(home + "new"));

  // A file of that name already there: kept when the user says No.
  ASSERT_TRUE(SaveStringToFile(home + "P1_A.CSV", "mine"));
  EXPECT_EQ(exportWith("1", home, Prompt::No),
            QStringList{"Overwrite existing export file P1_A.CSV?"});
  EXPECT_EQ(readFile(home + "P1_A.CSV"), "mine");

  // A target that cannot be opened for writing.
  QFile::remove(home + "P1_A.CSV");
  ASSERT_TRUE(QDir().mkpath(home + "P1_A.CSV"));
  EXPECT_EQ(exportWith("1", home, Prompt::Yes),
            QStringList({"Overwrite existing export file P1_A.CSV?",
                         home + "P1_A.CSV file is already in use.\r\nPlease close and try "
                                "again."}));
  EXPECT_TRUE(QFileInfo(home + "P1_A.CSV").isDir());
  EXPECT_TRUE(dialog.isVisible());

  // A folder that does not exist yet is made on Yes, and the export closes the dialog.
  EXPECT_EQ(exportWith("1", home + "new/deeper", Prompt::Yes),
            QStringList({"Directory does not exists!  Create directory?",
                         "P1_A.CSV Dialer events exported!"}));
  EXPECT_TRUE(readFile(home + "new/deeper/P1_A.CSV").startsWith("Contact ID Event Code"));
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// ---- Firmware ----

TEST(FirmwareCommand, TransferFirmwareOpensTheFirmwareWindowModally) {
  OpenPanel open(TChannel::Vexo_Mavro, TPanelType::Pelm500);
  RegIniObj().SetFirmware(true);
  RegIniObj().SetTftpPort(0);  // any free port: 69 needs privileges
  TFormZorvik& form = open.form();
  QAction* item = form.Item("mnuTransferFirmware");
  ASSERT_TRUE(item);
  emit form.findChild<QMenu*>("mnuVexoCommunication")->aboutToShow();
  EXPECT_TRUE(item->isVisible());
  ASSERT_TRUE(item->isEnabled());

  QString title;
  bool modal = false, listening = false;
  QTimer::singleShot(0, [&] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* firmware = dynamic_cast<TFormTFTPServer*>(window);
      if (!firmware || !firmware->isVisible()) continue;
      title = firmware->windowTitle();
      modal = firmware->isModal();
      listening = firmware->IdTrivialFTPServer1.Active();
      firmware->close();
    }
  });
  item->trigger();
  EXPECT_EQ(title, "TFTP Firmware Transfer");
  EXPECT_TRUE(modal);
  EXPECT_TRUE(listening);
  // The window ended with its close.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (QWidget* window : QApplication::topLevelWidgets())
    EXPECT_FALSE(dynamic_cast<TFormTFTPServer*>(window));
}

// ---- Migration ----

// A Tarn254 connected to the simulator: the migration closes the session, moves the modules
// 200 addresses up, hides the releasing report and opens the panel again as a Tarn1000.
TEST(PanelMigrationCommand, AConnectedTarn254BecomesATarn1000) {
  VexoSimulator simulator;
  simulator.panel.modelCode = 'e';
  simulator.panel.brand = 3;
  OpenPanel open(TChannel::Vexo_Tarn, TPanelType::Tarn254, "T");
  TFormZorvik& form = open.form();
  TVexoPanel* panel = open.panel();
  ASSERT_TRUE(panel);
  ASSERT_TRUE(panel->AddDevice(1, 5, TDeviceModel::Tarn_PHD, true, 1));
  ASSERT_TRUE(panel->AddDevice(1, 10, TDeviceModel::Tarn_IDC_1B, true, 1));
  EXPECT_TRUE(form.Item("PopUpChangePanelToBrell1000")->isVisible());

  const quint16 port = simulator.listenTcp();
  ASSERT_NE(port, 0);
  open.pressConnect(simulator, port);
  ASSERT_TRUE(open.sessionIs(TConnectionStatusType::ctConnected))
      << GetCommStatusForm()->LogLines().join('|').toStdString()
      << open.shell.messages.shown.join('|').toStdString();

  form.Item("PopUpChangePanelToBrell1000")->trigger();
  ASSERT_TRUE(open.sessionIs(TConnectionStatusType::ctDisconnected));
  EXPECT_EQ(open.projectType(), "Tarn1000");
  EXPECT_TRUE(readFile(open.panelFile()).contains("Model=\"Tarn1000\""));
  TVexoPanel* migrated = open.panel();
  ASSERT_TRUE(migrated);
  EXPECT_EQ(migrated->Panel_Type(), TPanelType::Tarn1000);
  EXPECT_TRUE(migrated->FindDevice(1, 5));
  EXPECT_TRUE(migrated->FindDevice(1, 210));
  EXPECT_FALSE(migrated->FindDevice(1, 10));
  EXPECT_FALSE(form.Item("mnuReportREL")->isVisible());
  EXPECT_EQ(NodeImage(open.node), PanelImageIndex(TPanelType::Tarn1000));
  EXPECT_EQ(open.shell.tree().currentItem(), open.node);
  EXPECT_EQ(open.shell.messages.shown.size(), 1);  // the address plan's warning
}

// The link's panel check finds the four-loop model of the family on the line and the user
// agrees to migrate: the project's panel becomes that model, and the connect the check asks
// for after the migration is accepted once the line before has closed.
TEST(PanelMigrationCommand, ThePanelCheckMigratesToTheModelOnTheLine) {
  VexoSimulator simulator;
  simulator.panel.modelCode = 'g';
  simulator.panel.brand = 3;
  OpenPanel open(TChannel::Vexo_Tarn, TPanelType::Tarn254, "T");
  TFormZorvik& form = open.form();
  ASSERT_TRUE(open.panel());
  const quint16 port = simulator.listenTcp();
  ASSERT_NE(port, 0);
  QPushButton* connect = open.pressConnect(simulator, port);
  ASSERT_TRUE(waitUntil([&] { return open.projectType() == "Tarn1000"; }, 20000))
      << open.shell.messages.shown.join('|').toStdString();
  const QStringList log = GetCommStatusForm()->LogLines();
  EXPECT_GT(log.indexOf("Migration Completed."), log.indexOf("Migration Started..."));
  ASSERT_TRUE(open.panel());
  EXPECT_EQ(open.panel()->Panel_Type(), TPanelType::Tarn1000);

  EXPECT_TRUE(waitUntil([&] {
    return form.SessionManager()->SMConnectionStatus() == TConnectionStatusType::ctConnected &&
           connect->isEnabled();
  }, 20000)) << GetCommStatusForm()->LogLines().join('|').toStdString();
  EXPECT_EQ(connect->text(), "Disconnect");
  // The question of the check and the address plan's warning, nothing more.
  ASSERT_EQ(open.shell.messages.shown.size(), 2);
  EXPECT_TRUE(open.shell.messages.shown[0].endsWith("Do you wish to migrate from Tarn254 To "
                                                    "Tarn1000?"));
}

// A Pelm500 through the link's request: the Communication Status window logs the start and
// the end; a Quarn250 is refused and nothing changes.
TEST(PanelMigrationCommand, TheLinksRequestIsLoggedAndOtherModelsAreRefused) {
  {
    OpenPanel open(TChannel::Vexo_Mavro, TPanelType::Pelm500);
    open.form().PanelMigration(true);
    const QStringList log = GetCommStatusForm()->LogLines();
    const qsizetype started = log.indexOf("Migration Started...");
    EXPECT_GE(started, 0);
    EXPECT_GT(log.indexOf("Migration Completed."), started);
    EXPECT_EQ(open.projectType(), "Pelm1000");
    ASSERT_TRUE(open.panel());
    EXPECT_EQ(open.panel()->Panel_Type(), TPanelType::Pelm1000);
    EXPECT_TRUE(open.shell.messages.shown.isEmpty());
  }
  {
    OpenPanel open(TChannel::Vexo_Fennic, TPanelType::Quarn250, "Q");
    const QByteArray before = readFile(open.panelFile());
    open.form().PanelMigration(false);
    EXPECT_EQ(open.shell.messages.shown, QStringList{"Invalid Paneltype Cannot able to Migrate!"});
    EXPECT_EQ(open.projectType(), "Quarn250");
    EXPECT_EQ(readFile(open.panelFile()), before);
  }
}

// The panel's file cannot take the new model: the reason is shown, and the project, the file
// and the devices stay as they were.
namespace failingsave {
ssize_t write(int fd, const void* data, size_t size) {
  if (memmem(data, size, "Model=\"Tarn1000\"", 16)) {
    errno = ENOSPC;
    return -1;
  }
  return ::write(fd, data, size);
}
}  // namespace failingsave

TEST(PanelMigrationCommand, AFailedSaveChangesNothing) {
  OpenPanel open(TChannel::Vexo_Tarn, TPanelType::Tarn254, "T");
  TVexoPanel* panel = open.panel();
  ASSERT_TRUE(panel);
  ASSERT_TRUE(panel->AddDevice(1, 10, TDeviceModel::Tarn_IDC_1B, true, 1));
  panel->SavePanel();
  const QByteArray before = readFile(open.panelFile());

  const SaveFileCalls saved = saveFileCalls();
  saveFileCalls() = {failingsave::write, ::fsync};
  open.form().PanelMigration(false);
  saveFileCalls() = saved;

  ASSERT_FALSE(open.shell.messages.shown.isEmpty());
  EXPECT_TRUE(open.shell.messages.shown.last().contains("No space left on device"))
      << open.shell.messages.shown.join('|').toStdString();
  EXPECT_EQ(open.projectType(), "Tarn254");
  TPropProject reread;
  ASSERT_TRUE(reread.OpenProject(VexoFiles().ProjFileName("P1", ShellProject::kVersion)));
  EXPECT_EQ(reread.GetPanelInfo(0, 0, 0, "PanelType"), "Tarn254");
  // Opening the panel again may save it again: only its time stamp may differ.
  EXPECT_EQ(unstamped(readFile(open.panelFile())), unstamped(before));
  TVexoPanel* reopened = open.panel();
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->Panel_Type(), TPanelType::Tarn254);
  EXPECT_TRUE(reopened->FindDevice(1, 10));
  EXPECT_FALSE(reopened->FindDevice(1, 210));
  EXPECT_EQ(NodeImage(open.node), PanelImageIndex(TPanelType::Tarn254));
}

}  // namespace
