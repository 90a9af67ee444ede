// The dispatcher of status, diagnostic and report replies: which decoder each kind reaches, what
// of the open window and the main window is refreshed, and the panel status the session reads.
#include "common/errortext.h"
#include "diagnostics/diagnosticsfixture.h"
#include "diagnostics/advanced/analogstatus.h"
#include "diagnostics/advanced/messagecounter.h"
#include "diagnostics/dispatch/diagnosticdispatcher.h"
#include "diagnostics/loopstatus/loopprogress.h"
#include "diagnostics/mappingerrors/mappingerror.h"
#include "foundation/common/textroutines.h"

namespace {

// Every override appends to one list, so a test compares the order of the calls as well as their
// presence. RecordingDecoder writes into the same list, which shows whether decoding came before
// the refresh.
class RecordingView : public DiagnosticsView {
 public:
  void LightCommStatusLed() override { calls << "LightCommStatusLed"; }
  void Refresh_LoopProgress() override { calls << "Refresh_LoopProgress"; }
  void Refresh_AnalogStatus() override { calls << "Refresh_AnalogStatus"; }
  void Refresh_LoopStatus() override { calls << "Refresh_LoopStatus"; }
  void UpdateLoopSelections(bool aUserRequest) override {
    // The bool goes through arg() as a number, so false is logged as "UpdateLoopSelections(0)".
    calls << QStringLiteral("UpdateLoopSelections(%1)").arg(aUserRequest);
  }
  void ShowLoopStatusUnchanged(const QString& aLastUpdate) override {
    calls << "ShowLoopStatusUnchanged " + aLastUpdate;
  }
  QStringList calls;
};

// Logs its kind and the bytes it was given instead of decoding them. It keeps a reference to the
// log, so the list must outlive it.
class RecordingDecoder : public DiagnosticDecoder {
 public:
  explicit RecordingDecoder(QStringList& log, int kind) : log_(log), kind_(kind) {}
  void FromStream(const QByteArray& aStream) override {
    // Hex keeps unprintable bytes readable: the bytes 01 02 for kind 0 become "decode0 0102", and
    // the text "x" becomes 78.
    log_ << QStringLiteral("decode%1 %2").arg(kind_).arg(QString::fromLatin1(aStream.toHex()));
  }

 private:
  QStringList& log_;
  int kind_;
};

// Runs parallel to the decoders vector: entry i is the kind that decoders[i] logs and is
// registered for. Kind 1 is left out, so no recording decoder ever stands in for it.
const int kDecodedKinds[] = {0, 2, 4, 5, 7, 8, 9, 10};

class Dispatcher : public DiagnosticsFixture {
 protected:
  void SetUp() override {
    DiagnosticsFixture::SetUp();
    for (int kind : kDecodedKinds)
      decoders.push_back(std::make_unique<RecordingDecoder>(view.calls, kind));
  }
  // Kept out of SetUp because some tests need the dispatcher as it is before anything is
  // registered. The dispatcher gets plain pointers; the fixture keeps ownership.
  void registerDecoders() {
    for (size_t i = 0; i < decoders.size(); ++i)
      dispatcher.SetDecoder(static_cast<DiagnosticKind>(kDecodedKinds[i]), decoders[i].get());
  }
  // Fetches the document from the current instance on each call, so it reflects the latest reply.
  // It needs TPanelStatus to exist, which the base SetUp sees to.
  loopstatusdoc::TXMLLoopStatusType history() { return TPanelStatus::Instance().XMLLoopStatus(); }

