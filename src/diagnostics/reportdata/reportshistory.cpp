/*
 * Decodes event replies into history records, for the event history and the walk test alike.
 * FromStream splits a reply into fixed-size events and calls AddHistoryRecord once per trouble
 * bit, and TroubleText words that trouble, asking the panel's device where the bit alone does not
 * tell. Records gather in the bound document over several replies until Save writes and empties
 * it.
 */
#include "diagnostics/reportdata/reportshistory.h"

#include <QDateTime>
#include <algorithm>

#include "diagnostics/reportdata/reporttexts.h"
#include "documents/builtin/smalltemplates.h"
#include "foundation/bits/byteorder.h"
#include "foundation/common/textroutines.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/propdevice.h"

namespace {

constexpr int kRecordSize = 79;
constexpr quint8 kActiveFlag = 0x80;
constexpr int kHighestStateBit = 14;
// The trouble a device's model names otherwise: a bypassed sensor, or a CO cell at its end.
constexpr int kModelTroubleBit = 16;

// Record layout.
constexpr int kFlags = 2, kStateWord = 3, kLoop = 9, kAddress = 10, kSecond = 13, kMinute = 14,
              kHour = 15, kDay = 16, kMonth = 17, kYear = 18, kEventMask = 22, kMessage = 26;

// The models whose bit 16 is a bypassed sensor.
constexpr TDeviceModel kBypassModels[] = {TDeviceModel::Drosk_PHS, TDeviceModel::Tarn_PHD};

}  // namespace

TReports_History::TReports_History()
    : fFile(historyreportdoc::LoadHistory, NewHistoryReportDocument, "history report",
            decltype(fFile)::Missing::StayMissing) {}

TVexoPanel* TReports_History::VexoPanel() const { return fVexoPanel; }

void TReports_History::SetVexoPanel(TVexoPanel* aPanel) { fVexoPanel = aPanel; }

void TReports_History::FromStream(const QByteArray& aStream) {
  // The result is not used: the call makes a reply without a whole record also raise when no
  // document is bound.
  fFile.Bound();
  for (qsizetype at = 0; aStream.size() - at >= kRecordSize; at += kRecordSize) {
    const QByteArray record = aStream.mid(at, kRecordSize);
    const quint32 mask = byteorder::getBE32(record, kEventMask);
    // An event without trouble still gets one record; -1 tells AddHistoryRecord to leave the
    // trouble text out.
    if (mask == 0) {
      AddHistoryRecord(record, -1);
      continue;
    }
    // A mask of 0x00010001 gives two records of the same event, one for bit 0 and one for bit 16.
    for (int bit = 0; bit < 32; ++bit)
      if (mask & (quint32(1) << bit)) AddHistoryRecord(record, bit);
  }
}

QString TReports_History::TroubleText(const QByteArray& record, int bit) const {
  const QString trouble = TranslateString(TroubleName(bit));
  const int loop = byteorder::get8(record, kLoop);
  // Only bit 16 depends on the device, and finding the device takes a panel and a loop above 0. In
  // other cases the general name stands.
  if (bit != kModelTroubleBit || !fVexoPanel || loop == 0) return trouble;
  // The record counts addresses from 0 and the panel from 1, the same shift AddHistoryRecord makes
  // for the stored address.
  TPropDevice* device = fVexoPanel->GetDeviceByAddr(loop, byteorder::getBE16(record, kAddress) + 1);
  if (!device) return trouble;
  const TDeviceModel model = device->Model();
  if (std::find(std::begin(kBypassModels), std::end(kBypassModels), model) !=
      std::end(kBypassModels))
    return TranslateString(QStringLiteral("Sensor Bypass"));
  if (IsCOCapableModel(model)) return TranslateString(QStringLiteral("CO EOL"));
  return trouble;
}

void TReports_History::AddHistoryRecord(const QByteArray& record, int bit) {
  // Added before the try, so an event that fails to decode still shows up in the report.
  const historyreportdoc::TXMLRecordType item = fFile.Bound().Add();
  try {
    const QString status = byteorder::get8(record, kFlags) & kActiveFlag
                               ? QStringLiteral("Active")
                               : QStringLiteral("Restore");
    item.Set_Status(status);
    // The highest state bit set names the state.
    const quint16 states = byteorder::getBE16(record, kStateWord);
    // There is no break: each higher bit overwrites the state before it, so 0x0005 ends with the
    // name of bit 2. With none of bits 0 to 14 set, no state is written.
    for (int j = 0; j <= kHighestStateBit; ++j)
      if (states & (1u << j)) item.Set_State(HistoryStateName(j));
    // Replaces the plain status set above, for example "Active" with "Active General Fault". Were
    // TroubleText to raise, the plain status would remain.
    if (bit >= 0) item.Set_Status(status + u' ' + TroubleText(record, bit));
    const int loop = byteorder::get8(record, kLoop);
    const int address = byteorder::getBE16(record, kAddress);
    // On loop 2 a raw address of 4 is stored as 5; on loop 0 it stays 4.
    item.Set_Address(loop > 0 ? address + 1 : address);
    item.Set_Message(CharArrayToString(byteorder::getBytes(record, kMessage, kReportMessageSize)));
    item.Set_Loop(loop);
    const QDate date(byteorder::getBE16(record, kYear), byteorder::get8(record, kMonth),
                     byteorder::get8(record, kDay));
    const QTime time(byteorder::get8(record, kHour), byteorder::get8(record, kMinute),
                     byteorder::get8(record, kSecond));
    // Thrown only to reach the handler below. An event dated 31 February keeps its status, state,
    // address and loop, but its message is replaced by the error text and it gets no date or time.
    if (!date.isValid() || !time.isValid())
      throw QuenbyError(QStringLiteral("Invalid argument to date encode"));
    // Wall-clock time, as the panel keeps it: no daylight-saving gap moves it.
    const QDateTime moment(date, time, Qt::UTC);
    item.Set_Date(FormatDateTime(QStringLiteral("ddddd"), moment));
    item.Set_Time(FormatDateTime(QStringLiteral("tt"), moment));
  } catch (const std::exception&) {
    // The record keeps what was decoded and says that the rest could not be.
    item.Set_Message(ErrorRetrievingRecordText());
  }
}

void TReports_History::Clear() { fFile.Bound().Clear(); }

void TReports_History::Save() { fFile.SaveThenClear(); }
