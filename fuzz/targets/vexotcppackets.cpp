// The TCP/IP link's reading of a byte stream into packets: any bytes, in any batches, are read
// without fault; every packet handed on carries its own size in its two length bytes and is no
// more than those bytes can say; nothing is handed on that did not arrive; and once a request
// has gone out, whatever came before, a whole reply is read.

#include <vector>

#include "wire/vexo/vexotcpipcommunication.h"
#include "fuzzcheck.h"
#include "fuzzport.h"

namespace {

// The link, keeping every packet its reading hands on.
class RecordingLink : public TVexoTcpIpCommunication {
 public:
  using TVexoTcpIpCommunication::TVexoTcpIpCommunication;
  void StringPacket(const QByteArray& Packet) override {
    packets.push_back(Packet);
    TVexoTcpIpCommunication::StringPacket(Packet);
  }
  std::vector<QByteArray> packets;
};

int lengthOf(const QByteArray& packet) {
  return (static_cast<quint8>(packet[0]) << 8) | static_cast<quint8>(packet[1]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzApplication();
  if (size < 2) return 0;
  SilentPort port;
  RecordingLink link(&port);
  link.Connect();
  FUZZ_CHECK(link.Connected(), "the link opens its port");

  // From one byte at a time to batches larger than any packet.
  const qsizetype batch = 1 + static_cast<qsizetype>(data[0]) * data[0] * 2;
  const QByteArray bytes = fuzzBytes(data + 2, size - 2);
  for (qsizetype at = 0; at < bytes.size(); at += batch) port.deliver(bytes.mid(at, batch));

  qsizetype handedOn = 0;
  for (const QByteArray& packet : link.packets) {
    FUZZ_CHECK(packet.size() >= 3, "a packet shorter than its length and tag");
    FUZZ_CHECK(lengthOf(packet) == packet.size(), "a packet whose length bytes are not its size");
    FUZZ_CHECK(packet.size() <= TVexoTcpIpCommunication::kMaxPacketLength,
               "a packet longer than two length bytes can say");
    handedOn += packet.size();
  }
  FUZZ_CHECK(handedOn <= bytes.size(), "more bytes handed on than arrived");

  // A request goes out; its reply, of a length the input chooses, is read whole.
  link.Get_Status_Request();
  const int length = 3 + data[1] * 256 + (data[1] & 0x3F);
  QByteArray reply(length, static_cast<char>(data[1]));
  reply[0] = static_cast<char>(length >> 8);
  reply[1] = static_cast<char>(length & 0xFF);
  reply[2] = static_cast<char>(link.Tag());
  link.packets.clear();
  for (qsizetype at = 0; at < reply.size(); at += batch) port.deliver(reply.mid(at, batch));
  FUZZ_CHECK(link.packets.size() == 1 && link.packets[0] == reply,
             "a reply after a request is not read whole");
  return 0;
}