  TDiagnosticDispatcher dispatcher;
  // Declared before the decoders, so it is destroyed after them and their reference to its list
  // stays valid.
  RecordingView view;
  std::vector<std::unique_ptr<RecordingDecoder>> decoders;
};

TEST_F(Dispatcher, EachKindReachesItsDecoderAndRefreshesWhatShowsIt) {
  struct Case {
    int kind;
    QStringList calls;  // after the LED
  };
  // Only kinds 0 and 4 are followed by a refresh. The last four have no decoder, and the LED is
  // still lit for them.
  const Case cases[] = {
      {0, {"decode0 0102", "Refresh_LoopProgress"}},
      {2, {"decode2 0102"}},
      {4, {"decode4 0102", "Refresh_AnalogStatus"}},
      {5, {"decode5 0102"}},
      {7, {"decode7 0102"}},
      {8, {"decode8 0102"}},
      {9, {"decode9 0102"}},
      {10, {"decode10 0102"}},
      {3, {}},
      {6, {}},
      {11, {}},
      {200, {}},
  };
  registerDecoders();
  dispatcher.SetView(&view);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    view.calls.clear();
    dispatcher.DispatchDiagnosticStream(static_cast<DiagnosticKind>(c.kind),
                                        QByteArray::fromHex("0102"));
    EXPECT_EQ(view.calls, QStringList{"LightCommStatusLed"} + c.calls);
  }
  // Nothing of the loop status moved, and the main window was not asked.
  EXPECT_EQ(history().Count(), 1);
  // Even a reply that repeats the stored status replaces "N/A" with a moment, so this shows that
  // no reply was taken as a loop status, which the count of 1, the baseline, could not show alone.
  EXPECT_EQ(history().Get_LastUpdate(), "N/A");
  EXPECT_FALSE(QFile::exists(statusCopy()));
  EXPECT_EQ(faciaUpdates, 0);
}

// Until the report data objects are registered, their replies only light the LED; with the
// window closed nothing is refreshed at all.
TEST_F(Dispatcher, KindsWithoutDecoderOrWindowRefreshNothing) {
  const int reportKinds[] = {7, 8, 9, 10};
  dispatcher.SetView(&view);
  for (int kind : reportKinds) dispatcher.DispatchDiagnosticStream(static_cast<DiagnosticKind>(kind), "x");
  EXPECT_EQ(view.calls, QStringList(std::size(reportKinds), "LightCommStatusLed"));

  registerDecoders();
  dispatcher.SetView(nullptr);
  view.calls.clear();
  dispatcher.DispatchDiagnosticStream(DiagnosticKind::LoopProgress, "x");
  dispatcher.DispatchDiagnosticStream(DiagnosticKind::AnalogStatus, "x");
  // The decoders still log here because they hold the list itself; only the dispatcher has let go
  // of the view.
  EXPECT_EQ(view.calls, (QStringList{"decode0 78", "decode4 78"}));

  dispatcher.SetDecoder(DiagnosticKind::LoopProgress, nullptr);
  EXPECT_EQ(dispatcher.Decoder(DiagnosticKind::LoopProgress), nullptr);
}

