#pragma once

#include <QDialog>
#include <QStringList>
#include <QTimer>
#include <array>
#include <optional>
#include <vector>

#include "diagnostics/dispatch/diagnosticdispatcher.h"
#include "ui/widgets/panelobjectsnotice.h"

class DiagnosticsHost;
class QLabel;
class QPushButton;
class QTabWidget;
class TALed;
class TDiagnosticsPage;
class TLoopStatusPage;
class TAnalogStatusPage;
class TMappingErrorsPage;
class TAdvancedCountersPage;
class TDeviceFaultsPage;
class TDeviceHistoryPage;
class TVexoPanel;

// The diagnostics window of an addressable panel: pages over the panel's diagnostic
// documents, the status poll slowed down and widened while it is open, the diagnostic upload of
// the Refresh buttons, the activity LEDs and the loop boxes. It is the dispatcher's view while
// open. The window deletes itself when closed.
class TFormDiagnostics : public QDialog, public DiagnosticsView {
 public:
  // Which page's loop boxes reported a selection.
  enum class TLoopSelectionKind { DeviceFaults, AdvancedCounters, DeviceHistory };

  explicit TFormDiagnostics(DiagnosticsHost& aHost, QWidget* parent = nullptr);
  ~TFormDiagnostics() override;

  // Binds the diagnostic documents to the panel's files when the panel's name differs from the
  // one bound before (or none was). A document whose file cannot be bound stays unbound and
  // the others are still bound; the texts of the failures are returned.
  QStringList SetDiagnosticsPanel(TVexoPanel* aPanel);
  TVexoPanel* DiagnosticsPanel() const { return fDiagnosticsPanel; }

  // ---- DiagnosticsView ----
  void LightCommStatusLed() override;
  void Refresh_LoopProgress() override;
  void Refresh_AnalogStatus() override;
  void Refresh_LoopStatus() override;
  void UpdateLoopSelections(bool IsFormShow) override;
  void ShowLoopStatusUnchanged(const QString& aLastUpdate) override;

  // Page refreshes besides the dispatcher's; each lights its page's LEDs.
  virtual void Refresh_DeviceStatus();
  virtual void Refresh_DeviceHistory();
  virtual void Refresh_MappingErrors();
  virtual void Refresh_MessageCounters();

  // The diagnostic upload of the Refresh buttons.
  void StartDiagnosticUpload();
  void LoopSelectionChanged(TLoopSelectionKind aKind, int aLoop, bool aSelection);

  bool LoopsSelected(int aLoop) const { return fLoopSelected.at(aLoop - 1); }
  bool ACLoopsSelected(int aLoop) const { return fACLoopSelected.at(aLoop - 1); }
  bool DHLoopsSelected(int aLoop) const { return fDHLoopSelected.at(aLoop - 1); }

  // The frame's controls, for the main window and tests.
  QTabWidget* PageControl() const { return fPages; }
  TDiagnosticsPage* Page(const QString& aName) const;
  TLoopStatusPage* LoopStatusPage() const { return fLoopStatus; }
  TAnalogStatusPage* AnalogStatusPage() const { return fAnalogStatus; }
  TMappingErrorsPage* MappingErrorsPage() const { return fMappingErrors; }
  TAdvancedCountersPage* AdvancedCountersPage() const { return fAdvancedCounters; }
  TDeviceFaultsPage* DeviceFaultsPage() const { return fDeviceFaults; }
  TDeviceHistoryPage* DeviceHistoryPage() const { return fDeviceHistory; }
  QPushButton* ConnectButton() const { return fConnect; }
  std::vector<QPushButton*> RefreshButtons() const;
  QLabel* CommStatusValue() const { return fCommStatusValue; }
  QLabel* RefreshRateLabel() const { return fRefreshRate; }
  // The ten activity LEDs, the communication LED first.
  std::vector<TALed*> ActivityLeds() const;
  QTimer& LedTimer() { return fLedTimer; }
  // The help context of the page shown.
  int HelpContext() const;

  // Switches all activity LEDs off (the LED timer's tick).
  void ledTimerTimer();
  void btnConnectClick();
  void btnHelpClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormShow();
  void InitializeDiagnostics();
  // The Device Faults list of the diagnostic panel, dated by its last upload in this run.
  void RebuildDeviceFaults();
  void StartPolling();
  void StopPolling();
  void FormClose();
  void UpdateConnectHint();
  void LightLeds(const TDiagnosticsPage* aPage);
  void ConnectLoopBoxes(const QString& aPage, TLoopSelectionKind aKind);

  DiagnosticsHost& fHost;
  TVexoPanel* fDiagnosticsPanel = nullptr;
  // The objects of the panel it shows about to go: the window closes as its Close closes it.
  std::optional<PanelObjectsNotice::Listener> fPanelObjectsGo;
  bool fShown = false;
  bool fClosed = false;
  std::array<bool, 4> fLoopSelected{};
  std::array<bool, 4> fACLoopSelected{};
  std::array<bool, 4> fDHLoopSelected{};
  QTabWidget* fPages = nullptr;
  std::vector<TDiagnosticsPage*> fPageList;
  TLoopStatusPage* fLoopStatus = nullptr;
  TAnalogStatusPage* fAnalogStatus = nullptr;
  TMappingErrorsPage* fMappingErrors = nullptr;
  TAdvancedCountersPage* fAdvancedCounters = nullptr;
  TDeviceFaultsPage* fDeviceFaults = nullptr;
  TDeviceHistoryPage* fDeviceHistory = nullptr;
  TALed* fCommStatusLed = nullptr;
  QLabel* fCommStatusValue = nullptr;
  QLabel* fRefreshRate = nullptr;
  QPushButton* fConnect = nullptr;
  QPushButton* fHelp = nullptr;
  QTimer fLedTimer;
};

// The open diagnostics window; nullptr while none is open.
TFormDiagnostics* FormDiagnostics();

// Shows a session's progress or status text in the open window's Comm Status; nothing while
// no window is open.
void SetDiagnosticsCommStatus(const QString& aText);

// The status refresh rate (milliseconds) read when the window last started polling.
int StatusRefreshRate();
