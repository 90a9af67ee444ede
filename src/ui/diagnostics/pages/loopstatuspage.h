#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "diagnostics/loopstatus/panelstatus.h"

class DiagnosticsHost;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class TDiagnosticsPage;

// The Loop Status page of the diagnostics window: per loop how far the panel got in discovering
// and mapping its devices, and the conditions set in the newest loop status, each with the time
// it was first reported. It decides which loop panels show, and whether a loop's mapping
// indicators (its Mapping and Checking EOL rows, its list on the Mapping Errors page) and the
// Mapping Errors tab show.
class TLoopStatusPage : public QWidget {
 public:
  // The rows of a loop panel, top to bottom.
  enum TProgressRow { Communicating, DeviceInformation, Mapping, CheckingEOL };

  // Fills the page's body; the page's LEDs move into the loop panels and the status header.
  TLoopStatusPage(TDiagnosticsPage& aPage, DiagnosticsHost& aHost);

  // The Mapping Errors page's list of a loop shown or hidden, and its tab.
  std::function<void(int aLoop, bool aVisible)> OnMappingList;
  std::function<void(bool aVisible)> OnMappingErrorsTab;

  void Refresh_LoopProgress();
  void HideMappingIndicators();
  void ShowMappingIndicators(bool aVisible, int aLoop);
  void ArrangeLoopPanels();
  void ResetLoopPanels();
  // Builds the list from the newest status (the window opening, a session starting).
  void ReloadLoopStatusList();
  // A condition set in the newest status, dated with the status that first reported it in
  // the panel's session last opened (in the whole history when none was in this run).
  void AddActiveLoopStatusItem(int aByte, int aBit);
  // A row of the condition, dated `aWhen` (a stored day count).
  void AddLoopStatusItem(int aId, const QString& aWhen);
  void RemoveLoopStatusItem(int aId);
  // Applies the difference between the two newest statuses; builds the list anew for the first
  // status of a session and for one whose loops differ from the status before.
  void Refresh_LoopStatus();
  // A repeated status: only the moment of the last update.
  void ShowLoopStatusUnchanged(const QString& aLastUpdate);
  void btnShowLoopStatusHistoryClick();

  // Loops 2, 3 and 4 as the newest status offered them when the list was loaded.
  const std::array<bool, 3>& LoopsAvailableAtLoad() const { return fLoopAvailable; }

  QTreeWidget* LoopStatusList() const { return fList; }
  QWidget* LoopPanel(int aLoop) const { return fLoops.at(aLoop - 1).panel; }
  QProgressBar* Gauge(int aLoop, TProgressRow aRow) const;
  QLabel* GaugeText(int aLoop, TProgressRow aRow) const;
  // Whether the row's caption, gauge and text are set to show (on a page that may be hidden).
  bool RowShown(int aLoop, TProgressRow aRow) const;
  QLabel* LastUpdateLP() const { return fLastUpdateLP; }
  QLabel* LastUpdateLS() const { return fLastUpdateLS; }
  QPushButton* ShowHistoryButton() const { return fShowHistory; }

 private:
  struct TRowControls {
    QLabel* caption = nullptr;
    QProgressBar* gauge = nullptr;
    QLabel* text = nullptr;
  };
  struct TLoopControls {
    QWidget* panel = nullptr;
    std::array<TRowControls, 4> rows;
  };

  QWidget* MakeLoopPanel(TDiagnosticsPage& aPage, int aLoop);
  // Loops 2 to 4 as the panel has them: as the connected session's loop status tells, else as
  // the list's loading found.
  std::array<bool, 3> LoopsAvailable() const;
  // Loops 2 to 4 that are there: available (`aAvailable`) or configured in the project's
  // panel. Only those list their conditions and show their mapping indicators.
  std::array<bool, 3> LoopsPresent(const std::array<bool, 3>& aAvailable) const;
  void ShowLoopPanels(const std::array<bool, 3>& aAvailable, bool aFourLoops);
  // A mapping-enabled bit shows its loop's indicators; a loop that is not there (as
  // `aPresent`, loops 2 to 4, tells) shows none, whatever its bit says.
  void HonourMappingEnabled(int aId, bool aSet, const std::array<bool, 3>& aPresent);
  // The decoded statuses of the panel's session last opened, newest first; the whole history
  // when no session was opened in this run.
  std::vector<TLoopStatusRecord> SessionHistory() const;

  TDiagnosticsPage& fPage;
  DiagnosticsHost& fHost;
  bool fFourLoops = false;
  std::array<bool, 3> fLoopAvailable{};
  std::array<TLoopControls, 4> fLoops;
  // The decoded history while the list loads.
  std::vector<TLoopStatusRecord> fHistory;
  QTreeWidget* fList = nullptr;
  QLabel* fLastUpdateLP = nullptr;
  QLabel* fLastUpdateLS = nullptr;
  QPushButton* fShowHistory = nullptr;
};