// Without anything registered, the replies of the diagnostic upload reach the documents of
// the panel's loop progress, mapping errors, analog status and message counters.
TEST_F(Dispatcher, TheDiagnosticUploadReachesItsDocumentsWithoutRegistering) {
  // Each document gets its file name before the first reply. The mapping errors also need Create,
  // as the refusal at the end of this test shows.
  TLoopProgress::Instance().SetFilename(home.file("Panel1.DLP"));
  TMappingError::Create().SetFilename(home.file("Panel1.DME"));
  TAnalogStatus::Instance().SetFilename(home.file("Panel1.DAS"));
  TMessageCounter::Create().SetFilename(home.file("Panel1.DMC"));
  dispatcher.SetView(&view);
  QByteArray progress(28, '\0');
  // Byte 0 names the loop, counted from 1, so the 2 leads to item 1 below; the 9 in byte 5 comes
  // back as its ActDevices.
  progress[0] = 2;
  progress[5] = 9;
  dispatcher.DispatchDiagnosticStream(DiagnosticKind::LoopProgress, progress);
  dispatcher.DispatchDiagnosticStream(DiagnosticKind::MappingErrors, QByteArray(30, '\1'));
  dispatcher.DispatchDiagnosticStream(DiagnosticKind::AnalogStatus, QByteArray(10, '\2'));
  dispatcher.DispatchDiagnosticStream(DiagnosticKind::MessageCounters, QByteArray(55, '\3'));
  EXPECT_EQ(TLoopProgress::Instance().XMLLoopProgress().Get_LoopProgressItem(1).Get_ActDevices(), 9);
  EXPECT_EQ(TMappingError::Instance().XMLMappingErrors().Count(), 8);
  // Two reply bytes of 0x02 make up the one word 0x0202.
  EXPECT_EQ(TAnalogStatus::Instance().XMLAnalogStatus().Get_AnalogStatusItem(0).Get_AC(), 0x0202);
  EXPECT_EQ(TMessageCounter::Instance().XMLMessageCounters().Get_MessageCounter(3).Get_Loop(), 3);
  EXPECT_EQ(view.calls, (QStringList{"LightCommStatusLed", "Refresh_LoopProgress",
                                     "LightCommStatusLed", "LightCommStatusLed",
                                     "Refresh_AnalogStatus", "LightCommStatusLed"}));

  // A refused reply reaches the session: a short one, or mapping errors before Create.
  EXPECT_THROW(dispatcher.DispatchDiagnosticStream(DiagnosticKind::LoopProgress, "x"), QuenbyError);
  TMappingError::FreeInstance();
  EXPECT_THROW(dispatcher.DispatchDiagnosticStream(DiagnosticKind::MappingErrors, QByteArray(30, '\1')),
               QuenbyError);
}

TEST_F(Dispatcher, ANullReplyDoesNothingAtAll) {
  registerDecoders();
  dispatcher.SetView(&view);
  // QByteArray() is null, whereas QByteArray("") further down is empty but not null; the
  // dispatcher tells the two apart.
  for (int kind : {0, 1, 3, 4, 7})
    dispatcher.DispatchDiagnosticStream(static_cast<DiagnosticKind>(kind), QByteArray());
  EXPECT_TRUE(view.calls.isEmpty());
  EXPECT_EQ(history().Get_LastUpdate(), "N/A");
  EXPECT_FALSE(QFile::exists(statusCopy()));
  EXPECT_EQ(faciaUpdates, 0);
  // An empty reply is a reply: it is decoded as all zero.
  dispatcher.DispatchDiagnosticStream(DiagnosticKind::PanelStatus, QByteArray(""));
  EXPECT_NE(history().Get_LastUpdate(), "N/A");
}

TEST_F(Dispatcher, ALoopStatusRefreshesTheWindowByWhetherItChanged) {
  dispatcher.SetView(&view);
  // B6 differs from the all-zero baseline, so this counts as a change. The LED word travels
  // separately, as 02 00 in bytes 60 and 61.
  dispatcher.DispatchDiagnosticStream(DiagnosticKind::PanelStatus, reply(18, {{6, 0x04}}, 0x0200));
  EXPECT_EQ(view.calls, (QStringList{"LightCommStatusLed", "Refresh_LoopStatus",
                                     "UpdateLoopSelections(0)"}));
  EXPECT_EQ(faciaUpdates, 1);

  view.calls.clear();
  // Same status bytes, other LED word: the LED word takes no part in the comparison, so the window
  // is told that nothing changed.
  dispatcher.DispatchDiagnosticStream(DiagnosticKind::PanelStatus, reply(18, {{6, 0x04}}, 0x0300));
  // Read after the dispatch, because an unchanged reply also moves LastUpdate, and the window is
  // shown the new moment.
  const QString shown = FloatStrToDateTimeStr(history().Get_LastUpdate(), QString());
  EXPECT_EQ(view.calls, (QStringList{"LightCommStatusLed", "ShowLoopStatusUnchanged " + shown}));
  // The facia is updated for an unchanged status too, since the LED word may have moved, as it did
  // here.
  EXPECT_EQ(faciaUpdates, 2);
  EXPECT_EQ(TPanelStatus::Instance().LedStatus(), 0x0300);
}

