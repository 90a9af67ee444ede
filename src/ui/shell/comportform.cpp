/*
 * Edits the port settings of the TPropComPort it was given, together with two device choices and
 * the trace switch kept by RegIniObj(). The constructor builds and connects the widgets, then
 * calls FormShow to load the stored values into them. Nothing goes back to the port object until
 * btnOKClick, so Cancel leaves it untouched; the trace switch bypasses this and is written on each
 * click. Port numbers count from zero in the object and the button ids, from one in the device
 * choosers.
 */
#include "ui/shell/comportform.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/settings/reginiobj.h"
#include "foundation/translation/resstrings.h"
#include "model/properties/conv/propcomport.h"
#include "ui/shell/serialportchooser.h"
#include "ui/widgets/helppages.h"
#include "ui/widgets/helpwindow.h"

TFormComport::TFormComport(TPropComPort& comPort, QWidget* parent)
    : QDialog(parent), fComPort(comPort) {
  setObjectName(QStringLiteral("FormComport"));
  setWindowTitle(TranslateString(QStringLiteral("COM Port Setting")));
  // F1 explains the ports, the adapters and the rights they need.
  SetWindowHelpContext(*this, kComPortHelpContext);

  rgComport = new QGroupBox(TranslateString(QStringLiteral("Comport")), this);
  rgComport->setObjectName(QStringLiteral("rgComport"));
  auto* ports = new QVBoxLayout(rgComport);
  auto* group = new QButtonGroup(this);
  for (int i = 0; i < kPorts; ++i) {
    rbPorts[i] = new QRadioButton(QStringLiteral("COM %1").arg(i + 1), rgComport);
    rbPorts[i]->setObjectName(QStringLiteral("rbCom%1").arg(i + 1));
    // The button's index is its id in the group and equals the stored port value: "COM 3" has id
    // 2, and the click handler below passes 3 to the two device choosers.
    group->addButton(rbPorts[i], i);
    ports->addWidget(rbPorts[i]);
  }
  auto* device = new QLabel(TranslateString(QStringLiteral("Device")), this);
  cbDevice = new TSerialPortChooser(this);
  cbDevice->setObjectName(QStringLiteral("cbDevice"));
  device->setBuddy(cbDevice);
  auto* modemDevice = new QLabel(TranslateString(QStringLiteral("Modem")), this);
  cbModemDevice = new TSerialPortChooser(this);
  cbModemDevice->setObjectName(QStringLiteral("cbModemDevice"));
  modemDevice->setBuddy(cbModemDevice);
  // The empty device fields name the port the chosen COM number opens.
  connect(group, &QButtonGroup::idClicked, this, [this](int id) {
    cbDevice->SetComPort(id + 1);
    cbModemDevice->SetComPort(id + 1);
  });
  cbUseComPort = new QCheckBox(TranslateString(QStringLiteral("Use COM Port")), this);
  cbUseComPort->setObjectName(QStringLiteral("cbUseComPort"));
  cbUseNetwork = new QCheckBox(TranslateString(QStringLiteral("Use Network")), this);
  cbUseNetwork->setObjectName(QStringLiteral("cbUseNetwork"));
  cbDebug = new QCheckBox(TranslateString(QStringLiteral("Debug")), this);
  cbDebug->setObjectName(QStringLiteral("cbDebug"));
  btnOK = new QPushButton(TranslateString(QStringLiteral("OK")), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  btnCancel = new QPushButton(TranslateString(QStringLiteral("Cancel")), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));

  auto* checks = new QVBoxLayout;
  checks->addWidget(cbUseComPort);
  checks->addWidget(cbUseNetwork);
  checks->addWidget(cbDebug);
  checks->addStretch();
  auto* top = new QHBoxLayout;
  top->addWidget(rgComport);
  top->addLayout(checks);
  // The width the device field asks for is left empty here, not spread over the choices.
  top->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  auto* devices = new QGridLayout;
  devices->addWidget(device, 0, 0);
  devices->addWidget(cbDevice, 0, 1);
  devices->addWidget(modemDevice, 1, 0);
  devices->addWidget(cbModemDevice, 1, 1);
  devices->setColumnStretch(1, 1);
  layout->addLayout(devices);
  layout->addLayout(buttons);

  // The device goes with the port choice.
  for (QWidget* choice : {static_cast<QWidget*>(rgComport), static_cast<QWidget*>(cbDevice)})
    connect(cbUseComPort, &QCheckBox::clicked, choice, &QWidget::setEnabled);
  // The trace switch takes effect at once; Cancel leaves it as clicked.
  connect(cbDebug, &QCheckBox::clicked, this, [](bool checked) { RegIniObj().SetDebug(checked); });
  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Comes last because FormShow fills the widgets made above. The connections listen to clicked
  // and idClicked, which setChecked does not raise, so loading writes no trace setting and
  // FormShow has to set the enabled states itself.
  FormShow();
}

void TFormComport::FormShow() {
  cbUseComPort->setChecked(fComPort.UseComPort() == TNoYes::Yes);
  cbUseNetwork->setChecked(fComPort.UseNetwork() == TNoYes::Yes);
  // The same rule as the click connections in the constructor: the port group and its device
  // follow "Use COM Port", while the modem's chooser stays enabled in either case.
  rgComport->setEnabled(cbUseComPort->isChecked());
  cbDevice->setEnabled(cbUseComPort->isChecked());
  // A stored port above the four offered selects none, and OK keeps it.
  const int port = static_cast<int>(fComPort.ComPort());
  for (int i = 0; i < kPorts; ++i) rbPorts[i]->setChecked(i == port);
  // The chooser gets the stored port even when no button shows it: a stored value of 5 leaves all
  // four unchecked and passes 6 here.
  cbDevice->SetComPort(port + 1);
  cbDevice->SetDevice(RegIniObj().SerialDevice(TSerialPortUse::Conventional));
  cbModemDevice->SetComPort(port + 1);
  cbModemDevice->SetDevice(RegIniObj().SerialDevice(TSerialPortUse::ConventionalModem));
  cbDebug->setChecked(RegIniObj().Debug());
}

// Returns the checked button's index, which is also the value to store; -1 tells btnOKClick to
// leave the port alone.
int TFormComport::SelectedPort() const {
  for (int i = 0; i < kPorts; ++i)
    if (rbPorts[i]->isChecked()) return i;
  return -1;
}

// Writes the port object first, then the two device choices to RegIniObj(), and closes with
// Accepted. Both devices are written whether or not "Use COM Port" is checked.
void TFormComport::btnOKClick() {
  fComPort.setUseNetwork(cbUseNetwork->isChecked() ? TNoYes::Yes : TNoYes::No);
  fComPort.setUseComPort(cbUseComPort->isChecked() ? TNoYes::Yes : TNoYes::No);
  if (const int port = SelectedPort(); port >= 0) fComPort.setComPort(static_cast<TComPort>(port));
  RegIniObj().SetSerialDevice(TSerialPortUse::Conventional, cbDevice->Device());
  RegIniObj().SetSerialDevice(TSerialPortUse::ConventionalModem, cbModemDevice->Device());
  accept();
}
