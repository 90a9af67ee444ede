// The report data replies of an addressable panel: any bytes as a history (or walk-test),
// device status or sensitivity reply. A decoder adds exactly the records the reply's whole
// records name (one per trouble of an event, or one for an event without trouble; one per
// state bit 0-30 of a device on loops 0 to 4; one per sensitivity record); every message is
// 41 characters or says the record could not be decoded; the saved document opens again with
// the records memory holds; nothing is ever thrown.
//
// Input: byte 0 modulo 3 chooses the decoder (history, device status, sensitivity); the rest
// is the reply.

#include <bit>

#include "diagnostics/reportdata/reportdataobjects.h"
#include "diagnostics/reportdata/reportsdevicestatus.h"
#include "diagnostics/reportdata/reportshistory.h"
#include "diagnostics/reportdata/reportssensitivity.h"
#include "foundation/bits/byteorder.h"
#include "foundation/quenbyerror.h"
#include "fuzzcheck.h"

namespace {

void bind() {
  static const bool bound = [] {
    ReportsHistory().SetFilename(fuzzFolder() + QStringLiteral("/Panel1.HST"));
    ReportsDeviceStatus().SetFilename(fuzzFolder() + QStringLiteral("/Panel1.ADS"));
    ReportsSensitivity().SetFilename(fuzzFolder() + QStringLiteral("/Panel1.SEN"));
    return true;
  }();
  (void)bound;
}

int historyRecords(const QByteArray& reply) {
  int records = 0;
  for (qsizetype at = 0; reply.size() - at >= 79; at += 79)
    records += std::max(1, std::popcount(byteorder::getBE32(reply, at + 22)));
  return records;
}

int deviceStatusRecords(const QByteArray& reply) {
  int records = 0;
  for (qsizetype at = 3; reply.size() - at >= 60; at += 60)
    if (byteorder::get8(reply, at + 2) <= 4)
      records += std::popcount(byteorder::getBE32(reply, at + 3) & 0x7FFFFFFFu);
  return records;
}

int sensitivityRecords(const QByteArray& reply) {
  return reply.size() < 3 ? 0 : int((reply.size() - 3) / 58);
}

// Every message is the 41-character field, or the mark of a record that failed.
template <class Root>
void checkMessages(const Root& document) {
  for (int i = 0; i < document.Count(); ++i) {
    const QString message = document.Get_Record(i).Get_Message();
    FUZZ_CHECK(message.size() == 41 || message == QLatin1String("Error Retrieving Record"),
               "a message is not the 41-character field");
    for (QChar c : message) FUZZ_CHECK(c.unicode() >= 0x20, "a message holds a control character");
  }
}

template <class Root, class Load>
void checkSaved(const Root& document, Load load, const QString& file) {
  const Root saved = load(file);
  FUZZ_CHECK(saved.Count() == document.Count(), "the saved document lost or gained records");
  for (int i = 0; i < saved.Count(); ++i)
    FUZZ_CHECK(saved.Get_Record(i).Get_Message() == document.Get_Record(i).Get_Message(),
               "a saved message reads back otherwise");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  bind();
  const QByteArray reply = fuzzBytes(data + 1, size - 1);
  try {
    switch (data[0] % 3) {
      case 0: {
        TReports_History& history = ReportsHistory();
        history.Clear();
        history.FromStream(reply);
        const auto document = history.XMLHistory();
        FUZZ_CHECK(document.Count() == historyRecords(reply), "history records miscounted");
        checkMessages(document);
        const int count = document.Count();
        history.Save();
        FUZZ_CHECK(document.Count() == 0, "saving left records in memory");
        FUZZ_CHECK(historyreportdoc::LoadHistory(history.Filename()).Count() == count,
                   "the saved history lost or gained records");
        break;
      }
      case 1: {
        TReports_DeviceStatus& status = ReportsDeviceStatus();
        status.Clear();
        status.FromStream(reply);
        const auto document = status.XMLStatus();
        FUZZ_CHECK(document.Count() == deviceStatusRecords(reply),
                   "device status records miscounted");
        checkMessages(document);
        checkSaved(document, statusreportdoc::LoadReportStatus, status.Filename());
        break;
      }
      default: {
        TReports_Sensitivity& sensitivity = ReportsSensitivity();
        sensitivity.Clear();
        sensitivity.FromStream(reply);
        const auto document = sensitivity.XMLSensitivity();
        FUZZ_CHECK(document.Count() == sensitivityRecords(reply), "sensitivity records miscounted");
        checkMessages(document);
        checkSaved(document, sensitivityreportdoc::LoadSensitivity, sensitivity.Filename());
        break;
      }
    }
  } catch (const QuenbyError& error) {
    std::fprintf(stderr, "%s\n", qPrintable(error.text()));
    FUZZ_CHECK(false, "a report data reply raised");
  }
  return 0;
}
