#pragma once

#include "wire/vexo/vexobasecommunication.h"

// The link over TCP/IP. Requests and replies travel unframed: the data stream itself, whose
// first two bytes give its length.
//
// The receive side reads a stream of such packets and keeps whatever follows a complete one,
// so two replies in one segment both arrive. Only one request is in flight, so the buffer is
// emptied whenever a request is sent or resent; a length below 3 is garbage and empties it
// too. Any length the two bytes can give is taken: a reply may be long (a dialer record with
// its byte pool). A stray byte before a reply makes a length that never completes, which
// costs one resend, and the buffer never holds more than one packet's worth while waiting.
class TVexoTcpIpCommunication : public TVexoBaseCommunication {
  Q_OBJECT

 public:
  // The longest packet the two length bytes can announce.
  static constexpr int kMaxPacketLength = 0xFFFF;
  static constexpr int kDefaultConnectTimeOutMs = 10000;

  using TVexoBaseCommunication::TVexoBaseCommunication;

  void SetConnectTimeOut(int ms) { connectTimeOutMs_ = ms; }

  void RePack() override;
  void Connect() override;
  void Initialize() override;
  TConnectionType GetConnectionType() const override { return TConnectionType::ctTcpIp; }
  void Pack() override;
  bool UnPack() override;
  void SendCommand() override;
  void DataTrigger(const QByteArray& batch) override;

  // The address text "%d.%d.%d.%d" of the expected panel's TCP/IP settings.
  QString AddressText() const;

 private:
  QByteArray fDataGram;
  int connectTimeOutMs_ = kDefaultConnectTimeOutMs;
};
