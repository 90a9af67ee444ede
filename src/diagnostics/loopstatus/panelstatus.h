#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "documents/loopstatus/loopstatus.h"
#include "documents/transforms/dataset.h"

// The status bytes B1 to B21 of one loop status, B1 first.
using TLoopStatusRecord = std::array<quint8, loopstatusdoc::kLoopStatusBytes>;

// One row of the loop-status history list: a status bit that changed between two stored
// statuses. A bit the lookup table names has its status type (translated) as caption and
// four further columns: the loop ("Loop2", or "Card" for the panel itself), the description,
// when the newer status came, and "Active" or "Restore"; a bit it does not name has the
// caption "Lookup item not found" and no further columns.
struct TLoopStatusHistoryRow {
  int id = 0;  // the bit's lookup ID
  QString caption;
  QStringList subItems;
  int imageIndex = -1;  // by the status type; -1 for none
  int loop = 0;         // the lookup's loop: 0 the loop card, 1 to 4, -1 an undefined bit
};

// The loop status of the addressable panel selected in the main window. It decodes the panel's
// loop-status reply, keeps every distinct status in the panel's loop-status history (newest
// first, an all-zero baseline last, at most 2001 statuses) and derives from the newest reply
// the LED word of the panel image and the flags the session manager steers by: a loop is
// mapping (or mapping is suspended, or devices are starting), and loops 2 to 4 exist.
//
// The reply's layout follows the selected panel's database version, not the reply: from
// version 18 the status bytes are B1 to B21 at bytes 32-52 and the LED word at 60-61; below
// it B1 to B8 at 32-39 and the LED word at 47-48. The "Mapping Enabled" bits arrive inverted.
//
// One instance per process. Create makes it, or reloads the lookup table of the one there is;
// Instance reaches it and refuses before the first Create.
// The status bytes of the selected panel's layout: 21 from database version 18, else 8.
int LoopStatusByteCount();
// The loop (1 to 4) whose "Mapping Enabled" bit has this ID in the selected panel's layout; 0
// for any other ID.
int MappingEnabledLoop(int aId);
// Loops 2, 3 and 4 as the status offers them in the selected panel's layout; the two-loop
// layout tells of loop 2 only, and loops 3 and 4 read as absent.
std::array<bool, 3> LoopsAvailableIn(const TLoopStatusRecord& aStatus);
// Whether the product channel shows "Mapping Enabled" at all: the channels that discover
// rather than map (Vexo_Tarn, Vexo_Fennic) never do.
bool MappingEnabledShown();

class TPanelStatus {
 public:
  static TPanelStatus& Create();
  // Raises "Call TPanelStatus.Create() to instantiate object" before the first Create.
  static TPanelStatus& Instance();
  // The instance; nullptr before the first Create.
  static TPanelStatus* Existing();
  // Ends the instance (the program ends; tests start over).
  static void FreeInstance();

  TPanelStatus(const TPanelStatus&) = delete;
  TPanelStatus& operator=(const TPanelStatus&) = delete;

  // The loop-status history file. Setting it writes an empty history to a missing file and
  // binds the file's document when none is bound or the name changed; the same name again
  // keeps the document as it is in memory. A document that cannot be written or loaded
  // raises; nothing is bound then and the name is empty, so no later reply or save can go
  // into a file that was not read.
  const QString& FileName() const { return fFileName; }
  void SetFileName(const QString& aFileName);

  quint16 LedStatus() const { return fLedStatus; }
  bool MappingInProgress() const { return fMappingInProgress; }
  bool Loop2Available() const { return fLoop2Available; }
  bool Loop3Available() const { return fLoop3Available; }
  bool Loop4Available() const { return fLoop4Available; }

  // The bound history; a null binding while none is bound.
  const loopstatusdoc::TXMLLoopStatusType& XMLLoopStatus() const { return fXMLLoopStatus; }
  // The loop-status lookup of the panel's layout, keyed on ID; nullptr when it could not be
  // loaded.
  Dataset* cdsLoopStatus_Lookup() { return fLookup.get(); }

  // Decodes one loop-status reply (missing bytes count as zero) and keeps a copy of its 65
  // bytes as Uploaded/Status.bin in the data folder. True when its status bytes differ from
  // the newest stored status: it then becomes the newest, and the oldest goes when 2001 are
  // kept. Either way the moment of the reply, the flags and the LED word are updated and the
  // history is saved. Raises without changing anything while no history is bound and when the
  // copy cannot be written; a failed save raises after the history changed in memory.
  bool FromStream(const QByteArray& aStream);

  // The rows of the history list: for each pair of neighbouring statuses, newest pair first,
  // every bit that differs, byte by byte and within a byte from bit 0 up. The channels that
  // discover rather than map (Vexo_Tarn, Vexo_Fennic) leave out the "Mapping Enabled" bits.
  std::vector<TLoopStatusHistoryRow> ShowHistory();

  // The row of a condition named by the lookup: the translated status type as caption, the
  // loop text ("Loop2", or "Card" for the loop card), the translated description and `aWhen`;
  // nothing when the lookup lacks the ID.
  std::optional<TLoopStatusHistoryRow> LookupRow(int aId, const QString& aWhen);

  // A session with the panel begins: its first status reply opens it. The statuses of an
  // earlier session, or of another panel once behind the same name, are not its conditions.
  void StartSession();
  // How many of the newest statuses the panel reported in the session last opened in this run
  // (0 when none was: the history alone tells). The oldest of them may be one the panel had
  // reported before and repeated at the session's start: within the session it dates from
  // SessionStart.
  int SessionStatuses() const { return fSessionStatuses; }
  const QString& SessionStart() const { return fSessionStart; }
  // Whether the newest reply was the first of a session.
  bool NewestOpenedSession() const { return fNewestOpenedSession; }

  // Writes the bound history to FileName; nothing while none is bound.
  void Save();
  // Keeps only the newest status and the last one (the baseline of a new history), then
  // saves.
  void ClearXML();

  // Writes B1 to B8, and for a four-loop panel also B9 to B21, into the item.
  void LoopStatusRecordToXML(const TLoopStatusRecord& aRecord,
                             const loopstatusdoc::TXMLLoopStatusItemType& aItem) const;
  // The item's status bytes: B1 to B8, and for a four-loop panel B9 to B21 when the item
  // carries all of them (an item written for two loops does not); the rest zero.
  TLoopStatusRecord XMLToLoopStatusRecordTo(const loopstatusdoc::TXMLLoopStatusItemType& aItem) const;

  // Status byte n (1 to 21) of the newest stored status; 0 outside that range, while no
  // history is bound and when it holds no status.
  quint8 NewestStatusByte(int n) const;

 private:
  TPanelStatus() = default;
  void LoadLookup();
  void forgetSession();

  QString fFileName;
  loopstatusdoc::TXMLLoopStatusType fXMLLoopStatus;
  std::unique_ptr<Dataset> fLookup;
  quint16 fLedStatus = 0;
  bool fMappingInProgress = false;
  bool fLoop2Available = false;
  bool fLoop3Available = false;
  bool fLoop4Available = false;
  bool fSessionPending = false;
  bool fNewestOpenedSession = false;
  int fSessionStatuses = 0;
  QString fSessionStart;
};
