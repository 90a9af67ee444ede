// The replies the session hands to the diagnostics: any bytes as any kind of reply. A loop
// status that is decoded keeps the history's promises (the newest status is the reply's, at
// most 2001 statuses, the file holds what memory holds, the raw copy is the reply's 65 bytes);
// a reply of the diagnostic upload (loop progress, mapping errors, analog status, message
// counters) changes only its own document, in memory, by its own count of entries; a reply
// that is refused, or has no decoder, changes nothing.
//
// Input: byte 0 the reply's kind, bit 0 of byte 1 the selected panel's layout (database
// version 17 or 18), bit 1 of byte 1 a raw copy that cannot be written (a file stands where
// its folder belongs); the rest is the reply.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/fixedfolder.h"
#include "diagnostics/advanced/analogstatus.h"
#include "diagnostics/advanced/messagecounter.h"
#include "diagnostics/common/diagnosticsmainwindow.h"
#include "diagnostics/dispatch/diagnosticdispatcher.h"
#include "diagnostics/loopstatus/loopprogress.h"
#include "diagnostics/loopstatus/panelstatus.h"
#include "diagnostics/mappingerrors/mappingerror.h"
#include "documents/builtin/builtinfiles.h"
#include "foundation/quenbyerror.h"
#include "fuzzcheck.h"
#include "model/panels/vexo/vexomodels.h"
#include "model/properties/vexo/propvexopanel.h"

