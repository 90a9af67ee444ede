#pragma once

// The panel side of the addressable-panel protocol, without any line: it takes the data
// stream of a request (length, tag, command, payload), keeps the panel's memory and state,
// logs the request and gives the data stream of its reply. Records are kept as raw bytes.

#include <QByteArray>
#include <QMap>
#include <tuple>
#include <vector>

struct SimRequest {
  quint8 tag = 0;
  quint8 command = 0;
  QByteArray payload;
};

class VexoSimPanel {
 public:
  // Status reply fields.
  quint8 modelCode = 'f';
  quint8 brand = 2;
  quint8 firmware[3] = {4, 2, 17};
  quint8 dbVersion = 18;
  // The four password bytes the panel expects in Initiate Session (an empty password: zeros).
  QByteArray password = QByteArray(4, '\0');
  // Initiate Session answers "waiting for callback" instead of opening the session.
  bool callBack = false;
  // Configuration writes are refused with reason 4 (level-2 password needed).
  bool refuseWrites = false;
  // Internal-point ranges by category: start and end (0xFFFF for an empty category).
  QMap<quint8, std::pair<quint16, quint16>> pointRanges;

  // The reply's data stream to a request's data stream; empty when the panel does not answer
  // (a request whose length field is wrong).
  QByteArray answer(const QByteArray& request);

  // The stored record of a destination, loop and device, or a zero-filled record of the size
  // that destination uses.
  QByteArray record(quint8 dest, quint8 loop, quint16 device) const;
  void setRecord(quint8 dest, quint8 loop, quint16 device, const QByteArray& data);

  bool sessionOpen() const { return sessionOpen_; }
  const std::vector<SimRequest>& requests() const { return requests_; }
  void clearRequests() { requests_.clear(); }

  // A reply data stream: length (3 + content), tag, content.
  static QByteArray reply(quint8 tag, const QByteArray& content);
  // A refusal: length 5, tag, 0xFF, reason.
  static QByteArray refusal(quint8 tag, quint8 reason);

 private:
  QByteArray content(const SimRequest& request, bool* refuse, quint8* reason);
  int deviceRecordSize() const;

  QMap<std::tuple<quint8, quint8, quint16>, QByteArray> memory_;
  std::vector<SimRequest> requests_;
  bool sessionOpen_ = false;
};
