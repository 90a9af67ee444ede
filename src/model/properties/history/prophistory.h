#pragma once

// The event history of a conventional panel as the communication code stores it: one object
// opens the panel's history file, inserts a record per event read and fills the record's
// fields through its properties, which address record HistoryID - 1.

#include "documents/history/eventhistories.h"
#include "model/properties/propbase.h"

class TPropHistory : public TPropBase {
 public:
  // What the panel's history upload holds, not a value of the project.
  bool heldByUserRights() const override { return false; }
  explicit TPropHistory(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropHistory, TPropBase,
      (QString, PanelName, custom),  // writing it opens that panel's history
      (QString, Date),
      (QString, Time),
      (QString, Code),
      (QString, State),
      (QString, ID),                 // stored as an integer
      (QString, Delivery),
      (QString, Success))
  // clang-format on
  QUENBY_DECLARES_META(TPropHistory)

  // Opens the panel's history file, writing an empty history first when there is none;
  // true when a history is open. A file that cannot be opened raises QuenbyError.
  bool CreateHistory(const QString& aPanelName);
  // The same with the file named by the caller (a read names it when it starts).
  bool OpenHistory(const QString& aPanelName, const QString& aFileName);
  // Trims a long history, then inserts an empty record at HistoryID - 1. A position beyond
  // the end raises QuenbyError.
  bool AddHistory(int HistoryID);
  int NumHistory() const;
  // False when writing fails; the records stay in memory.
  bool SaveHistory();

  bool FireGetProperty(const QString& propName, QString& value) override;
  void FireSetProperty(const QString& propName) override;

  // More records than this are trimmed before a record is added: from the end up to and
  // including the newest "Downloaded" record, or, when there is none, down to this many.
  static constexpr int MaxRecords = 2000;

  int HistoryID = 0;  // 1-based number of the record the properties address

 private:
  historydoc::TXMLEventHistoriesType fHistory;
  QString fFileName;
};