TEST_F(Dispatcher, ALoopStatusWithTheWindowClosedStillUpdatesDocumentFlagsAndFacia) {
  quint16 ledSeen = 0;
  // Reads the LED word inside the callback, which proves that the reply is decoded before the
  // facia is asked to update.
  DiagnosticsMainWindow().UpdateVexoFacia = [&] { ledSeen = TPanelStatus::Instance().LedStatus(); };
  // B4 bit 1 is a mapping bit and B16 bit 6 announces loop 2. Both differ from the baseline, so
  // the saved history grows to two.
  dispatcher.DispatchDiagnosticStream(DiagnosticKind::PanelStatus, reply(18, {{4, 0x02}, {16, 0x40}}, 0x8001));
  EXPECT_EQ(ledSeen, 0x8001);
  EXPECT_TRUE(dispatcher.MappingInProgress());
  EXPECT_TRUE(TPanelStatus::Instance().Loop2Available());
  EXPECT_EQ(loopstatusdoc::LoadLoopStatus(dls()).Count(), 2);
  // No main window: the reply is decoded all the same.
  DiagnosticsMainWindow().UpdateVexoFacia = nullptr;
  // All zero once B5 is inverted, so it differs from the status before it: the mapping flag falls
  // and a third status is stored.
  dispatcher.DispatchDiagnosticStream(DiagnosticKind::PanelStatus, reply(18, {}));
  EXPECT_FALSE(dispatcher.MappingInProgress());
  EXPECT_EQ(loopstatusdoc::LoadLoopStatus(dls()).Count(), 3);
}

// The session learns from the newest stored status how many loops to poll.
TEST_F(Dispatcher, StatusBytesAreThoseOfTheNewestStoredStatus) {
  EXPECT_EQ(dispatcher.StatusByte(16), 0);
  dispatcher.DispatchDiagnosticStream(DiagnosticKind::PanelStatus, reply(18, {{16, 0x50}, {21, 0x81}}));
  // The builder presets B5 to 0xF0 and flips the given 0xF0 into it, so the byte travels as 0x00
  // and is stored as 0xF0.
  dispatcher.DispatchDiagnosticStream(DiagnosticKind::PanelStatus, reply(18, {{16, 0x20}, {21, 0x81}, {5, 0xF0}}));
  // The newer 0x20 replaces the earlier 0x50; the bits of the two statuses are not merged.
  EXPECT_EQ(dispatcher.StatusByte(16), 0x20);
  EXPECT_EQ(dispatcher.StatusByte(21), 0x81);
  EXPECT_EQ(dispatcher.StatusByte(5), 0xF0);  // stored as the panel means it, not inverted
  // The bytes run from B1 to B21, and a number on either side of that range gives 0 instead of an
  // error.
  EXPECT_EQ(dispatcher.StatusByte(0), 0);
  EXPECT_EQ(dispatcher.StatusByte(22), 0);
}

TEST_F(Dispatcher, TheLoopStatusMustBeCreatedFirst) {
  // SetUp has already created the instance, so it must be freed to reach the refusal.
  TPanelStatus::FreeInstance();
  const QString refusal = "Call TPanelStatus.Create() to instantiate object";
  EXPECT_EQ(errorText([&] { dispatcher.DispatchDiagnosticStream(DiagnosticKind::PanelStatus, reply(18, {})); }),
            refusal);
  EXPECT_EQ(errorText([&] { dispatcher.MappingInProgress(); }), refusal);
  EXPECT_EQ(errorText([&] { dispatcher.StatusByte(1); }), refusal);
  // The refusal comes before the facia update, so the main window is not asked to draw a status
  // that was never decoded.
  EXPECT_EQ(faciaUpdates, 0);
}

}  // namespace
