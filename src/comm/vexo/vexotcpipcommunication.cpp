/*
 * Carries panel packets over TCP, where one read may hold part of a packet or several. A packet
 * starts with its own whole length in two big-endian bytes; DataTrigger gathers bytes in fDataGram
 * until that length is there and passes the packet on. Connect and SendCommand empty the buffer,
 * so leftovers of one exchange do not join the next reply.
 */
#include "comm/vexo/vexotcpipcommunication.h"

#include "comm/port/linkport.h"
#include "comm/vexo/vexolinkpanel.h"
#include "model/properties/vexo/proptcpip.h"

QString TVexoTcpIpCommunication::AddressText() const {
  TPropTCPIP* tcp = FVexoPanel ? FVexoPanel->PropTCPIP() : nullptr;
  if (!tcp) return QStringLiteral("0.0.0.0");
  return QStringLiteral("%1.%2.%3.%4").arg(tcp->IP1()).arg(tcp->IP2()).arg(tcp->IP3()).arg(tcp->IP4());
}

void TVexoTcpIpCommunication::Initialize() {
  if (!fApdComPort) return;
  fApdComPort->close();
  LinkPortSettings settings = fApdComPort->settings();
  settings.host = AddressText();
  TPropTCPIP* tcp = FVexoPanel ? FVexoPanel->PropTCPIP() : nullptr;
  settings.tcpPort = tcp ? static_cast<quint16>(tcp->TCP_IP_Port()) : 0;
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
  // The tag is the byte after the two length bytes; a repeated packet gets a fresh one while its
  // other bytes stay.
  fTag = NextTag();
  if (fCommandPacket.size() > 2) fCommandPacket[2] = static_cast<char>(fTag);
}

void TVexoTcpIpCommunication::SendCommand() {
  fDataGram.clear();
  TVexoBaseCommunication::SendCommand();
}

void TVexoTcpIpCommunication::DataTrigger(const QByteArray& batch) {
  fDataGram.append(batch);
  while (fDataGram.size() >= 2) {
    const int length = (static_cast<quint8>(fDataGram[0]) << 8) | static_cast<quint8>(fDataGram[1]);
    // Without the lower limit a length of 0 would remove nothing and loop forever. After a bad
    // length the next packet's start is unknown, so all is dropped.
    if (length < 3 || length > kMaxPacketLength) {
      fDataGram.clear();
      return;
    }
    if (fDataGram.size() < length) return;
    const QByteArray packet = fDataGram.left(length);
    // Taken out before the hand-over, as a handler that sends a command clears fDataGram.
    fDataGram.remove(0, length);
    StringPacket(packet);
  }
}

bool TVexoTcpIpCommunication::UnPack() {
  fDataStream = fReceivePacket;
  fDataStreamPos = 0;
  return CheckLength() && CheckRefusal();
}
