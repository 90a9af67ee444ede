/*
 * Runs a TFTP server for as long as its window is open and shows how each transfer goes. The
 * server's signals all end in SetTransferState, which sets the status text, sound, timer and input
 * locking together from one table row. The path field is the source of the served folder: each
 * change of its text goes to the server, and closing the window stores it in the settings.
 */
#include "ui/commwindows/formtftpserver.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>

#include "foundation/common/prompt.h"
#include "foundation/settings/reginiobj.h"
#include "ui/widgets/systemsounds.h"

namespace {

// Returns the full path of the chosen file, or an empty string when the dialog is cancelled.
QString pickImageFile(QWidget* parent, const QString& folder) {
  QFileDialog dialog(parent, TFormTFTPServer::tr("Select Small Analog Image File"), folder,
                     TFormTFTPServer::tr("Image files (*.BIN);;All files (*)"));
  dialog.setDefaultSuffix(QStringLiteral("BIN"));
  dialog.selectFile(QStringLiteral("Image.bin"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::ReadOnly);
  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
             ? dialog.selectedFiles().first()
             : QString();
}

}  // namespace

TFormTFTPServer::TFormTFTPServer(QWidget* parent, int port)
    : QWidget(parent, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      Label1(new QLabel(tr("File Path"), this)),
      edFilePath(new QLineEdit(QStringLiteral("/"), this)),
      sbLaunchFilePicker(new QToolButton(this)),
      myStatusBar(new QStatusBar(this)),
      btbnClose(new QPushButton(tr("Close"), this)) {
  setWindowTitle(tr("TFTP Firmware Transfer"));
  setMinimumSize(437, 141);
  QFont bold = Label1->font();
  bold.setBold(true);
  Label1->setFont(bold);
  sbLaunchFilePicker->setText(QStringLiteral("..."));
  myStatusBar->setSizeGripEnabled(false);
  myStatusBar->setMinimumWidth(170);

  auto* layout = new QGridLayout(this);
  layout->addWidget(Label1, 0, 0);
  layout->addWidget(edFilePath, 1, 0);
  layout->addWidget(sbLaunchFilePicker, 1, 1);
  layout->addWidget(btbnClose, 2, 1, Qt::AlignRight | Qt::AlignBottom);
  layout->addWidget(myStatusBar, 3, 0, 1, 2);

  timerRefresh.setInterval(kRefreshMs);
  // One shot per start: the timer returns the display to the listening state once after a state
  // that asks for it.
  timerRefresh.setSingleShot(true);
  connect(&timerRefresh, &QTimer::timeout, this, &TFormTFTPServer::timerRefreshTimer);
  connect(sbLaunchFilePicker, &QToolButton::clicked, this,
          &TFormTFTPServer::sbLaunchFilePickerClick);
  connect(btbnClose, &QPushButton::clicked, this, &QWidget::close);
  // The server serves the folder shown, whatever changed it.
  connect(edFilePath, &QLineEdit::textChanged, &IdTrivialFTPServer1, &TTftpServer::SetFolder);
  PickFile = [this](const QString& folder) { return pickImageFile(this, folder); };

  connect(&IdTrivialFTPServer1, &TTftpServer::ReadRequested, this,
          [this](const QString& name) { SetTransferState(TftpTransferState::Transferring, name); });
  connect(&IdTrivialFTPServer1, &TTftpServer::FileMissing, this,
          [this](const QString& name) { SetTransferState(TftpTransferState::FileMissing, name); });
  connect(&IdTrivialFTPServer1, &TTftpServer::RequestFailed, this,
          [this] { SetTransferState(TftpTransferState::Error); });
  connect(&IdTrivialFTPServer1, &TTftpServer::TransferComplete, this, [this](bool success) {
    SetTransferState(success ? TftpTransferState::Done : TftpTransferState::Failed);
  });

  // A negative port means the one from the settings; zero and above are taken as given.
  const int listenPort = port >= 0 ? port : RegIniObj().TftpPort();
  // The range is checked before the cast, because quint16 would wrap 65536 to 0 and 65605 to 69. A
  // port out of range skips Listen and counts as not listening.
  const bool listening =
      listenPort <= 0xFFFF && IdTrivialFTPServer1.Listen(static_cast<quint16>(listenPort));
  SetTransferState(TftpTransferState::Listening);
  // Set after textChanged is connected, so that the stored folder reaches the server as well as
  // the field.
  edFilePath->setText(RegIniObj().FirmwarePath());
  if (!listening) {
    const QString text = IdTrivialFTPServer1.ErrorText().isEmpty()
                             ? tr("No firmware server on port %1.").arg(listenPort)
                             : IdTrivialFTPServer1.ErrorText();
    // Comes after the listening state was set, whose own status text would otherwise replace this
    // message.
    myStatusBar->showMessage(text);
    prompt().error(text);
  }
}

TFormTFTPServer::~TFormTFTPServer() = default;

void TFormTFTPServer::SetTransferState(TftpTransferState state, const QString& fileName) {
  const TftpTransferStateRow& row = TftpTransferStateInfo(state);
  myStatusBar->showMessage(TftpTransferStateText(state, fileName));
  // An empty sound name means silence. The test reads the first character, so a table row must
  // hold an empty string, not a null pointer.
  if (*row.sound) systemSounds().Play(QString::fromLatin1(row.sound));
  // Starting a timer that is already running restarts it, so the newest state gets the full
  // interval.
  if (row.refresh) timerRefresh.start();
  TransferInProgress = row.inProgress;
  // Editing the path would change the server's folder at once, so both ways of changing it are
  // locked during a transfer.
  edFilePath->setEnabled(!TransferInProgress);
  sbLaunchFilePicker->setEnabled(!TransferInProgress);
}

void TFormTFTPServer::timerRefreshTimer() {
  timerRefresh.stop();
  SetTransferState(TftpTransferState::Listening);
}

void TFormTFTPServer::sbLaunchFilePickerClick() {
  const QString picked = PickFile(edFilePath->text());
  if (picked.isEmpty()) return;
  // Only the folder of the picked file counts: "/fw/a.bin" gives "/fw/". The root already ends in
  // a slash and gets no second one.
  QString folder = QFileInfo(picked).absolutePath();
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  edFilePath->setText(folder);
}

void TFormTFTPServer::closeEvent(QCloseEvent* event) {
  // Asks only during a transfer, with No as the default. No leaves the window, the server and the
  // stored path as they are.
  if (TransferInProgress &&
      prompt().message(Prompt::Kind::Warning, {},
                       tr("A file transfer is in progress.  Are you sure that you want to exit?"),
                       Prompt::Yes | Prompt::No, Prompt::No) == Prompt::No) {
    event->ignore();
    return;
  }
  FormClose();
  event->accept();
}

// Stops the server before storing the path, and clears the transfer flag so that closing again
// does not ask.
void TFormTFTPServer::FormClose() {
  IdTrivialFTPServer1.Close();
  RegIniObj().SetFirmwarePath(edFilePath->text());
  TransferInProgress = false;
}
