#pragma once

#include <QByteArray>
#include <map>

#include "comm/session/sessionservices.h"

// The open diagnostics window, as far as a new reply refreshes it.
class DiagnosticsView {
 public:
  virtual ~DiagnosticsView() = default;
  // Switches the communication LED on ("New data received").
  virtual void LightCommStatusLed() = 0;
  virtual void Refresh_LoopProgress() = 0;
  virtual void Refresh_AnalogStatus() = 0;
  // A changed loop status, or the first of a session: the Loop Status page is rebuilt, then
  // the loop selections are brought up to date (false: not on the user's request).
  virtual void Refresh_LoopStatus() = 0;
  virtual void UpdateLoopSelections(bool aUserRequest) = 0;
  // A repeated loop status: only the moment of the last update (local date-time text) is
  // shown and the loop-status LED switched on; the lists stay as they are.
  virtual void ShowLoopStatusUnchanged(const QString& aLastUpdate) = 0;
};

// A decoder of one kind of reply besides the loop status (loop progress, mapping errors,
// analog status, message counters, and the history, walk-test, sensitivity and device-status
// report data): the object that keeps that kind's document.
class DiagnosticDecoder {
 public:
  virtual ~DiagnosticDecoder() = default;
  virtual void FromStream(const QByteArray& aStream) = 0;
};

// The meeting point of the addressable session and the diagnostic documents: every status,
// diagnostic and report reply goes to the decoder of its kind, and what shows the document is
// refreshed. Loop-status replies (kind 1) go to TPanelStatus, which must have been created and
// bound to the selected panel's history first; every other kind goes to the decoder
// registered for it, if any. Kinds without a route (3, 6, above 10) only light the open
// window's communication LED. The dispatcher catches nothing: a decoder's or a refresh's
// failure reaches the session's reply handler.
//
// It also answers the session's questions about the panel status from TPanelStatus, whose
// newest stored status is item 0 of the selected panel's loop-status history.
class TDiagnosticDispatcher : public DiagnosticDispatch, public PanelStatusSource {
 public:
  // Starts with the decoders of the diagnostic upload: loop progress, mapping errors, analog
  // status and message counters, each reached through its process-wide instance at every reply
  // (so a reply of a kind whose instance is not made or bound raises as that instance does).
  TDiagnosticDispatcher();

  // A null array is no reply: nothing at all happens, not even the LED.
  void DispatchDiagnosticStream(DiagnosticKind Kind, const QByteArray& Stream) override;
  // The loop status's next reply opens the session (nothing before TPanelStatus exists).
  void PanelSessionStarts() override;

  // Both raise "Call TPanelStatus.Create() to instantiate object" before TPanelStatus exists.
  bool MappingInProgress() override;
  quint8 StatusByte(int n) override;

  // The open diagnostics window; nullptr when it closes. Not owned.
  void SetView(DiagnosticsView* aView) { fView = aView; }
  DiagnosticsView* View() const { return fView; }
  // The decoder of a kind other than the loop status; nullptr takes it away. Not owned.
  void SetDecoder(DiagnosticKind Kind, DiagnosticDecoder* aDecoder);
  DiagnosticDecoder* Decoder(DiagnosticKind Kind) const;

 private:
  void DispatchLoopStatus(const QByteArray& Stream);

  DiagnosticsView* fView = nullptr;
  std::map<DiagnosticKind, DiagnosticDecoder*> fDecoders;
};
