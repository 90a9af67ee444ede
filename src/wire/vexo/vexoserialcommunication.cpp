/*
 * Points the port at the panel's serial device and opens it. Connect runs the base step, then
 * Initialize, then OpenPort, so the port opens with the new settings.
 */
#include "wire/vexo/vexoserialcommunication.h"

#include "foundation/settings/reginiobj.h"
#include "wire/port/comportpaths.h"
#include "wire/port/linkport.h"
#include "wire/vexo/vexolinkpanel.h"

void TVexoSerialCommunication::Initialize() {
  TVexoBaseCommunication::Initialize();
  if (!fApdComPort) return;
  LinkPortSettings settings = fApdComPort->settings();
  // Without a panel or a stored number this falls back to COM1.
  const int portNumber = FVexoPanel ? FVexoPanel->ComPortNumber().value_or(1) : 1;
  settings.device = SerialDevicePath(TSerialPortUse::VexoComPort, portNumber);
  settings.baudRate = kBaudRate;
  fApdComPort->setSettings(settings);
  BindReceivedData();
}

void TVexoSerialCommunication::Connect() {
  TVexoBaseCommunication::Connect();
  Initialize();
  OpenPort();
}
