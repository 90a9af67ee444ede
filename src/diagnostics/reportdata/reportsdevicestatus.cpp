/*
 * Decodes device status replies into report records and saves the document after each reply.
 * FromStream walks the fixed-size records behind the header and adds one report record per state
 * bit set, so one device can yield several or none.
 */
#include "diagnostics/reportdata/reportsdevicestatus.h"

#include "diagnostics/reportdata/reporttexts.h"
#include "documents/builtin/smalltemplates.h"
#include "foundation/bits/byteorder.h"

namespace {

constexpr int kHeaderSize = 3;
constexpr int kRecordSize = 60;
constexpr int kHighestLoop = 4;
constexpr int kHighestStateBit = 30;
// Record layout.
constexpr int kAddress = 0, kLoop = 2, kStateBits = 3, kMessage = 7;

}  // namespace

TReports_DeviceStatus::TReports_DeviceStatus()
    : fFile(statusreportdoc::LoadReportStatus, NewStatusReportDocument, "device status report",
            decltype(fFile)::Missing::StayMissing) {}

void TReports_DeviceStatus::FromStream(const QByteArray& aStream) {
  const statusreportdoc::TXMLStatusType& document = fFile.Bound();
  // A 123-byte reply holds records at 3 and 63. The size is signed, so a reply shorter than the
  // header gives a negative remainder and no pass; the save below still runs.
  for (qsizetype at = kHeaderSize; aStream.size() - at >= kRecordSize; at += kRecordSize) {
    const QByteArray record = aStream.mid(at, kRecordSize);
    const int loop = byteorder::get8(record, kLoop);
    if (loop > kHighestLoop) continue;
    // Declared outside the try so that the handler can reach it. It stays null until the first
    // Add, so a failure before that leaves no record.
    statusreportdoc::TXMLRecordType item;
    try {
      const int address = byteorder::getBE16(record, kAddress) + 1;
      const QString message =
          CharArrayToString(byteorder::getBytes(record, kMessage, kReportMessageSize));
      const quint32 states = byteorder::getBE32(record, kStateBits);
      for (int bit = 0; bit <= kHighestStateBit; ++bit) {
        // States of 0x5 add two records, for bits 0 and 2, with the same loop, address and
        // message. Bit 31 is not looked at.
        if (!(states & (quint32(1) << bit))) continue;
        item = document.Add();
        item.Set_Loop(loop);
        item.Set_Address(address);
        item.Set_Message(message);
        item.Set_State(DeviceStateName(bit));
      }
    } catch (const std::exception&) {
      // The record added last says that the device could not be decoded.
      if (!item.isNull()) item.Set_Message(ErrorRetrievingRecordText());
    }
  }
  fFile.Save();
}

void TReports_DeviceStatus::Clear() { fFile.Bound().Clear(); }

void TReports_DeviceStatus::Save() { fFile.SaveThenClear(); }
