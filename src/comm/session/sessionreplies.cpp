/*
 * Decodes raw panel replies into plain records and turns decoded point ranges into the internal
 * points file. Readers that work at fixed offsets pass the reply through ZeroFilledReply first, so
 * a truncated reply yields zeros rather than a read past its end; the device list reader pads its
 * bitmaps itself. Nothing is kept between calls: the caller passes the database version each time,
 * and it picks the layout or correction.
 */
#include "comm/session/sessionreplies.h"

#include <QFileInfo>

#include "documents/internalpoints/internalpoints.h"
#include "foundation/bits/byteorder.h"
#include "foundation/files/filewriters.h"

namespace {

// The size of a range reply.
constexpr int kRangeReplySize = 5;

bool isThousandModel(TPanelType model) {
  return model == TPanelType::Tarn1000 || model == TPanelType::Pelm1000 ||
         model == TPanelType::Olvar4;
}

// The category whose end the panel reports one short, and the first version that does so.
constexpr int kShortEndCategory = 5;
constexpr int kShortEndFromVersion = 15;

// Bitmap bytes per list in the valid device list, by layout.
constexpr int kWideBitmap = 41;
constexpr int kNarrowBitmap = 32;
constexpr int kWideListFromVersion = 18;

// Scanning from bit 7 down to bit 0 is what makes the IDs ascend: byte 0x41 at index 1 has bits 6
// and 0 set and gives 9, then 15.
QStringList setBits(const QByteArray& bitmap) {
  QStringList ids;
  for (int k = 0; k < bitmap.size(); ++k)
    for (int bit = 7; bit >= 0; --bit)
      if (static_cast<quint8>(bitmap[k]) & (1u << bit)) ids << QString::number(8 * k + 7 - bit);
  return ids;
}

}  // namespace

int InternalPointCategoryCount(TPanelType model, int databaseVersion) {
  if (isThousandModel(model)) {
    if (databaseVersion >= 19) return 14;
    if (databaseVersion == 18) return 13;
    // Older panels of these models report no categories: their internal points are left as
    // they are.
    return 0;
  }
  return databaseVersion >= 14 ? 11 : 10;
}

TInternalPointRangeRecord ReadInternalPointRange(const QByteArray& reply, int categoryId,
                                                 int databaseVersion) {
  const QByteArray bytes = ZeroFilledReply(reply, kRangeReplySize);
  TInternalPointRangeRecord range;
  range.Category = byteorder::get8(bytes, 0);
  range.StartAddress = byteorder::getBE16(bytes, 1);
  range.EndAddress = byteorder::getBE16(bytes, 3);
  // The test uses the category that was asked for, not the one in the reply. An end of 0xFFFF
  // wraps to 0 here.
  if (categoryId == kShortEndCategory && databaseVersion >= kShortEndFromVersion)
    range.EndAddress = static_cast<quint16>(range.EndAddress + 1);
  return range;
}

void RebuildInternalPoints(const QString& fileName,
                           const std::vector<TInternalPointRangeRecord>& ranges) {
  WriteFileIfMissing(fileName, internalpointsdoc::DefaultInternalPointsDocument());
  const internalpointsdoc::TXMLInternalPointsType points =
      internalpointsdoc::LoadInternalPoints(fileName);
  points.Clear();
  for (int c = 0; c < static_cast<int>(ranges.size()); ++c) {
    const TInternalPointRangeRecord& range = ranges[c];
    // A skipped category still uses up its number, because c is the position in the vector; the
    // Category field is not consulted.
    if (range.StartAddress == kNoInternalPoints || range.EndAddress < range.StartAddress)
      continue;
    // The counter is an int so that the loop can end when EndAddress is 0xFFFF; a 16-bit one would
    // wrap to 0.
    for (int a = range.StartAddress; a <= range.EndAddress; ++a) {
      const internalpointsdoc::TXMLInternalPointType point = points.Add();
      // With c = 2 and a start of 100, address 104 gets CU_ID 3005 and PANEL_ID 105.
      point.Set_CU_ID((c + 1) * 1000 + (a - range.StartAddress + 1));
      point.Set_PANEL_ID(a + 1);
    }
  }
  points.document()->saveToFile(fileName);
}

TValidDeviceLists ReadValidDeviceLists(const QByteArray& reply, int databaseVersion) {
  const int width = databaseVersion >= kWideListFromVersion ? kWideBitmap : kNarrowBitmap;
  // Each bitmap follows one unused byte; the narrow layout leaves the wide one's tail zero.
  QByteArray configured = reply.mid(1, width);
  // The wide layout has its bitmaps at bytes 1-41 and 43-83, the narrow one at 1-32 and 34-65.
  QByteArray found = reply.mid(1 + width + 1, width);
  // Padding both to the full width also covers a short reply, so the loop below can index either
  // one up to kWideBitmap.
  configured.resize(kWideBitmap, '\0');
  found.resize(kWideBitmap, '\0');
  QByteArray either(kWideBitmap, '\0');
  for (int k = 0; k < kWideBitmap; ++k) either[k] = static_cast<char>(configured[k] | found[k]);
  return {setBits(configured), setBits(found), setBits(either)};
}

QByteArray ZeroFilledReply(const QByteArray& reply, qsizetype size) {
  QByteArray bytes = reply.left(size);
  if (bytes.size() < size) bytes.append(size - bytes.size(), '\0');
  return bytes;
}

TActualDeviceFields ReadActualDeviceFields(const QByteArray& reply) {
  const QByteArray bytes = ZeroFilledReply(reply, kActualDeviceReplySize);
  return {byteorder::getBE16(bytes, 7), byteorder::get8(bytes, 15), byteorder::getBE16(bytes, 45)};
}