namespace {

QByteArray contentOf(const QString& file) {
  QFile in(file);
  return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
}

struct Setting {
  TVexoPanel* panel = nullptr;
  QString history;
  QString statusCopy;
  TDiagnosticDispatcher dispatcher;
};

Setting& setting() {
  static Setting* made = [] {
    auto* s = new Setting;
    static FixedFolder project(fuzzFolder() + u'/');  // first: the data folder is set there
    WriteStartupFiles(TChannel::Vexo_Mavro, 0);
    VexoFiles().SetPropProject(&project);
    const QString file = fuzzFile(QStringLiteral("Panel1.XML"),
                                  NewPanelDocumentText(TPanelType::Olvar4, "Panel1").toLatin1());
    s->panel = CreateVexoPanel(TPanelType::Olvar4).release();
    FUZZ_CHECK(s->panel->OpenPanel(file), "the new panel document opens");
    s->panel->Initialize();
    s->panel->PropPanel()->setDatabase_Version(QStringLiteral("18"));
    DiagnosticsMainWindow().CurrentPanel = [s] { return s->panel; };
    s->history = fuzzFolder() + QStringLiteral("/Panel1.DLS");
    s->statusCopy = fuzzFolder() + QStringLiteral("/Uploaded/Status.bin");
    TPanelStatus::Create().SetFileName(s->history);
    TLoopProgress::Instance().SetFilename(fuzzFolder() + QStringLiteral("/Panel1.DLP"));
    TMappingError::Create().SetFilename(fuzzFolder() + QStringLiteral("/Panel1.DME"));
    TAnalogStatus::Instance().SetFilename(fuzzFolder() + QStringLiteral("/Panel1.DAS"));
    TMessageCounter::Create().SetFilename(fuzzFolder() + QStringLiteral("/Panel1.DMC"));
    return s;
  }();
  return *made;
}

struct Snapshot {
  QByteArray memory, file, copy;
  quint16 led;
  bool mapping, loop2, loop3, loop4;
  bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const Setting& s) {
  const TPanelStatus& status = TPanelStatus::Instance();
  return {status.XMLLoopStatus().OwnerDocument().toBytes(), contentOf(s.history),
          contentOf(s.statusCopy), status.LedStatus(), status.MappingInProgress(),
          status.Loop2Available(), status.Loop3Available(), status.Loop4Available()};
}

// The documents of the diagnostic upload as memory holds them, and their files.
struct UploadDocuments {
  QByteArray progress, errors, analog, counters, files;
  bool operator==(const UploadDocuments&) const = default;
};

UploadDocuments uploadDocuments() {
  const auto& progress = TLoopProgress::Instance();
  const auto& errors = TMappingError::Instance();
  const auto& analog = TAnalogStatus::Instance();
  const auto& counters = TMessageCounter::Instance();
  return {progress.XMLLoopProgress().OwnerDocument().toBytes(),
          errors.XMLMappingErrors().OwnerDocument().toBytes(),
          analog.XMLAnalogStatus().OwnerDocument().toBytes(),
          counters.XMLMessageCounters().OwnerDocument().toBytes(),
          contentOf(progress.Filename()) + contentOf(errors.Filename()) +
              contentOf(analog.Filename()) + contentOf(counters.Filename())};
}

// The upload documents only grow by replies; a long run keeps them small in memory.
void keepUploadDocumentsSmall() {
  const auto errors = TMappingError::Instance().XMLMappingErrors();
  if (errors.Count() > 400) errors.Clear();
  const auto counters = TMessageCounter::Instance().XMLMessageCounters();
  if (counters.Count() > 400) counters.Clear();
  const auto analog = TAnalogStatus::Instance().XMLAnalogStatus();
  if (analog.Count() > 400) analog.Clear();
}

int entriesOf(DiagnosticKind kind) {
  switch (kind) {
    case DiagnosticKind::LoopProgress: return TLoopProgress::Instance().XMLLoopProgress().Count();
    case DiagnosticKind::MappingErrors: return TMappingError::Instance().XMLMappingErrors().Count();
    case DiagnosticKind::AnalogStatus: return TAnalogStatus::Instance().XMLAnalogStatus().Count();
    case DiagnosticKind::MessageCounters:
      return TMessageCounter::Instance().XMLMessageCounters().Count();
    default: return 0;
  }
}

// How many entries a decoded reply of the kind adds.
int addedBy(DiagnosticKind kind) {
  switch (kind) {
    case DiagnosticKind::MappingErrors: return 8;
    case DiagnosticKind::AnalogStatus: return 1;
    case DiagnosticKind::MessageCounters: return 4;
    default: return 0;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  Setting& s = setting();
  const auto kind = static_cast<DiagnosticKind>(data[0]);
  const bool four = data[1] & 1;
  const QByteArray reply = fuzzBytes(data + 2, size - 2);
  const QString version = four ? QStringLiteral("18") : QStringLiteral("17");
  if (s.panel->PropPanel()->Database_Version() != version) {
    s.panel->PropPanel()->setDatabase_Version(version);
    TPanelStatus::Create();
  }

  // The folder of the raw copy, or a file in its place.
  const QString copyFolder = fuzzFolder() + QStringLiteral("/Uploaded");
  const bool blocked = data[1] & 2;
  if (blocked != QFileInfo(copyFolder).isFile()) {
    QDir(copyFolder).removeRecursively();
    QFile::remove(copyFolder);
    if (blocked) fuzzFile(QStringLiteral("Uploaded"), QByteArray());
  }

  keepUploadDocumentsSmall();
  const Snapshot before = snapshot(s);
  const UploadDocuments uploadBefore = uploadDocuments();
  const int entriesBefore = entriesOf(kind);
  try {
    s.dispatcher.DispatchDiagnosticStream(kind, reply.isNull() ? QByteArray("") : reply);
  } catch (const QuenbyError&) {
    FUZZ_CHECK(snapshot(s) == before, "a refused reply changed the loop status");
    FUZZ_CHECK(uploadDocuments() == uploadBefore, "a refused reply changed an upload document");
    return 0;
  }
  FUZZ_CHECK(!blocked || kind != DiagnosticKind::PanelStatus,
             "a loop status was decoded though its raw copy could not be written");
  if (kind != DiagnosticKind::PanelStatus) {
    FUZZ_CHECK(snapshot(s) == before, "a reply without decoder changed the loop status");
    const UploadDocuments after = uploadDocuments();
    FUZZ_CHECK(after.files == uploadBefore.files, "a reply saved an upload document");
    FUZZ_CHECK(entriesOf(kind) == entriesBefore + addedBy(kind),
               "a reply added other than its own count of entries");
    FUZZ_CHECK((kind == DiagnosticKind::LoopProgress || after.progress == uploadBefore.progress) &&
                   (kind == DiagnosticKind::MappingErrors || after.errors == uploadBefore.errors) &&
                   (kind == DiagnosticKind::AnalogStatus || after.analog == uploadBefore.analog) &&
                   (kind == DiagnosticKind::MessageCounters ||
                    after.counters == uploadBefore.counters),
               "a reply changed another kind's document");
    return 0;
  }

  const TPanelStatus& status = TPanelStatus::Instance();
  QByteArray padded = reply.left(65);
  padded.append(65 - padded.size(), '\0');
  FUZZ_CHECK(contentOf(s.statusCopy) == padded, "the raw copy is not the reply's 65 bytes");
  FUZZ_CHECK(status.XMLLoopStatus().Count() <= 2001, "the history holds more than 2001 statuses");
  FUZZ_CHECK(contentOf(s.history) == status.XMLLoopStatus().OwnerDocument().toBytes(),
             "the saved history is not the one in memory");
  const int bytes = four ? 21 : 8;
  for (int n = 1; n <= bytes; ++n) {
    quint8 expected = static_cast<quint8>(padded[31 + n]);
    if (n == (four ? 5 : 2)) expected ^= four ? 0xF0 : 0x60;
    FUZZ_CHECK(status.NewestStatusByte(n) == expected, "the newest status is not the reply's");
  }
  const int ledAt = four ? 60 : 47;
  FUZZ_CHECK(status.LedStatus() == ((static_cast<quint8>(padded[ledAt]) << 8) |
                                    static_cast<quint8>(padded[ledAt + 1])),
             "the LED word is not the reply's");
  return 0;
}
