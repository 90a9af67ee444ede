/*
 * Gives the port the panel's address and cuts the received byte stream into packets by their
 * two-byte length. DataTrigger gathers batches in fDataGram and hands each complete packet to
 * StringPacket.
 */
#include "wire/vexo/vexotcpipcommunication.h"

#include "wire/port/linkport.h"
#include "wire/vexo/vexolinkpanel.h"

QString TVexoTcpIpCommunication::AddressText() const {
  const std::optional<QString> address = FVexoPanel ? FVexoPanel->TcpAddress() : std::nullopt;
  return address.value_or(QStringLiteral("0.0.0.0"));
}

void TVexoTcpIpCommunication::Initialize() {
  if (!fApdComPort) return;
  fApdComPort->close();
  LinkPortSettings settings = fApdComPort->settings();
  settings.host = AddressText();
  settings.tcpPort = FVexoPanel ? FVexoPanel->TcpPort().value_or(0) : 0;
  settings.connectTimeOutMs = connectTimeOutMs_;
  fApdComPort->setSettings(settings);
  BindReceivedData();
}

void TVexoTcpIpCommunication::Connect() {
  TVexoBaseCommunication::Connect();
  fDataGram.clear();
  Initialize();
  OpenPort();
}

void TVexoTcpIpCommunication::Pack() { fCommandPacket = fDataStream; }

void TVexoTcpIpCommunication::RePack() {
  fTag = NextTag();
  // The tag sits right after the two length bytes, so a resend changes only this byte.
  if (fCommandPacket.size() > 2) fCommandPacket[2] = static_cast<char>(fTag);
}

void TVexoTcpIpCommunication::SendCommand() {
  fDataGram.clear();
  TVexoBaseCommunication::SendCommand();
}

void TVexoTcpIpCommunication::DataTrigger(const QByteArray& batch) {
  fDataGram.append(batch);
  while (fDataGram.size() >= 2) {
    // High byte first: 01 04 announces 260 bytes, a count that includes the two length bytes.
    const int length = (static_cast<quint8>(fDataGram[0]) << 8) | static_cast<quint8>(fDataGram[1]);
    if (length < 3) {
      fDataGram.clear();
      return;
    }
    if (fDataGram.size() < length) return;
    const QByteArray packet = fDataGram.left(length);
    // Taken out before the hand-over, so the buffer stays consistent if handling the packet sends
    // a command and clears it.
    fDataGram.remove(0, length);
    StringPacket(packet);
  }
}

bool TVexoTcpIpCommunication::UnPack() {
  fDataStream = fReceivePacket;
  fDataStreamPos = 0;
  return CheckLength() && CheckRefusal();
}
