#pragma once

// The panel side of the conventional-panel protocol, without any line: it takes the data
// stream of a request (len, command, payload), keeps the panel's two memories, status block
// and event history, logs the request and gives the data stream of its reply (len, data).

#include <QByteArray>
#include <QStringList>
#include <array>
#include <vector>

struct ConvSimRequest {
  quint8 command = 0;
  QByteArray payload;
};

class ConvSimPanel {
 public:
  ConvSimPanel();

  // The model code of the status reply: Brell 302/502/1004 report 3/5/10, the other
  // conventional models 4/6/11.
  quint8 modelCode = 3;
  std::array<quint8, 3> firmware = {0x01, 0x0A, 0x23};
  quint8 revision = 7;
  // The first byte tells the dialer fitted: below 2 the Brell dialer, else the Korr one.
  std::array<quint8, 3> dialerVersion = {0x01, 0x02, 0x03};
  // Programming flags: the jumper in the low nibble, unattended download in the high one.
  quint8 programmingFlags = 0x01;
  std::array<quint8, 15> idc{};
  std::array<quint8, 4> nac{};
  std::array<quint8, 3> system{};
  // The two module bytes appended to a panel block write or read reply.
  std::array<quint8, 2> modules = {0x00, 0x00};
  // The Initiate Session payload the panel accepts (the packed passcode); an access code
  // written to the dialer (0x0070 of the Brell dialer, 0x0095 of the Korr one) replaces it.
  QByteArray passcode;
  // Initiate Session answers "waiting for callback".
  bool callBack = false;
  // The echo of a panel memory write comes back with its first byte changed.
  bool damageEcho = false;
  // A read of the panel's memory, or of the history, is refused.
  bool refuseMemoryRead = false;
  bool refuseHistory = false;
  // A dialer memory request (command 0x83 or 0x84 at `address`) that the panel answers with
  // `answer` (0xFF a refusal) instead of carrying it out; command 0 for none.
  struct DialerAnswer {
    int command = 0;
    int address = 0;
    quint8 answer = 0;
  };
  DialerAnswer refuseDialer;
  // How the panel answers the terminate request: 0 accepts, 0xFF refuses, -1 does not answer.
  int terminateAnswer = 0;
  // Event-history records (8 bytes each), served this many to a page.
  std::vector<QByteArray> history;
  int historyPageSize = 3;

  // Sets `passcode` from the text as the panel packs it: "0"-padded to 8 characters, each pair
  // a byte whose low nibble is the pair's first digit.
  void setPasscode(const char* text);
  // The conventional models the panel can play, by the names the program gives them.
  static const QStringList& modelNames();
  // Plays the model `name` (any letter case): its model code. False for an unknown name.
  bool setModel(const QString& name);
  // Stores `count` history records, each with its own date, event and zone.
  void fillHistory(int count);
  // One history record.
  static QByteArray historyRecord(int month, int day, int yearSince2001, int hour, int minute,
                                  bool activation, int code, int id, int success, int delivery);

  // The reply's data stream to a request's data stream; empty when the panel does not answer.
  QByteArray answer(const QByteArray& request);
  // A reply data stream: len (data + 3), then the data.
  static QByteArray reply(const QByteArray& data);

  QByteArray memory(int destination, int address, int count) const;
  // Puts bytes into a memory as if an earlier program had written them.
  void setMemory(int destination, int address, const QByteArray& bytes);
  const std::vector<ConvSimRequest>& requests() const { return requests_; }
  void clearRequests() { requests_.clear(); }
  bool sessionOpen() const { return sessionOpen_; }

 private:
  QByteArray content(const ConvSimRequest& request);
  QByteArray statusBlock() const;

  std::array<QByteArray, 2> memory_;
  std::vector<ConvSimRequest> requests_;
  bool sessionOpen_ = false;
};
