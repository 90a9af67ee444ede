#pragma once

// TFormTFTPServer: the firmware transfer window. While it is open, panels fetch firmware
// images over TFTP from the folder it shows; its status line tells what the server is
// doing, with a sound per event, and every final state gives way to "Listening..." after a
// minute. The folder is the stored firmware folder when the window opens and is stored back
// when it closes.

#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "wire/tftp/tftpserver.h"
#include "wire/tftp/tftptransferstate.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolButton;

class TFormTFTPServer : public QWidget {
 public:
  static constexpr int kRefreshMs = 60000;

  // Listens on `port` (the stored TFTP port when negative); a port that cannot be bound is
  // told to the user and shown in the status line.
  explicit TFormTFTPServer(QWidget* parent = nullptr, int port = -1);
  ~TFormTFTPServer() override;

  void SetTransferState(TftpTransferState state, const QString& fileName = {});
  void sbLaunchFilePickerClick();

  QLabel* Label1;
  QLineEdit* edFilePath;
  QToolButton* sbLaunchFilePicker;
  QStatusBar* myStatusBar;
  QPushButton* btbnClose;
  QTimer timerRefresh;
  TTftpServer IdTrivialFTPServer1;
  bool TransferInProgress = false;

  // Asks for an image file starting in a folder; returns the file picked or empty. The
  // default shows the file-open dialog; tests replace it.
  std::function<QString(const QString& folder)> PickFile;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void timerRefreshTimer();
  void FormClose();
  bool closed_ = false;
};
