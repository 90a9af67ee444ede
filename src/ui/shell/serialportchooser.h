#pragma once

// The choice of a serial device wherever the program asks for a serial port: the ports
// present (built-in ports, USB serial adapters and modems, with an adapter's description and
// serial number) in a drop-down list, or a device path typed in. An empty choice leaves the
// line on the port of its COM number, which the empty field names.

#include <QComboBox>

class QStandardItemModel;

class TSerialPortChooser : public QComboBox {
 public:
  // The columns of the drop-down list.
  enum Column { DeviceColumn, DescriptionColumn, SerialNumberColumn, ColumnCount };

  explicit TSerialPortChooser(QWidget* parent = nullptr);

  // Lists the ports present now; the device shown stays.
  void Refresh();
  // The device chosen or typed; empty for the port of the COM number.
  QString Device() const;
  void SetDevice(const QString& device);
  // What the empty choice stands for, "COM 3 (/dev/ttyS2)".
  void SetComPort(int portNumber);

 protected:
  // The list is read again each time it opens: an adapter plugged in since shows.
  void showPopup() override;

 private:
  QStandardItemModel* ports_;
};
