/*
 * Routes each diagnostic reply by its kind and then refreshes the open window. Loop-status replies
 * take their own path through TPanelStatus, while other kinds are looked up in a map of decoders.
 * Decoding comes before refreshing, so the view reads the updated documents. The view pointer is
 * tested again after calls that may close the window.
 */
#include "diagnostics/dispatch/diagnosticdispatcher.h"

#include "diagnostics/advanced/analogstatus.h"
#include "diagnostics/advanced/messagecounter.h"
#include "diagnostics/common/diagnosticsmainwindow.h"
#include "diagnostics/loopstatus/loopprogress.h"
#include "diagnostics/loopstatus/panelstatus.h"
#include "diagnostics/mappingerrors/mappingerror.h"
#include "foundation/common/textroutines.h"

namespace {

// A decoder reached through its class's one instance, taken anew at every reply.
template <class Decoder>
class InstanceDecoder : public DiagnosticDecoder {
 public:
  void FromStream(const QByteArray& aStream) override { Decoder::Instance().FromStream(aStream); }
};

// These adapters hold no state and have static storage, so the dispatcher can keep plain pointers
// to them and never frees them.
InstanceDecoder<TLoopProgress> gLoopProgress;
InstanceDecoder<TMappingError> gMappingErrors;
InstanceDecoder<TAnalogStatus> gAnalogStatus;
InstanceDecoder<TMessageCounter> gMessageCounters;

}  // namespace

TDiagnosticDispatcher::TDiagnosticDispatcher()
    : fDecoders{{DiagnosticKind::LoopProgress, &gLoopProgress},
                {DiagnosticKind::MappingErrors, &gMappingErrors},
                {DiagnosticKind::AnalogStatus, &gAnalogStatus},
                {DiagnosticKind::MessageCounters, &gMessageCounters}} {}

void TDiagnosticDispatcher::DispatchDiagnosticStream(DiagnosticKind Kind, const QByteArray& Stream) {
  // An empty but non-null array passes this test and still lights the LED.
  if (Stream.isNull()) return;
  if (fView) fView->LightCommStatusLed();
  if (Kind == DiagnosticKind::PanelStatus) {
    DispatchLoopStatus(Stream);
    return;
  }
  DiagnosticDecoder* decoder = Decoder(Kind);
  if (!decoder) return;
  decoder->FromStream(Stream);
  // The window may have closed while the decoder ran.
  if (!fView) return;
  if (Kind == DiagnosticKind::LoopProgress) fView->Refresh_LoopProgress();
  if (Kind == DiagnosticKind::AnalogStatus) fView->Refresh_AnalogStatus();
}

void TDiagnosticDispatcher::DispatchLoopStatus(const QByteArray& Stream) {
  TPanelStatus& status = TPanelStatus::Instance();
  const bool changed = status.FromStream(Stream);
  if (fView) {
    // FromStream sets NewestOpenedSession, so it must run first. A session's first reply rebuilds
    // the page even when its bytes match the newest stored status.
    if (changed || status.NewestOpenedSession()) {
      fView->Refresh_LoopStatus();
      if (fView) fView->UpdateLoopSelections(false);
    } else {
      // FromStream stamps LastUpdate on unchanged replies too, so this shows the moment of the
      // present reply.
      fView->ShowLoopStatusUnchanged(
          FloatStrToDateTimeStr(status.XMLLoopStatus().Get_LastUpdate(), QString()));
    }
  }
  // Runs with or without an open view, for changed and repeated statuses alike.
  const TDiagnosticsMainWindow& mainWindow = DiagnosticsMainWindow();
  if (mainWindow.UpdateVexoFacia) mainWindow.UpdateVexoFacia();
}

void TDiagnosticDispatcher::PanelSessionStarts() {
  if (TPanelStatus* status = TPanelStatus::Existing()) status->StartSession();
}

bool TDiagnosticDispatcher::MappingInProgress() { return TPanelStatus::Instance().MappingInProgress(); }

// n counts from 1, so 1 reads B1; out of range or with no stored status the result is 0.
quint8 TDiagnosticDispatcher::StatusByte(int n) { return TPanelStatus::Instance().NewestStatusByte(n); }

void TDiagnosticDispatcher::SetDecoder(DiagnosticKind Kind, DiagnosticDecoder* aDecoder) {
  if (aDecoder)
    fDecoders[Kind] = aDecoder;
  else
    fDecoders.erase(Kind);
}

DiagnosticDecoder* TDiagnosticDispatcher::Decoder(DiagnosticKind Kind) const {
  const auto it = fDecoders.find(Kind);
  return it == fDecoders.end() ? nullptr : it->second;
}
