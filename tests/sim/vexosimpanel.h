#pragma once

// The panel side of the addressable-panel protocol, without any line: it takes the data
// stream of a request (length, tag, command, payload), keeps the panel's memory and state,
// logs the request and gives the data stream of its reply. Records are kept as raw bytes.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QStringList>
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
  // Requests refused, by command, with the reason given.
  QMap<quint8, quint8> refusals;
  // Internal-point ranges by category: start and end (0xFFFF for an empty category).
  QMap<quint8, std::pair<quint16, quint16>> pointRanges;
  // Status bytes B1 to B21 of the status reply (reply bytes 32 to 52).
  QByteArray statusBytes = QByteArray(21, '\0');
  // The LED word of the status reply (bytes 60-61, or 47-48 below database version 18).
  quint16 ledWord = 0;
  // Report pages by the request that asks for them: history and walk-test pages by their
  // first event number, device status and sensitivity pages by loop and first device index.
  // A request without a page gets an empty reply.
  QMap<quint16, QByteArray> historyPages;
  QMap<quint16, QByteArray> walkTestPages;
  QMap<std::pair<quint8, quint16>, QByteArray> deviceStatusPages;
  QMap<std::pair<quint8, quint16>, QByteArray> sensitivityPages;
  // The devices found on the wire, by loop and device ID: the actual device reply each gets.
  QMap<std::pair<quint8, quint16>, QByteArray> foundDevices;

  // The reply's data stream to a request's data stream; empty when the panel does not answer
  // (a request whose length field is wrong).
  QByteArray answer(const QByteArray& request);

  // The stored record of a destination, loop and device, or a zero-filled record of the size
  // that destination uses. The IP reporting records (destination 4) are kept under their
  // account (1-8) as loop, the user keys (destination 5) under their number (from 1).
  QByteArray record(quint8 dest, quint8 loop, quint16 device) const;
  void setRecord(quint8 dest, quint8 loop, quint16 device, const QByteArray& data);
  bool hasRecord(quint8 dest, quint8 loop, quint16 device) const {
    return memory_.contains({dest, loop, device});
  }
  // The device IDs configured on a loop (those with a stored device record).
  QList<quint16> configuredDevices(quint8 loop) const;
  // Every stored record, keyed by destination, loop and device.
  const QMap<std::tuple<quint8, quint8, quint16>, QByteArray>& memory() const { return memory_; }

  // Plays the panel model of that name (Tarn1000, Pelm500, Olvar2, Quarn250, ...): its model
  // code and the brand it is sold under. False for a name the simulator does not know.
  bool setModel(const QString& name);
  // The panel's password as the digits a technician types (at most eight; an empty password
  // and "0000" are the same on the line).
  void setPassword(const QString& digits);
  // The panel has that many loops (1 to 4): its status replies say so, and the panel record
  // it answers with says so until a write replaces that record.
  void setLoops(int count);
  // The names setModel knows, in a stable order.
  static QStringList modelNames();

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
  // A configuration write: the record goes under its destination, loop and device; a device
  // record of type FFFFFFFF removes the device.
  void storeRecord(const QByteArray& payload);
  QByteArray validDeviceList(quint8 loop) const;
  // Whether the panel record configures the loop (loop 1 always).
  bool loopConfigured(quint8 loop) const;
  // A loop's diagnostic record of n bytes: the loop number first, or all zeros for a loop the
  // panel record leaves out.
  QByteArray ofConfiguredLoop(quint8 loop, int n) const;
  // The place of a request in a run of requests of one kind: the IP reporting and user-key
  // requests carry no number, the panel counts them from the first of a run.
  void countRun(const SimRequest& request);

  int runKey_ = -1;
  int runIndex_ = 0;

  QMap<std::tuple<quint8, quint8, quint16>, QByteArray> memory_;
  std::vector<SimRequest> requests_;
  bool sessionOpen_ = false;
};
