/*
 * Points a serial link at the COM port chosen in the panel's settings and opens it. Connect reads
 * the settings anew, so a changed port takes effect at the next connection.
 */
#include "comm/vexo/vexoserialcommunication.h"

#include "comm/port/comportpaths.h"
#include "comm/port/linkport.h"
#include "comm/vexo/vexolinkpanel.h"
#include "model/properties/vexo/propvexocomport.h"

void TVexoSerialCommunication::Initialize() {
  TVexoBaseCommunication::Initialize();
  if (!fApdComPort) return;
  LinkPortSettings settings = fApdComPort->settings();
  // Com_Port_Number counts from 0: a stored 2 opens port 3. Without a panel or port settings it is
  // port 1.
  int portNumber = 1;
  if (FVexoPanel && FVexoPanel->PropComPort())
    portNumber = static_cast<int>(FVexoPanel->PropComPort()->Com_Port_Number()) + 1;
  settings.device = ComPortDevicePath(portNumber);
  settings.baudRate = kBaudRate;
  fApdComPort->setSettings(settings);
  BindReceivedData();
}

void TVexoSerialCommunication::Connect() {
  TVexoBaseCommunication::Connect();
  Initialize();
  OpenPort();
}
