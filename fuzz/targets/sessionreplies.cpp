// The replies the addressable session reads itself: any bytes, of any length, read without
// reading past the reply, and what they read keeps the promises its walkers rely on.

#include <set>

#include "comm/session/sessionreplies.h"
#include "comm/session/vexosessionmanager.h"
#include "fuzzcheck.h"

namespace {

// Parses one device list into a set, failing with `what` on text that is not a number from 0 to
// limit - 1. Each ID must exceed the one before, so a duplicate fails too and the set holds as
// many IDs as the list.
std::set<int> ids(const QStringList& list, int limit, const char* what) {
  std::set<int> out;
  // Starting below zero lets ID 0 pass as the first entry.
  int previous = -1;
  for (const QString& text : list) {
    bool ok = false;
    const int id = text.toInt(&ok);
    FUZZ_CHECK(ok && id >= 0 && id < limit, what);
    FUZZ_CHECK(id > previous, "a device list is not in ascending order");
    previous = id;
    out.insert(id);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray reply = fuzzBytes(data, size);

  // Up to version 17 a list covers IDs 0-255, later 0-327.
  for (const int version : {17, 18}) {
    const TValidDeviceLists lists = ReadValidDeviceLists(reply, version);
    // The limit is exclusive: ID 256 fails for version 17 but passes for 18.
    const int limit = version >= 18 ? 328 : 256;
    const std::set<int> configured = ids(lists.Configured, limit, "a configured ID out of range");
    const std::set<int> found = ids(lists.Actual, limit, "a found ID out of range");
    // An ID in both lists must appear once in the joined one: 1,2 and 2,3 need exactly 1,2,3.
    std::set<int> either = configured;
    either.insert(found.begin(), found.end());
    FUZZ_CHECK(ids(lists.ActualOrConfigured, limit, "an ID out of range") == either,
               "the joined list is not the union of the configured and found lists");
  }

  for (const int category : {0, 5}) {
    const TInternalPointRangeRecord range = ReadInternalPointRange(reply, category, 15);
    // An empty reply has no first byte to compare. The cast makes byte 0xFF compare as 255, not
    // -1, where char is signed.
    FUZZ_CHECK(reply.isEmpty() || range.Category == static_cast<quint8>(reply[0]),
               "a range reply names another category than its first byte");
  }

  const TActualDeviceFields fields = ReadActualDeviceFields(reply);
  // Checked at every length, so a reply too short for these fields must still give values in
  // range.
  FUZZ_CHECK(fields.Address >= 0 && fields.Address <= 0xFFFF && fields.Model >= 0 &&
                 fields.Model <= 0xFF,
             "an actual device reply reads a field wider than its bytes");

  const int version = DatabaseVersionFromStatus(reply);
  FUZZ_CHECK(version >= 0 && version <= 255, "a database version outside one byte");
  (void)FirmwareVersionFromStatus(reply);
  return 0;
}
