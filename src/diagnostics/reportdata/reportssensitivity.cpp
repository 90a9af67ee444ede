/*
 * Decodes sensitivity replies into one report record per device and saves the document after each
 * reply. Most fields are copied or named directly; the remaining CO sensor life takes two steps,
 * COLifeTime turning the counter into an index by the hardware type's thresholds and
 * COLifeLeftText turning that index into words. The threshold tables and the text formulas must
 * therefore be changed together.
 */
#include "diagnostics/reportdata/reportssensitivity.h"

#include <array>

#include "diagnostics/reportdata/reporttexts.h"
#include "documents/builtin/smalltemplates.h"
#include "foundation/bits/byteorder.h"

namespace {

constexpr int kHeaderSize = 3;
constexpr int kRecordSize = 58;
// Record layout.
constexpr int kAddress = 0, kLoop = 2, kDirty = 3, kSensitivity = 4, kMessage = 5,
              kCOLife = 46, kHardwareType = 48;
constexpr int kNoCOSensor = 0xFFFF;

// The sensitivity codes' names.
constexpr std::array<const char*, 6> kSensitivityNames = {"N/A",    "Most", "More",
                                                          "Normal", "Less", "Least"};

// The CO sensor life counter each index is reached at, highest first.
constexpr std::array<int, 14> kShortLife = {2190, 2160, 2129, 2068, 2008, 1825, 1460,
                                            1277, 1095, 912,  730,  547,  365,  182};
constexpr std::array<int, 14> kLongLife = {3650, 3620, 3589, 3558, 3468, 3103, 2738,
                                           2373, 2008, 1643, 1278, 913,  548,  183};
constexpr int kLongLifeType = 3;

// Code 3 gives "Normal"; 6, the first code past the table, gives "Invalid 6".
QString sensitivityName(int code) {
  if (code >= 0 && code < int(kSensitivityNames.size()))
    return QString::fromLatin1(kSensitivityNames[code]);
  return QStringLiteral("Invalid ") + QString::number(code);
}

QString greater(int months) { return u'>' + QString::number(months); }

}  // namespace

TReports_Sensitivity::TReports_Sensitivity()
    : fFile(sensitivityreportdoc::LoadSensitivity, NewSensitivityReportDocument,
            "sensitivity report", decltype(fFile)::Missing::StayMissing) {}

QString TReports_Sensitivity::COLifeLeftText(int index, bool longLife) {
  // Fourteen thresholds give fifteen possible indexes, 0 to 14, so 14 is valid although it is no
  // array index.
  if (index < 0 || index > 14) return QStringLiteral("Invalid");
  if (index == 0) return QStringLiteral("0");
  if (index == 1) return QStringLiteral("<1");
  if (longLife) {
    if (index <= 4) return QStringLiteral("<6");
    if (index == 5) return QStringLiteral("<12");
    // Index 6 gives ">12", and each further index adds twelve, up to ">108" at 14.
    return greater(12 * index - 60);
  }
  if (index == 2) return QStringLiteral(">1");
  // Indexes 3, 4 and 5 give ">2", ">4" and ">6".
  if (index <= 5) return greater(2 * index - 4);
  if (index == 6) return QStringLiteral(">12");
  // Index 7 gives ">24", and each further index adds six, up to ">66" at 14.
  return greater(6 * index - 18);
}

bool TReports_Sensitivity::COLifeTime(int counter, int hardwareType, QString& text) {
  // Tested before the hardware type, so a device without a CO sensor reads "N/A" whatever its
  // type.
  if (counter == kNoCOSensor) {
    text = QStringLiteral("N/A");
    return true;
  }
  // An unknown type returns false and leaves the text untouched, which the caller takes as nothing
  // to store.
  if (hardwareType < 0 || hardwareType > kLongLifeType) return false;
  const bool longLife = hardwareType == kLongLifeType;
  const std::array<int, 14>& thresholds = longLife ? kLongLife : kShortLife;
  // Counts the thresholds above the counter, which works only while the tables run from highest to
  // lowest. A counter of 1000 passes nine short-life thresholds (2190 to 1095) and stops at 912,
  // giving index 9 and ">36"; with the long-life table it gives index 11 and ">72". A counter
  // equal to a threshold stops there.
  int index = 0;
  while (index < int(thresholds.size()) && thresholds[index] > counter) ++index;
  text = COLifeLeftText(index, longLife);
  return true;
}

void TReports_Sensitivity::FromStream(const QByteArray& aStream) {
  const sensitivityreportdoc::TXMLSensitivityType& document = fFile.Bound();
  for (qsizetype at = kHeaderSize; aStream.size() - at >= kRecordSize; at += kRecordSize) {
    // Added before the try, so the handler has a record to mark and each whole record of the reply
    // shows up in the report.
    const sensitivityreportdoc::TXMLRecordType item = document.Add();
    try {
      const QByteArray record = aStream.mid(at, kRecordSize);
      item.Set_Dirty(byteorder::get8(record, kDirty));
      item.Set_Sensitivity(sensitivityName(byteorder::get8(record, kSensitivity)));
      item.Set_Message(
          CharArrayToString(byteorder::getBytes(record, kMessage, kReportMessageSize)));
      item.Set_Address(byteorder::getBE16(record, kAddress) + 1);
      item.Set_Loop(byteorder::get8(record, kLoop));
      const int hardwareType = byteorder::get8(record, kHardwareType);
      item.Set_HardwareType(hardwareType);
      QString life;
      // For an unknown hardware type the record keeps the type's number but gets no life text.
      if (COLifeTime(byteorder::getBE16(record, kCOLife), hardwareType, life))
        item.Set_COLifeTime(life);
    } catch (const std::exception&) {
      // The record keeps what was decoded and says that the rest could not be.
      item.Set_Message(ErrorRetrievingRecordText());
    }
  }
  // Writes the whole document, including records from earlier replies not yet cleared.
  fFile.Save();
}

void TReports_Sensitivity::Clear() { fFile.Bound().Clear(); }

void TReports_Sensitivity::Save() { fFile.SaveThenClear(); }
