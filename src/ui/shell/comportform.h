#pragma once

// "COM Port Setting": the serial port and network use of the conventional communication, and
// the communication trace switch. OK writes the port settings; the trace switch is written as
// soon as it is clicked, and Cancel does not take it back. Beside the COM number the user may
// pick the device itself (a USB serial adapter); that choice is the user's own setting and
// the COM number stays as stored. A modem may be on a device of its own: the Brell panels are
// always dialled through it, while the other panels use the cable when "Use COM Port" is on.

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class TPropComPort;
class TSerialPortChooser;

class TFormComport : public QDialog {
 public:
  // The four ports offered ("COM 1" to "COM 4").
  static constexpr int kPorts = 4;

  // Edits `comPort`, which must outlive the dialog.
  explicit TFormComport(TPropComPort& comPort, QWidget* parent = nullptr);

  // The port chosen: 0 for "COM 1" ...; -1 when none is (a stored port above "COM 4").
  int SelectedPort() const;

  QGroupBox* rgComport;
  QRadioButton* rbPorts[kPorts];
  TSerialPortChooser* cbDevice;
  TSerialPortChooser* cbModemDevice;
  QCheckBox* cbUseComPort;
  QCheckBox* cbUseNetwork;
  QCheckBox* cbDebug;
  QPushButton* btnOK;
  QPushButton* btnCancel;

 private:
  void FormShow();
  void btnOKClick();

  TPropComPort& fComPort;
};
